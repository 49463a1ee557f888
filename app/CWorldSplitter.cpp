#include "CWorldSplitter.h"

#include "CDikuView.h"
#include "CSimView.h"

namespace Quorvane {

CWorldSplitter::CWorldSplitter(CRoomsDoc* doc, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_rooms(new CRoomsView(doc)), m_sim(new CSimView(doc))
{
    addWidget(m_rooms);
    addWidget(m_sim);
    setChildrenCollapsible(false);
    setStretchFactor(1, 1);
    m_rooms->resize(150, 400);
    m_sim->resize(480, 400);
    setSizes({150, 480});
    resize(640, 400);
}

} // namespace Quorvane
