/*
 * Turns mouse gestures on the map into selecting, moving, resizing and editing rooms. Press builds
 * a SelectionFrame from the selected room's place, or from the room under the pointer, and begins
 * a drag. Move updates the frame's tracked rectangle and repaints. Release hands that rectangle to
 * the host and clears the tool's state.
 */
#include "map/SelectMoveTool.h"

#include <algorithm>

namespace Quorvane {

using Diku::MapRect;

// ---- SelectionFrame

QRect SelectionFrame::HandleRect(Hit h) const
{
    // Handles lie inside the rectangle: with left 10, top 20, right 50, bottom 40 and size 6, the
    // far handles start at 44 and 34 and the middle ones at 27, so TopRight is {44, 20, 6, 6}.
    const int s = HandleSize;
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right - s, b = m_rect.bottom - s;
    const int cx = (m_rect.left + m_rect.right) / 2 - s / 2, cy = (m_rect.top + m_rect.bottom) / 2 - s / 2;
    switch (h) {
    case TopLeft: return {l, t, s, s};
    case TopRight: return {r, t, s, s};
    case BottomRight: return {r, b, s, s};
    case BottomLeft: return {l, b, s, s};
    case Top: return {cx, t, s, s};
    case Right: return {r, cy, s, s};
    case Bottom: return {cx, b, s, s};
    case Left: return {l, cy, s, s};
    default: return {};
    }
}

SelectionFrame::Hit SelectionFrame::HitTest(QPoint p) const
{
    // Handles are tried in enum order, corners first, so on a room too small to keep them apart a
    // corner wins over an edge, and any handle wins over the body.
    for (int h = TopLeft; h <= Left; ++h) {
        if (HandleRect(static_cast<Hit>(h)).contains(p))
            return static_cast<Hit>(h);
    }
    return m_rect.Contains(p.x(), p.y()) ? Body : Nothing;
}

void SelectionFrame::BeginDrag(Hit hit, QPoint p)
{
    m_hit = hit;
    m_dragStart = p;
    m_dragOrigin = m_rect;
    m_tracked = m_rect;
}

void SelectionFrame::DragTo(QPoint p)
{
    const int dx = p.x() - m_dragStart.x();
    const int dy = p.y() - m_dragStart.y();
    MapRect r = m_dragOrigin;
    const bool moveLeft = m_hit == TopLeft || m_hit == BottomLeft || m_hit == Left || m_hit == Body;
    const bool moveRight = m_hit == TopRight || m_hit == BottomRight || m_hit == Right || m_hit == Body;
    const bool moveTop = m_hit == TopLeft || m_hit == TopRight || m_hit == Top || m_hit == Body;
    const bool moveBottom = m_hit == BottomLeft || m_hit == BottomRight || m_hit == Bottom || m_hit == Body;
    if (moveLeft)
        r.left += dx;
    if (moveRight)
        r.right += dx;
    if (moveTop)
        r.top += dy;
    if (moveBottom)
        r.bottom += dy;
    // A resized frame stops at its opposite edge instead of turning inside out.
    if (m_hit != Body) {
        // Dragging Left by +60 from left 10 with right 50 gives left 70, which is clamped to 50:
        // the frame reaches zero width, not a negative one.
        if (moveLeft)
            r.left = std::min(r.left, r.right);
        if (moveRight)
            r.right = std::max(r.right, r.left);
        if (moveTop)
            r.top = std::min(r.top, r.bottom);
        if (moveBottom)
            r.bottom = std::max(r.bottom, r.top);
    }
    m_tracked = r;
}

// ---- SelectMoveTool

bool SelectMoveTool::Press(const MapToolEvent& e)
{
    if (e.modifiers & Qt::ControlModifier)
        return false;  // Ctrl begins a link from a room, or draws over empty map
    Diku::Room* under = Host().RoomAt(e.map.x(), e.map.y());
    // A stub is followed only on empty map, so a room drawn over a stub takes the click.
    if (!under && Host().FollowStubAt(e.map))
        return true;
    // A press on the selected room's frame or handles keeps the selection, so it can be dragged.
    Diku::Room* room = Host().Selected();
    SelectionFrame frame(room ? Host().PlaceOf(room) : MapRect{});
    // The selected room's frame is tried before the room under the pointer, so a press on it keeps
    // the selection even where another room is reported at that point.
    SelectionFrame::Hit hit = room ? frame.HitTest(e.map) : SelectionFrame::Nothing;
    if (hit == SelectionFrame::Nothing) {
        if (!under)
            return false;
        Host().Select(under);
        room = under;
        frame.SetRect(Host().PlaceOf(room));
        hit = frame.HitTest(e.map);
        // The room under the pointer can still miss its own frame's test; the press is then taken
        // and only selects, with no drag.
        if (hit == SelectionFrame::Nothing)
            return true;
    }
    m_room = room;
    m_frame = frame;
    m_frame->BeginDrag(hit, e.map);
    return true;
}

void SelectMoveTool::Move(const MapToolEvent& e)
{
    if (!m_frame)
        return;
    m_frame->DragTo(e.map);
    Host().Repaint();
}

void SelectMoveTool::Release(const MapToolEvent& e)
{
    if (!m_frame)
        return;
    // The release point is applied once more because the last Move may not have reached it; the
    // rectangle and the room are read before Cancel clears them.
    m_frame->DragTo(e.map);
    const MapRect r = m_frame->Tracked();
    Diku::Room* room = m_room;
    Cancel();
    // A press and release on the spot only selects: the room keeps the place it had, automatic or not.
    if (room && room == Host().Selected() && !(r == Host().PlaceOf(room)))
        Host().MoveRoom(*room, r);
    Host().Repaint();
}

bool SelectMoveTool::DoubleClick(const MapToolEvent& e)
{
    Diku::Room* room = Host().Selected();
    if (!room || !Host().PlaceOf(room).Contains(e.map.x(), e.map.y()))
        return false;
    Host().EditRoom(*room);
    return true;
}

void SelectMoveTool::Cancel()
{
    const bool shown = m_frame.has_value();
    m_room = nullptr;
    m_frame.reset();
    // Repaints only when a drag was shown.
    if (shown)
        Host().Repaint();
}

bool SelectMoveTool::Tracking(MapRect& rect) const
{
    if (!m_frame)
        return false;
    rect = m_frame->Tracked();
    return true;
}

} // namespace Quorvane
