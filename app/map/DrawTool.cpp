/*
 * Turns a drag on the map into a new room: Press clears the selection and starts a band, Move
 * stretches it, and Release converts its corners into map coordinates for DrawRoom.
 */
#include "map/DrawTool.h"

namespace Quorvane {

bool DrawTool::Press(const MapToolEvent& e)
{
    Host().Select(nullptr);
    m_origin = e.window;
    m_active = true;
    Host().ShowBand(QRect(m_origin, QSize()));
    return true;
}

void DrawTool::Move(const MapToolEvent& e)
{
    if (m_active)
        Host().ShowBand(QRect(m_origin, e.window).normalized());
}

void DrawTool::Release(const MapToolEvent& e)
{
    if (!m_active)
        return;
    // This hides the band and clears the active flag first, so a zero-size band still leaves the
    // tool idle.
    Cancel();
    // A click, or a band without width or height, draws nothing.
    const QPoint p = e.window;
    if (p.x() == m_origin.x() || p.y() == m_origin.y())
        return;
    const QRect band = QRect(m_origin, p).normalized();
    const QPoint a = Host().ToMap(band.topLeft()), b = Host().ToMap(band.bottomRight());
    Host().DrawRoom(Diku::MapRect{a.y(), a.x(), b.y(), b.x()});
}

void DrawTool::Cancel()
{
    if (!m_active)
        return;
    m_active = false;
    Host().HideBand();
}

} // namespace Quorvane
