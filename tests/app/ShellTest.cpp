// The application shell: super-user mode and Import, document types and opening by name,
// reading problems, the About box's version line, keys and dropped files.

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMenu>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QtTest>

#include <QPushButton>

#include "CAboutDlg.h"
#include "StartPage.h"
#include "CDikuDoc.h"
#include "Diku/AreFile.h"
#include "Commands.h"
#include "ProblemsPane.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

// These tests drive a whole editor through TestShell::Editor, which answers every question the
// application asks. They cover super-user gating of Import, how Import and Save name an in-memory
// area, the order and extensions of the document types, opening by path, how reading problems
// reach the problems pane, the start page, the About version line, key and mouse routing to the
// active view, dropped files, menu state and the desktop registration files. Each test builds its
// own Editor, so documents never carry over from one test to the next. Tests that set the
// super-user value call SetSuperUser before the Editor is built and clear it at the end, because
// the settings folder is a single static folder shared by the whole run.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void importIsEnabledOnlyInSuperUserMode();
    void importMakesAnUntitledArea();
    void importSendsItsProblemsToTheProblemsPane();
    void documentTypesKeepTheirOrder();
    void openingByNameChoosesTheTypeAndActivatesAnOpenFile();
    void readingProblemsAreShownWithTheFileName();
    void startingWithoutFilesShowsTheStartPage();
    void aboutShowsTheVersionLine();
    void keysReachTheActiveView();
    void droppedFilesOpen();
    void editAndWindowMenusFollowTheActiveDocument();
    void desktopRegistrationCoversEveryType();
};

void ShellTest::importIsEnabledOnlyInSuperUserMode()
{
    // Each case pairs a stored setting with the super-user state it must produce; an invalid
    // QVariant removes the key altogether rather than storing a value.
    struct Case {
        QVariant setting;
        bool enabled;
    };
    // Both an absent key and 0 leave the mode off, while 2 enables it as well as 1, so the check
    // does not tie the mode to the value 1 alone.
    const Case cases[] = {{QVariant(), false}, {0, false}, {2, true}, {1, true}};
    for (const Case& c : cases) {
        TestShell::SetSuperUser(c.setting);
        Editor ed;
        int asked = 0;
        // This replaces the Editor's own file answer, so saveNameAsked is not counted here. Only
        // Open-mode questions titled "Import" are counted, and the empty list acts as a cancelled
        // dialog.
        ed.asker.filesAll = [&asked](Diku::Asker::FileMode mode, const QString& title) {
            // The bool converts to 0 or 1, so each matching question adds one.
            asked += mode == Diku::Asker::FileMode::Open && title == "Import";
            return QStringList();
        };
        QCOMPARE(g_superUser, c.enabled);
        QCOMPARE(ed.Frame()->Action(ID_FILE_IMPORT)->isEnabled(), c.enabled);
        QCOMPARE(ed.Frame()->Action(ID_FILE_IMPORT)->text(), QString("Import...\tCtrl+I"));
        QCOMPARE(ed.Frame()->Action(ID_FILE_IMPORT)->statusTip(), QString("Import a non-Gloamweald area"));
        // Ctrl+I, and the command itself, do nothing unless enabled.
        ed.Frame()->activateWindow();
        // Both the shortcut and the direct command may ask when Import is enabled, so the count
        // can reach 2; the check below only tests whether any question came.
        QTest::keyClick(ed.Frame(), Qt::Key_I, Qt::ControlModifier);
        ed.Frame()->OnCommand(ID_FILE_IMPORT);
        QCOMPARE(asked > 0, c.enabled);
        // A cancelled dialog creates nothing.
        QVERIFY(ed.Manager().Documents().empty());
    }
    // Clearing the key keeps super-user mode from leaking into later tests that share the settings
    // folder.
    TestShell::SetSuperUser(QVariant());
}

void ShellTest::importMakesAnUntitledArea()
{
    TestShell::SetSuperUser(1);
    Editor ed;
    QVERIFY(ed.app->m_pAreaTemplate);
    // Scripts the import's file question to return this fixture path, so no dialog is shown.
    ed.asker.Files({QStringLiteral(QUORVANE_FIXTURES "/merc/hollow.are")});
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_IMPORT));
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(1));
    Document* doc = ed.Manager().Documents().front();
    // Untitled documents take the type's new-document name plus a per-type count, so the first
    // area is "Area1".
    QCOMPARE(doc->Title(), QString("Area1"));
    // An empty path name is what makes the Save below ask for a name.
    QVERIFY(doc->PathName().isEmpty());
    QCOMPARE(doc->Frames().size(), 1);
    QVERIFY(doc->AreaFile()->rooms.Count() > 0);
    // The import exists only in memory: closing it asks to save.
    QVERIFY(doc->IsModified());
    // Save has no name to use: it asks for one, and a cancelled question saves nothing.
    ed.savePath.clear();
    ed.Activate(doc);
    ed.Frame()->OnCommand(ID_FILE_SAVE);
    QCOMPARE(ed.saveNameAsked, 1);
    QVERIFY(doc->PathName().isEmpty());
    QVERIFY(doc->IsModified());
    // Given a name, Save writes there and the document takes it.
    QTemporaryDir dir;
    ed.savePath = dir.filePath("hollow.are");
    ed.Frame()->OnCommand(ID_FILE_SAVE);
    // The count rises to 2 because the document still had no name, so this Save asked again.
    QCOMPARE(ed.saveNameAsked, 2);
    QCOMPARE(QFileInfo(doc->PathName()).fileName(), QString("hollow.are"));
    QVERIFY(!doc->IsModified());
    QVERIFY(QFileInfo(ed.savePath).size() > 0);
    // From then on Save uses that name without asking.
    ed.Frame()->OnCommand(ID_FILE_SAVE);
    // The count staying at 2 shows that this Save asked no question.
    QCOMPARE(ed.saveNameAsked, 2);
    // The summary names the section left out by its name alone, though the header line
    // carries a tab after "#AREA".
    QCOMPARE(ed.informed.size(), 1);
    QVERIFY2(ed.informed.front().contains("Left out: the help entries (#HELPS).\n"), qPrintable(ed.informed.front()));
    // What the import reported is listed under the imported file's name.
    for (const QString& line : ed.Frame()->Problems()->Lines())
        QVERIFY2(line.startsWith("hollow.are: "), qPrintable(line));
    TestShell::SetSuperUser(QVariant());
}

void ShellTest::importSendsItsProblemsToTheProblemsPane()
{
    TestShell::SetSuperUser(1);
    Editor ed;
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged-merc.are");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first room's number is too large and is dropped; room #4 is well formed, so one room
        // survives.
        f.write("#ROOMS\n#99999999999\nA room~\n~\n0 0 1\nS\n#4\nB room~\n~\n0 0 1\nS\n#0\n#$\n");
    }
    ed.asker.Files({path});
    QVERIFY(ed.Frame()->OnCommand(ID_FILE_IMPORT));
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(1));
    QCOMPARE(ed.Manager().Documents().front()->AreaFile()->rooms.Count(), 1);
    QCOMPARE(ed.Frame()->Problems()->Lines(),
             QStringList{"damaged-merc.are: Room #99999999999 (line 2): the number is too large; the record is left out"});
    // Once it holds a line, the problems pane is shown.
    QVERIFY(!ed.Frame()->Problems()->isHidden());
    TestShell::SetSuperUser(QVariant());
}

void ShellTest::documentTypesKeepTheirOrder()
{
    Editor ed;
    QStringList names, exts;
    // Types() keeps registration order; the front entry must be the area template.
    for (const auto& t : ed.Manager().Types()) {
        names << t->NewName();
        exts << t->FilterExt();
    }
    QCOMPARE(names, (QStringList{"Area", "Rooms", "Objects", "Mobiles", "Shops", "Zones"}));
    QCOMPARE(exts, (QStringList{".are", ".wld", ".obj", ".mob", ".shp", ".zon"}));
    QCOMPARE(ed.Manager().Types().front().get(), ed.app->m_pAreaTemplate);
    // The open filter carries a named entry for each type, such as the one for rooms.
    QVERIFY(ed.Manager().OpenFilter().contains("Quorvane Room Files (*.wld)"));

    // Unknown extensions open with the first type (the area); the match ignores case.
    QCOMPARE(ed.Manager().TypeForPath("x.txt"), ed.Manager().Types().front().get());
    // The upper-case ".MOB" still matches the mobiles type, whose resource id is 133.
    QCOMPARE(ed.Manager().TypeForPath("/a/b/LANE.MOB")->ResourceId(), 133);

    // Untitled documents count per type.
    QCOMPARE(ed.New(132)->Title(), QString("Rooms1"));
    QCOMPARE(ed.New(132)->Title(), QString("Rooms2"));
    QCOMPARE(ed.New(136)->Title(), QString("Zones1"));
}

void ShellTest::openingByNameChoosesTheTypeAndActivatesAnOpenFile()
{
    Editor ed;
    Document* rooms = ed.Open(Examples("midgaard-lane.wld"));
    Document* zones = ed.Open(Examples("midgaard-lane.zon"));
    QVERIFY(dynamic_cast<CRoomsDoc*>(rooms));
    QVERIFY(dynamic_cast<CZonesDoc*>(zones));
    QCOMPARE(ed.Manager().ActiveDocument(), zones);
    // The frame's title is the application name, a dash and the active document's file name.
    QCOMPARE(ed.Frame()->windowTitle(), QString("Quorvane - midgaard-lane.zon"));

    // The same file again, even by another spelling of its path, is not read again.
    const QString other = QStringLiteral(QUORVANE_EXAMPLES "/../examples/midgaard-lane.wld");
    QCOMPARE(ed.Open(other), rooms);
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(2));
    // No second window is opened: the existing window just becomes active.
    QCOMPARE(rooms->Frames().size(), 1);
    QCOMPARE(ed.Manager().ActiveDocument(), rooms);
    // Reopening an already open file leaves the recent list's order alone, so the .zon stays
    // first.
    QVERIFY(ed.Manager().RecentFiles().first().endsWith("midgaard-lane.zon"));

    // A file of an unknown name opens as an area.
    QTemporaryDir dir;
    const QString txt = dir.filePath("x.txt");
    // Area content is copied under a ".txt" name; the example holds 6 rooms.
    QVERIFY(QFile::copy(Examples("midgaard-lane.are"), txt));
    Document* area = ed.Open(txt);
    QVERIFY(area);
    QVERIFY(ed.app->m_pAreaTemplate);
    QCOMPARE(area->Type(), ed.app->m_pAreaTemplate);
    QVERIFY(area->AreaFile());
    QCOMPARE(area->AreaFile()->rooms.Count(), 6);
}

void ShellTest::readingProblemsAreShownWithTheFileName()
{
    Editor ed;
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.mob");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Nothing in this text forms a mobile record, and the stray line is reported as an error.
        f.write("\nxyz stray text\n$~\n");
    }
    auto* doc = dynamic_cast<CDikuDocBase*>(ed.Open(path));
    QVERIFY(doc);
    QCOMPARE(doc->File().Count(), 0);
    // A file read with problems is not marked modified, since nothing was changed.
    QVERIFY(!doc->IsModified());
    const QStringList lines = ed.Frame()->Problems()->Lines();
    // Nothing in it reads as a mobile: that is said first.
    QCOMPARE(lines, (QStringList{"damaged.mob: damaged.mob holds no mobile records", "damaged.mob: Error: xyz stray text"}));
    QVERIFY(!ed.Frame()->Problems()->isHidden());

    // A clean file adds nothing, nor does an empty one, which opens as an empty list.
    ed.Open(Examples("midgaard-lane.mob"));
    const QString empty = dir.filePath("empty.zon");
    // This creates a zero-byte file; the temporary QFile closes at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    auto* zones = dynamic_cast<CDikuDocBase*>(ed.Open(empty));
    QVERIFY(zones);
    QCOMPARE(zones->File().Count(), 0);
    QVERIFY(!zones->IsModified());
    // The pane is unchanged, so neither the clean file nor the empty one added lines.
    QCOMPARE(ed.Frame()->Problems()->Lines(), lines);
}

void ShellTest::startingWithoutFilesShowsTheStartPage()
{
    // Without an Editor, the settings folder has to be put in place before the application is
    // built.
    TestShell::SettingsDir();
    ScriptedAsker asker;
    CQuorvane app(&asker);
    int asked = 0;
    // The "New" question is answered with the index of the type whose resource id is 135; any
    // other question gets -1, a cancel.
    asker.itemAll = [&app, &asked](const QString& title, const QStringList& items) {
        ++asked;
        return title == "New" ? int(items.indexOf(app.Manager().TypeById(135)->NewName())) : -1;
    };
    // Nothing is asked at start; New on the start page asks for the type as File > New does.
    QVERIFY(app.InitInstance({}));
    QCOMPARE(asked, 0);
    QVERIFY(app.MainFrame()->StartPageShown());
    QVERIFY(app.Manager().Documents().empty());
    app.MainFrame()->Start()->NewButton()->click();
    QCOMPARE(asked, 1);
    QCOMPARE(app.Manager().Documents().size(), std::size_t(1));
    // Type 135 is the shops type, as the resulting "Shops1" title shows.
    QCOMPARE(app.Manager().Documents().front()->Title(), QString("Shops1"));
    QVERIFY(!app.MainFrame()->StartPageShown());

    // Named files that cannot be opened end the start-up.
    ScriptedAsker told;
    CQuorvane failing(&told);
    // A named file that cannot be opened makes InitInstance return false after exactly one
    // message.
    QVERIFY(!failing.InitInstance({"/nonexistent-folder/a.wld"}));
    QCOMPARE(told.told.size(), 1);
    QVERIFY(told.told.front().startsWith("Cannot open "));
}

void ShellTest::aboutShowsTheVersionLine()
{
    QCOMPARE(CAboutDlg::VersionLine("Quorvane", 0x0001001A, 0x00070000), QString("Quorvane 1.26.7.0"));
    // With the second word 0, the last two parts are dropped, leaving "1.26".
    QCOMPARE(CAboutDlg::VersionLine("Quorvane", 0x0001001A, 0), QString("Quorvane 1.26"));
    // An empty name still keeps the separating space; 0x00000001 is nonzero, so all four parts
    // appear: 2.3.0.1.
    QCOMPARE(CAboutDlg::VersionLine("", 0x00020003, 0x00000001), QString(" 2.3.0.1"));
    std::uint32_t ms = 0, ls = 0;
    // ParseVersion is the inverse: it packs the dotted text back into the same two words.
    CAboutDlg::ParseVersion("1.26.7.0", ms, ls);
    QCOMPARE(ms, 0x0001001Au);
    QCOMPARE(ls, 0x00070000u);
    CAboutDlg dlg;
    QCOMPARE(dlg.windowTitle(), QString("About Quorvane"));
    // The dialog built with no arguments shows the same line as the first case.
    QCOMPARE(dlg.VersionText(), QString("Quorvane 1.26.7.0"));
}

void ShellTest::keysReachTheActiveView()
{
    Editor ed;
    QTemporaryDir dir;
    const QString path = dir.filePath("lane.obj");
    // Working on a copy means the Ctrl+S below writes the temporary file, not the example.
    QVERIFY(QFile::copy(Examples("midgaard-lane.obj"), path));
    auto* doc = dynamic_cast<CDikuDocBase*>(ed.Open(path));
    QVERIFY(doc);
    ed.Frame()->show();
    // Shortcuts reach the view only when the frame is the active window and the list has focus, so
    // both are waited for.
    QApplication::setActiveWindow(ed.Frame());
    QVERIFY(QTest::qWaitForWindowActive(ed.Frame()));
    auto* list = doc->Frames().front()->findChild<QAbstractItemView*>();
    QVERIFY(list);
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());

    const int count = doc->File().Count();
    // Ctrl+A adds one record and marks the document modified; Ctrl+S then saves it.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(doc->File().Count(), count + 1);
    QVERIFY(doc->IsModified());
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!doc->IsModified());

    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // The command states are refreshed after the selection changes, so Copy and Delete are enabled
    // before their keys arrive.
    ed.Frame()->UpdateCommandUI();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // The copied text starts with the section header and a record marker, separated by a carriage
    // return.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("#OBJECTS\r#"));
    // Delete removes the selected first row, bringing the count back to what it was before the
    // add.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(doc->File().Count(), count);

    // A right click selects the row under it before the popup opens; on a row of a selection of
    // several it keeps the selection, as the popup's commands are meant for all of them.
    auto rightClick = [list](int row) {
        // The click lands at the centre of the row's rectangle, in the viewport's coordinates.
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    };
    auto selectedRows = [list] {
        QList<int> rows;
        for (const QModelIndex& i : list->selectionModel()->selectedRows())
            rows << i.row();
        // Sorting makes the comparison independent of the order in which rows were selected.
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // Row 0 alone is selected; a right click on row 1, outside the selection, replaces it and
    // moves the current index.
    rightClick(1);
    QCOMPARE(selectedRows(), QList<int>({1}));
    QCOMPARE(list->currentIndex().row(), 1);
    // Row 0 is added to make a selection of two; the right click on row 0, inside that selection,
    // keeps both rows.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    rightClick(0);
    QCOMPARE(selectedRows(), QList<int>({0, 1}));
}

void ShellTest::droppedFilesOpen()
{
    Editor ed;
    // The test owns the mime data; the events only borrow it, so it is deleted after the drop.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(Examples("midgaard-lane.shp")), QUrl::fromLocalFile(Examples("midgaard-lane.obj"))});
    ed.Frame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed.Frame()));
    // The frame must accept the drag-enter for this data before a drop is meaningful.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ed.Frame(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ed.Frame(), &drop);
    delete mime;
    // One document is opened per URL, in the order given; the .obj file opens as a CThingsDoc.
    QCOMPARE(ed.Manager().Documents().size(), std::size_t(2));
    QVERIFY(dynamic_cast<CShopsDoc*>(ed.Manager().Documents()[0]));
    QVERIFY(dynamic_cast<CThingsDoc*>(ed.Manager().Documents()[1]));
}

void ShellTest::editAndWindowMenusFollowTheActiveDocument()
{
    Editor ed;
    // Processing events lets pending menu updates run before visibility is checked.
    QCoreApplication::processEvents();
    // With no document open, the Edit menu is hidden and Save and Print are disabled.
    QVERIFY(!ed.Frame()->EditMenu()->menuAction()->isVisible());
    QVERIFY(!ed.Frame()->Action(ID_FILE_SAVE)->isEnabled());
    QVERIFY(!ed.Frame()->Action(ID_FILE_PRINT)->isEnabled());
    Document* doc = ed.Open(Examples("midgaard-lane.mob"));
    QCoreApplication::processEvents();
    QVERIFY(ed.Frame()->EditMenu()->menuAction()->isVisible());
    QStringList texts;
    for (QAction* a : ed.Frame()->EditMenu()->actions())
        if (!a->isSeparator())
            texts << a->text();
    // Separators are skipped; each text carries its shortcut after a tab.
    QCOMPARE(texts, (QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "C&lear\tDel",
                                 "&Duplicate\tCtrl+D", "&Add\tCtrl+A"}));
    // Activate also refreshes the command states that the checks below read.
    ed.Activate(doc);
    QVERIFY(ed.Frame()->Action(ID_FILE_SAVE)->isEnabled());
    // A freshly opened document has nothing to undo, but Add is available.
    QVERIFY(!ed.Frame()->Action(ID_EDIT_UNDO)->isEnabled());
    QVERIFY(ed.Frame()->Action(ID_EDIT_ADD)->isEnabled());
    // Closing the only document hides the Edit menu again and resets the title to the bare name.
    ed.Manager().CloseDocument(doc);
    QCoreApplication::processEvents();
    QVERIFY(!ed.Frame()->EditMenu()->menuAction()->isVisible());
    QCOMPARE(ed.Frame()->windowTitle(), QString("Quorvane"));
}

void ShellTest::desktopRegistrationCoversEveryType()
{
    Editor ed;
    // The resource files are reached relative to the examples folder.
    QFile mime(QStringLiteral(QUORVANE_EXAMPLES "/../app/resources/quorvane-mime.xml"));
    QFile entry(QStringLiteral(QUORVANE_EXAMPLES "/../app/resources/quorvane.desktop"));
    QVERIFY(mime.open(QIODevice::ReadOnly) && entry.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(mime.readAll());
    const QString desktop = QString::fromUtf8(entry.readAll());
    QCOMPARE(ed.Manager().Types().size(), std::size_t(6));
    for (const auto& t : ed.Manager().Types()) {
        // Each type's extension must appear as a glob pattern, and its shell type name as a
        // comment.
        QVERIFY2(xml.contains("<glob pattern=\"*" + t->FilterExt() + "\""), qPrintable(t->FilterExt()));
        QVERIFY2(xml.contains("<comment>" + t->ShellTypeName() + "</comment>"), qPrintable(t->ShellTypeName()));
    }
    // The desktop entry must name six of these mime types, matching the six types checked above.
    QCOMPARE(desktop.count("application/x-quorvane-"), 6);
    // %F passes every selected file to one editor process.
    QVERIFY(desktop.contains("Exec=quorvane %F"));
}

QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
