#include "CWorldSplitter.h"

#include <QItemSelectionModel>
#include <QTabWidget>

#include "CDikuDoc.h"
#include "CDikuView.h"
#include "CMapView.h"
#include "CSimView.h"

namespace Quorvane {

CWorldSplitter::CWorldSplitter(CRoomsDoc* doc, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_rooms(new CRoomsView(doc)), m_sim(new CSimView(doc)),
      m_map(new CMapView(doc))
{
    // The simulator first, as before; the map of the file's rooms on a page beside it.
    auto* pages = new QTabWidget;
    pages->setDocumentMode(true);
    pages->addTab(m_sim, QStringLiteral("Simulator"));
    pages->addTab(m_map, QStringLiteral("Map"));
    m_map->SetRooms(&static_cast<Diku::DikuFile<Diku::Room>&>(doc->File()));
    addWidget(m_rooms);
    addWidget(pages);
    setChildrenCollapsible(false);
    setStretchFactor(1, 1);
    m_rooms->resize(150, 400);
    pages->resize(480, 400);
    setSizes({150, 480});
    resize(640, 400);

    connect(m_rooms->selectionModel(), &QItemSelectionModel::currentChanged, m_map,
            [this](const QModelIndex& current) {
                const int row = current.row();
                Diku::DikuFile<Diku::Room>* file = m_map->Rooms();
                if (m_rooms->hasFocus() && file && row >= 0 && row < file->Count())
                    m_map->ShowRecord(file->Get(row));
            });
    CSimulator* console = m_sim->Console();
    connect(console, &QPlainTextEdit::textChanged, m_map, [this, console] { m_map->SetHere(console->CurrentRoom()); });
}

} // namespace Quorvane
