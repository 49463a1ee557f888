#include "CAreaSplitter.h"

#include <QItemSelectionModel>

#include "CAreaView.h"
#include "CMapView.h"
#include "CMultiView.h"
#include "CSimView.h"

namespace Quorvane {

CAreaSplitter::CAreaSplitter(Document* doc, QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    m_tree = new CAreaView(doc, this);
    m_pages = new CMultiView(doc, this);
    addWidget(m_tree);
    addWidget(m_pages);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({150, 480});
    resize(630, 400);

    // A room the builder chooses in the tree is shown on the map (the tree's own moves, as when
    // a room is deleted from the map, are not followed); the simulator's room is marked there.
    if (CMapView* map = m_pages->Map()) {
        CAreaView* tree = m_tree;
        connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, map,
                [map, tree](const QModelIndex& current) {
                    if (tree->hasFocus() && AreaTreeModel::BranchOf(current) == AreaTreeModel::RoomsBranch)
                        map->ShowRecord(AreaTreeModel::RecordOf(current));
                });
        if (auto* sim = qobject_cast<CSimView*>(m_pages->Page(QStringLiteral("Simulator")))) {
            CSimulator* console = sim->Console();
            connect(console, &QPlainTextEdit::textChanged, map, [map, console] { map->SetHere(console->CurrentRoom()); });
        }
    }
}

} // namespace Quorvane
