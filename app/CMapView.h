#pragma once
// The room map: rooms as boxes on a scrollable plane, exits as lines, teleports as dotted red lines;
// select, move, resize, draw, link, edit and delete rooms with the mouse.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

#include "Diku/RoomLayout.h"
#include "Document.h"

class QMenu;
class QRubberBand;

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

    // Dragging: the frame follows the pointer from where the drag began; edges never cross.
    void BeginDrag(Hit hit, QPoint mapPoint);
    void DragTo(QPoint mapPoint);
    bool Dragging() const { return m_hit != Nothing; }
    Diku::MapRect Tracked() const { return m_tracked; }
    void EndDrag() { m_hit = Nothing; }

private:
    QRect HandleRect(Hit h) const;

    Diku::MapRect m_rect;
    Diku::MapRect m_tracked;
    Diku::MapRect m_dragOrigin;
    QPoint m_dragStart;
    Hit m_hit = Nothing;
};

class CMapView : public QAbstractScrollArea, public DocumentView, public Diku::MClient {
    Q_OBJECT
public:
    explicit CMapView(Document* doc, QWidget* parent = nullptr);
    ~CMapView() override;

    // The room file shown when the document is no area (a room file opened alone).
    void SetRooms(Diku::DikuFile<Diku::Room>* rooms);

    void OnInitialUpdate() override;
    void OnNotify(Diku::MProvider* source, int code, int hint) override;
    bool CommandEnabled(int id) const override;
    bool RunCommand(int id) override;
    void OnActivateView() override;

    void LayoutRooms();
    Diku::Room* RoomAt(int x, int y) const;
    void Select(Diku::Room* room);

    Diku::Room* Selected() const { return m_selected; }
    Diku::Room* Hover() const { return m_hover; }
    Diku::DikuFile<Diku::Room>* Rooms() const { return m_rooms; }
    const SelectionFrame* Frame() const { return m_tracker.get(); }
    QSize ScrollSize() const { return m_scrollSize; }
    QPoint ScrollPosition() const;
    QPoint ToMap(QPoint windowPoint) const { return windowPoint + ScrollPosition(); }
    QPoint ToWindow(QPoint mapPoint) const { return mapPoint - ScrollPosition(); }
    QMenu* ContextMenu();

    // How a link between two rooms is made; by default the new exit dialog. Tests replace it.
    using LinkHook = std::function<void(Diku::Room& source, Diku::Room& destination, QWidget* parent)>;
    static LinkHook SetLinkHook(LinkHook hook);

    // Paints the rooms, exits and teleports that touch the visible rectangle (map coordinates).
    // Public so that the benchmark can paint a whole map without a screen.
    void PaintMap(QPainter& painter, const QRect& visible);

signals:
    void statusTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateScrollBars();
    void DrawRoom(QPainter& p, Diku::Room& room, const Diku::MapRect& visible);
    void DrawExits(QPainter& p, const Diku::Room& room, const Diku::MapRect& visible);
    void DrawTeleport(QPainter& p, const Diku::Room& room, const Diku::MapRect& visible);
    void EditSelected();
    void ClearSelected();
    void ClearAllPositions();
    void SnapAllToGrid();
    void SetHover(Diku::Room* room);
    const Diku::RoomIndex& Index();

    Diku::Room* m_selected = nullptr;
    Diku::Room* m_hover = nullptr;
    std::unique_ptr<SelectionFrame> m_tracker;
    Diku::DikuFile<Diku::Room>* m_rooms = nullptr;

    Diku::RoomIndex m_index;
    bool m_indexDirty = true;
    QSize m_scrollSize{100, 100};

    std::unique_ptr<CLineTracker> m_line;
    QRubberBand* m_band = nullptr;
    QPoint m_bandOrigin;
    bool m_banding = false;
    QMenu* m_menu = nullptr;
};

} // namespace Quorvane
