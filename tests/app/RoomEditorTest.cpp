// The room editor, its part editors and lists, the new-exit dialog and the Edit hook.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/TextFormat.h"
#include "EditorTestSupport.h"
#include "editors/CExitEditor.h"
#include "editors/CExtraDescEditor.h"
#include "editors/CFlagButton.h"
#include "editors/CFlagEditor.h"
#include "editors/CNewExitDialog.h"
#include "editors/CProcEditor.h"
#include "editors/CRoomEditor.h"
#include "editors/Editors.h"

using Diku::Room;

namespace {

// Builds the room most tests start from: vnum 3001, one exit with direction 0 to 3005 and keywords
// "door gate", one extra description "altar", and one proc "bank". The list rows the tests expect
// come from these values, such as "north\t3005\tdoor gate", "altar" and "bank", each list followed
// by its ">>NEW<<" row.
Room SampleRoom()
{
    Room r;
    r.SetVnum(3001);
    r.SetName("The Temple");
    r.description = "You stand in the temple.\r\n";
    Diku::Exit north;
    north.direction = 0;
    north.keywords = "door gate";
    north.toRoom = 3005;
    r.exits.push_back(north);
    r.extraDescs.emplace_back("altar", "A stone altar.\r\n");
    r.procs.push_back("bank");
    return r;
}

// Selects the row first and then emits the signal straight from the list, so the list's
// double-click handler runs without a real mouse event; the tests check the list's rows as soon as
// this returns.
void DoubleClick(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    emit list->itemDoubleClicked(list->item(row));
}

// Collects every item's text in list order, so that a whole list, ">>NEW<<" row included, can be
// checked with one QCOMPARE.
QStringList Rows(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Opens the flag editor of a button and ticks the given bits.
DialogScript::Step TickBits(std::initializer_list<int> bits)
{
    // The initializer_list is copied into a vector because its backing array ends with this call,
    // while the returned step runs later, when the flag editor opens.
    std::vector<int> list(bits);
    return [list](QDialog& d) {
        // Each bit number picks one checkbox of the flag editor through Box(bit); bits that are
        // already ticked stay ticked.
        for (int bit : list)
            static_cast<CFlagEditor&>(d).Box(bit)->setChecked(true);
        Click(&d, "okButton");
        // Returns the result that OK left on the dialog, so the step reports what a real run of
        // the editor would have returned.
        return d.result();
    };
}

} // namespace

// Each private slot is one test run by QTEST_MAIN; a slot whose name ends in _data supplies the
// table rows for the slot of the same name without that ending.
class RoomEditorTest : public QObject {
    Q_OBJECT
private slots:
    void teleportFieldsFollowRoomAndCountFlag()
    {
        Room room = SampleRoom();
        // A teleport room is set so that the teleport flag button and the time field start
        // enabled; the delay field stays disabled until flag bit 1 is ticked.
        room.teleRoom = 3001;
        CRoomEditor editor(room, AskerHost());
        auto* teleFlags = Child<CFlagButton>(&editor, "teleFlagsButton");
        QVERIFY(teleFlags->isEnabled());
        QVERIFY(Child<QLineEdit>(&editor, "teleTimeEdit")->isEnabled());
        QVERIFY(!Child<QLineEdit>(&editor, "teleDelayEdit")->isEnabled());
        // The script's step answers the flag editor that the button click opens, ticking bit 1 and
        // pressing OK.
        DialogScript script;
        script.Then(TickBits({1}));
        teleFlags->click();
        QVERIFY(Child<QLineEdit>(&editor, "teleDelayEdit")->isEnabled());

        // A room number that does not read as a number disables the flag button and both teleport
        // fields at once.
        Child<QLineEdit>(&editor, "teleRoomEdit")->setText("abc");
        QVERIFY(!teleFlags->isEnabled());
        QVERIFY(!Child<QLineEdit>(&editor, "teleTimeEdit")->isEnabled());
        QVERIFY(!Child<QLineEdit>(&editor, "teleDelayEdit")->isEnabled());
        // OK still succeeds: the unreadable teleport room is stored as 0 instead of stopping the
        // dialog, and the flags ticked earlier are kept even though their button is now disabled.
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(room.teleRoom, 0);
        QCOMPARE(room.teleFlags.Value(), Diku::TeleFlagCount);
    }

    void riverAndMobLimitFollowTerrainAndTunnel()
    {
        Room room = SampleRoom();
        CRoomEditor editor(room, AskerHost());
        auto* terrain = Child<QComboBox>(&editor, "terrainCombo");
        auto* river = Child<QComboBox>(&editor, "riverCombo");
        QVERIFY(!river->isEnabled());
        // Terrain index 9 enables the river combo and the river speed field, and index 1 disables
        // both again.
        terrain->setCurrentIndex(9);
        QVERIFY(river->isEnabled() && Child<QLineEdit>(&editor, "riverSpeedEdit")->isEnabled());
        terrain->setCurrentIndex(1);
        QVERIFY(!river->isEnabled() && !Child<QLineEdit>(&editor, "riverSpeedEdit")->isEnabled());

        auto* mobLimit = Child<QLineEdit>(&editor, "mobLimitEdit");
        QVERIFY(!mobLimit->isEnabled());
        DialogScript script;
        // The mob limit field stays disabled until bit 8 of the room flags is ticked through the
        // flags button.
        script.Then(TickBits({8}));
        Child<CFlagButton>(&editor, "flagsButton")->click();
        QVERIFY(mobLimit->isEnabled());
    }

    void sectorOutsideTheListIsShownAndKept_data()
    {
        QTest::addColumn<int>("sector");
        QTest::addColumn<int>("choose");  // -1: leave the choice alone
        QTest::addColumn<int>("stored");
        // Sectors 10 and 42 each show as the eleventh entry, named by Diku::EnumName, and are kept
        // as they are when the builder leaves the combo alone; choosing index 1 stores 1.
        QTest::newRow("eleventh sector kept") << 10 << -1 << 10;
        QTest::newRow("out of every table kept") << 42 << -1 << 42;
        QTest::newRow("builder picks City") << 10 << 1 << 1;
    }
    void sectorOutsideTheListIsShownAndKept()
    {
        QFETCH(int, sector);
        QFETCH(int, choose);
        QFETCH(int, stored);
        Room room = SampleRoom();
        room.sector = sector;
        CRoomEditor editor(room, AskerHost());
        auto* terrain = Child<QComboBox>(&editor, "terrainCombo");
        // In every row the combo has eleven entries and the current one is the last, whether the
        // room's sector is 10 or the 42 that no table lists.
        QCOMPARE(terrain->count(), 11);
        QCOMPARE(terrain->currentIndex(), 10);
        QCOMPARE(terrain->currentText(), QString::fromStdString(Diku::EnumName(Diku::SectorNames, sector)));
        if (choose >= 0)
            terrain->setCurrentIndex(choose);
        editor.accept();
        QCOMPARE(room.sector.Value(), stored);
    }

    void writeBackIsOneChangeWithAllHints()
    {
        Room room = SampleRoom();
        // The recorder keeps each notification the room sends as a pair of code and hint bits, and
        // the checks below read them.
        Recorder rec(room);
        CRoomEditor editor(room, AskerHost());
        Child<QLineEdit>(&editor, "nameEdit")->setText("The Old Temple");
        Child<QPlainTextEdit>(&editor, "descEdit")->setPlainText("A cold hall.");
        Child<QLineEdit>(&editor, "teleTimeEdit")->setText("60");
        Child<QComboBox>(&editor, "terrainCombo")->setCurrentIndex(7);
        editor.accept();
        // Four fields changed in one accept give a single Changed note whose hints are the OR of
        // the name, description, teleport time and sector hints.
        QCOMPARE(rec.notes.size(), size_t(1));
        QCOMPARE(rec.notes[0].first, int(Diku::NotifyCode::Changed));
        QCOMPARE(rec.notes[0].second, int(Diku::HintName) | Diku::RoomHintDescription | Diku::RoomHintTeleTime |
                                          Diku::RoomHintSector);
        // The typed text gets a closing CRLF when it is stored, so "A cold hall." becomes "A cold
        // hall.\r\n".
        QCOMPARE(room.description, std::string("A cold hall.\r\n"));
    }

    void longDescriptionIsStoredFoldedAndShownAsStored()
    {
        Room room = SampleRoom();
        QString line;
        // Thirty words, "word0" to "word29", are joined into one line that is far too long to stay
        // unfolded.
        for (int i = 0; i < 30; ++i)
            line += QStringLiteral("word%1 ").arg(i);
        line = line.trimmed();
        {
            CRoomEditor editor(room, AskerHost());
            Child<QPlainTextEdit>(&editor, "descEdit")->setPlainText(line);
            editor.accept();
        }
        // The stored description must end in CRLF and hold more than that pair alone.
        QVERIFY(room.description.size() > 2 && room.description.substr(room.description.size() - 2) == "\r\n");
        std::size_t start = 0, lines = 0;
        // Walks each CRLF in turn; start moves two bytes past the pair, so the next search begins
        // at the first character of the next line.
        for (std::size_t crlf; (crlf = room.description.find("\r\n", start)) != std::string::npos; start = crlf + 2) {
            // No line, measured between its start and its CRLF, may be longer than 73 characters.
            QVERIFY(crlf - start <= 73);
            ++lines;
        }
        QVERIFY(lines > 1);
        // Reopened, the box shows the lines as stored, so that typing changes only its own lines.
        CRoomEditor reopened(room, AskerHost());
        // The expected box text is the stored text without its final CRLF and with each remaining
        // CRLF turned into a plain newline.
        QString stored = Quorvane::ToQ(room.description);
        stored.chop(2);
        stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(Child<QPlainTextEdit>(&reopened, "descEdit")->toPlainText(), stored);
    }

    void typingKeepsTheOtherLinesAndRewrapFoldsOnRequest()
    {
        Room room = SampleRoom();
        // Folded by hand past 72 columns: the game shows it as it is.
        std::string first;
        // Twelve copies of "slope " make 72 characters, and "ends" brings the first line to 76,
        // longer than any folded line the checks allow.
        while (first.size() < 72)
            first += "slope ";
        first += "ends";
        room.description = first + "\r\nshort line\r\n";
        {
            CRoomEditor editor(room, AskerHost());
            auto* box = Child<QPlainTextEdit>(&editor, "descEdit");
            // A line appended after the stored ones must leave the hand-folded 76-character line
            // exactly as it was.
            box->setPlainText(box->toPlainText() + QStringLiteral("\nA new line."));
            editor.accept();
        }
        QCOMPARE(room.description, first + "\r\nshort line\r\nA new line.\r\n");
        {
            CRoomEditor editor(room, AskerHost());
            auto* box = Child<QPlainTextEdit>(&editor, "descEdit");
            // The rewrap action is found as a child of the description box by its object name.
            auto* rewrap = box->findChild<QAction*>(QStringLiteral("rewrapAction"));
            QVERIFY(rewrap);
            rewrap->trigger();
            editor.accept();
        }
        // Rewrap unwraps the whole text and folds it again at 72 columns, so the long line is
        // split as well.
        QCOMPARE(room.description, Diku::WrapText(Diku::UnwrapText(first + "\r\nshort line\r\nA new line.\r\n", 72), 72));
        std::size_t start = 0;
        // After the rewrap every line, including the former 76-character one, is at most 73
        // characters long.
        for (std::size_t crlf; (crlf = room.description.find("\r\n", start)) != std::string::npos; start = crlf + 2)
            QVERIFY(crlf - start <= 73);
    }

    void okOnADamagedRoomAsksBeforeDroppingWhatCouldNotBeRead()
    {
        // A cut-short exit line, then a record that the exit's removal cannot keep behind.
        Diku::DikuFile<Room> file;
        {
            // The capture is scoped to the load alone, so the diagnostics that the damaged input
            // raises are kept out of the output.
            Diku::DiagnosticCapture quiet;
            file.LoadBytes("#1703\nCorridor~\nDark.\n~\n17 0\nS\n$~\n");
        }
        // The room's header reads whole, so the file holds room 1703 even though its exit line is
        // cut short.
        Room& room = *file.Find(1703);
        // A nonzero DamagedLine marks a room that still carries a part that could not be read.
        QVERIFY(room.DamagedLine() != 0);
        QString asked;
        // The standing answer keeps the text of the last question asked and answers No to every
        // question.
        TestAsker().answerAll = YesIf([&](QWidget*, const QString& text) {
            asked = text;
            return false;
        });
        {
            CRoomEditor editor(room, AskerHost());
            Child<QLineEdit>(&editor, "nameEdit")->setText("Corridor West");
            editor.accept();
        }
        // A renaming keeps the unread part after the edited name: nothing to ask.
        QCOMPARE(asked, QString());
        QCOMPARE(room.GetName(), std::string("Corridor West"));
        // An extra description has no place after the cut-short room line: the editor names the
        // line it would drop, and No leaves the room as it was.
        {
            // The damaged room has no extra descriptions, so row 0 of the list is its ">>NEW<<"
            // row, and the scripted dialog fills in a new one.
            CRoomEditor editor(room, AskerHost());
            auto* descs = Child<QListWidget>(&editor, "descsList");
            DialogScript script;
            script.Then(Press("okButton", [](QDialog& d) {
                Child<QLineEdit>(&d, "keywordsEdit")->setText("torch");
                Child<QPlainTextEdit>(&d, "descEdit")->setPlainText("A torch.");
            }));
            DoubleClick(descs, 0);
            editor.accept();
        }
        // The question quotes the line "17 0" that saving would drop, and the No answer leaves the
        // room without the new extra description.
        QVERIFY2(asked.contains(QStringLiteral("17 0")), qPrintable(asked));
        QVERIFY(room.extraDescs.empty());
        // TestAsker is shared by every test of the program, so the standing answer is cleared
        // before the next test.
        TestAsker().answerAll = nullptr;
    }

    void checksKeepTheDialogOpenAndTheRoomUntouched_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative vnum") << "vnumEdit" << "-5" << "VNum: Enter a positive integer.";
        QTest::newRow("vnum with letters") << "vnumEdit" << "12a" << "VNum: Enter a positive integer.";
        QTest::newRow("time not a number") << "teleTimeEdit" << "soon" << "Time: Enter an integer.";
        QTest::newRow("river speed too large") << "riverSpeedEdit" << "99999999999" << "River speed: Enter an integer.";
        QTest::newRow("name ending in ~") << "nameEdit" << "x~" << "A line of Name cannot end with ~";
        // The second ~ row shows that the check still finds the ~ when blanks follow it.
        QTest::newRow("name ending in ~ and blanks") << "nameEdit" << "x~  " << "A line of Name cannot end with ~";
    }
    void checksKeepTheDialogOpenAndTheRoomUntouched()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Room room = SampleRoom();
        // A teleport room and sector 7 are set so that every field named in the rows is enabled,
        // which the isEnabled check below requires.
        room.teleRoom = 3002;
        room.sector = 7;
        Recorder rec(room);
        CRoomEditor editor(room, AskerHost());
        // The editor is shown because focus can only move to the field of a visible window.
        editor.show();
        auto* edit = Child<QLineEdit>(&editor, field.toLatin1().constData());
        QVERIFY(edit->isEnabled());
        edit->setText(text);
        MessageCapture messages;
        // -1 is neither Accepted nor Rejected, so any accept or reject during the click would
        // change the result.
        editor.setResult(-1);
        // Next runs the same checks as OK, and a failed check must neither close the dialog nor
        // send a note.
        Click(&editor, "nextButton");
        QCOMPARE(messages.messages, QStringList{message});
        QCOMPARE(editor.result(), -1);
        QVERIFY(editor.isVisible());
        QVERIFY(rec.notes.empty());
        // QTRY_COMPARE polls, since the focus change reaches the field only through the event
        // loop.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
    }

    void exitListEditsAddsAndRemoves()
    {
        Room room = SampleRoom();
        CRoomEditor editor(room, AskerHost());
        auto* exits = Child<QListWidget>(&editor, "exitsList");
        // Each exit row is direction, destination and keywords separated by tabs, and the
        // ">>NEW<<" row always comes last.
        QCOMPARE(Rows(exits), (QStringList{"north\t3005\tdoor gate", ">>NEW<<"}));
        DialogScript script;
        script.Then(Press("okButton", [](QDialog& d) {
            Child<QComboBox>(&d, "dirCombo")->setCurrentIndex(1);
            Child<QLineEdit>(&d, "destEdit")->setText("3002");
        }));
        // Double-clicking the ">>NEW<<" row adds the new exit in front of it, with empty keywords
        // shown as an empty last column.
        DoubleClick(exits, 1);
        QCOMPARE(Rows(exits), (QStringList{"north\t3005\tdoor gate", "east\t3002\t", ">>NEW<<"}));
        // A destination of 0 removes the exit.
        script.Then(Press("okButton", [](QDialog& d) { Child<QLineEdit>(&d, "destEdit")->setText("0"); }));
        DoubleClick(exits, 0);
        QCOMPARE(Rows(exits), (QStringList{"east\t3002\t", ">>NEW<<"}));
        // Cancel changes nothing.
        script.Then(Press("cancelButton", [](QDialog& d) { Child<QLineEdit>(&d, "destEdit")->setText("0"); }));
        DoubleClick(exits, 0);
        QCOMPARE(Rows(exits), (QStringList{"east\t3002\t", ">>NEW<<"}));
        // Done confirms that all three queued steps were used, one by each double-click.
        QVERIFY(script.Done());
        // The list edits the editor's own copy; room.exits changes only on accept, keeping just
        // the exit to 3002.
        editor.accept();
        QCOMPARE(room.exits.size(), size_t(1));
        QCOMPARE(room.exits[0].direction, 1);
        QCOMPARE(room.exits[0].toRoom, 3002);
    }

    void exitEditorKeepsADirectionOutsideTheListAndAnEmptyDescription()
    {
        Diku::Exit exit;
        exit.direction = 7;
        exit.toRoom = 3002;
        exit.description = "A long way down.\r\n";
        CExitEditor editor(exit, AskerHost());
        // Direction 7 shows as combo index 6 and is written back as 7 when the combo is left
        // alone.
        QCOMPARE(Child<QComboBox>(&editor, "dirCombo")->currentIndex(), 6);
        // Only the key is edited, so the direction and the description must come back unchanged.
        Child<QLineEdit>(&editor, "keyEdit")->setText("3010");
        editor.accept();
        QCOMPARE(exit.direction, 7);
        QCOMPARE(exit.key, 3010);
        QCOMPARE(exit.description, std::string("A long way down.\r\n"));

        // An emptied description stays empty rather than becoming a blank line.
        CExitEditor again(exit, AskerHost());
        Child<QPlainTextEdit>(&again, "descEdit")->clear();
        again.accept();
        QCOMPARE(exit.description, std::string());
        QCOMPARE(exit.direction, 7);
    }

    void exitEditorChecksDestinationAndKey()
    {
        struct Case {
            const char* dest;
            const char* key;
            const char* message;  // empty: accepted
            int toRoom, storedKey;
        };
        // A row with a message must leave the exit as it was made, destination 3001 and key 12; "
        // 3005 " shows that blanks around a number are accepted.
        const Case cases[] = {
            {"3002", "-1", "", 3002, -1},  // -1 is "no key"
            {"3002", "0", "", 3002, 0},
            {" 3005 ", "3010", "", 3005, 3010},
            {"3002", "-7", "", 3002, -7},  // other negative keys read from files stay editable
            {"-1", "0", "Dest: Enter a positive integer.", 3001, 12},
            {"abc", "0", "Dest: Enter a positive integer.", 3001, 12},
            {"", "0", "Dest: Enter a positive integer.", 3001, 12},
            {"3002", "key", "Key: Enter an integer.", 3001, 12},
            {"3002", "1.5", "Key: Enter an integer.", 3001, 12},
        };
        // Each case starts from a fresh exit and editor, so a rejected case cannot carry its
        // values into the next.
        for (const Case& c : cases) {
            Diku::Exit exit;
            exit.direction = 1;
            exit.toRoom = 3001;
            exit.key = 12;
            CExitEditor editor(exit, AskerHost());
            Child<QLineEdit>(&editor, "destEdit")->setText(c.dest);
            Child<QLineEdit>(&editor, "keyEdit")->setText(c.key);
            MessageCapture messages;
            editor.setResult(-1);
            Click(&editor, "okButton");
            // Labels a failed check with the destination and key typed in that case.
            const QString why = QString("%1 / %2").arg(c.dest, c.key);
            // *c.message tests for a non-empty string: an empty message means no message is
            // expected.
            QCOMPARE(messages.messages, *c.message ? QStringList{c.message} : QStringList());
            QVERIFY2(editor.result() == (*c.message ? -1 : int(QDialog::Accepted)), qPrintable(why));
            QVERIFY2(exit.toRoom == c.toRoom, qPrintable(why));
            QVERIFY2(exit.key == c.storedKey, qPrintable(why));
        }
    }

    void newExitKeyTakesNoKeyOrAKeyNumber()
    {
        struct Case {
            const char* key;
            const char* message;  // empty: both exits are made with the key
            int stored;
        };
        // Unlike the exit editor, the new-exit dialog accepts -1 as its only negative key and
        // reports "-2" or "abc" with a "positive integer" message.
        const Case cases[] = {
            {"-1", "", -1},
            {"0", "", 0},
            {"3010", "", 3010},
            {"-2", "Key: Enter a positive integer.", 0},
            {"abc", "Key: Enter a positive integer.", 0},
        };
        for (const Case& c : cases) {
            Room a, b;
            a.SetVnum(3001);
            b.SetVnum(3002);
            // The two rooms have only their vnums; a valid key gives each room one exit with that
            // same key.
            CNewExitDialog dialog(a, b, AskerHost());
            Child<QLineEdit>(&dialog, "keyEdit")->setText(c.key);
            MessageCapture messages;
            dialog.setResult(-1);
            Click(&dialog, "okButton");
            QCOMPARE(messages.messages, *c.message ? QStringList{c.message} : QStringList());
            if (*c.message) {
                QCOMPARE(dialog.result(), -1);
                // On a rejected key neither room gains an exit.
                QVERIFY2(a.exits.empty() && b.exits.empty(), c.key);
            } else {
                QCOMPARE(dialog.result(), int(QDialog::Accepted));
                QCOMPARE(a.exits.size(), size_t(1));
                QCOMPARE(b.exits.size(), size_t(1));
                QVERIFY2(a.exits[0].key == c.stored && b.exits[0].key == c.stored, c.key);
            }
        }
    }

    void newExtraDescWithoutKeywordsIsDropped()
    {
        Room room = SampleRoom();
        CRoomEditor editor(room, AskerHost());
        auto* descs = Child<QListWidget>(&editor, "descsList");
        DialogScript script;
        script.Then(Press("okButton", [](QDialog& d) {
            Child<QPlainTextEdit>(&d, "descEdit")->setPlainText("Something to see.");
        }));
        // A new extra description with text but no keywords leaves the list unchanged, so it is
        // dropped.
        DoubleClick(descs, 1);
        QCOMPARE(Rows(descs), (QStringList{"altar", ">>NEW<<"}));
        script.Then(Press("okButton", [](QDialog& d) {
            Child<QLineEdit>(&d, "keywordsEdit")->setText("floor tiles");
            Child<QPlainTextEdit>(&d, "descEdit")->setPlainText("Cracked tiles.");
        }));
        // With keywords given, the new entry is inserted just before the ">>NEW<<" row and shown
        // by its keywords.
        DoubleClick(descs, 1);
        QCOMPARE(Rows(descs), (QStringList{"altar", "floor tiles", ">>NEW<<"}));
        // Copy returns the editor's working room, whose new description gained a closing CRLF.
        QCOMPARE(editor.Copy().extraDescs[1].description, std::string("Cracked tiles.\r\n"));
    }

    void deleteKeyRemovesElementsButNotTheNewRow()
    {
        Room room = SampleRoom();
        CRoomEditor editor(room, AskerHost());
        auto* procs = Child<QListWidget>(&editor, "procsList");
        // Row 1 is the ">>NEW<<" row, which Delete does not remove.
        procs->setCurrentRow(1);
        QTest::keyClick(procs, Qt::Key_Delete);
        QCOMPARE(Rows(procs), (QStringList{"bank", ">>NEW<<"}));
        procs->setCurrentRow(0);
        QTest::keyClick(procs, Qt::Key_Delete);
        QCOMPARE(Rows(procs), (QStringList{">>NEW<<"}));
        // Deleting the last proc empties only the editor's copy; the room keeps its proc until
        // accept, and reject discards the copy.
        QVERIFY(editor.Copy().procs.empty());
        QCOMPARE(room.procs.size(), size_t(1));
        editor.reject();
        QCOMPARE(room.procs.size(), size_t(1));
    }

    void procChooserSelectsByPrefixOrShowsTypedName()
    {
        // An empty name shows "bank", "DON" selects "Donation" by a prefix that differs in case,
        // and "my_proc", which matches no known name, is shown as typed.
        for (auto [name, shown] : {std::pair<std::string, QString>{"", "bank"}, {"DON", "Donation"},
                                   {"my_proc", "my_proc"}}) {
            std::string edited = name;
            CProcEditor chooser(CProcEditor::RoomProcs, edited, AskerHost());
            QCOMPARE(Child<QComboBox>(&chooser, "procCombo")->currentText(), shown);
            // Accepting writes back the shown name, so an empty name is stored as "bank".
            chooser.accept();
            QCOMPARE(QString::fromStdString(edited), shown);
        }
        const QStringList rooms = CProcEditor::KnownNames(CProcEditor::RoomProcs);
        // The known-name lists hold 16 room procs, 89 mobile procs and 17 object procs, and
        // "Donation" comes right before "dump" in the room list.
        QCOMPARE(rooms.size(), 16);
        QCOMPARE(rooms.indexOf("Donation"), rooms.indexOf("dump") - 1);
        QCOMPARE(CProcEditor::KnownNames(CProcEditor::MobileProcs).size(), 89);
        QCOMPARE(CProcEditor::KnownNames(CProcEditor::ObjectProcs).size(), 17);
    }

    void editHookReturnsNextPrevOrZero_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("written");
        QTest::newRow("Next") << "nextButton" << 1 << true;
        QTest::newRow("Prev") << "prevButton" << -1 << true;
        QTest::newRow("OK") << "okButton" << 0 << true;
        QTest::newRow("Cancel") << "cancelButton" << 0 << false;
    }
    void editHookReturnsNextPrevOrZero()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(bool, written);
        Room room = SampleRoom();
        QWidget parent;
        DialogScript script;
        QWidget* seenParent = nullptr;
        const QByteArray name = button.toLatin1();
        // The scripted step records the parent the dialog was built with, renames the room and
        // presses the row's button.
        script.Then([&](QDialog& d) {
            seenParent = d.parentWidget();
            Child<QLineEdit>(&d, "nameEdit")->setText("Renamed");
            // -1 is set first so that only the pressed button decides the result the hook returns.
            d.setResult(-1);
            Click(&d, name.constData());
            return d.result();
        });
        // The hook returns 1 for Next, -1 for Prev and 0 for OK and Cancel; every button but
        // Cancel writes the new name back.
        QCOMPARE(room.Edit(TestAsker(), &parent), result);
        QCOMPARE(seenParent, &parent);
        QCOMPARE(room.GetName() == "Renamed", written);
    }

    void newExitLinksBothRoomsAndReplacesSameDirection()
    {
        Room a = SampleRoom(), b;
        b.SetVnum(3002);
        // The layout puts room a at top 0, bottom 50, left 0, right 50 and room b at top 10,
        // bottom 60, left 100, right 150, so b lies 100 to the right and only 10 lower.
        a.SetLayout(0, 0, 50, 0, 50);
        b.SetLayout(0, 10, 60, 100, 150);
        Diku::Exit east;
        east.direction = 1;
        east.toRoom = 3099;
        east.description = "Old way.\r\n";
        // Room a already has an exit in direction 1, leading to 3099 with a description.
        a.exits.push_back(east);
        Recorder recA(a), recB(b);
        CNewExitDialog dialog(a, b, AskerHost());
        // The longer, horizontal offset makes the guess direction 1 for a and direction 3 for b.
        QCOMPARE(Child<QComboBox>(&dialog, "sourceDirCombo")->currentIndex(), 1);
        QCOMPARE(Child<QComboBox>(&dialog, "destDirCombo")->currentIndex(), 3);
        QCOMPARE(Child<QLabel>(&dialog, "sourceTitle")->text(), QStringLiteral("3001 - The Temple"));
        Child<QLineEdit>(&dialog, "sourceKeywordsEdit")->setText("arch");
        Child<QLineEdit>(&dialog, "destKeywordsEdit")->setText("gate");
        Child<QLineEdit>(&dialog, "keyEdit")->setText("77");
        dialog.accept();
        // The new exit takes the place of the old exit in direction 1: a still has two exits, and
        // the new one leads to 3002 with an empty description and key 77.
        QCOMPARE(a.exits.size(), size_t(2));
        QCOMPARE(a.exits[1].toRoom, 3002);
        QCOMPARE(a.exits[1].keywords, std::string("arch"));
        QCOMPARE(a.exits[1].description, std::string());
        QCOMPARE(a.exits[1].key, 77);
        QCOMPARE(b.exits.size(), size_t(1));
        QCOMPARE(b.exits[0].direction, 3);
        QCOMPARE(b.exits[0].toRoom, 3001);
        QCOMPARE(b.exits[0].keywords, std::string("gate"));
        // Each room sends exactly one note, the pair {1, RoomHintExits}.
        QCOMPARE(recA.notes, (std::vector<std::pair<int, int>>{{1, Diku::RoomHintExits}}));
        QCOMPARE(recB.notes, (std::vector<std::pair<int, int>>{{1, Diku::RoomHintExits}}));
    }

    void directionGuessFollowsTheLongerDistance()
    {
        Room a, b;
        // Room a spans top 100 to 150 and left 100 to 150; each case moves a 50 by 50 room b
        // around it.
        a.SetLayout(0, 100, 150, 100, 150);
        const struct {
            int top, left, dir;
        } cases[] = {{0, 110, 0}, {200, 90, 2}, {110, 0, 3}, {90, 200, 1}, {100, 100, 1}};
        for (const auto& c : cases) {
            b.SetLayout(0, c.top, c.top + 50, c.left, c.left + 50);
            QCOMPARE(CNewExitDialog::GuessDirection(a, b), c.dir);
        }
    }

    void formShowsEverythingAndTabsInReadingOrder()
    {
        Diku::AreFile area;
        // Load must return 0 for the example area, and room 4202 must be in it.
        QCOMPARE(area.Load(QUORVANE_EXAMPLES "/midgaard-lane.are"), 0);
        Room* room = area.rooms.Find(4202);
        QVERIFY(room);
        CRoomEditor editor(*room, AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The names of the widgets the helper finds cut off by the form must all be flag buttons,
        // whose captions are allowed to run over.
        QStringList cut = CutOffWidgets(editor);
        // A flag button's caption may list more names than any width shows.
        for (const CFlagButton* b : editor.findChildren<CFlagButton*>())
            cut.removeAll(b->objectName());
        QCOMPARE(cut, QStringList());
        const QStringList expected = {"vnumEdit", "nameEdit", "descEdit", "flagsButton", "terrainCombo",
            "mobLimitEdit", "riverCombo", "riverSpeedEdit", "teleFlagsButton", "teleRoomEdit", "teleTimeEdit",
            "teleDelayEdit", "exitsList", "descsList", "procsList", "okButton", "cancelButton", "nextButton",
            "prevButton"};
        // The tab order must visit the fields from top to bottom, then the three lists, then the
        // four buttons.
        QCOMPARE(TabOrder(editor, expected), expected);
        SaveScreenshot(editor, "room-editor.png");
    }
};

// QTEST_MAIN makes the application and runs every slot; the moc include is needed because this
// .cpp file declares a Q_OBJECT class.
QTEST_MAIN(RoomEditorTest)
#include "RoomEditorTest.moc"
