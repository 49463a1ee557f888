// The record editors on records in the shape of real ones: OK without changes leaves every record
// as it was read, values typed are checked and refused with their field's name, damaged records
// say so, and a second record with the same number is only made on purpose.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <sstream>

#include "Diku/DikuFile.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/TextReader.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"
#include "EditorTestSupport.h"
#include "editors/CExitEditor.h"
#include "editors/CExtraDescEditor.h"
#include "editors/CFlagButton.h"
#include "editors/CFlagEditor.h"
#include "editors/CMobileEditor.h"
#include "editors/CNewExitDialog.h"
#include "editors/CProcEditor.h"
#include "editors/CRoomEditor.h"
#include "editors/CShopEditor.h"
#include "editors/CThingAffectEditor.h"
#include "editors/CThingEditor.h"
#include "editors/CZItemEditor.h"
#include "editors/CZoneEditor.h"

namespace {

// Parses the text with TextReader after Normalize into a new file, just as a file on disk is read,
// so damage marks and folded lines come out as they would for real input; the file is returned
// owned so its records outlive the editors built on them.
template <class T>
std::unique_ptr<Diku::DikuFile<T>> FileFrom(const std::string& text)
{
    auto file = std::make_unique<Diku::DikuFile<T>>();
    Diku::TextReader in(Diku::TextReader::Normalize(text));
    file->ReadRecords(in);
    return file;
}

// Serializes one record with its own Write; comparing these strings before and after an editor
// runs catches any change, including a refolded line or a dropped tilde.
std::string Bytes(const Diku::DikuItem& record)
{
    std::ostringstream out;
    record.Write(out);
    return out.str();
}

// A room whose description is folded by hand (ragged, one line past 72 columns), with an exit
// description and an extra description that carries tildes inside its line.
const std::string room4205 =
    "#4205\nThe Old Bridge~\n"
    "The bridge spans a gorge so deep that the river below is only a thread of silver.\n"
    "Ropes creak.\nA sign is nailed to the post.\n~\n42 0 2\n"
    "D0\nThe road goes on into the mist,\nfurther than you can see from here.\n~\ngate~\n1 -1 4206\n"
    "E\nsign~\nA sign reads: ~beware~ of the troll.\n~\nS\n";
// An object text with "~" on its line, and a view of 78 characters.
const std::string object3011 =
    "#3011\nsign wooden~\na wooden sign~\nA wooden sign reads: ~beware~ of the dog, it bites and it does not let go.\n~\n"
    "It is ~old~.\n~\n12 0 1 0\n0 0 0 0\n10 0 0\n";
// Armour 30 (outside what may be typed) and a six-line sound.
const std::string mobile11029 =
    "#11029\nold man~\nThe old man~\nAn old man stands here, keeper of the Bridge of Death.\n~\n"
    "He is the old man from scene 24\n~\n2 128 150 L 2\n14 7 30 10d10+100 1d8+3\n-1 350 0 1\n8 8 1\n"
    "The old man says 'Stop! Who would cross the Bridge of Death must\n"
    "answer me these questions three, ere the other side he sees.'.\n\n"
    "The old man says 'What is your name?'.\nThe old man says 'What is your quest?'.\n"
    "The old man says 'What is your favorite colour?'.\n~\nYou hear an old man in the distance.\n~\n";
// A mobile numbered -5: the "mobile -5" row refuses that number when typed, but an editor opened
// on it and closed with OK must still accept and show nothing.
const std::string mobileMinus5 =
    "#-5\nlost one~\nthe lost one~\nSomeone stands here.\n~\n~\n0 0 0 N\n1 20 20 1d4 1d3\n0 0\n8 8 0\n";
// A message of 78 characters.
const std::string shop16105 =
    "#16105~\n0\n0\n0\n0\n0\n2.0\n1\n5\n8\n2\n3\n4\n"
    "%s Only what ya see pal, type list like a real mudder, you VAX geek!~\n"
    "%s You don't have that! You better not be trying something funny scum....~\n"
    "%s Hey, this is the blackmarket. I buy what I want, and I don't want that!~\n"
    "%s You think I'm gonna carry that much cash on me? Meet me in the swamp later.~\n"
    "%s You take it you pay, or I break your legs, got it?~\n"
    "%s You want it? %d coins pal, up front, and no sudden moves....~\n"
    "%s This? What a piece of junk. You can have %d coins. Scram you jerk!~\n0\n0\n16120\n0\n16121\n0\n28\n0\n0\n";
// Two of its five trades are missing, so its messages begin where a number is expected.
const std::string damagedShop18201 =
    "#18201~\n18236\n18242\n18241\n18235\n18243\n1.5\n0.5\n8\n0\n"
    "%s Haven't got that on storage - try list!~\n%s I'd love to, but show me your goods first.~\n"
    "%s I only buy things magical~\n%s I'm low on funds at the moment.~\n"
    "%s If you have no money, you'll have to go!~\n%s That'll be %d coins.~\n"
    "%s Ok, I guess I could use one of there. Here's %d coins.~\n0\n0\n18201\n0\n18208\n0\n28\n0\n0\n";
// A switched-off item and a condition that skips over another top-level item.
const std::string zone30 = "#30\nTemple Area~\n3099 15 2\nM 0 3000 1 3001\nO -5 1 999 99\nG 2 3010 5\nS\n";

// Opens the editor on the file's only record and presses OK with nothing typed. It passes only if
// no message was shown, the dialog reports Accepted, the record sent no notification and its
// written bytes are unchanged.
template <class Editor, class T>
void CheckUntouched(const char* kind, const std::string& text)
{
    auto file = FileFrom<T>(text);
    QVERIFY2(file->Count() == 1, kind);
    T& record = *file->Get(0);
    const std::string before = Bytes(record);
    const T copy = record;
    // Watches the record before the editor exists, so any notification sent during construction or
    // OK ends up in notes.
    Recorder rec(record);
    // Created before the editor so a message shown while building the dialog is caught as well as
    // one from OK.
    MessageCapture messages;
    Editor editor(record, AskerHost());
    // A refused OK leaves the result as it was; -1 is neither Accepted (1) nor Rejected (0), so a
    // refusal cannot pass for either.
    editor.setResult(-1);
    editor.accept();
    QVERIFY2(messages.messages.isEmpty(), qPrintable(QString(kind) + ": " + messages.messages.join(" | ")));
    QVERIFY2(editor.result() == QDialog::Accepted, kind);
    QVERIFY2(rec.notes.empty(), kind);
    QVERIFY2(Bytes(record) == before, kind);
}

// Types the input into the named field of a fresh editor and presses OK.
struct Typed {
    // True only when the dialog's result is Accepted after OK.
    bool accepted;
    // The messages shown while OK ran, in order.
    QStringList messages;
};

// The field is found by object name through Child, which stops the run with qFatal if it is
// absent. Only line edits and plain text edits receive the input; any other widget kind gets
// nothing typed.
template <class Editor, class T>
Typed TypeAndAccept(T& record, const char* field, const QString& input)
{
    Editor editor(record, AskerHost());
    QWidget* w = Child<QWidget>(&editor, field);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(input);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setPlainText(input);
    // Made after typing, so only messages raised by OK are returned.
    MessageCapture messages;
    editor.setResult(-1);
    editor.accept();
    return {editor.result() == QDialog::Accepted, messages.messages};
}

// Buttons a builder cannot reach with Alt: a push button without "&" in its text, or two buttons
// of one dialog answering the same Alt key. Flag buttons are left out: they show their value.
QStringList ButtonsWithoutTheirOwnAltKey(QDialog& dialog)
{
    QStringList wrong;
    QMap<QChar, QString> taken;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        // Flag buttons show their value as text and hidden buttons cannot be pressed, so neither
        // is checked.
        if (qobject_cast<CFlagButton*>(b) || b->isHidden())
            continue;
        const QString text = b->text();
        const qsizetype amp = text.indexOf('&');
        // Catches a text with no "&" and one whose "&" is the last character, which marks no key.
        if (amp < 0 || amp + 1 >= text.size()) {
            wrong << b->objectName() + " \"" + text + "\"";
            continue;
        }
        // Lower-cased so "&Save" and "&send" count as the same Alt+S.
        const QChar key = text.at(amp + 1).toLower();
        if (taken.contains(key))
            wrong << b->objectName() + " shares Alt+" + key + " with " + taken[key];
        // Overwritten with the latest holder, so a third button on one key is reported against the
        // second.
        taken[key] = b->objectName();
    }
    return wrong;
}

} // namespace

// Each slot parses its records afresh from the texts above; only the program-wide test asker is
// shared between slots.
class EditorSafetyTest : public QObject {
    Q_OBJECT
private slots:
    // Builds one dialog of each editor kind on parsed records. The factories are lambdas, so each
    // dialog is made and destroyed in turn inside the loop.
    void everyButtonHasItsOwnAltKey()
    {
        auto room = FileFrom<Diku::Room>(room4205);
        auto thing = FileFrom<Diku::Thing>(object3011);
        auto mobile = FileFrom<Diku::Mobile>(mobile11029);
        auto shop = FileFrom<Diku::Shop>(shop16105);
        auto zone = FileFrom<Diku::Zone>(zone30);
        Diku::Room& r = *room->Get(0);
        // A copy of the room gives the new-exit dialog a second room to join.
        Diku::Room other = r;
        // Default affect, extra description and an empty procedure name are enough here, as only
        // the buttons are inspected.
        Diku::ThingAffect affect;
        Diku::ExtraDesc extra;
        std::string proc;
        const struct {
            const char* dialog;
            std::function<std::unique_ptr<QDialog>()> make;
        } dialogs[] = {
            {"room", [&] { return std::make_unique<CRoomEditor>(r, AskerHost()); }},
            {"object", [&] { return std::make_unique<CThingEditor>(*thing->Get(0), AskerHost()); }},
            {"mobile", [&] { return std::make_unique<CMobileEditor>(*mobile->Get(0), AskerHost()); }},
            {"shop", [&] { return std::make_unique<CShopEditor>(*shop->Get(0), AskerHost()); }},
            {"zone", [&] { return std::make_unique<CZoneEditor>(*zone->Get(0), AskerHost()); }},
            {"zone command", [&] { return std::make_unique<CZItemEditor>(zone->Get(0)->items.front(), AskerHost()); }},
            {"exit", [&] { return std::make_unique<CExitEditor>(r.exits.front(), AskerHost()); }},
            {"new exit", [&] { return std::make_unique<CNewExitDialog>(r, other, AskerHost()); }},
            {"extra description", [&] { return std::make_unique<CExtraDescEditor>(extra, AskerHost()); }},
            {"object affect", [&] { return std::make_unique<CThingAffectEditor>(affect, AskerHost()); }},
            {"flags", [&] { return std::make_unique<CFlagEditor>(mobile->Get(0)->actFlags, false, AskerHost()); }},
            {"special procedure", [&] { return std::make_unique<CProcEditor>(CProcEditor::MobileProcs, proc, AskerHost()); }},
        };
        for (const auto& d : dialogs) {
            const std::unique_ptr<QDialog> dialog = d.make();
            // A dialog with no push buttons would pass the key check with nothing checked, so at
            // least one is required.
            QVERIFY2(!dialog->findChildren<QPushButton*>().isEmpty(), d.dialog);
            const QStringList wrong = ButtonsWithoutTheirOwnAltKey(*dialog);
            QVERIFY2(wrong.isEmpty(), qPrintable(QString(d.dialog) + ": " + wrong.join(", ")));
        }
    }

    // Each call parses its own file, so one record's outcome cannot affect the next.
    void okWithoutChangesLeavesRealRecordsAsTheyWereRead()
    {
        CheckUntouched<CRoomEditor, Diku::Room>("room with a hand-folded description", room4205);
        CheckUntouched<CThingEditor, Diku::Thing>("object with ~ on its line", object3011);
        CheckUntouched<CMobileEditor, Diku::Mobile>("mobile with armour 30 and a six-line sound", mobile11029);
        CheckUntouched<CMobileEditor, Diku::Mobile>("mobile numbered -5", mobileMinus5);
        CheckUntouched<CShopEditor, Diku::Shop>("shop with a 78-character message", shop16105);
        CheckUntouched<CShopEditor, Diku::Shop>("damaged shop", damagedShop18201);
        CheckUntouched<CZoneEditor, Diku::Zone>("zone with a negative if-flag", zone30);
    }

    // Each row gives an editor kind, a field's object name, the text typed and the one message
    // expected, or an empty message when OK must succeed.
    void typedValuesAreAcceptedOrRefusedByName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");  // empty: accepted
        const QString positive = "VNum: Enter a positive integer.";
        const QString reference = "%1: Enter an integer between -1 and 2147483647.";
        QTest::newRow("room -5") << "room" << "vnumEdit" << "-5" << positive;
        // Zero is accepted for a room number while -5 is refused.
        QTest::newRow("room 0 (The Void)") << "room" << "vnumEdit" << "0" << "";
        QTest::newRow("mobile -5") << "mobile" << "vnumEdit" << "-5" << positive;
        QTest::newRow("object -5") << "object" << "vnumEdit" << "-5" << positive;
        QTest::newRow("shop -5") << "shop" << "vnumEdit" << "-5" << positive;
        QTest::newRow("zone -5") << "zone" << "vnumEdit" << "-5" << positive;
        QTest::newRow("name x~") << "room" << "nameEdit" << "x~" << "A line of Name cannot end with ~";
        QTest::newRow("empty name") << "object" << "nameEdit" << "" << "";
        QTest::newRow("description line ending in ~")
            << "room" << "descEdit" << "A sign is nailed here.\nA sign reads: beware~" << "A line of Description cannot end with ~";
        QTest::newRow("tildes inside a line") << "room" << "descEdit" << "A sign reads: ~beware~ of it." << "";
        // Blanks after the tilde do not hide it: the line still counts as ending with ~.
        QTest::newRow("sound ending in ~ and blanks")
            << "mobile" << "soundEdit" << "A growl~  " << "A line of Sound cannot end with ~";
        QTest::newRow("level 12abc") << "mobile" << "levelEdit" << "12abc" << "Level: Enter an integer.";
        QTest::newRow("armour 31 typed") << "mobile" << "armorClassEdit" << "31" << "AC: Enter an integer between -20 and 20.";
        QTest::newRow("hours 25") << "shop" << "open1Edit" << "25" << "Open: Enter an integer between 0 and 23.";
        // The closing hour takes 28, which shop16105 itself holds, while the opening hour refuses
        // 25.
        QTest::newRow("closing hour 28") << "shop" << "close1Edit" << "28" << "";
        // -1 stands for no keeper and passes; -2 falls below the range -1 to 2147483647.
        QTest::newRow("keeper -1 (none)") << "shop" << "keeperEdit" << "-1" << "";
        QTest::newRow("keeper -2") << "shop" << "keeperEdit" << "-2" << reference.arg("Mobile");
        QTest::newRow("room -2") << "shop" << "roomEdit" << "-2" << reference.arg("Room");
        QTest::newRow("shop message ending in ~") << "shop" << "tellBuyEdit" << "%s That'll be %d.~"
                                                  << "A line of Tell Buy cannot end with ~";
        // The door's direction field takes 9 without a message.
        QTest::newRow("door direction 9") << "zone item D" << "value2Edit" << "9" << "";
        QTest::newRow("door room -3") << "zone item D" << "value1Edit" << "-3" << reference.arg("Room");
    }
    // Every row parses a fresh record of its kind; the last branch builds a door command from the
    // single zone line "D 0 3001 2 1" through ReadItem.
    void typedValuesAreAcceptedOrRefusedByName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, message);
        // Kept in a local array that outlives the call, so constData stays valid while the field
        // is looked up.
        const QByteArray name = field.toLatin1();
        Typed typed{};
        if (kind == "room") {
            auto file = FileFrom<Diku::Room>(room4205);
            typed = TypeAndAccept<CRoomEditor>(*file->Get(0), name.constData(), input);
        } else if (kind == "mobile") {
            auto file = FileFrom<Diku::Mobile>(mobile11029);
            typed = TypeAndAccept<CMobileEditor>(*file->Get(0), name.constData(), input);
        } else if (kind == "object") {
            auto file = FileFrom<Diku::Thing>(object3011);
            typed = TypeAndAccept<CThingEditor>(*file->Get(0), name.constData(), input);
        } else if (kind == "shop") {
            auto file = FileFrom<Diku::Shop>(shop16105);
            typed = TypeAndAccept<CShopEditor>(*file->Get(0), name.constData(), input);
        } else if (kind == "zone") {
            auto file = FileFrom<Diku::Zone>(zone30);
            typed = TypeAndAccept<CZoneEditor>(*file->Get(0), name.constData(), input);
        } else {
            Diku::ZoneItem door;
            Diku::TextReader in("D 0 3001 2 1\n");
            door.ReadItem(in);
            typed = TypeAndAccept<CZItemEditor>(door, name.constData(), input);
        }
        // A refused value shows exactly one message and an accepted one shows none.
        QCOMPARE(typed.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(typed.accepted, message.isEmpty());
    }

    void aTypedTextIsStoredSoItReadsBackWhole()
    {
        // Two rooms: "#420" + "6" + the text from index 5 on turns "#4205" into "#4206", so the
        // copy follows the original.
        auto file = FileFrom<Diku::Room>(room4205 + room4205.substr(0, 4) + "6" + room4205.substr(5));
        QCOMPARE(file->Count(), 2);
        Diku::Room& room = *file->Get(0);
        CRoomEditor editor(room, AskerHost());
        Child<QLineEdit>(&editor, "nameEdit")->setText("");
        // Tildes inside a line, one of them straight after "troll", none at the end of the line.
        Child<QPlainTextEdit>(&editor, "descEdit")->setPlainText("A sign reads: ~beware~ of the troll~ at night.");
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        std::ostringstream out;
        file->WriteRecords(out);
        auto back = FileFrom<Diku::Room>(out.str());
        // Still two records after writing and reading back, so the stored tildes ended neither the
        // description nor the record early.
        QCOMPARE(back->Count(), 2);
        QCOMPARE(back->Get(0)->GetName(), std::string());
        QCOMPARE(back->Get(0)->description, room.description);
        // The second room's bytes are unchanged, so nothing from the first spilled into it.
        QCOMPARE(Bytes(*back->Get(1)), Bytes(*file->Get(1)));
    }

    void aDamagedRecordSaysWhereAndWhichFieldsHoldDefaults()
    {
        auto file = FileFrom<Diku::Shop>(damagedShop18201);
        Diku::Shop& shop = *file->Get(0);
        QCOMPARE(shop.DamagedLine(), 11);
        CShopEditor editor(shop, AskerHost());
        auto* note = Child<QLabel>(&editor, "damageNote");
        QCOMPARE(note->text(), QStringLiteral("Damaged in the file at line 11: Trades, Keeper No Item, Seller No Item, "
                                              "Wrong Type, Seller Broke, Keeper Broke, Tell Buy, Tell Sell, If Broke, "
                                              "If Attacked, Mobile, With Who, Room, Open, Close could not be read and "
                                              "hold defaults."));
        // A record read whole has no such line.
        auto whole = FileFrom<Diku::Shop>(shop16105);
        CShopEditor intact(*whole->Get(0), AskerHost());
        // A record read whole gets no damageNote label at all, not an empty one.
        QVERIFY(!intact.findChild<QLabel*>("damageNote"));
    }

    void aNumberAnotherRecordUsesIsMadeOnlyOnPurpose()
    {
        // A second room #4206 with an empty description, so the number 4205 is already taken in
        // the same file.
        auto file = FileFrom<Diku::Room>(room4205 + "#4206\nThe Far Side~\n~\n42 0 2\nS\n");
        Diku::Room& far = *file->Get(1);
        QStringList questions;
        bool answer = false;
        // The answer is read by reference, so setting answer later changes the reply to the next
        // question.
        TestAsker().answerAll = YesIf([&](QWidget*, const QString& text) {
            questions << text;
            return answer;
        });
        CRoomEditor editor(far, AskerHost());
        // Shown so the test can check that a No leaves the dialog open.
        editor.show();
        Child<QLineEdit>(&editor, "vnumEdit")->setText("4205");
        editor.setResult(-1);
        editor.accept();
        QCOMPARE(questions, QStringList{"Room #4205 already exists. Keep both?"});
        QCOMPARE(editor.result(), -1);  // No keeps the dialog open and the room as it was
        QVERIFY(editor.isVisible());
        // The number typed is not stored while the question is answered No.
        QCOMPARE(far.GetVnum(), 4206);
        answer = true;
        editor.accept();
        QCOMPARE(questions.size(), 2);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // Keeping both neither removes nor merges a record: the file still holds two, both
        // numbered 4205.
        QCOMPARE(file->Count(), 2);
        QCOMPARE(file->Get(0)->GetVnum(), 4205);
        QCOMPARE(file->Get(1)->GetVnum(), 4205);
        // Its own number, or a free one, asks nothing.
        CRoomEditor again(*file->Get(1), AskerHost());
        Child<QLineEdit>(&again, "vnumEdit")->setText("4300");
        again.accept();
        QCOMPARE(questions.size(), 2);
        // Cleared because the lambda holds references to this slot's locals, and a later question
        // would otherwise reach it.
        TestAsker().answerAll = nullptr;
    }

    // Drives the exits list of a shown room editor from the keyboard, answering each exit dialog
    // through a DialogScript.
    void partListsAnswerEnterF2InsertAndDelete()
    {
        auto file = FileFrom<Diku::Room>(room4205);
        Diku::Room& room = *file->Get(0);
        CRoomEditor editor(room, AskerHost());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* exits = Child<QListWidget>(&editor, "exitsList");
        // Each row reads direction, destination room and keywords, separated by tabs.
        QCOMPARE(exits->item(0)->text(), QStringLiteral("north\t4206\tgate"));
        exits->setFocus();
        exits->setCurrentRow(0);
        // Every modal run takes the next step in order; steps left over are dropped when the
        // script goes out of scope.
        DialogScript script;
        // Enter opens the exit; the room dialog stays open.
        script.Then(Press("okButton", [](QDialog& d) { Child<QLineEdit>(&d, "keywordsEdit")->setText("gate old"); }));
        QTest::keyClick(exits, Qt::Key_Return);
        QCOMPARE(script.Runs(), 1);
        QVERIFY(editor.isVisible());
        QCOMPARE(exits->item(0)->text(), QStringLiteral("north\t4206\tgate old"));
        // F2 does the same; Insert makes a new part.
        exits->setCurrentRow(0);
        // Cancel closes the exit dialog that F2 opens and leaves the exit as it was.
        script.Then(Press("cancelButton"));
        QTest::keyClick(exits, Qt::Key_F2);
        script.Then(Press("okButton", [](QDialog& d) {
            // Index 2 of the direction combo shows up as "south" in the list.
            Child<QComboBox>(&d, "dirCombo")->setCurrentIndex(2);
            Child<QLineEdit>(&d, "destEdit")->setText("4100");
        }));
        QTest::keyClick(exits, Qt::Key_Insert);
        // Three modal runs in all: Enter, F2 and Insert.
        QCOMPARE(script.Runs(), 3);
        // The new south exit lands in row 1, below the north one.
        QCOMPARE(exits->count(), 3);
        QCOMPARE(exits->item(1)->text(), QStringLiteral("south\t4100\t"));
        // Delete removes the selected part.
        exits->setCurrentRow(0);
        // Removes row 0, the north exit to 4206.
        QTest::keyClick(exits, Qt::Key_Delete);
        QCOMPARE(exits->count(), 2);
        QVERIFY(script.Done());
        editor.accept();
        // After OK the room holds exactly one exit, the south one to 4100.
        QCOMPARE(room.exits.size(), size_t(1));
        QCOMPARE(room.exits[0].toRoom, 4100);
    }
};

QTEST_MAIN(EditorSafetyTest)
#include "EditorSafetyTest.moc"
