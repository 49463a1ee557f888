#pragma once
// Linking two rooms: Ctrl and a press on one room, a line dragged to the other; the builder then
// chooses the exits between them.

#include <memory>

#include "map/MapTool.h"

namespace Quorvane {

// A line dragged from a fixed start to wherever the pointer is released (window coordinates).
class CLineTracker {
public:
    CLineTracker(QPoint start, QPoint end) : m_startX(start.x()), m_startY(start.y()), m_endX(end.x()), m_endY(end.y()),
        m_current(end) {}
    virtual ~CLineTracker() = default;

    void Move(QPoint p) { m_current = p; }
    // True, with the end stored, when the line was released elsewhere than its previous end.
    bool Release(QPoint p);

    QPoint Start() const { return {m_startX, m_startY}; }
    QPoint End() const { return {m_endX, m_endY}; }
    QPoint Current() const { return m_current; }

private:
    int m_startX, m_startY, m_endX, m_endY;
    QPoint m_current;
};

class LinkTool : public MapTool {
public:
    using MapTool::MapTool;

    // Takes a press with Ctrl on a room.
    bool Press(const MapToolEvent& event) override;
    void Move(const MapToolEvent& event) override;
    void Release(const MapToolEvent& event) override;
    void Cancel() override;
    void PaintOverlay(QPainter& painter) const override;

private:
    Diku::Room* m_from = nullptr;
    std::unique_ptr<CLineTracker> m_line;
};

} // namespace Quorvane
