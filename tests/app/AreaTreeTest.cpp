// The area tree, the renumber dialog and the area window, driven without a person.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include "CAreaDoc.h"
#include "Diku/Mobile.h"
#include "CAreaSplitter.h"
#include "CAreaView.h"
#include "CMapView.h"
#include "CMultiView.h"
#include "CRenumDialog.h"
#include "Commands.h"
#include "ScriptedAsker.h"
#include "editors/EditorSupport.h"

using namespace Quorvane;

namespace {

// Builds a fresh T with the given vnum and name and moves it into the file. Add's result is cast
// back to T so a test can keep editing the record the file now holds, as the rename at the temple
// shows.
template <class T>
T* AddRecord(Diku::DikuFile<T>& file, int vnum, const std::string& name = "unnamed")
{
    auto item = std::make_unique<T>();
    item->SetVnum(vnum);
    item->SetName(name);
    return static_cast<T*>(file.Add(std::move(item)));
}

// Collects the display text of every row under one top-level branch, in row order, so a whole
// branch compares at once against labels such as "3001 - The Temple".
QStringList Texts(const CAreaView& view, int branch)
{
    QStringList list;
    const QModelIndex root = view.TreeModel()->BranchIndex(branch);
    for (int i = 0; i < view.TreeModel()->rowCount(root); ++i)
        list << view.TreeModel()->index(i, 0, root).data().toString();
    return list;
}

// Index of a row under a branch, in column 0. Tests use it to select a record before running a
// command on it.
QModelIndex Child(const CAreaView& view, int branch, int row)
{
    return view.TreeModel()->index(row, 0, view.TreeModel()->BranchIndex(branch));
}

// Fills the renumber dialog with a base and presses OK; Cancel when OK was refused.
ScriptedAsker::DialogStep RenumberFrom(const char* base)
{
    // The result is set to Rejected before accept(). If the dialog refuses OK and stays open, the
    // returned result therefore reads as a Cancel. An OK that goes through overwrites it with
    // Accepted.
    return [base](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("1073")->setText(base);
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        return dialog.result();
    };
}

} // namespace

// Tests that drive a CAreaView first serve it the shared TestAsker, so questions and dialogs are
// answered by script. They then call OnInitialUpdate so the tree is filled before any command
// runs.
class AreaTreeTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. It empties the clipboard so a record copied in one test cannot
    // enable Paste in the next.
    void init() { QApplication::clipboard()->clear(); }

    void fillsFiveBranchesInOrder()
    {
        CAreaDoc doc;
        AddRecord(doc.Area().rooms, 3001, "The Temple");
        AddRecord(doc.Area().zones, 30, "Lane");
        CAreaView view(&doc);
        TestAsker().Serve(view);
        view.OnInitialUpdate();

        QStringList roots;
        for (int b = 0; b < AreaTreeModel::BranchCount; ++b)
            roots << view.TreeModel()->BranchIndex(b).data().toString();
        QCOMPARE(roots, QStringList({"Rooms", "Mobiles", "Objects", "Shops", "Zones"}));
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch), QStringList({"3001 - The Temple"}));
        QCOMPARE(Texts(view, AreaTreeModel::ZonesBranch), QStringList({"30 - Lane"}));
        // Building the tree only reads the area, so the document must stay unmodified.
        QVERIFY(!doc.IsModified());
    }

    void followsAddRenameMoveAndDelete()
    {
        CAreaDoc doc;
        Diku::Room* temple = AddRecord(doc.Area().rooms, 3001, "The Temple");
        AddRecord(doc.Area().rooms, 3002, "The Gate");
        AddRecord(doc.Area().mobiles, 100);
        CAreaView view(&doc);
        TestAsker().Serve(view);
        view.OnInitialUpdate();

        // A top-level item: only Add (and Paste, Renumber) apply.
        view.setCurrentIndex(view.TreeModel()->BranchIndex(AreaTreeModel::MobilesBranch));
        QVERIFY(view.CommandEnabled(ID_EDIT_ADD));
        for (int id : {ID_EDIT_CLEAR, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_DUPLICATE, ID_EDIT_EDIT})
            QVERIFY2(!view.CommandEnabled(id), qPrintable(QString::number(id)));
        // Add on the Mobiles branch appends a mobile one above the last: 100 gives 101. It also
        // marks the document modified.
        QVERIFY(view.RunCommand(ID_EDIT_ADD));
        QCOMPARE(Texts(view, AreaTreeModel::MobilesBranch), QStringList({"100 - unnamed", "101 - unnamed"}));
        QVERIFY(doc.IsModified());

        // An edit made straight on the record, not through a command, still reaches the tree: the
        // label changes in place.
        temple->SetName("The Old Temple");
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch), QStringList({"3001 - The Old Temple", "3002 - The Gate"}));
        // A new vnum re-sorts the branch: 3010 moves below 3002, so the temple is now row 1.
        temple->SetVnum(3010);
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch), QStringList({"3002 - The Gate", "3010 - The Old Temple"}));

        // Row 1 is the temple after the re-sort. Clear removes it from both the file and the
        // branch.
        view.setCurrentIndex(Child(view, AreaTreeModel::RoomsBranch, 1));
        QCOMPARE(view.SelectedRecord(), static_cast<Diku::DikuItem*>(temple));
        QVERIFY(view.RunCommand(ID_EDIT_CLEAR));
        QCOMPARE(doc.Area().rooms.Count(), 1);
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch), QStringList({"3002 - The Gate"}));

        // Duplicate of a taken number goes one above the file's last record.
        view.setCurrentIndex(Child(view, AreaTreeModel::RoomsBranch, 0));
        // 3002 is taken and is the only room left, so its copy gets 3003.
        QVERIFY(view.RunCommand(ID_EDIT_DUPLICATE));
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch), QStringList({"3002 - The Gate", "3003 - The Gate"}));
    }

    void copyAndPasteGoIntoTheBranchTheTagNames()
    {
        CAreaDoc doc;
        AddRecord(doc.Area().rooms, 3001, "The Temple");
        AddRecord(doc.Area().rooms, 3005, "The Well")->description = "Deep.\r\nDark.\r\n";
        CAreaView view(&doc);
        TestAsker().Serve(view);
        view.OnInitialUpdate();

        view.setCurrentIndex(Child(view, AreaTreeModel::RoomsBranch, 0));
        // The copied text starts with the section tag, a bare CR, and then the vnum line of the
        // record.
        QVERIFY(view.RunCommand(ID_EDIT_COPY));
        QVERIFY(QApplication::clipboard()->text().startsWith("#ROOMS\r#3001\n"));
        // Pasting the room back while 3001 is taken gives it 3006, one above the last room, 3005.
        QVERIFY(view.RunCommand(ID_EDIT_PASTE));
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch),
                 QStringList({"3001 - The Temple", "3005 - The Well", "3006 - The Temple"}));

        // A zone pasted while a room is selected still lands among the zones.
        Diku::Zone zone;
        zone.SetVnum(30);
        zone.SetName("Lane");
        QApplication::clipboard()->setText(CAreaView::ClipboardText(zone));
        QVERIFY(view.RunCommand(ID_EDIT_PASTE));
        QCOMPARE(Texts(view, AreaTreeModel::ZonesBranch), QStringList({"30 - Lane"}));
        // The room count stays at three, which shows the zone did not land among the rooms.
        QCOMPARE(doc.Area().rooms.Count(), 3);

        // Text from another program, with CR LF line ends, reads as a file would.
        QString foreign = CAreaView::ClipboardText(*doc.Area().rooms.Get(1));
        // Every LF turns into CR LF, including those inside the description, which becomes
        // "Deep.\r\r\nDark.\r\r\n". The paste must still restore the description exactly.
        foreign.replace("\n", "\r\n");
        QApplication::clipboard()->setText(foreign);
        QVERIFY(view.RunCommand(ID_EDIT_PASTE));
        // Get(1) was The Well. Pasted again, it takes 3007, one above 3006.
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch).last(), QString("3007 - The Well"));
        QCOMPARE(doc.Area().rooms.Get(3)->description, std::string("Deep.\r\nDark.\r\n"));

        // An unknown section tag disables Paste.
        QApplication::clipboard()->setText("#BOGUS\r#12\n");
        QVERIFY(!view.CommandEnabled(ID_EDIT_PASTE));
        // A known tag enables Paste even when the rest of the text cannot be read. Pasting such
        // text adds nothing, so the rooms stay at four.
        QApplication::clipboard()->setText("#ROOMS\rxyz");
        QVERIFY(view.CommandEnabled(ID_EDIT_PASTE));
        view.RunCommand(ID_EDIT_PASTE);
        QCOMPARE(doc.Area().rooms.Count(), 4);
    }

    void editNavigatesAmongSiblings()
    {
        CAreaDoc doc;
        for (int v : {1, 2, 3})
            AddRecord(doc.Area().rooms, v);
        CAreaView view(&doc);
        TestAsker().Serve(view);
        view.OnInitialUpdate();
        QList<int> seen;
        QList<int> answers{1, 1, 1, -1, 0};  // the last Next runs out of siblings
        // Each room shown in the editor records its vnum and takes the next answer. Per the
        // existing note, the third Next runs out of siblings on room 3, so only three rooms are
        // seen and the remaining answers go unused.
        TestAsker().editAll = [&](Diku::DikuItem& item, const Diku::RecordPlace&) {
            seen << item.GetVnum();
            return answers.isEmpty() ? 0 : answers.takeFirst();
        };
        view.setCurrentIndex(Child(view, AreaTreeModel::RoomsBranch, 0));
        view.RunCommand(ID_EDIT_EDIT);
        // Cleared so the shared asker does not carry this callback into later tests.
        TestAsker().editAll = nullptr;
        QCOMPARE(seen, QList<int>({1, 2, 3}));
    }

    void renumberDialogRefusesBasesOutOfRange()
    {
        Diku::AreFile area;
        Diku::Mobile* mobile = AddRecord(area.mobiles, 100);
        QStringList messages;
        TestAsker().tellSink = &messages;

        // A base outside 1 to 60000, or text that is not a whole number, is refused. accept()
        // leaves the dialog Rejected, and the matching message reaches tellSink.
        const struct {
            const char* text;
            const char* message;
        } refused[] = {{"0", "Enter an integer between 1 and 60000."},
                       {"60001", "Enter an integer between 1 and 60000."},
                       {"12x", "Enter an integer."}};
        for (const auto& c : refused) {
            CRenumDialog dialog(area);
            TestAsker().Serve(dialog);
            dialog.BaseEdit()->setText(c.text);
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(messages.takeLast(), QString(c.message));
        }
        // None of the refused attempts renumbered the mobile.
        QCOMPARE(mobile->GetVnum(), 100);

        CRenumDialog dialog(area);
        TestAsker().Serve(dialog);
        QCOMPARE(dialog.BaseEdit()->text(), QString("1000"));
        // 60000, the top of the range, is accepted, and the only mobile takes it.
        dialog.BaseEdit()->setText("60000");
        dialog.Box(1076)->setChecked(false);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(mobile->GetVnum(), 60000);
        QVERIFY(messages.isEmpty());
        // Choice reports the base and which kinds of record to renumber. After the one box was
        // unchecked, only rooms are left out.
        QCOMPARE(dialog.Choice().baseId, 60000);
        QVERIFY(!dialog.Choice().doRooms);
        QVERIFY(dialog.Choice().doMobiles && dialog.Choice().doThings && dialog.Choice().doShops &&
                dialog.Choice().doZone);
        // Cleared so messages from later tests do not land in this list.
        TestAsker().tellSink = nullptr;
    }

    void treeIsRebuiltAfterRenumbering()
    {
        CAreaDoc doc;
        Diku::Room* r100 = AddRecord(doc.Area().rooms, 100, "A");
        AddRecord(doc.Area().rooms, 105, "B");
        AddRecord(doc.Area().rooms, 200, "C");
        // An exit from 100 to 105 checks that references inside the area follow the new numbers.
        Diku::Exit east;
        east.direction = 1;
        east.toRoom = 105;
        r100->exits.push_back(east);
        CAreaView view(&doc);
        TestAsker().Serve(view);
        view.OnInitialUpdate();

        TestAsker().Dialog(RenumberFrom("3000"));
        // Renumbering gives consecutive numbers in vnum order, so the gaps close: 100→3000,
        // 105→3001, 200→3002. The exit to 105 now reads 3001.
        QVERIFY(view.RunCommand(ID_EDIT_RENUMBER));
        QCOMPARE(Texts(view, AreaTreeModel::RoomsBranch), QStringList({"3000 - A", "3001 - B", "3002 - C"}));
        QCOMPARE(r100->exits[0].toRoom, 3001);
        QVERIFY(doc.IsModified());
    }

    void renumberingAsksBeforeTakingOverAnotherAreasNumber()
    {
        // Room 100's west exit leads to #3000 in another area; renumbering from 3000 would make it
        // lead to this area's first room.
        for (const bool goOn : {false, true}) {
            CAreaDoc doc;
            Diku::Room* r100 = AddRecord(doc.Area().rooms, 100, "A");
            AddRecord(doc.Area().rooms, 105, "B");
            Diku::Exit west;
            west.direction = 3;
            west.toRoom = 3000;
            r100->exits.push_back(west);
            CAreaView view(&doc);
            TestAsker().Serve(view);
        TestAsker().Serve(view);
            view.OnInitialUpdate();
            QStringList asked;
            // Every yes/no question is recorded and answered with goOn. One pass of the loop
            // therefore declines and the other agrees.
            TestAsker().answerAll = YesIf([&](QWidget*, const QString& text) {
                asked << text;
                return goOn;
            });
            TestAsker().Dialog(RenumberFrom("3000"));
            view.RunCommand(ID_EDIT_RENUMBER);
            TestAsker().answerAll = nullptr;
            // There must be exactly one question, naming the room, the direction and the outside
            // target. Declining leaves room 100 and the modified flag as they were.
            QCOMPARE(asked.size(), 1);
            QVERIFY(asked.front().contains("Room #100's west exit leads to room #3000 outside the area"));
            QCOMPARE(doc.Area().rooms.At(0)->GetVnum(), goOn ? 3000 : 100);
            QCOMPARE(doc.IsModified(), goOn);
        }
    }

    void cutAndPasteKeepARoomsMapPosition()
    {
        CAreaDoc doc;
        AddRecord(doc.Area().rooms, 4200, "Head");
        Diku::Room* shop = AddRecord(doc.Area().rooms, 4204, "Shop");
        // Per the checks below, the arguments come back as level, top, bottom, left and right. Cut
        // and paste must carry them through the clipboard text.
        shop->SetLayout(0, 100, 150, 175, 225);
        CAreaView view(&doc);
        TestAsker().Serve(view);
        view.OnInitialUpdate();
        view.setCurrentIndex(Child(view, AreaTreeModel::RoomsBranch, 1));
        QVERIFY(view.RunCommand(ID_EDIT_CUT));
        QCOMPARE(doc.Area().rooms.Count(), 1);
        QVERIFY(view.RunCommand(ID_EDIT_PASTE));
        // The cut freed 4204, so the paste keeps that number instead of going one above the last
        // room.
        const Diku::Room* pasted = doc.Area().rooms.Find(4204);
        QVERIFY(pasted);
        QCOMPARE(pasted->level, 0);
        QCOMPARE(pasted->top, 100);
        QCOMPARE(pasted->bottom, 150);
        QCOMPARE(pasted->left, 175);
        QCOMPARE(pasted->right, 225);
    }

    void deletingARoomFromTheTreeClearsTheMapSelection()
    {
        CAreaDoc doc;
        AddRecord(doc.Area().rooms, 3001);
        Diku::Room* gate = AddRecord(doc.Area().rooms, 3002);
        CAreaSplitter frame(&doc);
        // Each view the splitter attached to the document gets its initial update, as after
        // opening a file.
        for (DocumentView* v : std::vector<DocumentView*>(doc.Views()))
            v->OnInitialUpdate();
        CMapView* map = frame.Pages()->Map();
        QVERIFY(map);
        // Selecting the gate on the map gives it a frame. Clearing the same room from the tree
        // must drop both the selection and the frame, and disable Clear on the map.
        map->Select(gate);
        QVERIFY(map->Frame());

        frame.Tree()->setCurrentIndex(Child(*frame.Tree(), AreaTreeModel::RoomsBranch, 1));
        QVERIFY(frame.Tree()->RunCommand(ID_EDIT_CLEAR));
        QCOMPARE(map->Selected(), nullptr);
        QVERIFY(!map->Frame());
        QVERIFY(!map->CommandEnabled(ID_EDIT_CLEAR));
    }

    void roomDrawnOnTheMapAppearsInTheTree()
    {
        CAreaDoc doc;
        AddRecord(doc.Area().rooms, 3001);
        AddRecord(doc.Area().rooms, 3005);
        CAreaSplitter frame(&doc);
        for (DocumentView* v : std::vector<DocumentView*>(doc.Views()))
            v->OnInitialUpdate();
        frame.resize(900, 600);
        frame.show();
        frame.Pages()->SelectPage("Map");
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QWidget* vp = frame.Pages()->Map()->viewport();
        // A press, drag and release on the map draws a room. It takes 3006, one above the last,
        // and shows up in the tree.
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(vp, QPoint(330, 330));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(350, 340));
        QCOMPARE(Texts(*frame.Tree(), AreaTreeModel::RoomsBranch),
                 QStringList({"3001 - unnamed", "3005 - unnamed", "3006 - unnamed"}));
        QVERIFY(doc.IsModified());
    }

    void areaWindowShowsTreeThenSimulatorAndMapPages()
    {
        CAreaDoc doc;
        AddRecord(doc.Area().rooms, 3001);
        CAreaSplitter frame(&doc);
        for (DocumentView* v : std::vector<DocumentView*>(doc.Views()))
            v->OnInitialUpdate();
        frame.resize(800, 500);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));

        // The tree is the splitter's first pane. The pages start on Simulator, with the map
        // hidden.
        QCOMPARE(frame.widget(0), static_cast<QWidget*>(frame.Tree()));
        QTabWidget* tabs = frame.Pages()->Tabs();
        QCOMPARE(tabs->objectName(), QString::number(0xBADC0DE));
        QCOMPARE(tabs->tabText(0), QString("Simulator"));
        QCOMPARE(tabs->tabText(1), QString("Map"));
        QCOMPARE(frame.Pages()->CurrentPage(), tabs->widget(0));
        CMapView* map = frame.Pages()->Map();
        QVERIFY(!map->isVisible());

        tabs->setCurrentIndex(1);
        QCOMPARE(frame.Pages()->CurrentPage(), static_cast<QWidget*>(map));
        QVERIFY(map->isVisible());
        QVERIFY(!tabs->widget(0)->isVisible());
        const QSize before = map->size();
        frame.resize(1000, 700);
        // Lets the layout run so the map's new size is in place before it is read.
        QCoreApplication::processEvents();
        QVERIFY(map->width() > before.width() && map->height() > before.height());
    }

    void savingClearsTheModifiedFlagAndFailureKeepsIt()
    {
        CAreaDoc doc;
        AddRecord(doc.Area().rooms, 3001, "The Temple");
        doc.SetModifiedFlag(true);
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.are");
        QVERIFY(doc.OnSaveDocument(path));
        QVERIFY(!doc.IsModified());

        doc.SetModifiedFlag(true);
        // A path inside a folder that does not exist fails to save, and the modified flag stays
        // set.
        QVERIFY(!doc.OnSaveDocument(dir.filePath("no/such/folder/x.are")));
        QVERIFY(doc.IsModified());

        CAreaDoc reopened;
        QVERIFY(reopened.OnOpenDocument(path));
        QCOMPARE(reopened.Area().rooms.Count(), 1);
        // Opening a file that does not exist reports failure.
        QVERIFY(!reopened.OnOpenDocument(dir.filePath("missing.are")));
    }
};

QTEST_MAIN(AreaTreeTest)
#include "AreaTreeTest.moc"
