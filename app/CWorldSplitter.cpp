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
    // Room names are read in the list: it gets room for a number and a name of some length.
    const QFontMetrics metrics = m_rooms->fontMetrics();
    const int listWidth = metrics.horizontalAdvance(QStringLiteral("00000 ")) + metrics.averageCharWidth() * 30;
    m_rooms->resize(listWidth, 400);
    m_sim->resize(480, 400);
    setSizes({listWidth, 480});
    resize(listWidth + 480, 400);
}

void CWorldSplitter::ShowFirstView()
{
    Diku::DikuFileBase* rooms = m_rooms->Model()->File();
    if (!rooms || rooms->Count() == 0)
        return;
    const Diku::DikuItem* first = rooms->At(0);
    m_rooms->ShowRecord(first);
}

} // namespace Quorvane
