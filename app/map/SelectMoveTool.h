#pragma once
// Selecting a room, moving it by its body and resizing it by a handle of its frame; a click on an
// exit's stub follows the exit; a double click on the selected room opens its editor.

#include <optional>

#include "map/MapTool.h"

namespace Quorvane {

// The selection frame: a solid outline with resize handles inside, moved or resized by dragging
// its body or a handle. Its rectangle is kept in map coordinates; the view converts.
class SelectionFrame {
public:
    enum Hit { Nothing = -1, TopLeft, TopRight, BottomRight, BottomLeft, Top, Right, Bottom, Left, Body };
    static constexpr int HandleSize = 6;

    explicit SelectionFrame(const Diku::MapRect& r) : m_rect(r) {}

    const Diku::MapRect& Rect() const { return m_rect; }
    void SetRect(const Diku::MapRect& r) { m_rect = r; }
    Hit HitTest(QPoint mapPoint) const;
    QRect HandleRect(Hit h) const;

    // Dragging: the frame follows the pointer from where the drag began; edges never cross.
    void BeginDrag(Hit hit, QPoint mapPoint);
    void DragTo(QPoint mapPoint);
    bool Dragging() const { return m_hit != Nothing; }
    Diku::MapRect Tracked() const { return m_tracked; }
    void EndDrag() { m_hit = Nothing; }

private:
    Diku::MapRect m_rect;
    Diku::MapRect m_tracked;
    Diku::MapRect m_dragOrigin;
    QPoint m_dragStart;
    Hit m_hit = Nothing;
};

class SelectMoveTool : public MapTool {
public:
    using MapTool::MapTool;

    // Takes a press without Ctrl on a room, on the selected room's frame or on a stub.
    bool Press(const MapToolEvent& event) override;
    void Move(const MapToolEvent& event) override;
    void Release(const MapToolEvent& event) override;
    bool DoubleClick(const MapToolEvent& event) override;
    void Cancel() override;
    bool Tracking(Diku::MapRect& rect) const override;

private:
    Diku::Room* m_room = nullptr;  // the room being moved or resized
    std::optional<SelectionFrame> m_frame;
};

} // namespace Quorvane
