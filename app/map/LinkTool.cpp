/*
 * Ctrl and a press on a room select it and start a CLineTracker at that room's centre, in window
 * coordinates. Each move only updates the tracker's current point and repaints. On release, the
 * tracker's stored end is turned back into map coordinates and handed to LinkRooms when it lands
 * on a room. Cancel clears both the start room and the line, so Release takes both out first and
 * then cancels before it decides.
 */
#include "map/LinkTool.h"

#include <QPainter>
#include <QPen>

namespace Quorvane {

bool CLineTracker::Release(QPoint p)
{
    m_current = p;
    // The stored end starts as the press point, so a release at the spot where the drag began
    // returns false and stores nothing.
    if (p.x() == m_endX && p.y() == m_endY)
        return false;
    m_endX = p.x();
    m_endY = p.y();
    return true;
}

bool LinkTool::Press(const MapToolEvent& e)
{
    if (!(e.modifiers & Qt::ControlModifier))
        return false;
    Diku::Room* from = Host().RoomAt(e.map.x(), e.map.y());
    if (!from)
        return false;
    Host().Select(from);
    const Diku::MapPoint c = Host().PlaceOf(from).Center();
    m_from = from;
    m_line = std::make_unique<CLineTracker>(Host().ToWindow(QPoint(c.x, c.y)), e.window);
    Host().Repaint();
    return true;
}

void LinkTool::Move(const MapToolEvent& e)
{
    if (!m_line)
        return;
    m_line->Move(e.window);
    Host().Repaint();
}

void LinkTool::Release(const MapToolEvent& e)
{
    if (!m_line)
        return;
    // The line and start room are moved out before Cancel clears the members, so the checks below
    // still have them.
    std::unique_ptr<CLineTracker> line = std::move(m_line);
    Diku::Room* from = m_from;
    Cancel();
    // Released where it began, or after the room was deselected: no link.
    if (!line->Release(e.window) || !from || from != Host().Selected())
        return;
    const QPoint end = Host().ToMap(line->End());
    if (Diku::Room* to = Host().RoomAt(end.x(), end.y()))
        Host().LinkRooms(*from, *to);
}

void LinkTool::Cancel()
{
    m_from = nullptr;
    m_line.reset();
    Host().Repaint();
}

void LinkTool::PaintOverlay(QPainter& painter) const
{
    if (!m_line)
        return;
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(m_line->Start(), m_line->Current());
}

} // namespace Quorvane
