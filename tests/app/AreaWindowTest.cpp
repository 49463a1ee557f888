// The example area opened in the whole editor: its window, keys reaching the tree and the map, and
// map edits that the area must save.

#include <QTabWidget>
#include <QtTest>

#include "CAreaDoc.h"
#include "CAreaSplitter.h"
#include "CAreaView.h"
#include "CMapView.h"
#include "CMultiView.h"
#include "Commands.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

// Both tests open a copy of the example area in a temporary folder, so deleting and saving act on
// the copy only.
class AreaWindowTest : public QObject {
    Q_OBJECT

private slots:
    void exampleAreaOpensInItsWindow()
    {
        Editor ed;
        QTemporaryDir dir;
        const QString path = dir.filePath("lane.are");
        QVERIFY(QFile::copy(Examples("midgaard-lane.are"), path));
        auto* doc = dynamic_cast<CAreaDoc*>(ed.Open(path));
        QVERIFY(doc);
        auto* frame = ed.ViewOf<CAreaSplitter>(doc);
        QVERIFY(frame);
        const int rooms = doc->Area().rooms.Count();
        QVERIFY(rooms > 0);
        // Branch 0 is Rooms, which has one row per room in the file.
        QCOMPARE(frame->Tree()->TreeModel()->rowCount(frame->Tree()->TreeModel()->BranchIndex(0)), rooms);
        CMapView* map = frame->Pages()->Map();
        QCOMPARE(map->Rooms(), &doc->Area().rooms);
        // It opens on the map (the first view is tested with the start page).
        QCOMPARE(frame->Pages()->CurrentPage(), static_cast<QWidget*>(map));
    }

    void keysReachTheTreeAndTheMap()
    {
        Editor ed;
        QTemporaryDir dir;
        const QString path = dir.filePath("lane.are");
        QVERIFY(QFile::copy(Examples("midgaard-lane.are"), path));
        auto* doc = dynamic_cast<CAreaDoc*>(ed.Open(path));
        QVERIFY(doc);
        ed.Frame()->show();
        QApplication::setActiveWindow(ed.Frame());
        QVERIFY(QTest::qWaitForWindowActive(ed.Frame()));
        auto* frame = ed.ViewOf<CAreaSplitter>(doc);
        CAreaView* tree = frame->Tree();
        tree->setFocus();
        QTRY_VERIFY(tree->hasFocus());

        const int rooms = doc->Area().rooms.Count();
        tree->setCurrentIndex(tree->TreeModel()->index(0, 0, tree->TreeModel()->BranchIndex(0)));
        // Command states are refreshed before the key press, so Delete meets an up-to-date Clear.
        ed.Frame()->UpdateCommandUI();
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(doc->Area().rooms.Count(), rooms - 1);
        QVERIFY(doc->IsModified());
        // Ctrl+S saves the copy and clears the modified flag.
        QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!doc->IsModified());

        // Moving a room on the map is an edit like any other: the area asks to be saved.
        frame->Pages()->SelectPage("Map");
        CMapView* map = frame->Pages()->Map();
        map->setFocus();
        QTRY_VERIFY(map->hasFocus());
        Diku::Room* room = doc->Area().rooms.Get(0);
        // ToWindow turns the room's centre in map coordinates into a viewport point. A 7-pixel
        // drag down from there moves the room.
        const QPoint at = map->ToWindow(QPoint((room->left + room->right) / 2, (room->top + room->bottom) / 2));
        QTest::mousePress(map->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(map->viewport(), at + QPoint(0, 7));
        QTest::mouseRelease(map->viewport(), Qt::LeftButton, {}, at + QPoint(0, 7));
        QVERIFY(doc->IsModified());

        ed.Frame()->UpdateCommandUI();
        // Delete on the map removes a second room, two fewer than at the start, and leaves nothing
        // selected.
        QTest::keyClick(map, Qt::Key_Delete);
        QCOMPARE(doc->Area().rooms.Count(), rooms - 2);
        QCOMPARE(map->Selected(), nullptr);
    }
};

QTEST_MAIN(AreaWindowTest)
#include "AreaWindowTest.moc"
