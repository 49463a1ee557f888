// What a builder sees first: the start page while no document is open, an area on its map with its
// first room chosen, record rows whose numbers stay in view, and a right click that selects.

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "CAreaSplitter.h"
#include "CAreaView.h"
#include "CDikuDoc.h"
#include "CDikuView.h"
#include "CMapView.h"
#include "CMultiView.h"
#include "CSimView.h"
#include "CWorldSplitter.h"
#include "Diku/AreFile.h"
#include "Diku/Shop.h"
#include "RecordRowDelegate.h"
#include "ShellTestSupport.h"
#include "StartPage.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

namespace {

// Scans only the top-level rows of the recent-files tree and matches column 0 exactly against the
// bare file name, so a caller passes "lane.wld" and not the full path; returns null when no row
// matches, which each caller checks before using the row.
QTreeWidgetItem* RecentItem(StartPage* page, const QString& fileName)
{
    QTreeWidget* list = page->RecentList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == fileName)
            return list->topLevelItem(i);
    return nullptr;
}

// A row of rooms running east from the first, far wider than any window: the first room lies at
// the very edge of the page.
QByteArray LongRowArea()
{
    // Builds 40 rooms with vnums 100 to 139: every room but the last gets a D1 exit to the next
    // vnum, and every room but the first a D3 exit back to the previous one, so room 100 has only
    // an exit to 101 and room 139 only one to 138.
    QByteArray text = "#ROOMS\n";
    for (int v = 100; v < 140; ++v) {
        text += "#" + QByteArray::number(v) + "\nRoom " + QByteArray::number(v) + "~\n  A road.\n~\n2 0 0\n";
        if (v + 1 < 140)
            text += "D1\n~\n~\n0 -1 " + QByteArray::number(v + 1) + "\n";
        if (v > 100)
            text += "D3\n~\n~\n0 -1 " + QByteArray::number(v - 1) + "\n";
        text += "S\n";
    }
    // The zone block comes after all the rooms, so the returned text ends with it.
    text += "#ZONE\n#1\nThe Road~\n139 30 2\nS\n";
    return text;
}

} // namespace

// Each private slot is one QtTest case; rowsSplitIntoNumberAndName_data supplies the rows for
// rowsSplitIntoNumberAndName.
class StartPageTest : public QObject {
    Q_OBJECT
private slots:
    void startPageListsRecentFilesAndOpensThem();
    void startPageComesBackWhenTheLastDocumentCloses();
    void anAreaOpensOnItsMapAtTheFirstRoom();
    void theMapOpensCentredOnTheFirstRoomAtThePagesEdge();
    void aRoomFileOpensInItsFirstRoom();
    void rowsSplitIntoNumberAndName_data();
    void rowsSplitIntoNumberAndName();
    void numbersStayInViewOfANarrowList();
    void shopRowsNameKeeperAndRoom();
    void rightClickSelectsTheTreeRowUnderIt();
};

void StartPageTest::startPageListsRecentFilesAndOpensThem()
{
    // The temporary directory and the copied file are deleted when the test returns; gone.mob is
    // never created, so its path names a file that does not exist.
    QTemporaryDir dir;
    const QString rooms = dir.filePath("lane.wld");
    QVERIFY(QFile::copy(Examples("midgaard-lane.wld"), rooms));
    const QString gone = dir.filePath("gone.mob");
    Editor ed;
    // The missing file is added first and the real one last; the check further down that the real
    // file sits in row 0 relies on the newest entry being listed on top.
    ed.Manager().AddToRecentFiles(gone);
    ed.Manager().AddToRecentFiles(rooms);
    StartPage* page = ed.Frame()->Start();
    QVERIFY(ed.Frame()->StartPageShown());

    // Kind by extension, size of the file; a file that is no longer there cannot be chosen.
    QTreeWidgetItem* item = RecentItem(page, "lane.wld");
    QVERIFY(item);
    // Column 1 holds the document type's NewName for the path's extension, column 2 the
    // locale-formatted size and column 3 the folder with native separators.
    QCOMPARE(item->text(1), ed.Manager().TypeForPath(rooms)->NewName());
    QCOMPARE(item->text(2), QLocale().formattedDataSize(QFileInfo(rooms).size()));
    QCOMPARE(item->text(3), QDir::toNativeSeparators(dir.path()));
    QTreeWidgetItem* missing = RecentItem(page, "gone.mob");
    QVERIFY(missing && missing->isDisabled());
    QCOMPARE(page->RecentList()->topLevelItem(0), item);

    // Every button can be reached with the keyboard.
    for (QPushButton* b : page->findChildren<QPushButton*>())
        QVERIFY2(b->text().contains('&'), qPrintable(b->text()));

    // Emitting itemActivated directly stands in for a double click or Enter; activating the
    // disabled row of the missing file must open nothing.
    emit page->RecentList()->itemActivated(missing, 0);
    QVERIFY(ed.Manager().Documents().empty());
    emit page->RecentList()->itemActivated(item, 0);
    // Activating the real file opens exactly one document and hides the start page.
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(1));
    QCOMPARE(QFileInfo(ed.Manager().Documents().front()->PathName()).fileName(), QString("lane.wld"));
    QVERIFY(!ed.Frame()->StartPageShown());

    // The example world comes with the program; the button opens it.
    QVERIFY(page->ExampleButton()->isEnabled());
    QCOMPARE(QFileInfo(StartPage::ExampleWorld()).fileName(), QString("midgaard-lane.are"));
    page->ExampleButton()->click();
    // The example button opens a second document, which becomes the active one; because it is a
    // .are file it has an AreaFile.
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(2));
    QVERIFY(ed.Manager().ActiveDocument()->AreaFile());

    int opened = 0;
    // Replaces the file dialog with a stub that counts requests for several files titled "Open"
    // and returns an empty list, as if the user cancelled, so no document opens and the count
    // shows the button asked exactly once.
    ed.asker.filesAll = [&opened](Diku::Asker::FileMode mode, const QString& title) {
        opened += mode == Diku::Asker::FileMode::OpenMany && title == "Open";
        return QStringList();
    };
    page->OpenButton()->click();
    QCOMPARE(opened, 1);
    QVERIFY(StartPage::GuideLine().contains("F1"));
}

void StartPageTest::startPageComesBackWhenTheLastDocumentCloses()
{
    Editor ed;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    Document* mobs = ed.Open(Examples("midgaard-lane.mob"));
    QVERIFY(rooms && mobs);
    QVERIFY(!ed.Frame()->StartPageShown());
    // Closing one of two documents must leave the start page hidden; processEvents runs any queued
    // reaction before the check.
    ed.Manager().CloseDocument(mobs);
    QCoreApplication::processEvents();
    QVERIFY(!ed.Frame()->StartPageShown());
    // The window's own close box is the other way out.
    rooms->Frames().front()->close();
    QTRY_VERIFY(ed.Manager().Documents().empty());
    QTRY_VERIFY(ed.Frame()->StartPageShown());
    // The .mob file closed first is now listed among the recent files.
    QVERIFY(RecentItem(ed.Frame()->Start(), "midgaard-lane.mob"));
}

void StartPageTest::anAreaOpensOnItsMapAtTheFirstRoom()
{
    Editor ed;
    Document* doc = ed.Open(Examples("midgaard-lane.are"));
    QVERIFY(doc);
    // An .are document's first frame holds a CAreaSplitter; qobject_cast gives null for any other
    // widget, which the next check catches.
    auto* window = qobject_cast<CAreaSplitter*>(doc->Frames().front()->widget());
    QVERIFY(window);
    // The first room is the one at position 0 of the rooms list, not the one with the lowest vnum.
    const Diku::DikuItem* first = doc->AreaFile()->rooms.At(0);

    QCOMPARE(window->Pages()->CurrentPage(), static_cast<QWidget*>(window->Pages()->Map()));
    QCOMPARE(window->Pages()->Map()->Selected(), first);

    CAreaView* tree = window->Tree();
    // The rooms branch must be expanded and the tree's current row must be the first room.
    QVERIFY(tree->isExpanded(tree->TreeModel()->BranchIndex(AreaTreeModel::RoomsBranch)));
    QCOMPARE(AreaTreeModel::RecordOf(tree->currentIndex()), first);

    auto* sim = qobject_cast<CSimView*>(window->Pages()->Page("Simulator"));
    QVERIFY(sim);
    const QString text = sim->Console()->toPlainText();
    const QString vnum = QString::number(first->GetVnum());
    // The simulator console starts with "#<vnum> ", contains the help hint and ends with the
    // prompt "<vnum>> ", all for the first room.
    QVERIFY2(text.startsWith("#" + vnum + " "), qPrintable(text));
    QVERIFY(text.contains("Type help"));
    QVERIFY2(text.endsWith(vnum + "> "), qPrintable(text));
    QCOMPARE(sim->Console()->CurrentRoom(), first);
}

void StartPageTest::theMapOpensCentredOnTheFirstRoomAtThePagesEdge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("road.are"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(LongRowArea());
    f.close();

    Editor ed;
    // The frame gets a fixed size and is shown before the document opens, so the map's viewport
    // has a real size when it first places itself.
    ed.Frame()->resize(1000, 700);
    ed.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed.Frame()));
    Document* doc = ed.Open(path);
    QVERIFY(doc);
    auto* window = qobject_cast<CAreaSplitter*>(doc->Frames().front()->widget());
    QVERIFY(window);
    CMapView* map = window->Pages()->Map();
    const Diku::Room* first = doc->AreaFile()->rooms.Find(100);
    QTRY_VERIFY(map->isVisible());
    // Once the map is visible, processEvents lets pending layout and scrolling settle before
    // positions are measured.
    QCoreApplication::processEvents();
    const Diku::MapRect page = map->Layout().Bounds();
    // Precondition: the laid-out page scaled by the zoom is wider than the viewport, so the map
    // must scroll; a map that fitted could not show whether centring works.
    QVERIFY((page.right - page.left) * map->Zoom() > map->viewport()->width());
    const Diku::MapPoint c = map->PlaceOf(first).Center();
    const QPoint off = map->ToWindow(QPoint(c.x, c.y)) - map->viewport()->rect().center();
    // The first room's centre may miss the viewport centre by at most 4 pixels in x plus y; an
    // offset of (3,1) passes and (3,2) fails.
    QVERIFY2(off.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
}

void StartPageTest::aRoomFileOpensInItsFirstRoom()
{
    Editor ed;
    auto* doc = qobject_cast<CDikuDocBase*>(ed.Open(Examples("midgaard-lane.wld")));
    QVERIFY(doc);
    auto* window = qobject_cast<CWorldSplitter*>(doc->Frames().front()->widget());
    QVERIFY(window);
    // A .wld document opens in a CWorldSplitter whose rooms list selects row 0.
    QCOMPARE(window->RoomsView()->SelectedIndex(), 0);
}

void StartPageTest::rowsSplitIntoNumberAndName_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    // Split reads a leading integer, which may be negative, then " - ", and keeps everything after
    // that first separator as the name: "12 - A - B" gives "A - B", and "42 - " gives an empty
    // name.
    QTest::newRow("record") << "3001 - The Temple" << true << "3001" << "The Temple";
    QTest::newRow("name holds a dash") << "12 - A - B" << true << "12" << "A - B";
    QTest::newRow("negative") << "-5 - Odd" << true << "-5" << "Odd";
    QTest::newRow("no name") << "42 - " << true << "42" << "";
    // A row that does not begin with a number, such as a branch title or "Room 5 - x", is not
    // split.
    QTest::newRow("branch") << "Rooms" << false << "" << "";
    QTest::newRow("words before") << "Room 5 - x" << false << "" << "";
}

void StartPageTest::rowsSplitIntoNumberAndName()
{
    QFETCH(QString, row);
    QFETCH(bool, split);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QString gotNumber, gotName;
    QCOMPARE(RecordRowDelegate::Split(row, &gotNumber, &gotName), split);
    // Number and name are compared only when Split succeeds; the test does not check them after a
    // failed split.
    if (split) {
        QCOMPARE(gotNumber, number);
        QCOMPARE(gotName, name);
    }
}

void StartPageTest::numbersStayInViewOfANarrowList()
{
    Editor ed;
    auto* doc = qobject_cast<CDikuDocBase*>(ed.Open(Examples("midgaard-lane.wld")));
    QVERIFY(doc);
    auto* list = ed.ViewOf<CRoomsView>(doc);
    QVERIFY(list);
    // A name far longer than the list is wide.
    auto* last = doc->File().At(doc->File().Count() - 1);
    // Gives the last record a 300-character name, far wider than the 140-pixel list set below;
    // QTRY waits until the model shows the new name.
    last->SetName(std::string(300, 'x'));
    QTRY_VERIFY(list->model()->index(doc->File().Count() - 1, 0).data().toString().endsWith("xxx"));
    list->resize(140, 300);
    QVERIFY(QTest::qWaitForWindowExposed(ed.Frame()));
    QVERIFY(list->isHeaderHidden());
    QVERIFY(list->ShowRecord(last));
    // Scrolling to the last record must not scroll sideways, and column 0 must be exactly as wide
    // as the viewport, so no row is wider than the view.
    QCOMPARE(list->horizontalScrollBar()->value(), 0);
    QCOMPARE(list->columnWidth(0), list->viewport()->width());

    auto* delegate = qobject_cast<RecordRowDelegate*>(list->itemDelegate());
    QVERIFY(delegate);
    int widest = 0;
    // widest is the largest pixel width of any record's vnum in the list's font; the delegate's
    // NumberWidth must come to that value, so a four-digit vnum gets just the width its four
    // digits need.
    for (int i = 0; i < doc->File().Count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(QString::number(doc->File().At(i)->GetVnum())));
    QTRY_COMPARE(delegate->NumberWidth(), widest);
}

void StartPageTest::shopRowsNameKeeperAndRoom()
{
    int vnum = 0, keeper = 0, room = 0;
    {
        Editor ed;
        ed.Open(Examples("midgaard-lane.mob"));
        ed.Open(Examples("midgaard-lane.wld"));
        auto* shops = qobject_cast<CDikuDocBase*>(ed.Open(Examples("midgaard-lane.shp")));
        QVERIFY(shops);
        auto* list = ed.ViewOf<CShopsView>(shops);
        const auto* shop = dynamic_cast<const Diku::Shop*>(shops->File().At(0));
        QVERIFY(list && shop);
        vnum = shop->GetVnum();
        keeper = shop->keeper;
        room = shop->room;
        const QString row = list->model()->index(0, 0).data().toString();
        // With the .mob and .wld files open, the row starts with "<vnum> - keeper #<k> " and
        // contains " in room #<r> ", each number followed by further text.
        QVERIFY2(row.startsWith(QString("%1 - keeper #%2 ").arg(vnum).arg(keeper)), qPrintable(row));
        QVERIFY2(row.contains(QString(" in room #%1 ").arg(room)), qPrintable(row));
    }
    // Without the files that hold them, the numbers alone.
    Editor alone;
    auto* only = qobject_cast<CDikuDocBase*>(alone.Open(Examples("midgaard-lane.shp")));
    // With only the shop file open, the row is exactly the numbers, with nothing after them.
    QCOMPARE(alone.ViewOf<CShopsView>(only)->model()->index(0, 0).data().toString(),
             QString("%1 - keeper #%2 in room #%3").arg(vnum).arg(keeper).arg(room));
}

void StartPageTest::rightClickSelectsTheTreeRowUnderIt()
{
    Editor ed;
    Document* doc = ed.Open(Examples("midgaard-lane.are"));
    auto* tree = qobject_cast<CAreaSplitter*>(doc->Frames().front()->widget())->Tree();
    QVERIFY(QTest::qWaitForWindowExposed(ed.Frame()));
    // Row 1 under the rooms branch is the second room; the right-button press lands on the centre
    // of its visual rectangle.
    const QModelIndex second = tree->TreeModel()->index(1, 0, tree->TreeModel()->BranchIndex(AreaTreeModel::RoomsBranch));
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, tree->visualRect(second).center());
    QCOMPARE(tree->currentIndex(), second);
    // Closes any context menu the right click opened, so none stays open after the test.
    for (QMenu* menu : tree->findChildren<QMenu*>())
        menu->close();
}

QTEST_MAIN(StartPageTest)
#include "StartPageTest.moc"
