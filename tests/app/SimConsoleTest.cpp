// The simulator console: the command is the last line, output goes to the end, the text is purged
// at its limit, and the edit commands' enable rules.

#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "CDikuDoc.h"
#include "Diku/AreFile.h"
#include "CMainFrame.h"
#include "CSimView.h"
#include "CSimulator.h"
#include "Commands.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

namespace {

// These tests check CSimulator, both on its own and as the console of a rooms document's CSimView.
// LastLine reads the document's last block, the command line, and Type moves the caret to the end
// before typing, so keys land on that line. The tests cover how Enter runs the last line whatever
// the caret's position and redraws the prompt with the current room number, and how output always
// goes to the end with "\r\n" turned into "\n". They also cover the purge at TextLimit, which
// keeps the line before the last command and adds a marker, the edit commands' enable rules, the
// read-only transcript, command history, one simulator per window, and undo of console edits
// through the owning document.
QString LastLine(const CSimulator& c)
{
    return c.document()->lastBlock().text();
}

void Type(CSimulator& c, const QString& text)
{
    QTextCursor cur = c.textCursor();
    cur.movePosition(QTextCursor::End);
    c.setTextCursor(cur);
    QTest::keyClicks(&c, text);
}

} // namespace

class SimConsoleTest : public QObject {
    Q_OBJECT
private slots:
    void enterRunsTheLastLineAndPromptsAtTheEnd();
    void outputGoesToTheEndWhateverIsSelected();
    void purgeKeepsTheLastCommandAndMarksTheCut();
    void editCommandsFollowSelectionAndClipboard();
    void eachRoomsWindowHasItsOwnSimulator();
    void transcriptIsReadOnlyAndTypingGoesToTheCommandLine();
    void upAndDownRecallEarlierCommands();
    void consoleEditsStayInItsDocumentAndUndoFromTheConsole();
};

void SimConsoleTest::enterRunsTheLastLineAndPromptsAtTheEnd()
{
    Editor ed;
    Document* doc = ed.Open(Examples("midgaard-lane.wld"));
    auto* view = ed.ViewOf<CSimView>(doc);
    QVERIFY(view);
    CSimulator& c = *view->Console();
    // A fresh console shows only the prompt, with room 0.
    QCOMPARE(c.toPlainText(), QString("0> "));

    Type(c, "goto 4200");
    QTest::keyClick(&c, Qt::Key_Return);
    QCOMPARE(c.InputLine(), 0);
    QVERIFY(c.toPlainText().startsWith("0> goto 4200\n"));
    QVERIFY2(c.toPlainText().contains("The Head of Lantern Lane"), qPrintable(c.toPlainText()));
    // After the goto, the prompt shows the new room number, and no carriage return from the output
    // is left in the text.
    QCOMPARE(LastLine(c), QString("4200> "));
    QVERIFY(!c.toPlainText().contains('\r'));

    // A line without the prompt runs whole; Enter with the caret in an older line still runs the
    // last line.
    QTextCursor cur = c.textCursor();
    // This selects and removes the whole last line, prompt included, so the command is typed
    // without a prompt.
    cur.movePosition(QTextCursor::End);
    cur.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cur.removeSelectedText();
    c.setTextCursor(cur);
    QTest::keyClicks(&c, "goto 4201");
    cur = c.textCursor();
    cur.movePosition(QTextCursor::Start);
    c.setTextCursor(cur);
    // The caret is placed in the first line, yet Shift+Return still runs the last line.
    QTest::keyClick(&c, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(LastLine(c), QString("4201> "));
    QVERIFY(c.toPlainText().contains("Lantern Lane"));
}

void SimConsoleTest::outputGoesToTheEndWhateverIsSelected()
{
    CSimulator c;
    c.ShowPrompt();
    c.Output("first line\r\nsecond line\r\n");
    QTextCursor cur(c.document());
    cur.setPosition(1);
    // The selection covers characters 1 to 4; the next output ignores it and still goes to the
    // end.
    cur.setPosition(4, QTextCursor::KeepAnchor);
    c.setTextCursor(cur);
    c.Output("more\r\n");
    c.ShowPrompt();
    QCOMPARE(c.toPlainText(), QString("0> first line\nsecond line\nmore\n0> "));
    // After output, the caret sits at the very end of the text.
    QCOMPARE(c.textCursor().position(), c.TextLength());
    // What the simulator wrote cannot be undone by the builder.
    QVERIFY(!c.CommandEnabled(ID_EDIT_UNDO));
}

void SimConsoleTest::purgeKeepsTheLastCommandAndMarksTheCut()
{
    CSimulator c;
    const QString filler(70, QLatin1Char('x'));
    // Each line is about 80 characters; 300 of them must still fit under the limit.
    for (int i = 0; i < 300; ++i)
        c.Output("old " + std::to_string(i) + " " + filler.toStdString() + "\r\n");
    QVERIFY(c.TextLength() < CSimulator::TextLimit);
    c.Output("the line before\r\n");
    c.ShowPrompt();
    Type(c, "look");
    QTest::keyClick(&c, Qt::Key_Return);
    const int commandLine = c.InputLine();
    QVERIFY(commandLine > 300);

    // The command's answer does not fit: everything before the line preceding the command goes.
    for (int i = 0; i < 200 && !c.toPlainText().contains("SCROLLBACK"); ++i)
        c.Output("answer " + std::to_string(i) + " " + filler.toStdString() + "\r\n");
    const QString text = c.toPlainText();
    QVERIFY(text.contains("*** SCROLLBACK PURGED ***"));
    // After the purge, the text begins with the line that preceded the command.
    QVERIFY2(text.startsWith("the line before\n0> look\n"), qPrintable(text.left(80)));
    QVERIFY(!text.contains("old 0 "));
    QVERIFY(c.TextLength() <= CSimulator::TextLimit);
    QCOMPARE(c.InputLine(), 0);
    // The answer that did not fit goes on after the marker.
    QVERIFY(text.contains(QRegularExpression("\\*\\*\\* SCROLLBACK PURGED \\*\\*\\*\nanswer \\d+ x+\n$")));

    // Purging again and again keeps the text under the limit.
    for (int i = 0; i < 2000; ++i)
        c.Output(filler.toStdString() + "\r\n");
    QVERIFY(c.TextLength() <= CSimulator::TextLimit);
    // One answer longer than the whole control still leaves its end visible.
    c.Output(std::string(40000, 'y') + "end\r\n");
    QVERIFY(c.TextLength() <= CSimulator::TextLimit);
    QVERIFY(c.toPlainText().endsWith("yyyend\n"));
}

void SimConsoleTest::editCommandsFollowSelectionAndClipboard()
{
    CSimulator c;
    c.ShowPrompt();
    QVERIFY(c.CommandEnabled(ID_EDIT_SELECT_ALL));
    QVERIFY(!c.CommandEnabled(ID_EDIT_COPY));
    QVERIFY(!c.CommandEnabled(ID_EDIT_CUT));
    QVERIFY(!c.CommandEnabled(ID_EDIT_CLEAR));
    QVERIFY(!c.CommandEnabled(ID_EDIT_ADD));

    // An empty clipboard and one holding only image data both leave Paste disabled; plain text
    // enables it.
    QGuiApplication::clipboard()->clear();
    QVERIFY(!c.CommandEnabled(ID_EDIT_PASTE));
    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG"));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(image);
    QVERIFY(!c.CommandEnabled(ID_EDIT_PASTE));
    QGuiApplication::clipboard()->setText("look");
    QVERIFY(c.CommandEnabled(ID_EDIT_PASTE));

    QVERIFY(c.RunCommand(ID_EDIT_SELECT_ALL));
    QVERIFY(c.CommandEnabled(ID_EDIT_COPY));
    QVERIFY(c.RunCommand(ID_EDIT_COPY));
    // Select All followed by Copy puts just the prompt on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("0> "));
    // The transcript (the prompt too) is read-only: Clear and Cut work on the command line only.
    QVERIFY(!c.CommandEnabled(ID_EDIT_CLEAR));
    QVERIFY(!c.CommandEnabled(ID_EDIT_CUT));
    // RunCommand returns false for a disabled command and leaves the text as it was.
    QVERIFY(!c.RunCommand(ID_EDIT_CLEAR));
    QCOMPARE(c.toPlainText(), QString("0> "));
    Type(c, "look");
    QTextCursor cur = c.textCursor();
    // Selecting from InputStart to the end covers only the typed command, so Clear is allowed.
    cur.setPosition(c.InputStart());
    cur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.setTextCursor(cur);
    QVERIFY(c.RunCommand(ID_EDIT_CLEAR));
    QCOMPARE(c.toPlainText(), QString("0> "));
    // Unlike simulator output, the builder's own clear can be undone, bringing back "look".
    QVERIFY(c.CommandEnabled(ID_EDIT_UNDO));
    QVERIFY(c.RunCommand(ID_EDIT_UNDO));
    QCOMPARE(c.toPlainText(), QString("0> look"));
}

void SimConsoleTest::transcriptIsReadOnlyAndTypingGoesToTheCommandLine()
{
    Editor ed;
    Document* doc = ed.Open(Examples("midgaard-lane.wld"));
    CSimulator& c = *ed.ViewOf<CSimView>(doc)->Console();
    Type(c, "goto 4200");
    QTest::keyClick(&c, Qt::Key_Return);
    const QString transcript = c.toPlainText();

    // A click (here: the caret) in the transcript, then typing, Backspace, Delete and a paste: the
    // transcript stays as it was and the keys reach the command line.
    QTextCursor cur(c.document());
    // Position 5 lies inside the transcript, yet the typed "lo" goes to the command line.
    cur.setPosition(5);
    c.setTextCursor(cur);
    QTest::keyClicks(&c, "lo");
    cur.setPosition(2);
    // This selection spans transcript text; Delete removes none of it, and "ok" completes "look".
    cur.setPosition(8, QTextCursor::KeepAnchor);
    c.setTextCursor(cur);
    QTest::keyClick(&c, Qt::Key_Delete);
    QTest::keyClicks(&c, "ok");
    QVERIFY(c.toPlainText().startsWith(transcript));
    QCOMPARE(LastLine(c), QString("4200> look"));
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&c, Qt::Key_Backspace);
    QCOMPARE(LastLine(c), QString("4200> "));
    QCOMPARE(c.toPlainText(), transcript);
    cur.setPosition(0);
    // With the caret at the start of the transcript, a paste still lands on the command line.
    c.setTextCursor(cur);
    QGuiApplication::clipboard()->setText("exits");
    QTest::keySequence(&c, QKeySequence::Paste);
    QCOMPARE(LastLine(c), QString("4200> exits"));
    QTest::keyClick(&c, Qt::Key_Return);
    // The pasted "exits" runs as a known command.
    QVERIFY(!c.toPlainText().contains("Unknown command"));
    QCOMPARE(LastLine(c), QString("4200> "));
}

void SimConsoleTest::upAndDownRecallEarlierCommands()
{
    CSimulator c;
    c.ShowPrompt();
    for (const char* command : {"help", "look", "look", "exits"}) {
        Type(c, command);
        QTest::keyClick(&c, Qt::Key_Return);
    }
    // The repeated "look" is stored only once.
    QCOMPARE(c.History(), QStringList({"help", "look", "exits"}));
    // The half-typed text is kept aside while the history is browsed, and Down past the newest
    // entry brings it back.
    Type(c, "half");
    QTest::keyClick(&c, Qt::Key_Up);
    QCOMPARE(LastLine(c), QString("0> exits"));
    QTest::keyClick(&c, Qt::Key_Up);
    QTest::keyClick(&c, Qt::Key_Up);
    QTest::keyClick(&c, Qt::Key_Up);  // stays at the oldest
    QCOMPARE(LastLine(c), QString("0> help"));
    QTest::keyClick(&c, Qt::Key_Down);
    QCOMPARE(LastLine(c), QString("0> look"));
    QTest::keyClick(&c, Qt::Key_Down);
    QTest::keyClick(&c, Qt::Key_Down);  // back to what was being typed
    QCOMPARE(LastLine(c), QString("0> half"));
    QTest::keyClick(&c, Qt::Key_Up);
    // Running a recalled "exits" again does not add a second copy at the end of the history.
    QTest::keyClick(&c, Qt::Key_Return);
    QCOMPARE(c.History().last(), QString("exits"));
    QCOMPARE(LastLine(c), QString("0> "));
}

void SimConsoleTest::eachRoomsWindowHasItsOwnSimulator()
{
    Editor ed;
    Document* doc = ed.Open(Examples("midgaard-lane.wld"));
    ed.Activate(doc);
    // New Window opens a second frame on the same document, each frame with its own console.
    QVERIFY(ed.Frame()->OnCommand(ID_WINDOW_NEW));
    QCOMPARE(doc->Frames().size(), 2);
    auto* one = doc->Frames()[0]->findChild<CSimView*>();
    auto* two = doc->Frames()[1]->findChild<CSimView*>();
    QVERIFY(one && two && one->Console() != two->Console());
    Type(*one->Console(), "goto 4203");
    QTest::keyClick(one->Console(), Qt::Key_Return);
    // A command in the first console leaves the second one at its fresh prompt.
    QCOMPARE(two->Console()->toPlainText(), QString("0> "));
    QCOMPARE(LastLine(*one->Console()), QString("4203> "));
    // The console is a view of the document: with the focus in it, the Edit commands reach it.
    ed.Frame()->show();
    QApplication::setActiveWindow(ed.Frame());
    QVERIFY(QTest::qWaitForWindowActive(ed.Frame()));
    ed.Frame()->MdiArea()->setActiveSubWindow(doc->Frames()[0]);
    one->Console()->setFocus();
    QTRY_VERIFY(one->Console()->hasFocus());
    QCOMPARE(ed.Frame()->ActiveView(), static_cast<DocumentView*>(one));
    // With the console active, Add is disabled but Select All is enabled.
    QVERIFY(!ed.Frame()->IsCommandEnabled(ID_EDIT_ADD));
    QVERIFY(ed.Frame()->IsCommandEnabled(ID_EDIT_SELECT_ALL));
    // F6 moves between the list and the console.
    QTest::keyClick(one->Console(), Qt::Key_F6);
    QTRY_VERIFY(!one->Console()->hasFocus());
    QVERIFY(ed.Frame()->IsCommandEnabled(ID_EDIT_ADD));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    QTRY_VERIFY(one->Console()->hasFocus());
}

namespace {

QString CopyOfExample(QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile::copy(Examples(name), path);
    // The copy is made owner-writable, so edits never touch the example and the copy can still be
    // written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

void SimConsoleTest::consoleEditsStayInItsDocumentAndUndoFromTheConsole()
{
    QTemporaryDir dir;
    Editor ed;
    Document* area = ed.Open(CopyOfExample(dir, "midgaard-lane.are"));
    Document* rooms = ed.Open(CopyOfExample(dir, "midgaard-lane.wld"));
    QVERIFY(area && rooms);
    ed.Activate(area);
    // The area document's first window holds a simulator, which is the console used here.
    auto* console = ed.ViewOf<CSimulator>(area);
    QVERIFY(console);
    Diku::AreFile& own = *area->AreaFile();
    auto& other = static_cast<CDikuDocBase*>(rooms)->File();
    const int count = own.rooms.Count();
    const int otherCount = other.Count();

    // Both documents hold room #4201: only the console's own loses it.
    console->Execute("delete 4201");
    QCOMPARE(own.rooms.Count(), count - 1);
    QCOMPARE(other.Count(), otherCount);
    // This command leaves the room count unchanged.
    console->Execute("delete room");
    QCOMPARE(own.rooms.Count(), count - 1);
    console->Execute("goto 4200");
    // A bare delete removes the current room, 4200, after the goto.
    console->Execute("delete");
    QVERIFY(!own.rooms.Find(4200));
    // Two deletions mean two undo entries on the area document; the unchanged command added none.
    QCOMPARE(area->UndoStack()->count(), 2);

    // Ctrl+Z in the console takes them back, newest first.
    ed.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed.Frame()));
    console->activateWindow();
    console->setFocus();
    QTRY_VERIFY(console->hasFocus());
    // Ctrl+Z in the console undoes the area's newest change first, so 4200 returns before 4201.
    QTest::keyClick(console, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(own.rooms.Find(4200));
    QVERIFY(!own.rooms.Find(4201));
    QTest::keyClick(console, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(own.rooms.Count(), count);
    QCOMPARE(other.Count(), otherCount);
    // Once both deletions are undone, the document is back to unmodified and the other document
    // was never touched.
    QVERIFY(!area->IsModified());
}

QTEST_MAIN(SimConsoleTest)
#include "SimConsoleTest.moc"
