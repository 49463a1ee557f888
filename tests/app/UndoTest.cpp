// Undo and Redo in the whole editor: the menu items, the modified mark, the console's own Undo,
// and the simulator leaving the saved area alone.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "CAreaView.h"
#include "CDikuView.h"
#include "CSimulator.h"
#include "Commands.h"
#include "ShellTestSupport.h"
#include "editors/EditorSupport.h"

using namespace Quorvane;
using TestShell::Editor;

namespace {

// Reads the whole file at once. A file that cannot be opened gives an empty array rather than an
// error, so callers compare contents without checking the open themselves.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of an example file in a folder of the test's own.
QString CopyOfExample(QTemporaryDir& dir, const char* name)
{
    // The copy keeps the example's own file name, so the window title checks can expect that name
    // followed by the modified mark.
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile::copy(TestShell::Examples(name), path);
    // QFile::copy carries over the source's permissions, which may be read-only. Granting the
    // owner read and write lets the tests save over the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Focuses the view first, so the frame's edit commands reach this view. It then sets both the
// whole-row selection and the current index, so the command sees this row whichever of the two it
// reads.
void SelectRow(QAbstractItemView* view, const QModelIndex& index)
{
    view->setFocus();
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setCurrentIndex(index);
}

} // namespace

// Each slot builds its own Editor and, where it edits, its own temporary folder. Saves therefore
// never touch the shared examples, and each slot starts from an unedited document.
class UndoTest : public QObject {
    Q_OBJECT
private slots:
    void menuItemsNameTheCommandAndFollowTheStack();
    void undoingBackToTheSavedStateClearsTheMark();
    void consoleUndoActsOnItsTextAndDocumentUndoElsewhere();
    void zoneLoadingLeavesTheFileUnchanged();
    void editorOkWithoutChangesPushesNothing();
    void superUserIsReadOnceForImportAndEditors();
};

void UndoTest::menuItemsNameTheCommandAndFollowTheStack()
{
    // The temporary folder and everything saved in it are removed when the slot returns.
    QTemporaryDir dir;
    Editor ed;
    Document* doc = ed.Open(CopyOfExample(dir, "midgaard-lane.wld"));
    QVERIFY(doc);
    ed.Activate(doc);
    QAction* undo = ed.Frame()->Action(ID_EDIT_UNDO);
    QAction* redo = ed.Frame()->Action(ID_EDIT_REDO);
    QVERIFY(undo && redo);
    // A freshly opened document has an empty undo stack. Both items start disabled, and the Undo
    // text carries no command name.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QString("&Undo\tCtrl+Z"));
    // Redo sits right after Undo in the Edit menu, with both of its keys.
    const QList<QAction*> items = ed.Frame()->EditMenu()->actions();
    QVERIFY(items.indexOf(redo) == items.indexOf(undo) + 1);
    QCOMPARE(redo->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

    auto* list = ed.ViewOf<CDikuViewBase>(doc);
    QVERIFY(list);
    const int before = list->Model()->rowCount();
    SelectRow(list, list->Model()->index(0));
    // Builds the expected menu label from the vnum of record 0, the row SelectRow has just
    // selected and the delete will remove. For a first room numbered 3001 the Undo text would read
    // "&Undo Delete Room #3001\tCtrl+Z".
    const QString label = QString("Room #%1").arg(static_cast<CDikuDocBase*>(doc)->File().At(0)->GetVnum());
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_CLEAR));
    QCOMPARE(list->Model()->rowCount(), before - 1);
    // Refreshes the actions' text and enabled state before the next checks read them.
    ed.Frame()->UpdateCommandUI();
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), "&Undo Delete " + label + "\tCtrl+Z");
    QVERIFY(!redo->isEnabled());

    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_UNDO));
    QCOMPARE(list->Model()->rowCount(), before);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    // The Redo text shows Ctrl+Y, the second of its two shortcuts, while Undo shows Ctrl+Z.
    QCOMPARE(redo->text(), "&Redo Delete " + label + "\tCtrl+Y");
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_REDO));
    QCOMPARE(list->Model()->rowCount(), before - 1);

    // The History pane lists the same steps.
    QVERIFY(ed.Frame()->HistoryPane());
    // QUndoStack's count includes undone commands. After delete, undo and redo the stack still
    // holds exactly that one delete, with nothing added by the undo or the redo.
    QCOMPARE(doc->UndoStack()->count(), 1);
}

void UndoTest::undoingBackToTheSavedStateClearsTheMark()
{
    QTemporaryDir dir;
    const QString path = CopyOfExample(dir, "midgaard-lane.wld");
    Editor ed;
    Document* doc = ed.Open(path);
    QVERIFY(doc);
    ed.Activate(doc);
    // Kept so the subwindow's own modified flag can be checked in step with the document's.
    QMdiSubWindow* window = doc->Frames().front();
    auto* list = ed.ViewOf<CDikuViewBase>(doc);
    QVERIFY(!doc->IsModified());

    // Adding on an unmodified document marks it. Undoing back to the stack's clean point clears
    // the mark again, in the document, the subwindow and the title's trailing asterisk.
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_ADD));
    QVERIFY(doc->IsModified());
    QVERIFY(window->isWindowModified());
    QCOMPARE(ed.Frame()->windowTitle(), QString("Quorvane - midgaard-lane.wld*"));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_UNDO));
    QVERIFY(!doc->IsModified());
    QVERIFY(!window->isWindowModified());
    QCOMPARE(ed.Frame()->windowTitle(), QString("Quorvane - midgaard-lane.wld"));

    // Saved after one edit: undoing it is a change again, redoing it is the saved state.
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_REDO));
    // Saving makes the current stack position, just after the redone add, the clean one. The
    // file's bytes at that point become the reference for the end of the test.
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE));
    QVERIFY(!doc->IsModified());
    const QByteArray saved = Bytes(path);
    SelectRow(list, list->Model()->index(0));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_DUPLICATE));
    QVERIFY(doc->IsModified());
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_UNDO));
    QVERIFY(!doc->IsModified());
    // This second undo goes past the saved position and takes back the add. The document differs
    // from the file again, so the mark returns.
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_UNDO));
    QVERIFY(doc->IsModified());
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_REDO));
    QVERIFY(!doc->IsModified());
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE));
    // Saving again at the clean position writes the same bytes. The duplicate, the undos and the
    // redo together left the area's data unchanged.
    QCOMPARE(Bytes(path), saved);
}

void UndoTest::consoleUndoActsOnItsTextAndDocumentUndoElsewhere()
{
    QTemporaryDir dir;
    Editor ed;
    Document* doc = ed.Open(CopyOfExample(dir, "midgaard-lane.are"));
    QVERIFY(doc);
    ed.Activate(doc);
    ed.Frame()->show();
    // Shown and exposed because the focus checks below need a real, visible window.
    QVERIFY(QTest::qWaitForWindowExposed(ed.Frame()));
    auto* tree = ed.ViewOf<CAreaView>(doc);
    auto* console = ed.ViewOf<CSimulator>(doc);
    QVERIFY(tree && console);

    // A record deleted from the tree, then typing in the console.
    SelectRow(tree, tree->TreeModel()->index(0, 0, tree->TreeModel()->BranchIndex(AreaTreeModel::RoomsBranch)));
    const int rooms = doc->AreaFile()->rooms.Count();
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_CLEAR));
    QCOMPARE(doc->AreaFile()->rooms.Count(), rooms - 1);

    console->activateWindow();
    console->setFocus();
    // QTRY because focus reaches the console through the event loop, not at once.
    QTRY_VERIFY(console->hasFocus());
    const QString text = console->toPlainText();
    QTest::keyClicks(console, "look");
    QCOMPARE(console->toPlainText(), text + "look");
    ed.Frame()->UpdateCommandUI();
    QAction* undo = ed.Frame()->Action(ID_EDIT_UNDO);
    // With the console focused, the Undo item names no document command even though the stack
    // holds the delete. The menu reflects the console's text undo.
    QCOMPARE(undo->text(), QString("&Undo\tCtrl+Z"));
    QVERIFY(!ed.Frame()->Action(ID_EDIT_REDO)->isEnabled());
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_UNDO));
    // The typing is taken back while the room count stays one lower. The document's stack was not
    // used.
    QVERIFY(console->toPlainText() != text + "look");
    QCOMPARE(doc->AreaFile()->rooms.Count(), rooms - 1);

    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    ed.Frame()->UpdateCommandUI();
    // With the tree focused again, the same Undo item names the delete, and triggering it restores
    // the room.
    QVERIFY(undo->text().startsWith("&Undo Delete Room #"));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_UNDO));
    QCOMPARE(doc->AreaFile()->rooms.Count(), rooms);
}

void UndoTest::zoneLoadingLeavesTheFileUnchanged()
{
    QTemporaryDir dir;
    const QString path = CopyOfExample(dir, "midgaard-lane.are");
    Editor ed;
    Document* doc = ed.Open(path);
    QVERIFY(doc);
    ed.Activate(doc);
    // Written once by this program, so that the comparison is about the simulation only.
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE));
    const QByteArray saved = Bytes(path);
    auto* console = ed.ViewOf<CSimulator>(doc);
    QVERIFY(console);
    // The console moves, loads and lists exits. The CLOSED in its output shows the commands took
    // effect in the simulation, while the modified mark, the empty undo stack and the saved bytes
    // show the area itself was left alone.
    console->Execute("goto 4202");
    console->Execute("zload 42");
    console->Execute("exits");
    QVERIFY(console->toPlainText().contains("CLOSED"));
    QVERIFY(!doc->IsModified());
    QCOMPARE(doc->UndoStack()->count(), 0);
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_SAVE));
    QCOMPARE(Bytes(path), saved);
}

void UndoTest::editorOkWithoutChangesPushesNothing()
{
    QTemporaryDir dir;
    Editor ed;
    Document* doc = ed.Open(CopyOfExample(dir, "midgaard-lane.shp"));
    QVERIFY(doc);
    ed.Activate(doc);
    auto* list = ed.ViewOf<CDikuViewBase>(doc);
    SelectRow(list, list->Model()->index(0));
    // Every dialog is accepted at once and left untouched, so the editor's OK runs without any
    // change. The hook is cleared right after, so later dialogs in the process are not answered
    // the same way.
    TestAsker().dialogAll = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_EDIT));
    TestAsker().dialogAll = nullptr;
    QCOMPARE(doc->UndoStack()->count(), 0);
    QVERIFY(!doc->IsModified());
}

void UndoTest::superUserIsReadOnceForImportAndEditors()
{
    // Values that a number reading and a yes/no reading would take differently.
    const struct {
        QVariant setting;
        bool on;
    } cases[] = {{QVariant(), false}, {1, true}, {0, false}, {QStringLiteral("true"), false}, {QStringLiteral("7"), true}};
    for (const auto& c : cases) {
        TestShell::SetSuperUser(c.setting);
        // The Editor is built after the setting is written, so its start-up reads the new value.
        // The global, the editors' check and the Import command must then all agree.
        Editor ed;
        QCOMPARE(g_superUser, c.on);
        QCOMPARE(EditorsSuperUser(), c.on);
        QCOMPARE(ed.Frame()->IsCommandEnabled(ID_FILE_IMPORT), c.on);
    }
    // Removes the setting, so later tests start from the absent case.
    TestShell::SetSuperUser(QVariant());
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
