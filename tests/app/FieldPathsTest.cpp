// Every way a value gets into a record keeps to the same field rules: the record editors, Replace
// All, Paste and the console; and the editors check against the document's real records.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "CDikuDoc.h"
#include "CDikuView.h"
#include "CSimView.h"
#include "Commands.h"
#include "Diku/Mobile.h"
#include "Diku/RecordClipboard.h"
#include "FindPane.h"
#include "ShellTestSupport.h"
#include "editors/EditorSupport.h"

using namespace Quorvane;
using TestShell::Editor;

namespace {

// Copies the example into the temporary directory and gives the copy owner read and write
// permission, so it can be edited and saved while the example itself stays untouched.
QString CopyOfExample(QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile::copy(TestShell::Examples(name), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Valid only for documents that are CDikuDocBase; every document passed here is opened from a
// record file.
Diku::DikuFileBase& FileOf(Document* doc)
{
    return static_cast<CDikuDocBase*>(doc)->File();
}

// Collects the messages the editors and views show.
struct Messages {
    QStringList shown;
    Messages() { TestAsker().tellSink = &shown; }
    ~Messages() { TestAsker().tellSink = nullptr; }
};

// Opens the editor of the record through the list, types `text` into the field, presses OK and
// then Cancel (which only matters when OK was refused).
void EditField(Editor& ed, Document* doc, int vnum, const char* field, const QString& text)
{
    ed.Activate(doc);
    auto* list = ed.ViewOf<CDikuViewBase>(doc);
    QVERIFY(list->ShowRecord(FileOf(doc).FindVnum(vnum)));
    // The lambda captures the arguments by reference, so it is valid only until it is cleared
    // after the command.
    TestAsker().dialogAll = [&](QDialog& dialog) {
        if (auto* line = dialog.findChild<QLineEdit*>(field))
            line->setText(text);
        else if (auto* box = dialog.findChild<QPlainTextEdit*>(field))
            box->setPlainText(text);
        else
            qWarning("no field %s", field);
        // When OK is refused the dialog stays open; rejecting it then makes every modal run end.
        dialog.accept();
        if (dialog.result() != QDialog::Accepted)
            dialog.reject();
        return dialog.result();
    };
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_EDIT));
    TestAsker().dialogAll = nullptr;
}

} // namespace

class FieldPathsTest : public QObject {
    Q_OBJECT
private slots:
    void editorsRefuseWhatTheRulesRefuse();
    void replaceAllSkipsTheRecordsItWouldBreak();
    void pasteAndTheConsoleKeepToTheRules();
    void theDuplicateNumberQuestionSeesTheDocumentsRecords();
};

// Each case opens a fresh copy of an example file, edits one field of one record and checks both
// the message and the undo stack.
void FieldPathsTest::editorsRefuseWhatTheRulesRefuse()
{
    const struct {
        const char* file;
        int vnum;
        const char* field;
        QString text;
        QString message;  // empty: accepted
    } cases[] = {
        {"midgaard-lane.mob", 4200, "hitPointsEdit", "lots", "HPs: Enter dice as NdM+K, such as 3d8+10."},
        {"midgaard-lane.mob", 4200, "damageEdit", "-1d-1", "Damage: Enter dice as NdM+K, such as 3d8+10."},
        {"midgaard-lane.mob", 4200, "hitPointsEdit", "3d8+10", ""},
        {"midgaard-lane.mob", 4200, "levelEdit", "200", "Level: Enter an integer between 0 and 127."},
        {"midgaard-lane.obj", 4200, "weightEdit", "-3", "Weight: Enter a positive integer."},
        {"midgaard-lane.obj", 4200, "costEdit", "-5", "Cost: Enter a positive integer."},
        {"midgaard-lane.shp", 4200, "open1Edit", "25", "Open: Enter an integer between 0 and 23."},
        {"midgaard-lane.shp", 4200, "close1Edit", "28", ""},
        {"midgaard-lane.shp", 4200, "tellBuyEdit", "%s Here ~ are %d coins.", "Tell Buy cannot hold ~"},
        {"midgaard-lane.wld", 4201, "nameEdit", "A flask~", "A line of Name cannot end with ~"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        Editor ed;
        Document* doc = ed.Open(CopyOfExample(dir, c.file));
        QVERIFY(doc);
        // Created after Open, so only messages from the edit are compared.
        Messages messages;
        EditField(ed, doc, c.vnum, c.field, c.text);
        if (c.message.isEmpty()) {
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('|')));
            // An accepted edit pushes exactly one undo command; a refused one pushes none and
            // leaves the document unmodified.
            QCOMPARE(doc->UndoStack()->count(), 1);
        } else {
            QCOMPARE(messages.shown, QStringList{c.message});
            QCOMPARE(doc->UndoStack()->count(), 0);
            QVERIFY(!doc->IsModified());
        }
    }
}

void FieldPathsTest::replaceAllSkipsTheRecordsItWouldBreak()
{
    QTemporaryDir dir;
    Editor ed;
    Document* rooms = ed.Open(CopyOfExample(dir, "midgaard-lane.wld"));
    QVERIFY(rooms);
    FindPane& pane = *ed.Frame()->Find();
    // A plain, case-sensitive search, so "flask." matches only that literal text.
    pane.RegexBox()->setChecked(false);
    pane.CaseBox()->setChecked(true);
    // "flask." ends a line of room #4201's description; "flasks" elsewhere does not match.
    pane.FindEdit()->setText("flask.");
    pane.RunSearch();
    QVERIFY(pane.ResultCount() > 0);
    const std::string before = FileOf(rooms).FindVnum(4201)->GetName();
    pane.ReplaceEdit()->setText("flask~");
    // Every match would leave a description line ending in ~, so no record is changed and the
    // status names the one skipped.
    QCOMPARE(pane.ReplaceAll(), 0);
    QVERIFY(pane.StatusText().contains("skipped 1 record(s)"));
    QVERIFY(pane.StatusText().contains("Room #4201: A line of Desc cannot end with ~"));
    QCOMPARE(rooms->UndoStack()->count(), 0);
    QVERIFY(!rooms->IsModified());

    // The same replacement inside a line is fine.
    pane.ReplaceEdit()->setText("flask~ of oil.");
    // With the tilde inside the line the same record is replaced, and the status no longer reports
    // a skip.
    QCOMPARE(pane.ReplaceAll(), 1);
    QVERIFY(!pane.StatusText().contains("skipped"));
}

void FieldPathsTest::pasteAndTheConsoleKeepToTheRules()
{
    QTemporaryDir dir;
    Editor ed;
    Document* mobiles = ed.Open(CopyOfExample(dir, "midgaard-lane.mob"));
    QVERIFY(mobiles);
    Messages messages;
    // A mobile whose hit points "lots" break the dice rule is put on the clipboard as record text.
    Diku::Mobile bad;
    bad.SetVnum(4300);
    bad.hitPoints = "lots";
    QApplication::clipboard()->setText(QString::fromStdString(Diku::ClipboardText(bad)));
    ed.Activate(mobiles);
    ed.ViewOf<CDikuViewBase>(mobiles)->setFocus();
    const int count = FileOf(mobiles).Count();
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_PASTE));
    // The paste is refused with the record's kind and number ahead of the field message, and no
    // mobile is added.
    QCOMPARE(messages.shown, QStringList{"Mobile #4300: HPs: Enter dice as NdM+K, such as 3d8+10."});
    QCOMPARE(FileOf(mobiles).Count(), count);

    Document* rooms = ed.Open(CopyOfExample(dir, "midgaard-lane.wld"));
    CSimulator& console = *ed.ViewOf<CSimView>(rooms)->Console();
    console.Execute("goto 4201");
    const int roomCount = FileOf(rooms).Count();
    // Cleared so only the dig command's output is compared.
    console.clear();
    // Digs east with a name ending in ~; the console prints the same message the editors use and
    // adds no room.
    console.Execute("dig e \"A flask~\"");
    QCOMPARE(console.toPlainText(), QString("A line of Name cannot end with ~\n"));
    QCOMPARE(FileOf(rooms).Count(), roomCount);
}

void FieldPathsTest::theDuplicateNumberQuestionSeesTheDocumentsRecords()
{
    // Runs once refusing and once keeping both, each on a fresh copy of the rooms.
    for (const bool keepBoth : {false, true}) {
        QTemporaryDir dir;
        Editor ed;
        Document* rooms = ed.Open(CopyOfExample(dir, "midgaard-lane.wld"));
        QVERIFY(rooms);
        QStringList asked;
        TestAsker().answerAll = YesIf([&](QWidget*, const QString& text) {
            asked << text;
            return keepBoth;
        });
        // Room 4202 is given the number of room 4201, which already exists in the opened document.
        EditField(ed, rooms, 4202, "vnumEdit", "4201");
        TestAsker().answerAll = nullptr;
        QCOMPARE(asked, QStringList{"Room #4201 already exists. Keep both?"});
        int numbered4201 = 0;
        for (int i = 0; i < FileOf(rooms).Count(); ++i)
            numbered4201 += FileOf(rooms).At(i)->GetVnum() == 4201;
        QCOMPARE(numbered4201, keepBoth ? 2 : 1);
        // Keeping both pushes one undo command; refusing pushes none and leaves a single room
        // numbered 4201.
        QCOMPARE(rooms->UndoStack()->count(), keepBoth ? 1 : 0);
    }
}

QTEST_MAIN(FieldPathsTest)
#include "FieldPathsTest.moc"
