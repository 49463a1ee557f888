#include "CAreaSplitter.h"

#include <QItemSelectionModel>

#include "CAreaView.h"
#include "Diku/AreFile.h"
#include "Document.h"
#include "CMapView.h"
#include "CMultiView.h"
#include "CSimView.h"
#include "RecordRowDelegate.h"

namespace Quorvane {

CAreaSplitter::CAreaSplitter(Document* doc, QWidget* parent) : QSplitter(Qt::Horizontal, parent), m_doc(doc)
{
    m_tree = new CAreaView(doc, this);
    m_pages = new CMultiView(doc, this);
    addWidget(m_tree);
    addWidget(m_pages);
    new RecordRowDelegate(m_tree);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    // Room names are read in the tree: it gets room for a number and a name of some length.
    const int treeWidth = m_tree->fontMetrics().horizontalAdvance(QStringLiteral("00000 - ")) +
                          m_tree->fontMetrics().averageCharWidth() * 30;
    setSizes({treeWidth, 480});
    resize(treeWidth + 480, 400);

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

namespace Quorvane {

void CAreaSplitter::ShowFirstView()
{
    Diku::AreFile* area = m_doc ? m_doc->AreaFile() : nullptr;
    const Diku::DikuItem* first = area && area->rooms.Count() > 0 ? area->rooms.At(0) : nullptr;
    const QModelIndex rooms = m_tree->TreeModel()->BranchIndex(AreaTreeModel::RoomsBranch);
    m_tree->expand(rooms);
    if (!first) {
        m_tree->setCurrentIndex(rooms);
        return;
    }
    m_tree->ShowRecord(first);
    m_pages->SelectPage(QStringLiteral("Map"));
    if (CMapView* map = m_pages->Map())
        map->ShowRecord(first);
    // The console starts in that room instead of nowhere, and says how to go on.
    if (auto* sim = qobject_cast<CSimView*>(m_pages->Page(QStringLiteral("Simulator")))) {
        CSimulator* console = sim->Console();
        console->clear();
        console->GotoRoom(first->GetVnum());
        console->Print("Type help for the simulator's commands.\r\n");
        console->ShowPrompt();
    }
}

} // namespace Quorvane
