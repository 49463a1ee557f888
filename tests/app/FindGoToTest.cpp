// Finding records in every open document, replacing across the matches, Go To by number and the
// filter boxes above the lists and the area tree.

#include <QCheckBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

#include "CAreaView.h"
#include "CDikuDoc.h"
#include "CDikuView.h"
#include "Commands.h"
#include "Diku/AreFile.h"
#include "EditorTestSupport.h"
#include "FilterBox.h"
#include "FindPane.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

namespace {

// Flattens the pane's result model into one string per row, with the cells joined by " | ". Tests
// can then check the file, kind, number, field and text of a match with startsWith or contains. An
// empty model gives an empty list.
QStringList Rows(const FindPane& pane)
{
    QStringList rows;
    QAbstractItemModel* m = pane.Results()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(" | ");
    }
    return rows;
}

// Sets both check boxes before the text and then calls RunSearch itself, so the count it returns
// is ready at once rather than after any delayed search from typing. By default the search is
// plain text and ignores case.
int Search(FindPane& pane, const QString& text, bool regex = false, bool matchCase = false)
{
    pane.RegexBox()->setChecked(regex);
    pane.CaseBox()->setChecked(matchCase);
    pane.FindEdit()->setText(text);
    pane.RunSearch();
    return pane.ResultCount();
}

// Returns the first-column text of the rows directly under parent that the view does not hide.
// With the default root parent, a tree yields only its top-level branches, one level deep.
QStringList VisibleRows(QTreeView* view, const QModelIndex& parent = {})
{
    QStringList rows;
    for (int r = 0; r < view->model()->rowCount(parent); ++r)
        if (!view->isRowHidden(r, parent))
            rows << view->model()->index(r, 0, parent).data().toString();
    return rows;
}

Diku::DikuFileBase& FileOf(Document* doc)
{
    return static_cast<CDikuDocBase*>(doc)->File();
}

// Records the records the editor hook was asked to show.
struct EditSpy {
    // Addresses of the items handed to the edit hook, in the order it received them.
    QList<Diku::DikuItem*> edited;
    EditSpy()
    {
        // Replaces the shared editAll hook, so opening a record's editor only records the item and
        // returns 0, and no editor is shown.
        TestAsker().editAll = [this](Diku::DikuItem& item, const Diku::RecordPlace&) {
            edited << &item;
            return 0;
        };
    }
    // Clears the shared hook on the way out. Only one spy works at a time, because a constructor
    // overwrites any earlier hook.
    ~EditSpy() { TestAsker().editAll = nullptr; }
};

} // namespace

class FindGoToTest : public QObject {
    Q_OBJECT
private slots:
    void findSearchesEveryDocumentAndEveryKindOfText();
    void findFollowsTypingAndLeadsToTheRecord();
    void rowsOfRemovedRecordsLeadNowhere();
    void replaceAllChangesEveryMatchAndMarksTheDocuments();
    void goToSelectsTheNumberInTheActiveWindow();
    void goToAsksForTheNumberWithAltKeys();
    void filterBoxesHideRowsByRangeOrText();
};

// The same area opened both as .are and as .wld, so every room match is expected once per
// document.
void FindGoToTest::findSearchesEveryDocumentAndEveryKindOfText()
{
    Editor ed;
    ed.Open(Examples("midgaard-lane.are"));
    ed.Open(Examples("midgaard-lane.wld"));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_FIND));
    FindPane& pane = *ed.Frame()->Find();
    QVERIFY(pane.isVisible());

    // The same room in both documents, with the file each row comes from.
    QCOMPARE(Search(pane, "slick with old rain"), 2);
    const QStringList rows = Rows(pane);
    // The .are row is expected first and the .wld row second; the .are document was opened first.
    QVERIFY2(rows[0].startsWith("midgaard-lane.are | room | 4201 | Description | "), qPrintable(rows[0]));
    QVERIFY2(rows[1].startsWith("midgaard-lane.wld | room | 4201 | Description | "), qPrintable(rows[1]));
    QVERIFY(rows[0].contains("slick with old rain"));

    // Case, expressions, numbers, extra descriptions and exits.
    QVERIFY(Search(pane, "SLICK WITH") == 2);
    // With matchCase set, the upper-case query that found 2 rows ignoring case finds none.
    QCOMPARE(Search(pane, "SLICK WITH", false, true), 0);
    QCOMPARE(Search(pane, "mind the puddles"), 2);
    QVERIFY(Rows(pane)[0].contains("| Extra description |"));
    QCOMPARE(Search(pane, "lit by a row of"), 2);
    QVERIFY(Rows(pane)[0].contains("| Exit description |"));
    // As an expression, 42\d3 matches the number 4203 itself, and the row names the Number field.
    QCOMPARE(Search(pane, "42\\d3", true), 2);
    QVERIFY(Rows(pane)[0].contains("| 4203 | Number |"));
    // A malformed expression gives zero results and a status starting "Bad expression" instead of
    // failing.
    QCOMPARE(Search(pane, "(unclosed", true), 0);
    QVERIFY(pane.StatusText().startsWith("Bad expression"));
    QCOMPARE(Search(pane, ""), 0);
}

void FindGoToTest::findFollowsTypingAndLeadsToTheRecord()
{
    Editor ed;
    Document* area = ed.Open(Examples("midgaard-lane.are"));
    ed.Frame()->OnCommand(ID_EDIT_FIND);
    FindPane& pane = *ed.Frame()->Find();
    // Typing is simulated instead of calling Search, and results arrive later, hence QTRY_VERIFY.
    QTest::keyClicks(pane.FindEdit(), "green door");
    QTRY_VERIFY(pane.ResultCount() > 0);

    EditSpy spy;
    // Opening row 0 with true both selects room 4202 in the area tree and passes it once to the
    // edit hook. Row 99 does not exist, so OpenResult returns false.
    QVERIFY(pane.OpenResult(0, true));
    auto* tree = ed.ViewOf<CAreaView>(area);
    Diku::Room* bend = area->AreaFile()->rooms.Find(4202);
    QCOMPARE(tree->SelectedRecord(), static_cast<Diku::DikuItem*>(bend));
    QCOMPARE(spy.edited, QList<Diku::DikuItem*>{bend});
    QVERIFY(!pane.OpenResult(99, true));
}

void FindGoToTest::rowsOfRemovedRecordsLeadNowhere()
{
    Editor ed;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    FindPane& pane = *ed.Frame()->Find();
    QCOMPARE(Search(pane, "slick with old rain"), 1);
    // Remove hands the record back, and gone keeps it alive for the rest of the test while the
    // pane's row still refers to it.
    std::unique_ptr<Diku::DikuItem> gone = FileOf(rooms).Remove(FileOf(rooms).FindVnum(4201));
    EditSpy spy;
    // The row's record is no longer in the file, so opening it fails and the hook is not called.
    QVERIFY(!pane.OpenResult(0, true));
    QVERIFY(spy.edited.isEmpty());
    // The list catches up by itself, and a closed document's rows go at once.
    QTRY_COMPARE(pane.ResultCount(), 0);
    QVERIFY(Search(pane, "lane") > 0);
    // Closing the document drops its rows at once, so a plain QCOMPARE is used here, unlike the
    // QTRY above for the removed record.
    ed.Manager().CloseDocument(rooms);
    QCOMPARE(pane.ResultCount(), 0);
}

void FindGoToTest::replaceAllChangesEveryMatchAndMarksTheDocuments()
{
    Editor ed;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    Document* area = ed.Open(Examples("midgaard-lane.are"));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_REPLACE));
    FindPane& pane = *ed.Frame()->Find();
    // Focus can only be checked when the frame is the active window, as it may not be in an
    // offscreen run.
    QVERIFY(pane.ReplaceEdit()->hasFocus() || !ed.Frame()->isActiveWindow());

    QVERIFY(Search(pane, "lantern lane") > 0);
    pane.ReplaceEdit()->setText("Lamp Row");
    const int changed = pane.ReplaceAll();
    // At least 2 because the name appears in both documents.
    QVERIFY(changed >= 2);
    QCOMPARE(Search(pane, "lantern lane"), 0);
    QCOMPARE(FileOf(rooms).FindVnum(4200)->GetName(), std::string("The Head of Lamp Row"));
    QCOMPARE(area->AreaFile()->rooms.Find(4200)->GetName(), std::string("The Head of Lamp Row"));
    QVERIFY(rooms->IsModified());
    QVERIFY(area->IsModified());

    // Groups of an expression, and a number that is never replaced.
    QVERIFY(Search(pane, "(\\w+) Row", true) > 0);
    pane.ReplaceEdit()->setText("$1 Street");
    pane.ReplaceAll();
    QCOMPARE(FileOf(rooms).FindVnum(4200)->GetName(), std::string("The Head of Lamp Street"));
    // 4200 matches record numbers, but Replace All returns 0 and record 4200 still exists: numbers
    // are only searched, never rewritten.
    QVERIFY(Search(pane, "4200") > 0);
    pane.ReplaceEdit()->setText("1");
    QCOMPARE(pane.ReplaceAll(), 0);
    QVERIFY(FileOf(rooms).FindVnum(4200));

    // Each Replace All is one step of each document's history; undoing both brings the texts back
    // and the documents to their saved state.
    QCOMPARE(rooms->UndoStack()->count(), 2);
    QCOMPARE(rooms->UndoStack()->undoText(), QStringLiteral("Replace All"));
    rooms->UndoStack()->undo();
    QCOMPARE(FileOf(rooms).FindVnum(4200)->GetName(), std::string("The Head of Lamp Row"));
    rooms->UndoStack()->undo();
    area->UndoStack()->undo();
    area->UndoStack()->undo();
    QCOMPARE(FileOf(rooms).FindVnum(4200)->GetName(), std::string("The Head of Lantern Lane"));
    QCOMPARE(area->AreaFile()->rooms.Find(4200)->GetName(), std::string("The Head of Lantern Lane"));
    // After undoing back to where they were opened, neither document counts as modified.
    QVERIFY(!rooms->IsModified());
    QVERIFY(!area->IsModified());
}

// Each Go To that finds its record opens that record's editor; the script notes which editor
// and number were shown, and cancels it.
static DialogScript::Step NoteEditor(QStringList& shown)
{
    // shown is captured by reference, so the caller's list must outlive the script.
    return [&shown](QDialog& d) {
        auto* number = d.findChild<QLineEdit*>(QStringLiteral("vnumEdit"));
        // For example "CRoomEditor 4203"; an editor without a vnumEdit field gives just the class
        // name and a space.
        shown << QString::fromLatin1(d.metaObject()->className()) + ' ' + (number ? number->text() : QString());
        return int(QDialog::Rejected);
    };
}

void FindGoToTest::goToSelectsTheNumberInTheActiveWindow()
{
    Editor ed;
    DialogScript script;
    QStringList shown;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    auto* list = ed.ViewOf<CRoomsView>(rooms);
    ed.Activate(rooms);
    ed.Frame()->show();
    list->setFocus();
    // Steps run in order: first the number prompt, cast to QInputDialog, is filled with 4203 and
    // accepted; then the record editor it opens is noted and cancelled.
    script.Then([](QDialog& d) {
        qobject_cast<QInputDialog*>(&d)->setIntValue(4203);
        return int(QDialog::Accepted);
    });
    script.Then(NoteEditor(shown));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_GOTO));
    QCOMPARE(list->SelectedIndex(), FileOf(rooms).IndexOf(FileOf(rooms).FindVnum(4203)));
    QCOMPARE(shown, QStringList{"CRoomEditor 4203"});

    // A row the filter hides is shown again; an unknown number says so, keeps the selection and
    // opens nothing.
    list->Filter()->setText("4200-4201");
    script.Then(NoteEditor(shown));
    // A number passed directly asks no prompt, so only the editor step is queued.
    QVERIFY(ed.Frame()->GoToNumber(4205));
    QCOMPARE(list->Filter()->text(), QString());
    QCOMPARE(list->SelectedIndex(), FileOf(rooms).IndexOf(FileOf(rooms).FindVnum(4205)));
    // For an unknown number, GoToNumber returns false, the status bar names the number, the
    // selection stays on 4205 and no editor is noted.
    QVERIFY(!ed.Frame()->GoToNumber(9999));
    QVERIFY(ed.Frame()->statusBar()->currentMessage().contains("9999"));
    QCOMPARE(list->SelectedIndex(), FileOf(rooms).IndexOf(FileOf(rooms).FindVnum(4205)));
    QCOMPARE(shown.size(), 2);

    // In an area the kind being looked at comes first: mobile 4200 once a mobile is selected.
    Document* area = ed.Open(Examples("midgaard-lane.are"));
    auto* tree = ed.ViewOf<CAreaView>(area);
    ed.Activate(area);
    tree->setFocus();
    shown.clear();
    // One editor step for each of the three Go Tos that find a record; script.Done then checks
    // that all were used.
    for (int i = 0; i < 3; ++i)
        script.Then(NoteEditor(shown));
    QVERIFY(ed.Frame()->GoToNumber(4200));
    QCOMPARE(tree->SelectedRecord(), static_cast<Diku::DikuItem*>(area->AreaFile()->rooms.Find(4200)));
    // Selects the first row of the mobiles branch, so the same number 4200 now finds the mobile
    // rather than the room.
    tree->setCurrentIndex(tree->TreeModel()->index(0, 0, tree->TreeModel()->BranchIndex(AreaTreeModel::MobilesBranch)));
    QVERIFY(ed.Frame()->GoToNumber(4200));
    QCOMPARE(tree->SelectedRecord(), static_cast<Diku::DikuItem*>(area->AreaFile()->mobiles.Find(4200)));
    // Only a zone has number 42, so it is chosen whatever kind is selected.
    QVERIFY(ed.Frame()->GoToNumber(42));
    QCOMPARE(tree->SelectedRecord(), static_cast<Diku::DikuItem*>(area->AreaFile()->zones.Find(42)));
    QCOMPARE(shown, (QStringList{"CRoomEditor 4200", "CMobileEditor 4200", "CZoneEditor 42"}));
    QVERIFY(script.Done());
}

void FindGoToTest::goToAsksForTheNumberWithAltKeys()
{
    Editor ed;
    DialogScript script;
    QStringList shown, buttons;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    ed.Activate(rooms);
    // Any dialog that is not the number prompt is rejected and its buttons go unrecorded. The sort
    // below makes the comparison independent of button order.
    script.Then([&buttons](QDialog& d) {
        auto* ask = qobject_cast<QInputDialog*>(&d);
        if (!ask)
            return int(QDialog::Rejected);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            buttons << b->text();
        ask->setIntValue(4204);
        return int(QDialog::Accepted);
    });
    script.Then(NoteEditor(shown));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_GOTO));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Cancel", "&Go To"}));
    QCOMPARE(shown, QStringList{"CRoomEditor 4204"});
}

void FindGoToTest::filterBoxesHideRowsByRangeOrText()
{
    // Each case checks FilterBox::Accepts. Ranges with - or .. include both ends, as 4201-4203
    // passes 4203 and fails 4204. An empty end is open, as 4202- passes 9000 and -4201 rejects
    // 4202. Text ignores case, so BEND matches Bend.
    const struct {
        const char* filter;
        int number;
        const char* text;
        bool passes;
    } cases[] = {
        {"", 5, "5 - x", true},
        {"4201-4203", 4201, "4201 - Lantern Lane", true},
        {"4201-4203", 4204, "4204 - Shop", false},
        {"4201..4203", 4203, "4203 - x", true},
        {"4202-", 9000, "9000 - x", true},
        {"-4201", 4202, "4202 - x", false},
        {"BEND", 4202, "4202 - A Bend in Lantern Lane", true},
        {"4202", 14202, "14202 - x", true},  // one number is text: it matches anywhere in the row
        {"4202", 4203, "4203 - x", false},
    };
    for (const auto& c : cases)
        QVERIFY2(FilterBox::Accepts(c.filter, c.number, c.text) == c.passes, c.filter);

    Editor ed;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    auto* list = ed.ViewOf<CRoomsView>(rooms);
    QVERIFY(list->Filter()->isVisible());
    // The filter box sits above the list's viewport.
    QVERIFY(list->Filter()->geometry().bottom() < list->viewport()->geometry().top());
    list->Filter()->setText("4201-4203");
    QCOMPARE(VisibleRows(list).size(), 3);
    list->Filter()->setText("bend");
    QCOMPARE(VisibleRows(list), QStringList{"4202 - A Bend in Lantern Lane"});
    // A record added while the filter is on is filtered too.
    FileOf(rooms).NewItem();
    QTRY_COMPARE(VisibleRows(list).size(), 1);
    list->Filter()->clear();
    QCOMPARE(VisibleRows(list).size(), FileOf(rooms).Count());

    Document* area = ed.Open(Examples("midgaard-lane.are"));
    auto* tree = ed.ViewOf<CAreaView>(area);
    // In the tree, the filter works inside each branch: 4200-4200 leaves one room and one object,
    // while every branch row itself stays visible.
    tree->Filter()->setText("4200-4200");
    const QModelIndex roomsBranch = tree->TreeModel()->BranchIndex(AreaTreeModel::RoomsBranch);
    const QModelIndex objectsBranch = tree->TreeModel()->BranchIndex(AreaTreeModel::ObjectsBranch);
    QCOMPARE(VisibleRows(tree, roomsBranch).size(), 1);
    QCOMPARE(VisibleRows(tree, objectsBranch).size(), 1);
    QCOMPARE(VisibleRows(tree).size(), static_cast<int>(AreaTreeModel::BranchCount));
}

QTEST_MAIN(FindGoToTest)
#include "FindGoToTest.moc"
