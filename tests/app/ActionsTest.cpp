// The main window's actions: their enabled state follows the active document, its views, the
// focus and the undo stacks without anyone asking; the views' popup menus show the same actions;
// Print and Print Preview put the map or the records on pages.

#include <QAbstractItemView>
#include <QClipboard>
#include <QMenu>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QUndoGroup>
#include <QtTest>

#include <memory>

#include "CAreaDoc.h"
#include "CAreaSplitter.h"
#include "CAreaView.h"
#include "CDikuDoc.h"
#include "CDikuView.h"
#include "CMapView.h"
#include "CMultiView.h"
#include "CommandTable.h"
#include "Commands.h"
#include "Diku/EditCommand.h"
#include "Printing.h"
#include "ShellTestSupport.h"

using namespace Quorvane;
using TestShell::Editor;
using TestShell::Examples;

namespace {

QString CopyOfExample(QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile::copy(Examples(name), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void ShowAndFocus(Editor& ed, QWidget* view)
{
    ed.Frame()->show();
    QApplication::setActiveWindow(ed.Frame());
    QVERIFY(QTest::qWaitForWindowActive(ed.Frame()));
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
}

// Lets the queued re-reading of the rules run, as the event loop would between two clicks.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool Enabled(Editor& ed, int id)
{
    return ed.Frame()->Action(id)->isEnabled();
}

std::unique_ptr<QPrinter> PdfPrinter(const QTemporaryDir& dir)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("out.pdf"));
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

} // namespace

class ActionsTest : public QObject {
    Q_OBJECT
private slots:
    void actionsFollowTheActiveDocument();
    void selectionAndClipboardEnableTheEditCommands();
    void undoFollowsTheActiveWindowsStack();
    void popupMenusShowTheMainWindowsActions();
    void deadItemsAreGone();
    void aListPrintsAsATableOverPages();
    void printPreviewShowsThePagesOfTheActiveDocument();
    void theMapPrintsWhenItIsTheActiveView();
};

void ActionsTest::actionsFollowTheActiveDocument()
{
    // No call of UpdateCommandUI: opening, activating and closing windows are signals enough.
    const struct {
        const char* file;  // none: no document open
        bool document;     // Save, Close, Print, Print Preview, Go To
        bool map;          // Export Map
    } cases[] = {
        {nullptr, false, false},
        {"midgaard-lane.are", true, true},
        {"midgaard-lane.wld", true, false},
        {"midgaard-lane.zon", true, false},
    };
    for (const auto& c : cases) {
        Editor ed;
        Document* doc = c.file ? ed.Open(Examples(c.file)) : nullptr;
        Settle();
        const QString what = QString::fromLatin1(c.file ? c.file : "no document");
        for (int id : {ID_FILE_SAVE, ID_FILE_CLOSE, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_EDIT_GOTO,
                       ID_WINDOW_NEW})
            QVERIFY2(Enabled(ed, id) == c.document, qPrintable(what + " " + ed.Frame()->Action(id)->text()));
        QVERIFY2(Enabled(ed, ID_FILE_EXPORT_MAP) == c.map, qPrintable(what));
        // What needs no document is always there.
        for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_EDIT_FIND, ID_APP_ABOUT})
            QVERIFY2(Enabled(ed, id), qPrintable(what + " " + ed.Frame()->Action(id)->text()));
        if (doc) {
            ed.Manager().CloseDocument(doc);
            Settle();
            QVERIFY2(!Enabled(ed, ID_FILE_SAVE) && !Enabled(ed, ID_FILE_PRINT), qPrintable(what + " closed"));
        }
    }
}

void ActionsTest::selectionAndClipboardEnableTheEditCommands()
{
    QTemporaryDir dir;
    Editor ed;
    Document* doc = ed.Open(CopyOfExample(dir, "midgaard-lane.mob"));
    QVERIFY(doc);
    auto* list = ed.ViewOf<CDikuViewBase>(doc);
    ShowAndFocus(ed, list);
    list->clearSelection();
    Settle();
    QVERIFY(!Enabled(ed, ID_EDIT_COPY));
    QVERIFY(!Enabled(ed, ID_EDIT_CLEAR));
    QVERIFY(Enabled(ed, ID_EDIT_ADD));

    list->selectionModel()->select(list->Model()->index(0), QItemSelectionModel::ClearAndSelect);
    Settle();
    QVERIFY(Enabled(ed, ID_EDIT_COPY));
    QVERIFY(Enabled(ed, ID_EDIT_CLEAR));

    // A record of another kind on the clipboard cannot be pasted here; one of this kind can.
    QGuiApplication::clipboard()->setText(QStringLiteral("#ROOMS\r#1\nnothing~\n"));
    Settle();
    QVERIFY(!Enabled(ed, ID_EDIT_PASTE));
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_COPY));
    Settle();
    QVERIFY(Enabled(ed, ID_EDIT_PASTE));

    list->clearSelection();
    Settle();
    QVERIFY(!Enabled(ed, ID_EDIT_COPY));
}

void ActionsTest::undoFollowsTheActiveWindowsStack()
{
    QTemporaryDir dir;
    Editor ed;
    auto* mobiles = static_cast<CDikuDocBase*>(ed.Open(CopyOfExample(dir, "midgaard-lane.mob")));
    auto* objects = static_cast<CDikuDocBase*>(ed.Open(CopyOfExample(dir, "midgaard-lane.obj")));
    QVERIFY(mobiles && objects);
    ed.Activate(mobiles);
    QAction* undo = ed.Frame()->Action(ID_EDIT_UNDO);
    QVERIFY(!undo->isEnabled());

    // An edit made anywhere reaches the Undo item through the stack's own signals.
    mobiles->Perform(Diku::AddRecordCommand::NewRecord(mobiles->File()));
    QVERIFY(undo->isEnabled());
    QVERIFY(undo->text().startsWith("&Undo "));
    QVERIFY(undo->text().endsWith("\tCtrl+Z"));
    const QString named = undo->text();
    QCOMPARE(ed.Frame()->UndoGroup()->activeStack(), mobiles->UndoStack());

    ed.Frame()->MdiArea()->setActiveSubWindow(objects->Frames().front());
    Settle();
    QCOMPARE(ed.Frame()->UndoGroup()->activeStack(), objects->UndoStack());
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QString("&Undo\tCtrl+Z"));

    ed.Frame()->MdiArea()->setActiveSubWindow(mobiles->Frames().front());
    Settle();
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), named);
    const int count = mobiles->File().Count();
    QVERIFY(ed.Frame()->OnCommand(ID_EDIT_UNDO));
    QCOMPARE(mobiles->File().Count(), count - 1);
    QVERIFY(!undo->isEnabled());
    QVERIFY(ed.Frame()->Action(ID_EDIT_REDO)->isEnabled());
}

void ActionsTest::popupMenusShowTheMainWindowsActions()
{
    Editor ed;
    Document* doc = ed.Open(Examples("midgaard-lane.shp"));
    auto* list = ed.ViewOf<CDikuViewBase>(doc);
    QVERIFY(list);
    std::unique_ptr<QMenu> menu(BuildCommandMenu(list, list, CDikuViewBase::ContextMenuCommands()));
    QList<QAction*> commands;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            commands << a;
    QCOMPARE(commands.size(), 8);
    // The very actions of the menu bar, so both show one enabled state.
    for (QAction* a : commands)
        QCOMPARE(a, ed.Frame()->Action(a->data().toInt()));
    QVERIFY(!menu->actions().isEmpty());

    // A view outside a main window still gets a menu whose items reach it.
    CShopsDoc loose;
    CShopsView view(&loose);
    std::unique_ptr<QMenu> own(BuildCommandMenu(&view, &view, CDikuViewBase::ContextMenuCommands()));
    for (QAction* a : own->actions())
        if (!a->isSeparator())
            QVERIFY(a != ed.Frame()->Action(a->data().toInt()));
}

void ActionsTest::deadItemsAreGone()
{
    Editor ed;
    ed.Open(Examples("midgaard-lane.are"));
    Settle();
    QStringList texts;
    for (QAction* a : ed.Frame()->findChildren<QAction*>())
        texts << a->text();
    QVERIFY(!texts.contains("&Arrange Icons"));
    // The lock-key indicators could only ever be empty.
    for (const char* name : {"CAP", "NUM", "SCRL"})
        QVERIFY(!ed.Frame()->findChild<QWidget*>(QString::fromLatin1(name)));
}

void ActionsTest::aListPrintsAsATableOverPages()
{
    // Pages grow with the rows; an empty file still prints its heading and "(none)".
    QTemporaryDir dir;
    const struct {
        int records;
        int minPages, maxPages;
    } cases[] = {{0, 1, 1}, {10, 1, 1}, {400, 5, 20}};
    for (const auto& c : cases) {
        Diku::DikuFile<Diku::Room> rooms;
        for (int i = 0; i < c.records; ++i)
            Diku::AddRecordCommand::NewRecord(rooms)->Apply();
        QCOMPARE(rooms.Count(), c.records);
        auto printer = PdfPrinter(dir);
        const int pages = PrintRecordTables(*printer, "lane.wld", {{"Rooms", &rooms}});
        QVERIFY2(pages >= c.minPages && pages <= c.maxPages,
                 qPrintable(QString("%1 records, %2 pages").arg(c.records).arg(pages)));
    }
    // Two tables share a page when they fit.
    Diku::DikuFile<Diku::Room> rooms;
    Diku::DikuFile<Diku::Zone> zones;
    for (int i = 0; i < 5; ++i)
        Diku::AddRecordCommand::NewRecord(rooms)->Apply();
    auto printer = PdfPrinter(dir);
    QCOMPARE(PrintRecordTables(*printer, "lane", {{"Rooms", &rooms}, {"Zones", &zones}}), 1);
}

void ActionsTest::printPreviewShowsThePagesOfTheActiveDocument()
{
    QTemporaryDir dir;
    Editor ed;
    auto* doc = static_cast<CDikuDocBase*>(ed.Open(CopyOfExample(dir, "midgaard-lane.wld")));
    QVERIFY(doc);
    for (int i = 0; i < 300; ++i)
        doc->Perform(Diku::AddRecordCommand::NewRecord(doc->File()));
    ed.Activate(doc);
    auto printer = PdfPrinter(dir);
    const int pages = ed.Frame()->PrintActiveDocument(printer.get());
    QVERIFY(pages > 1);

    QPrintPreviewDialog* preview = ed.Frame()->CreatePrintPreview();
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    QVERIFY(widget);
    widget->updatePreview();
    QCOMPARE(widget->pageCount(), pages);
    delete preview;
}

void ActionsTest::theMapPrintsWhenItIsTheActiveView()
{
    Editor ed;
    auto* doc = dynamic_cast<CAreaDoc*>(ed.Open(Examples("midgaard-lane.are")));
    QVERIFY(doc);
    auto* frame = ed.ViewOf<CAreaSplitter>(doc);
    QTemporaryDir dir;

    // The tree active: the five kinds as tables, one after the other.
    ShowAndFocus(ed, frame->Tree());
    auto printer = PdfPrinter(dir);
    QVERIFY(ed.Frame()->PrintActiveDocument(printer.get()) >= 1);
    const qint64 tables = QFileInfo(dir.filePath("out.pdf")).size();

    frame->Pages()->SelectPage("Map");
    CMapView* map = frame->Pages()->Map();
    map->setFocus();
    QTRY_VERIFY(map->hasFocus());
    QCOMPARE(ed.Frame()->ActiveView(), static_cast<DocumentView*>(map));
    printer = PdfPrinter(dir);
    QCOMPARE(ed.Frame()->PrintActiveDocument(printer.get()), 1);
    printer.reset();
    // The map goes to paper as drawn: a page of its own, not the tables again.
    const qint64 mapPage = QFileInfo(dir.filePath("out.pdf")).size();
    QVERIFY(mapPage > 1000);
    QVERIFY(mapPage != tables);
}

QTEST_MAIN(ActionsTest)
#include "ActionsTest.moc"
