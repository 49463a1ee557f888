// The zone editor's tree of reset commands: building, flattening, drag and drop, clipboard,
// duplicate, the command enabling and the zone item editor.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <sstream>

#include "Diku/AreFile.h"
#include "Diku/TextReader.h"
#include "EditorTestSupport.h"
#include "editors/CDragTreeCtl.h"
#include "editors/CZItemEditor.h"
#include "editors/CZoneEditor.h"
#include "editors/Editors.h"

using Diku::Zone;
using Diku::ZoneItem;

namespace {

ZoneItem Item(const std::string& line)
{
    // The line is ended with a newline, as a line read from a file would be.
    Diku::TextReader in(line + "\n");
    ZoneItem item;
    item.ReadItem(in);
    return item;
}

// M with E and G hanging under it, then an unconditional O.
Zone SampleZone()
{
    // Each item's first argument is its condition. SampleZone's items read as M0, E1, G2 and O0,
    // and the tree shows E and G under M.
    Zone z;
    z.SetVnum(30);
    z.SetName("Midgaard");
    z.SetAuthor("Builder");
    z.items = {Item("M 0 3001 1 3005 the guard"), Item("E 1 3020 1 16"), Item("G 2 3021 5"),
               Item("O 0 3100 1 3001")};
    return z;
}

// The tree as text: each entry's letter, indented by depth.
QString Shape(QTreeWidget* tree)
{
    QStringList lines;
    // A std::function lets the lambda call itself. The walk is pre-order, with two spaces per
    // level and the first letter of each entry. SampleZone's tree gives "M|  E|  G|O".
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* e, int depth) {
        lines << QString(depth * 2, ' ') + e->text(0).left(1);
        for (int i = 0; i < e->childCount(); ++i)
            walk(e->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines.join('|');
}

// Joins each item's letter and first argument in order. SampleZone gives "M0E1G2O0", and a
// negative flag shows as "O-3".
std::string Conditions(const Zone& z)
{
    std::string s;
    for (const ZoneItem& i : z.items)
        s += std::string(1, i.letter) + std::to_string(i.args[0]);
    return s;
}

QTreeWidgetItem* Entry(QTreeWidget* tree, QChar letter)
{
    // Searches every level and returns the first match in findItems order. With no entry starting
    // with the letter, qFatal stops the whole test run.
    for (QTreeWidgetItem* e : tree->findItems(QString(letter), Qt::MatchStartsWith | Qt::MatchRecursive))
        return e;
    qFatal("no entry");
    return nullptr;
}

DialogScript::Step WriteItem(const QString& command, QStringList values = {}, QString comment = {})
{
    // Builds a dialog step that chooses a command by its combo text, fills up to three values and
    // a comment, then presses OK. Everything is captured by value, because the step runs later,
    // when the editor opens the dialog.
    return Press("okButton", [=](QDialog& d) {
        auto* combo = Child<QComboBox>(&d, "commandCombo");
        combo->setCurrentIndex(combo->findText(command));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to let the
        // form relabel and enable its fields as after a builder's choice.
        emit combo->activated(combo->currentIndex());
        const char* edits[] = {"value1Edit", "value2Edit", "value3Edit"};
        for (int i = 0; i < values.size(); ++i)
            Child<QLineEdit>(&d, edits[i])->setText(values[i]);
        Child<QLineEdit>(&d, "commentEdit")->setText(comment);
    });
}

} // namespace

class ZoneEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Accepting an untouched editor writes every condition back as it was read and records no
    // change note.
    void treeShowsConditionsAndOkWritesThemBack()
    {
        Zone zone = SampleZone();
        Recorder rec(zone);
        CZoneEditor editor(zone, AskerHost());
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("M|  E|  G|O"));
        QCOMPARE(editor.Tree()->topLevelItem(0)->text(0),
                 QString::fromStdString(zone.items[0].Text()));
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(Conditions(zone), std::string("M0E1G2O0"));
        QVERIFY(rec.notes.empty());
    }

    // G has no item before it and E carries condition 5, and here neither hangs under M; all three
    // stand at the top level.
    void conditionBeforeTheFirstItemStandsAtTheTop()
    {
        Zone zone;
        zone.items = {Item("G 3 3021 5"), Item("M 0 3001 1 3005"), Item("E 5 3020 1 16")};
        CZoneEditor editor(zone, AskerHost());
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("G|M|E"));
        // OK on an untouched tree changes nothing, odd conditions included ...
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("G3M0E5"));
        // ... once the builder moves an item, the tree gives every condition.
        CZoneEditor moved(zone, AskerHost());
        // After any move the tree rewrites every condition. The asserts show a top-level item
        // writes 0 and the nth child of a parent writes n, so E, G and M all become 0.
        QVERIFY(moved.Tree()->MoveItem(Entry(moved.Tree(), 'E'), Entry(moved.Tree(), 'G'),
                                       CDragTreeCtl::Placement::Before));
        moved.accept();
        QCOMPARE(Conditions(zone), std::string("E0G0M0"));
    }

    void untouchedTreeKeepsTheOrderOfItemsThatSkipAnother()
    {
        // C hangs under A across B; flattening would put C before B.
        Zone zone;
        zone.items = {Item("M 0 3001 1 3005"), Item("O 0 3100 1 3001"), Item("G 2 3021 5")};
        Recorder rec(zone);
        CZoneEditor editor(zone, AskerHost());
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("M|  G|O"));
        // The tree was untouched, so the items keep their read order, O before G. Rewriting from
        // the tree would have put G right after M.
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("M0O0G2"));
        QVERIFY(rec.notes.empty());
    }

    void aDropGoesBeforeOrAfterByTheHalfItLandsIn()
    {
        using P = CDragTreeCtl::Placement;
        struct Case {
            int y;
            bool ctrl;
            P placement;
        };
        // The row covers y 20 to 35, and its middle, 20 + 8 = 28, is where After begins. So 20 and
        // 27 give Before, while 28 and 35 give After. With Ctrl held, any point in the row gives
        // Child.
        const QRect row(0, 20, 200, 16);
        for (const Case& c : {Case{20, false, P::Before}, Case{27, false, P::Before}, Case{28, false, P::After},
                              Case{35, false, P::After}, Case{21, true, P::Child}, Case{35, true, P::Child}})
            QCOMPARE(int(CDragTreeCtl::PlacementAt(row, QPoint(50, c.y), c.ctrl)), int(c.placement));

        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        CDragTreeCtl* tree = editor.Tree();
        // To the very top, before the first item.
        QVERIFY(tree->MoveItem(Entry(tree, 'O'), Entry(tree, 'M'), P::Before));
        QCOMPARE(Shape(tree), QStringLiteral("O|M|  E|  G"));
        // Out of its parent, right after it.
        QVERIFY(tree->MoveItem(Entry(tree, 'G'), Entry(tree, 'M'), P::After));
        QCOMPARE(Shape(tree), QStringLiteral("O|M|  E|G"));
        // Before a sibling under the same parent.
        QVERIFY(tree->MoveItem(Entry(tree, 'G'), Entry(tree, 'E'), P::Before));
        QCOMPARE(Shape(tree), QStringLiteral("O|M|  G|  E"));
        // Still refused: into its own parent again, onto itself, into its own subtree.
        QVERIFY(!tree->MoveItem(Entry(tree, 'G'), Entry(tree, 'M'), P::Child));
        QVERIFY(!tree->MoveItem(Entry(tree, 'G'), Entry(tree, 'G'), P::Before));
        // E lies in M's own subtree, so M cannot be placed after it.
        QVERIFY(!tree->MoveItem(Entry(tree, 'M'), Entry(tree, 'E'), P::After));
        editor.accept();
        // After the moves, G and E are M's first and second children, so they write 1 and 2, while
        // O and M at the top write 0.
        QCOMPARE(Conditions(zone), std::string("O0M0G1E2"));
    }

    void aNegativeIfFlagIsShownEditedAndKept()
    {
        Zone zone = SampleZone();
        zone.items.push_back(Item("O -5 1 999 99"));
        CZoneEditor editor(zone, AskerHost());
        CDragTreeCtl* tree = editor.Tree();
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|  G|O|O"));
        // Index 2 is the appended O, after M and the first O at the top level. A negative flag
        // keeps it at the top.
        QTreeWidgetItem* off = tree->topLevelItem(2);
        QCOMPARE(off->text(0), QStringLiteral("O -5 1 999 99"));
        // Moving it keeps its if-flag: the tree has no place that means "never".
        QVERIFY(tree->MoveItem(off, Entry(tree, 'M'), CDragTreeCtl::Placement::Before));
        tree->setCurrentItem(off);
        MessageCapture messages;
        DialogScript script;
        script.Then(Press("okButton", [](QDialog& d) {
            auto* flag = Child<QLineEdit>(&d, "ifFlagEdit");
            QVERIFY(flag->isEnabled());
            QCOMPARE(flag->text(), QStringLiteral("-5"));
            flag->setText("2");
        }));
        editor.Action(CZoneEditor::EditItem)->trigger();
        // A top-level flag must not be positive: 2 is refused with this range message, whose upper
        // bound is 0.
        QCOMPARE(messages.messages, QStringList{"If-flag: Enter an integer between -2147483648 and 0."});
        script.Then(Press("okButton", [](QDialog& d) { Child<QLineEdit>(&d, "ifFlagEdit")->setText("-3"); }));
        editor.Action(CZoneEditor::EditItem)->trigger();
        // -3 is accepted, and the entry's text is rewritten with the new flag.
        QCOMPARE(off->text(0), QStringLiteral("O -3 1 999 99"));
        // Under a parent the tree sets the condition; the field shows it and stays shut.
        tree->setCurrentItem(Entry(tree, 'G'));
        script.Then(Press("okButton", [](QDialog& d) {
            auto* flag = Child<QLineEdit>(&d, "ifFlagEdit");
            QVERIFY(!flag->isEnabled());
            QCOMPARE(flag->text(), QStringLiteral("2"));
        }));
        // G's flag comes from its place as M's second child, so the field shows 2 and cannot be
        // edited.
        editor.Action(CZoneEditor::EditItem)->trigger();
        QVERIFY(script.Done());
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("O-3M0E1G2O0"));
        std::ostringstream out;
        zone.items[0].WriteItem(out);
        // WriteItem writes the letter, the flag and each argument padded into columns. This is the
        // written form of the edited item now first in the zone.
        QCOMPARE(QString::fromStdString(out.str()), QStringLiteral("O -3     1     999     99"));
    }

    void ctrlDragMakesALastChild()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        CDragTreeCtl* tree = editor.Tree();
        // With the bool form, true makes the moved item the target's last child. G becomes E's
        // first child, so G writes 1.
        QVERIFY(tree->MoveItem(Entry(tree, 'G'), Entry(tree, 'E'), true));
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|    G|O"));
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("M0E1G1O0"));
    }

    void plainDragMakesTheNextSibling()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        CDragTreeCtl* tree = editor.Tree();
        QVERIFY(tree->MoveItem(Entry(tree, 'E'), Entry(tree, 'G'), false));
        // false places E right after G under M. true then makes O the last child of M, so the
        // children G, E and O write 1, 2 and 3.
        QVERIFY(tree->MoveItem(Entry(tree, 'O'), Entry(tree, 'M'), true));
        QCOMPARE(Shape(tree), QStringLiteral("M|  G|  E|  O"));
        // O is now inside M's subtree, so M cannot become its sibling.
        QVERIFY(tree->MoveItem(Entry(tree, 'M'), Entry(tree, 'O'), false) == false);
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("M0G1E2O3"));
    }

    void refusedDrops()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        CDragTreeCtl* tree = editor.Tree();
        // The shape is taken before the attempts, so the final comparison shows a refused move
        // changes nothing.
        const QString before = Shape(tree);
        QVERIFY(!tree->MoveItem(Entry(tree, 'G'), Entry(tree, 'M'), true));   // onto its parent
        QVERIFY(!tree->MoveItem(Entry(tree, 'G'), Entry(tree, 'M'), false));  // onto its parent
        QVERIFY(!tree->MoveItem(Entry(tree, 'M'), Entry(tree, 'E'), true));   // onto a descendant
        QVERIFY(!tree->MoveItem(Entry(tree, 'M'), Entry(tree, 'M'), true));   // onto itself
        QCOMPARE(Shape(tree), before);
    }

    void clearRemovesTheSubtree()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        editor.Tree()->setCurrentItem(Entry(editor.Tree(), 'M'));
        QVERIFY(editor.Action(CZoneEditor::Clear)->isEnabled());
        // Clearing M removes its whole subtree, E and G, leaving only O.
        editor.Action(CZoneEditor::Clear)->trigger();
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("O"));
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("O0"));
    }

    void copyPastesIntoAnotherZone()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        editor.Tree()->setCurrentItem(Entry(editor.Tree(), 'M'));
        editor.Action(CZoneEditor::Copy)->trigger();
        std::ostringstream expected;
        // The clipboard text starts with "ZoneItems" and a carriage return. Each copied item
        // follows as written by WriteItem plus a newline, and a final "S" line ends it. Copying M
        // takes items 0 to 2, which are M and its subtree.
        expected << "ZoneItems\r";
        for (int i = 0; i < 3; ++i) {
            zone.items[i].WriteItem(expected);
            expected << '\n';
        }
        expected << "S\n";
        QCOMPARE(QApplication::clipboard()->text().toStdString(), expected.str());
        // Rejecting closes the editor without writing back, so the source zone keeps its items.
        editor.reject();

        Zone other;
        other.items = {Item("O 0 3100 1 3001")};
        CZoneEditor target(other, AskerHost());
        QVERIFY(target.Action(CZoneEditor::Paste)->isEnabled());
        target.Tree()->setCurrentItem(nullptr);
        // With no current item, the paste goes to the end of the top level. The pasted conditions
        // are then rewritten from their places, and the items' comments come along.
        target.Action(CZoneEditor::Paste)->trigger();
        QCOMPARE(Shape(target.Tree()), QStringLiteral("O|M|  E|  G"));
        target.accept();
        QCOMPARE(Conditions(other), std::string("O0M0E1G2"));
        QCOMPARE(other.items[1].comment, std::string("the guard"));
    }

    void undoTakesBackCutsAndPastesStepByStep()
    {
        Zone zone = SampleZone();
        const std::vector<ZoneItem> read = zone.items;
        CZoneEditor editor(zone, AskerHost());
        CDragTreeCtl* tree = editor.Tree();
        QAction* undo = editor.Action(CZoneEditor::Undo);
        QVERIFY(!undo->isEnabled());
        QVERIFY(tree->MoveItem(Entry(tree, 'O'), Entry(tree, 'M'), CDragTreeCtl::Placement::Before));
        QCOMPARE(Shape(tree), QStringLiteral("O|M|  E|  G"));
        // Undo first takes back the move made by dragging.
        undo->trigger();
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|  G|O"));
        tree->setCurrentItem(Entry(tree, 'E'));
        editor.Action(CZoneEditor::Cut)->trigger();
        tree->setCurrentItem(Entry(tree, 'O'));
        editor.Action(CZoneEditor::Paste)->trigger();
        // E was cut from under M and pasted under O, so the tree now has one more step to undo.
        QCOMPARE(Shape(tree), QStringLiteral("M|  G|O|  E"));
        QVERIFY(undo->isEnabled());
        // Each undo takes back one step, the paste first and then the cut. After both, Undo is
        // disabled again.
        undo->trigger();
        QCOMPARE(Shape(tree), QStringLiteral("M|  G|O"));
        undo->trigger();
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|  G|O"));
        QVERIFY(!undo->isEnabled());
        // Back where it started, the zone keeps its items exactly as read.
        editor.accept();
        // With no net change left, OK writes back items equal to the ones read, conditions
        // included.
        QVERIFY(zone.items == read);
    }

    void cutAndPasteAfterTheSelection()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        CDragTreeCtl* tree = editor.Tree();
        tree->setCurrentItem(Entry(tree, 'E'));
        editor.Action(CZoneEditor::Cut)->trigger();
        QCOMPARE(Shape(tree), QStringLiteral("M|  G|O"));
        tree->setCurrentItem(Entry(tree, 'O'));
        editor.Action(CZoneEditor::Paste)->trigger();
        // E depends on the command it stands under: it keeps that, under the selected command.
        QCOMPARE(Shape(tree), QStringLiteral("M|  G|O|  E"));
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("M0G1O0E1"));
    }

    void pasteIsOfferedOnlyForZoneItems()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        QApplication::clipboard()->setText("#ROOMS\r3001");
        // Text that does not start with the ZoneItems header is not offered for pasting.
        QVERIFY(!editor.Action(CZoneEditor::Paste)->isEnabled());
        QApplication::clipboard()->setText("  ZoneItems\nM 0 1 1 1\nS\n");
        // Leading spaces before the header and a newline after it are accepted.
        QVERIFY(editor.Action(CZoneEditor::Paste)->isEnabled());
        // Without a final "S" the text is read to its end.
        QApplication::clipboard()->setText("ZoneItems\r\nG 0 3021 5\r\nE 1 3020 1 16");
        editor.Tree()->setCurrentItem(nullptr);
        editor.Action(CZoneEditor::Paste)->trigger();
        // The header's "\r\n" line ends are accepted. E's condition 1 puts it under the pasted G,
        // and both go to the end because no item is current.
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("M|  E|  G|O|G|  E"));
        // The paste is one step of the editor's own Undo.
        QVERIFY(editor.Action(CZoneEditor::Undo)->isEnabled());
        editor.Action(CZoneEditor::Undo)->trigger();
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("M|  E|  G|O"));
    }

    void duplicateCopiesTheSubtreeRightAfterIt()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        editor.Tree()->setCurrentItem(Entry(editor.Tree(), 'M'));
        editor.Action(CZoneEditor::Duplicate)->trigger();
        // The copy of M's subtree goes right after the original and before O, with the same
        // conditions.
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("M|  E|  G|M|  E|  G|O"));
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("M0E1G2M0E1G2O0"));
    }

    void addingItems()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        editor.Tree()->setCurrentItem(nullptr);
        editor.Tree()->clearSelection();
        // With no current item, only Add Sibling is enabled, and it appends at the top level.
        QVERIFY(!editor.Action(CZoneEditor::AddChild)->isEnabled());
        QVERIFY(!editor.Action(CZoneEditor::EditItem)->isEnabled());
        QVERIFY(editor.Action(CZoneEditor::AddSibling)->isEnabled());
        QVERIFY(!editor.Action(CZoneEditor::Undo)->isEnabled());
        DialogScript script;
        script.Then(WriteItem("R - Randomly Set Success Flag", {"100", "50"}));
        editor.Action(CZoneEditor::AddSibling)->trigger();
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("M|  E|  G|O|R"));
        // A cancelled item adds nothing.
        script.Then(Press("cancelButton"));
        editor.Action(CZoneEditor::AddSibling)->trigger();
        editor.Tree()->setCurrentItem(Entry(editor.Tree(), 'R'));
        QVERIFY(editor.Action(CZoneEditor::AddChild)->isEnabled());
        script.Then(WriteItem("O - Load Object", {"3100", "1", "3001"}, "a sword"));
        editor.Action(CZoneEditor::AddChild)->trigger();
        // The R item just added is made current, so Add Child puts the new O under it, where it
        // writes condition 1.
        QCOMPARE(Shape(editor.Tree()), QStringLiteral("M|  E|  G|O|R|  O"));
        QVERIFY(script.Done());
        editor.accept();
        QCOMPARE(Conditions(zone), std::string("M0E1G2O0R0O1"));
        // args[0] holds the condition and the form's three values fill args[1] to args[3]. R's two
        // values plus its flag give an argCount of 3, and O's third value, 3001, lands in args[3].
        QCOMPARE(zone.items[4].argCount, 3);
        QCOMPARE(zone.items[5].args[3], 3001);
        QCOMPARE(zone.items[5].comment, std::string("a sword"));
    }

    void editingAnItemRewritesItsText()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        QTreeWidgetItem* g = Entry(editor.Tree(), 'G');
        editor.Tree()->setCurrentItem(g);
        DialogScript script;
        script.Then(Press("okButton", [](QDialog& d) { Child<QLineEdit>(&d, "value2Edit")->setText("9"); }));
        editor.Action(CZoneEditor::EditItem)->trigger();
        // value2Edit maps to args[2], so the 5 becomes 9, while the tree-set condition in args[0]
        // stays 2.
        QCOMPARE(g->text(0), QStringLiteral("G 2 3021 9"));
        editor.accept();
        QCOMPARE(zone.items[2].args[2], 9);
        QCOMPARE(zone.items[2].args[0], 2);
    }

    void itemEditorLabelsAndEnablesByLetter_data()
    {
        // Each row gives a command, the three field labels, which fields are enabled and the
        // resulting argCount. In these rows argCount is one more than the number of enabled
        // fields, and 0 for a comment.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<int>("argCount");
        QTest::newRow("twirl") << "T - Twirl Room Exits" << QStringList{"Room:", "# Exits:", "Value 3:"}
                               << QList<bool>{true, true, false} << 3;
        QTest::newRow("comment") << "* - Comment" << QStringList{"Value 1:", "Value 2:", "Value 3:"}
                                 << QList<bool>{false, false, false} << 0;
        QTest::newRow("door") << "D - Set Door State" << QStringList{"Room:", "Dir:", "State:"}
                              << QList<bool>{true, true, true} << 4;
    }
    void itemEditorLabelsAndEnablesByLetter()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, labels);
        QFETCH(QList<bool>, enabled);
        QFETCH(int, argCount);
        ZoneItem item = Item("M 3 3001 1 3005 keep");
        CZItemEditor editor(item, AskerHost());
        auto* combo = Child<QComboBox>(&editor, "commandCombo");
        QCOMPARE(combo->currentText(), QStringLiteral("M - Load Mobile"));
        // Switching from M to another command keeps the condition 3 and the comment "keep".
        combo->setCurrentIndex(combo->findText(command));
        emit combo->activated(combo->currentIndex());
        const char* labelNames[] = {"value1Label", "value2Label", "value3Label"};
        const char* editNames[] = {"value1Edit", "value2Edit", "value3Edit"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Child<QLabel>(&editor, labelNames[i])->text(), labels[i]);
            QCOMPARE(Child<QLineEdit>(&editor, editNames[i])->isEnabled(), enabled[i]);
        }
        editor.accept();
        // The stored letter is the first character of the chosen combo text.
        QCOMPARE(item.letter, command[0].toLatin1());
        QCOMPARE(item.argCount, argCount);
        QCOMPARE(item.args[0], 3);
        QCOMPARE(item.comment, std::string("keep"));
    }

    void typingAnUnknownLetterShowsItUpperCased()
    {
        ZoneItem item;
        CZItemEditor editor(item, AskerHost());
        auto* combo = Child<QComboBox>(&editor, "commandCombo");
        QCOMPARE(combo->count(), 15);
        QCOMPARE(combo->itemText(0), QStringLiteral("* - Comment"));
        QLineEdit* typed = combo->lineEdit();
        typed->clear();
        QTest::keyClicks(typed, "q");
        // The typed letter is shown in upper case. An unknown letter gets generic labels and all
        // three fields.
        QCOMPARE(combo->currentText(), QStringLiteral("Q"));
        QCOMPARE(Child<QLabel>(&editor, "value1Label")->text(), QStringLiteral("Value 1:"));
        QVERIFY(Child<QLineEdit>(&editor, "value3Edit")->isEnabled());
        Child<QLineEdit>(&editor, "value1Edit")->setText("x");
        MessageCapture messages;
        // The result is set to -1 first, so a result still at -1 after accept shows the invalid
        // value stopped the dialog from closing.
        editor.setResult(-1);
        editor.accept();
        QCOMPARE(messages.messages, QStringList{"Value 1: Enter an integer."});
        QCOMPARE(editor.result(), -1);
        Child<QLineEdit>(&editor, "value1Edit")->setText("7");
        editor.accept();
        QCOMPARE(item.letter, 'Q');
        // An unknown letter stores all four arguments, and Value 1 goes to args[1].
        QCOMPARE(item.argCount, 4);
        QCOMPARE(item.args[1], 7);
    }

    void keysActWhileTheTreeHasFocus()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        CDragTreeCtl* tree = editor.Tree();
        tree->setFocus();
        tree->setCurrentItem(Entry(tree, 'M'));
        // Ctrl+D duplicates M's subtree while the tree has focus.
        QTest::keyClick(tree, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|  G|M|  E|  G|O"));
        tree->setCurrentItem(Entry(tree, 'O'));
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|  G|M|  E|  G"));
        DialogScript script;
        script.Then(Press("cancelButton"));
        QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A opens the add dialog. The script counts its runs, and the step presses Cancel, so
        // nothing is added.
        QCOMPARE(script.Runs(), 1);
        // Add Child answers the key its menu text names.
        tree->setCurrentItem(Entry(tree, 'G'));
        script.Then(WriteItem("R - Randomly Set Success Flag", {"10", "5"}));
        QTest::keyClick(tree, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(script.Runs(), 2);
        // The new R becomes G's child and the current item, so the Clear that follows removes it.
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|  G|    R|M|  E|  G"));
        editor.Action(CZoneEditor::Clear)->trigger();
        // Away from the tree the same keys do nothing to the items.
        auto* name = Child<QLineEdit>(&editor, "nameEdit");
        name->setFocus();
        // Delete typed into the name field edits the text there and leaves the tree unchanged.
        QTest::keyClick(name, Qt::Key_Delete);
        QCOMPARE(Shape(tree), QStringLiteral("M|  E|  G|M|  E|  G"));
    }

    // The menu's commands act on the current item, so the right click first makes the item under
    // it current, as the record lists do.
    void rightClickSelectsTheItemAndOpensTheMenu()
    {
        Zone zone = SampleZone();
        CZoneEditor editor(zone, AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        CDragTreeCtl* tree = editor.Tree();
        QTreeWidgetItem* o = Entry(tree, 'O');
        tree->setCurrentItem(o);
        QTreeWidgetItem* m = Entry(tree, 'M');
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(m).center());
        // The right click moves the current item from O to M before the menu opens.
        QCOMPARE(tree->currentItem(), m);
        QMenu* menu = nullptr;
        // The open context menu is found as the editor's visible QMenu child.
        for (QMenu* candidate : editor.findChildren<QMenu*>())
            if (candidate->isVisible())
                menu = candidate;
        QVERIFY(menu);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Add &Sibling\tCtrl+A", "&Add Child\tCtrl+K", "-", "&Undo\tCtrl+Z", "-",
                                     "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "C&lear\tDel", "-",
                                     "&Edit...\tCtrl+E", "&Duplicate\tCtrl+D"}));
        menu->close();
        // Clear acts on M, the item made current by the right click, leaving only O.
        editor.Action(CZoneEditor::Clear)->trigger();
        QCOMPARE(Shape(tree), QStringLiteral("O"));
    }

    void writeBackIsOneChangeAndEditReturnsZero()
    {
        Zone zone = SampleZone();
        Recorder rec(zone);
        DialogScript script;
        script.Then(Press("okButton", [](QDialog& d) {
            auto& editor = static_cast<CZoneEditor&>(d);
            Child<QLineEdit>(&d, "nameEdit")->setText("New Midgaard");
            Child<QLineEdit>(&d, "authorEdit")->setText("Someone");
            Child<QComboBox>(&d, "resetModeCombo")->setCurrentIndex(0);
            editor.Tree()->setCurrentItem(Entry(editor.Tree(), 'O'));
            editor.Action(CZoneEditor::Clear)->trigger();
        }));
        // Edit returns 0 after OK. Changing the name, author, reset mode and items gives one
        // change note that combines all four hints.
        QCOMPARE(zone.Edit(TestAsker(), AskerHost()), 0);
        QCOMPARE(rec.notes.size(), size_t(1));
        QCOMPARE(rec.notes[0].second, int(Diku::HintName) | Diku::ZoneHintItems | Diku::ZoneHintAuthor |
                                          Diku::ZoneHintResetMode);
        QCOMPARE(zone.GetAuthor(), std::string("Someone"));
        QCOMPARE(zone.resetMode.Value(), 0);

        script.Then(Press("okButton", [](QDialog& d) { Child<QLineEdit>(&d, "vnumEdit")->setText("-1"); }));
        MessageCapture messages;
        // A vnum of -1 is refused with the message shown. Edit still returns 0 and records no
        // further note.
        QCOMPARE(zone.Edit(TestAsker(), AskerHost()), 0);
        QCOMPARE(messages.messages, QStringList{"VNum: Enter a positive integer."});
        QCOMPARE(rec.notes.size(), size_t(1));
    }

    void resetModesShowByNameAndKeepTheirExtraBits()
    {
        // Real zones store modes such as 258: "Always" with 256 set beside it.
        const struct {
            int stored;
            const char* shown;
        } cases[] = {{2, "Always"}, {258, "Always + 256"}, {257, "Empty + 256"}, {512, "Never + 512"}, {3, "Unnamed 3"}};
        for (const auto& c : cases) {
            Zone zone = SampleZone();
            // The combo shows the mode's name and any bits beside it, so 258 shows as "Always +
            // 256". A value with no name, such as 3, shows as "Unnamed 3".
            zone.resetMode = c.stored;
            CZoneEditor editor(zone, AskerHost());
            QCOMPARE(Child<QComboBox>(&editor, "resetModeCombo")->currentText(), QString::fromLatin1(c.shown));
            // OK without touching the box keeps the stored value.
            Zone copy = zone;
            CZoneEditor again(copy, AskerHost());
            // OK on a copy without touching the box keeps the stored value, extra bits included.
            again.accept();
            QCOMPARE(copy.resetMode.Value(), c.stored);
        }
    }

    void formShowsEverythingAndTabsInReadingOrder()
    {
        Diku::AreFile area;
        // Load returns 0 on success, and the area must hold at least one zone for the editor.
        QCOMPARE(area.Load(QUORVANE_EXAMPLES "/midgaard-lane.are"), 0);
        QVERIFY(area.zones.Count() > 0);
        CZoneEditor editor(*area.zones.Get(0), AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // No widget of the shown form may be cut off, and the tab order must match the expected
        // reading order.
        QCOMPARE(CutOffWidgets(editor), QStringList());
        QVERIFY(editor.findChild<QMenuBar*>());
        const QStringList expected = {"vnumEdit", "nameEdit", "authorEdit", "itemTree", "lifespanEdit",
                                      "resetModeCombo", "topRoomEdit", "okButton", "cancelButton"};
        QCOMPARE(TabOrder(editor, expected), expected);
        // The third top-level item is selected before the screenshot is saved.
        editor.Tree()->setCurrentItem(editor.Tree()->topLevelItem(2));
        SaveScreenshot(editor, "zone-editor.png");
    }
};

QTEST_MAIN(ZoneEditorTest)
#include "ZoneEditorTest.moc"
