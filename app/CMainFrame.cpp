/*
 * Builds the main window: a stack that shows either a start page or the MDI area of document
 * windows, the Problems, Find and History docks, the menus and the toolbar. Every command id gets
 * one QAction, and BindCommands attaches a run function and an enabled test to each; OnCommand
 * runs one after checking the test. Edit commands go to the active view, which is taken from the
 * focus widget inside the active frame. Command states are refreshed lazily: ScheduleUpdate queues
 * a single UpdateCommandUI however many signals arrive before it runs, and that update also points
 * the undo group at the active document's stack. Beyond this the window checks references across
 * the open documents, and it jumps to findings and to numbered records.
 */
#include "CMainFrame.h"

#include <algorithm>
#include <climits>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QSettings>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sstream>

#include "CAreaView.h"
#include "CDikuDoc.h"
#include "CMapView.h"
#include "CommandTable.h"
#include "Commands.h"
#include "StartPage.h"
#include "Diku/RecordKinds.h"
#include "Diku/RecordPlace.h"
#include "Diku/RefChecker.h"
#include "Diku/TextReader.h"
#include "Diku/AreFile.h"
#include "DocumentManager.h"
#include "FindPane.h"
#include "Printing.h"
#include "ProblemsPane.h"
#include "Asker.h"
#include "editors/EditorSupport.h"

namespace Quorvane {

namespace {

// The map among a document's views, if it has one.
CMapView* MapOf(Document* doc)
{
    // Only the first map view of the document is returned; a null document gives null.
    if (doc)
        for (DocumentView* v : doc->Views())
            if (auto* map = dynamic_cast<CMapView*>(v))
                return map;
    return nullptr;
}

bool IsInside(QWidget* w, QWidget* ancestor)
{
    // Walks the parent chain up from w, so w itself counts as inside its own ancestor.
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// The name a document's findings carry: its path, or its title while it has none.
std::string FindingPath(Document* doc)
{
    // An untitled document is matched by this same title string when a finding is traced back to
    // it.
    return (doc->PathName().isEmpty() ? doc->Title() : doc->PathName()).toStdString();
}

// A document's records as the reference checker takes them. Lines come from the file on disk,
// which is what the builder has in front of him; after edits they may be a few lines off, but the
// record a finding names is found by its number, not its line. An untitled document has its lines
// in the text a save would write.
Diku::CheckedFile CheckedFileOf(Document* doc)
{
    Diku::CheckedFile file;
    file.path = FindingPath(doc);
    std::string text;
    // The text comes from disk only when the document has a path and the file reads; otherwise it
    // is written from memory below.
    const bool fromDisk =
        !doc->PathName().isEmpty() && Diku::TextReader::ReadFile(doc->PathName().toStdString(), text);
    std::ostringstream written;
    if (Diku::AreFile* area = doc->AreaFile()) {
        if (!fromDisk)
            area->WriteArea(written);
        // CheckedArea returns a whole new struct, which is why the text and the reading problems
        // are filled in only after this assignment.
        file = Diku::CheckedArea(file.path, *area, {});
    } else if (auto* records = dynamic_cast<CDikuDocBase*>(doc)) {
        Diku::DikuFileBase& f = records->File();
        if (!fromDisk)
            f.WriteRecords(written);
        file.kind = f.KindName();
        // The kind name picks the file's slot in the record-kind table, so a rooms file lands in
        // the rooms slot; the other slots stay empty.
        for (const Diku::KindInfo& k : Diku::RecordKinds())
            if (file.kind == k.singular)
                file.records[static_cast<std::size_t>(k.kind)] = &f;
    }
    file.text = fromDisk ? std::move(text) : written.str();
    file.readingProblems = doc->ReadingFindings();
    return file;
}

// The document a finding was made in: the one of its file (of its title while it has none), or
// else the one whose reading problems name it (an import names its Merc file).
Document* DocumentOfFinding(const std::vector<Document*>& documents, const Diku::Finding& finding)
{
    // The first pass compares each document's path, or its title while untitled, with the
    // finding's file name exactly.
    for (Document* d : documents)
        if (FindingPath(d) == finding.file)
            return d;
    for (Document* d : documents)
        if (!d->ReadingFindings().empty() && d->ReadingFindings().front().file == finding.file)
            return d;
    return nullptr;
}

// The heading of a record file's kind in print ("Rooms").
// A window's title as the Window menu shows it: the modified mark as a star.
QString MenuTitleOf(const QMdiSubWindow* w)
{
    // The placeholder "[*]" becomes a star when the window is modified and is removed otherwise,
    // so "Area[*]" shows as "Area*" or "Area".
    QString title = w->windowTitle();
    return title.replace(QStringLiteral("[*]"), w->isWindowModified() ? QStringLiteral("*") : QString());
}

QString HeadingOf(const Diku::DikuFileBase& file)
{
    // A kind found in the record-kind table gets its branch heading; any other kind falls back to
    // its own kind name.
    for (const Diku::KindInfo& k : Diku::RecordKinds())
        if (file.KindName() == k.singular)
            return QString::fromLatin1(k.branch);
    return QString::fromStdString(file.KindName());
}

// The record file of a document that holds records of this kind ("room"), or none.
Diku::DikuFileBase* FileOfKind(Document* doc, const std::string& kind)
{
    // The first of the document's files with that kind name is returned.
    for (Diku::DikuFileBase* f : doc->Files())
        if (kind == f->KindName())
            return f;
    return nullptr;
}

} // namespace

CMainFrame::CMainFrame(DocumentManager& manager)
    : m_manager(manager), m_mdi(new QMdiArea), m_problems(new ProblemsPane(this))
{
    setObjectName(QStringLiteral("CMainFrame"));
    // The views, panes and dialogs of the window put their questions to the manager's asker.
    ProvideAsker(this, &manager.GetAsker());
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowIcon(QIcon(QStringLiteral(":/quorvane.png")));
    // The stack holds both the start page and the MDI area; ShowStartPageIfEmpty chooses between
    // them.
    m_central = new QStackedWidget(this);
    m_start = new StartPage(m_manager, m_central);
    m_central->addWidget(m_start);
    m_central->addWidget(m_mdi);
    setCentralWidget(m_central);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    m_problems->hide();
    m_find = new FindPane(m_manager, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_find);
    // Problems and Find share the bottom dock area as tabs, and both stay hidden until they have
    // something to show.
    tabifyDockWidget(m_problems, m_find);
    m_find->hide();
    setAcceptDrops(true);
    resize(1000, 680);

    // The undo group must exist before the menus are created, because the History view is attached
    // to it there.
    m_undoGroup = new QUndoGroup(this);
    // The order matters: every action exists before BindCommands, the menus and the toolbar look
    // actions up by id, and CreateMenus makes the toolbar that CreateToolBar fills.
    CreateActions();
    BindCommands();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    DocumentManager& mgr = m_manager;
    connect(m_problems, &ProblemsPane::findingActivated, this, [this](const Diku::Finding& f) { ShowFinding(f); });
    connect(&mgr, &DocumentManager::recentFilesChanged, this, &CMainFrame::RebuildRecentFiles);
    // Each newly opened document gets its title, command, modified and problem signals connected,
    // and its undo stack joins the group.
    connect(&mgr, &DocumentManager::documentOpened, this, [this](Document* doc) {
        ShowStartPageIfEmpty();
        connect(doc, &Document::titleChanged, this, &CMainFrame::UpdateTitle);
        connect(doc, &Document::commandsChanged, this, &CMainFrame::ScheduleUpdate);
        connect(doc, &Document::modifiedChanged, this, &CMainFrame::UpdateTitle);
        // Opening, reloading and importing all hand their problems over the same way.
        connect(doc, &Document::readingProblemsChanged, this, [this, doc] { ShowReadingProblems(doc); });
        // Problems found during loading, before this connection existed, are shown now.
        if (!doc->ReadingFindings().empty())
            ShowReadingProblems(doc);
        m_undoGroup->addStack(doc->UndoStack());
        QMetaObject::invokeMethod(this, &CMainFrame::RebuildEditMenu, Qt::QueuedConnection);
        ScheduleUpdate();
    });
    connect(&mgr, &DocumentManager::documentClosed, this, [this] {
        // Queued: the closing document is still being taken apart.
        QMetaObject::invokeMethod(this, &CMainFrame::ShowStartPageIfEmpty, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &CMainFrame::RebuildEditMenu, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &CMainFrame::UpdateTitle, Qt::QueuedConnection);
        ScheduleUpdate();
    });
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnActiveWindowChanged);
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    // A clipboard change can enable or disable Paste, so command states are rechecked.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::ScheduleUpdate);
    // Undo and Redo name the step they take, and are enabled, from the active stack's signals.
    for (auto signal : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged})
        connect(m_undoGroup, signal, this, &CMainFrame::UpdateUndoTexts);
    for (auto signal : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged})
        connect(m_undoGroup, signal, this, &CMainFrame::UpdateUndoTexts);
    connect(m_undoGroup, &QUndoGroup::activeStackChanged, this, &CMainFrame::UpdateUndoTexts);

    // The start state: the recent list, an Edit menu hidden while no document is open, the saved
    // window layout, the start page when nothing is open, and fresh command states.
    RebuildRecentFiles();
    RebuildEditMenu();
    RestoreWindowState();
    ShowStartPageIfEmpty();
    UpdateCommandUI();
}

bool CMainFrame::StartPageShown() const
{
    return m_central->currentWidget() == m_start;
}

void CMainFrame::ShowStartPageIfEmpty()
{
    // Nothing happens while the right page is already shown, which keeps the focus where it is.
    const bool empty = m_manager.Documents().empty();
    QWidget* wanted = empty ? static_cast<QWidget*>(m_start) : m_mdi;
    if (m_central->currentWidget() == wanted)
        return;
    // Measured before the switch, so the focus moves to the MDI window only if it was inside the
    // page being hidden.
    const bool hadFocus = m_central->currentWidget()->isAncestorOf(QApplication::focusWidget());
    m_central->setCurrentWidget(wanted);
    if (empty) {
        // The start page is refreshed every time it returns, and its recent list takes the focus.
        m_start->Refresh();
        m_start->RecentList()->setFocus();
    } else if (hadFocus && m_mdi->currentSubWindow()) {
        m_mdi->currentSubWindow()->setFocus();
    }
}

CMainFrame::~CMainFrame()
{
    // Disconnected first, so OnFocusChanged is not called while the window's children are being
    // destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
}

QAction* CMainFrame::Action(int id) const
{
    // An id without an action gives null.
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second.action;
}

void CMainFrame::CreateActions()
{
    // The text, keys, prompt and icon of each id come from the command table; the id is kept in
    // the action's data.
    for (int id : AllCommands()) {
        const CommandInfo* info = FindCommandInfo(id);
        auto* a = new QAction(info->menuText, this);
        a->setData(id);
        a->setShortcuts(info->keys);
        a->setStatusTip(info->prompt);
        a->setIcon(CommandIcon(*info, this));
        // The keys work wherever the focus is in the main window, as one accelerator table.
        a->setShortcutContext(Qt::WindowShortcut);
        // Triggering goes through OnCommand, which checks the enabled test again before running
        // anything.
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // The action is added to the window itself, so its shortcut works even when it stands in
        // no visible menu.
        addAction(a);
        m_commands[id].action = a;
    }
    Action(ID_WINDOW_TABBED)->setCheckable(true);
}

void CMainFrame::SetCommand(int id, std::function<void()> run, std::function<bool()> enabled)
{
    // operator[] creates the entry when it is missing, so a command can be bound whether or not it
    // has an action; a bound action has its enabled state set at once.
    Command& c = m_commands[id];
    c.run = std::move(run);
    c.enabled = std::move(enabled);
    if (c.action)
        c.action->setEnabled(IsCommandEnabled(id));
}

void CMainFrame::BindCommands()
{
    DocumentManager& mgr = m_manager;
    // Commands given this test stay disabled while no document is active.
    auto haveDocument = [&mgr] { return mgr.ActiveDocument() != nullptr; };
    // The Edit commands belong to the active view.
    auto viewCan = [this](int id) {
        return [this, id] {
            DocumentView* v = ActiveView();
            return v && v->CommandEnabled(id);
        };
    };
    auto viewRun = [this](int id) {
        return [this, id] {
            if (DocumentView* v = ActiveView())
                v->RunCommand(id);
        };
    };

    SetCommand(ID_APP_EXIT, [this] { close(); });
    SetCommand(ID_FILE_CLOSE, [&mgr] { mgr.CloseDocument(mgr.ActiveDocument()); }, haveDocument);
    SetCommand(ID_FILE_SAVE, [&mgr] { mgr.SaveDocument(mgr.ActiveDocument()); }, haveDocument);
    SetCommand(ID_FILE_SAVE_AS, [&mgr] { mgr.SaveDocumentAs(mgr.ActiveDocument()); }, haveDocument);
    // Enabled only while the active document has a map, and OnCommand checks that before running,
    // so MapOf is not null here.
    SetCommand(ID_FILE_EXPORT_MAP, [this] { MapOf(m_manager.ActiveDocument())->ExportMapDialog(); },
               [this] { return MapOf(m_manager.ActiveDocument()) != nullptr; });
    SetCommand(ID_FILE_EXPORT_ATLAS, [this] { MapOf(m_manager.ActiveDocument())->ExportAtlasDialog(); },
               [this] { return MapOf(m_manager.ActiveDocument()) != nullptr; });
    SetCommand(ID_FILE_PRINT, [this] { Print(); }, haveDocument);
    SetCommand(ID_FILE_PRINT_PREVIEW, [this] { PrintPreview(); }, haveDocument);
    // No enabled test is given, so Print Setup is available even with no document open.
    SetCommand(ID_FILE_PRINT_SETUP, [this] { PrintSetup(); });

    // While a text box of a view has the focus, Undo takes back typing there, as in any text box.
    SetCommand(
        ID_EDIT_UNDO,
        [this] {
            if (TextBoxHasFocus())
                ActiveView()->RunCommand(ID_EDIT_UNDO);
            else
                m_undoGroup->undo();
        },
        [this] {
            if (TextBoxHasFocus())
                return ActiveView() && ActiveView()->CommandEnabled(ID_EDIT_UNDO);
            // Otherwise Undo follows the active document's stack.
            return ActiveStack() && ActiveStack()->canUndo();
        });
    // Redo is off while a text box has the focus, since there Undo acts on the typing and not on
    // the stack.
    SetCommand(ID_EDIT_REDO, [this] { m_undoGroup->redo(); },
               [this] { return !TextBoxHasFocus() && ActiveStack() && ActiveStack()->canRedo(); });
    // Each of these ids is both asked and run on whichever view ActiveView picks, so the same key
    // works in a list, a tree or a map.
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL, ID_EDIT_EDIT,
                   ID_EDIT_DUPLICATE, ID_EDIT_ADD, ID_EDIT_RENUMBER})
        SetCommand(id, viewRun(id), viewCan(id));
    SetCommand(ID_EDIT_FIND, [this] { m_find->ShowFind(); });
    SetCommand(ID_EDIT_REPLACE, [this] { m_find->ShowReplace(); });
    SetCommand(
        ID_EDIT_GOTO,
        [this] {
            // Cancel returns nothing and no jump happens.
            if (const std::optional<int> number = AskGoToNumber())
                GoToNumber(*number);
        },
        haveDocument);
    SetCommand(ID_VIEW_CHECK_REFERENCES, [this] { CheckReferences(); });

    // Next and Previous Pane need at least two visible panes in the active frame.
    auto severalPanes = [this] { return PanesOfActiveFrame().size() > 1; };
    SetCommand(ID_NEXT_PANE, [this] { MoveToPane(1); }, severalPanes);
    SetCommand(ID_PREV_PANE, [this] { MoveToPane(-1); }, severalPanes);
    // Opens another frame on the active document and gives it its initial update.
    SetCommand(ID_WINDOW_NEW, [&mgr] { mgr.InitialUpdateFrame(mgr.CreateFrame(mgr.ActiveDocument())); },
               haveDocument);
    SetCommand(ID_WINDOW_CASCADE, [this] { m_mdi->cascadeSubWindows(); }, haveDocument);
    SetCommand(ID_WINDOW_TILE, [this] { m_mdi->tileSubWindows(); }, haveDocument);
    // The menu item's checked state, as the toggle left it, decides the mode.
    SetCommand(ID_WINDOW_TABBED, [this] { SetTabbedDocuments(Action(ID_WINDOW_TABBED)->isChecked()); });
}

void CMainFrame::CreateMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_IMPORT, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                   ID_FILE_EXPORT_MAP, ID_FILE_EXPORT_ATLAS})
        m_fileMenu->addAction(Action(id));
    m_fileMenu->addSeparator();
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        m_fileMenu->addAction(Action(id));
    // RebuildRecentFiles inserts its entries after this separator and before the next one.
    m_recentSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(Action(ID_APP_EXIT));

    // The Edit menu starts empty; RebuildEditMenu fills it from the active document's type.
    m_editMenu = new QMenu(tr("&Edit"), this);
    m_editMenuAction = menuBar()->addMenu(m_editMenu);

    // Finding and reaching records, the same for every kind of window.
    QMenu* search = menuBar()->addMenu(tr("&Search"));
    for (int id : {ID_EDIT_FIND, ID_EDIT_REPLACE, ID_EDIT_GOTO})
        search->addAction(Action(id));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Made here so its toggle can join the View menu; CreateToolBar adds its buttons later.
    m_toolBar = new QToolBar(tr("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    QAction* toolbarToggle = m_toolBar->toggleViewAction();
    toolbarToggle->setText(tr("&Toolbar"));
    toolbarToggle->setStatusTip(tr("Show or hide the toolbar"));
    view->addAction(toolbarToggle);
    auto* statusToggle = view->addAction(tr("&Status Bar"));
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    statusToggle->setStatusTip(tr("Show or hide the status bar"));
    connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    QAction* problemsToggle = m_problems->toggleViewAction();
    problemsToggle->setText(tr("&Problems"));
    problemsToggle->setStatusTip(tr("Show or hide the reading problems of the opened files"));
    view->addAction(problemsToggle);
    view->addAction(Action(ID_VIEW_CHECK_REFERENCES));
    // The history of the active document's edits; clicking an entry undoes or redoes up to it.
    m_historyDock = new QDockWidget(tr("History"), this);
    m_historyDock->setObjectName(QStringLiteral("History"));
    m_history = new QUndoView(m_historyDock);
    // The saved state is marked wherever it is in the list, not assumed to be the first row.
    m_history->setEmptyLabel(tr("<start>"));
    m_history->setCleanIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_history->setGroup(m_undoGroup);
    m_historyDock->setWidget(m_history);
    addDockWidget(Qt::RightDockWidgetArea, m_historyDock);
    m_historyDock->hide();
    QAction* historyToggle = m_historyDock->toggleViewAction();
    historyToggle->setText(tr("&History"));
    historyToggle->setStatusTip(tr("Show or hide the list of edits that Undo and Redo step through"));
    view->addAction(historyToggle);
    QAction* findToggle = m_find->toggleViewAction();
    findToggle->setText(tr("F&ind Results"));
    findToggle->setStatusTip(tr("Show or hide the Find pane"));
    view->addAction(findToggle);
    // The map's own commands, listed with their keys; they act on the active document's map.
    QMenu* mapMenu = view->addMenu(tr("&Map"));
    // Rebuilt each time View opens, so the submenu always reflects the active document's map; with
    // no map it is left empty and disabled.
    connect(view, &QMenu::aboutToShow, mapMenu, [this, mapMenu] {
        mapMenu->clear();
        CMapView* map = MapOf(m_manager.ActiveDocument());
        mapMenu->setEnabled(map != nullptr);
        if (!map)
            return;
        for (QAction* a : map->ViewActions()) {
            if (a->isSeparator()) {
                mapMenu->addSeparator();
                continue;
            }
            const QString key = a->shortcut().toString(QKeySequence::NativeText);
            // The key text follows a tab so the menu lines it up on the right, as it does for its
            // own actions.
            QAction* entry = mapMenu->addAction(key.isEmpty() ? a->text() : a->text() + QLatin1Char('\t') + key);
            entry->setStatusTip(a->statusTip());
            entry->setEnabled(a->isEnabled());
            // Each entry only forwards to the map's own action, which keeps the map's handling and
            // enabled state in one place; the entries go on the next clear.
            connect(entry, &QAction::triggered, a, &QAction::trigger);
        }
    });

    m_windowMenu = new QMenu(tr("&Window"), this);
    m_windowMenuAction = menuBar()->addMenu(m_windowMenu);
    // The window list is read afresh each time the menu opens.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowMenu);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(Action(ID_HELP_CONTENTS));
    help->addSeparator();
    help->addAction(Action(ID_APP_ABOUT));
    RebuildWindowMenu();
}

void CMainFrame::CreateToolBar()
{
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_CLOSE})
        m_toolBar->addAction(Action(id));
    m_toolBar->addSeparator();
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        m_toolBar->addAction(Action(id));
    m_toolBar->addSeparator();
    for (int id : {ID_FILE_PRINT, ID_APP_ABOUT, ID_HELP_CONTENTS})
        m_toolBar->addAction(Action(id));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateStatusBar()
{
    // No lock-key indicators: the toolkit cannot read the lock states, and empty ones only mislead.
    statusBar()->showMessage(tr("Ready"));
}

void CMainFrame::RebuildEditMenu()
{
    m_editMenu->clear();
    DocumentWindow* frame = m_manager.ActiveFrame();
    // A document counts only when it has a type, because the type supplies the Edit menu's ids.
    const bool haveDocument = frame && frame->GetDocument() && frame->GetDocument()->Type();
    // With no document open, the menu bar has no Edit and no Window menu.
    m_editMenuAction->setVisible(haveDocument);
    m_windowMenuAction->setVisible(haveDocument);
    if (!haveDocument)
        return;
    // Ids without an action are skipped, so a type may list commands this window does not carry.
    for (int id : frame->GetDocument()->Type()->EditMenu()) {
        if (id == ID_SEPARATOR)
            m_editMenu->addSeparator();
        else if (QAction* a = Action(id))
            m_editMenu->addAction(a);
        // Redo is not in the type's list; it is placed right after Undo wherever Undo appears.
        if (id == ID_EDIT_UNDO)
            m_editMenu->addAction(Action(ID_EDIT_REDO));
    }
}

void CMainFrame::RebuildRecentFiles()
{
    // The old recent entries are removed and deleted before the new list is built.
    for (QAction* a : m_recentActions) {
        m_fileMenu->removeAction(a);
        delete a;
    }
    m_recentActions.clear();
    const QStringList files = m_manager.RecentFiles();
    QAction* before = nullptr;
    const auto actions = m_fileMenu->actions();
    const auto at = actions.indexOf(m_recentSeparator);
    // The entries go before the item that follows the recent separator; with none there,
    // insertAction with null appends at the end.
    if (at >= 0 && at + 1 < actions.size())
        before = actions[at + 1];
    for (int i = 0; i < files.size(); ++i) {
        // Numbered from 1 with an accelerator, so the first file shows as "&1" followed by its
        // native path.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])), this);
        a->setStatusTip(tr("Open this document"));
        const QString path = files[i];
        // Each entry captures its own path, so a later change to the recent list does not redirect
        // it.
        connect(a, &QAction::triggered, this, [this, path] { m_manager.OpenDocumentFile(path); });
        m_fileMenu->insertAction(before, a);
        m_recentActions << a;
    }
}

void CMainFrame::RebuildWindowMenu()
{
    m_windowMenu->clear();
    for (int id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE})
        m_windowMenu->addAction(Action(id));
    m_windowMenu->addAction(Action(ID_WINDOW_TABBED));
    const auto windows = m_mdi->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    // Nine fit a menu and a digit key each; the rest are a dialog away, as in other MDI programs.
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        // Once n reaches the limit, a More Windows item takes the place of the remaining windows
        // and the loop stops.
        if (n == MaxWindowMenuItems) {
            QAction* more = m_windowMenu->addAction(tr("&More Windows..."));
            more->setObjectName(QStringLiteral("MoreWindows"));
            connect(more, &QAction::triggered, this, &CMainFrame::ShowMoreWindows);
            break;
        }
        // n is raised first, so numbering starts at 1; the entry of the active window is checked.
        QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(MenuTitleOf(w)));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
    }
}

void CMainFrame::ShowMoreWindows()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("MoreWindowsDialog"));
    dialog.setWindowTitle(tr("Select Window"));
    auto* label = new QLabel(tr("&Select window:"), &dialog);
    auto* list = new QListWidget(&dialog);
    label->setBuddy(list);
    const auto windows = m_mdi->subWindowList();
    for (QMdiSubWindow* w : windows) {
        list->addItem(MenuTitleOf(w));
        if (w == m_mdi->currentSubWindow())
            list->setCurrentRow(list->count() - 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking or pressing Enter on an item accepts the dialog as OK does.
    connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // Cancel gives -1; otherwise the row indexes the windows in the order they were listed.
    const int row = AskerOf(this).RunDialog(dialog) == QDialog::Accepted ? list->currentRow() : -1;
    // The row is checked against the window count before it is used.
    if (row >= 0 && row < windows.size())
        m_mdi->setActiveSubWindow(windows[row]);
}

std::optional<int> CMainFrame::AskGoToNumber()
{
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("goToDialog"));
    ask.setWindowTitle(tr("Go To"));
    ask.setLabelText(tr("Record number:"));
    ask.setInputMode(QInputDialog::IntInput);
    // The whole int range is allowed, so negative numbers can be typed too.
    ask.setIntRange(INT_MIN, INT_MAX);
    ask.setOkButtonText(tr("&Go To"));
    ask.setCancelButtonText(tr("&Cancel"));
    if (AskerOf(this).RunDialog(ask) != QDialog::Accepted)
        return std::nullopt;
    return ask.intValue();
}

void CMainFrame::UpdateTitle()
{
    Document* doc = m_manager.ActiveDocument();
    // The mark follows the active document's own modified state.
    const QString mark = doc && doc->IsModified() ? QStringLiteral("*") : QString();
    setWindowTitle(doc ? QStringLiteral("Quorvane - %1%2").arg(doc->Title(), mark) : QStringLiteral("Quorvane"));
}

DocumentView* CMainFrame::ActiveView() const
{
    DocumentWindow* frame = m_manager.ActiveFrame();
    if (!frame)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    // The focus wins when it lies inside the active frame and belongs to a view, such as a second
    // pane just clicked; otherwise the frame's recorded active view is used.
    if (focus && IsInside(focus, frame))
        if (DocumentView* v = DocumentView::Of(focus))
            return v;
    return frame->ActiveView();
}

void CMainFrame::OnFocusChanged(QWidget*, QWidget* now)
{
    // The nearest DocumentWindow above the newly focused view records it as active, so later
    // commands go to the pane last clicked.
    if (DocumentView* v = DocumentView::Of(now))
        for (QWidget* w = now; w; w = w->parentWidget())
            if (auto* frame = qobject_cast<DocumentWindow*>(w)) {
                frame->SetActiveView(v);
                break;
            }
    ScheduleUpdate();
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    auto it = m_commands.find(id);
    // No entry, or an entry with no run function, means disabled; a bound command without a test
    // is always enabled.
    if (it == m_commands.end() || !it->second.run)
        return false;
    return !it->second.enabled || it->second.enabled();
}

bool CMainFrame::OnCommand(int id)
{
    // A key can fire while a state shown is stale; the states are refreshed and nothing runs.
    if (!IsCommandEnabled(id)) {
        UpdateCommandUI();
        return false;
    }
    // A copy: the work may end what holds it (Exit closes the window).
    const std::function<void()> run = m_commands[id].run;
    run();
    // Running a command can change what is enabled, so the states are updated at once rather than
    // scheduled.
    UpdateCommandUI();
    return true;
}

QList<DocumentView*> CMainFrame::PanesOfActiveFrame() const
{
    QList<DocumentView*> panes;
    DocumentWindow* frame = m_manager.ActiveFrame();
    if (!frame || !frame->GetDocument())
        return panes;
    for (DocumentView* v : frame->GetDocument()->Views()) {
        auto* w = dynamic_cast<QWidget*>(v);
        // Only the views inside the active frame that would be visible there count, so views of
        // the same document in other frames are left out.
        if (w && IsInside(w, frame) && w->isVisibleTo(frame))
            panes << v;
    }
    return panes;
}

void CMainFrame::MoveToPane(int step)
{
    const QList<DocumentView*> panes = PanesOfActiveFrame();
    if (panes.isEmpty())
        return;
    const auto at = panes.indexOf(ActiveView());
    const auto n = panes.size();
    // Wraps around both ways: with three panes and the active one at index 2, a step of 1 gives
    // (2+1+3)%3 = 0, and a step of -1 from 0 gives 2. An active view not in the list counts as
    // index 0.
    DocumentView* next = panes[((at < 0 ? 0 : at) + step + n) % n];
    if (DocumentWindow* frame = m_manager.ActiveFrame())
        frame->SetActiveView(next);
    dynamic_cast<QWidget*>(next)->setFocus(Qt::TabFocusReason);
    // The view is told it became active, as when its window is activated.
    next->OnActivateView();
}

QUndoStack* CMainFrame::ActiveStack() const
{
    Document* doc = m_manager.ActiveDocument();
    return doc ? doc->UndoStack() : nullptr;
}

bool CMainFrame::TextBoxHasFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    // Only a plain text box that belongs to a view counts; text boxes outside views leave Undo on
    // the stack.
    return qobject_cast<QPlainTextEdit*>(focus) && DocumentView::Of(focus);
}

void CMainFrame::UpdateCommandUI()
{
    // The flag is cleared first, so a signal raised during this update schedules another one.
    m_updatePending = false;
    // The group follows the active document, so Undo, Redo and the History view act on its stack.
    m_undoGroup->setActiveStack(ActiveStack());
    for (auto& [id, command] : m_commands)
        if (command.action)
            command.action->setEnabled(IsCommandEnabled(id));
    UpdateUndoTexts();
}

void CMainFrame::UpdateUndoTexts()
{
    // With a text box focused the labels stay plain, because Undo then takes back typing and not a
    // stack step.
    QUndoStack* stack = TextBoxHasFocus() ? nullptr : m_undoGroup->activeStack();
    const QString undo = stack && stack->canUndo() ? stack->undoText() : QString();
    const QString redo = stack && stack->canRedo() ? stack->redoText() : QString();
    // A step named "Delete" gives "&Undo Delete", followed by a tab and the key.
    Action(ID_EDIT_UNDO)->setText(undo.isEmpty() ? tr("&Undo\tCtrl+Z") : tr("&Undo %1\tCtrl+Z").arg(undo));
    Action(ID_EDIT_REDO)->setText(redo.isEmpty() ? tr("&Redo\tCtrl+Y") : tr("&Redo %1\tCtrl+Y").arg(redo));
    Action(ID_EDIT_UNDO)->setEnabled(IsCommandEnabled(ID_EDIT_UNDO));
    Action(ID_EDIT_REDO)->setEnabled(IsCommandEnabled(ID_EDIT_REDO));
}

void CMainFrame::OnActiveWindowChanged()
{
    // Switching windows changes the undo stack, the Edit menu and the title together.
    m_undoGroup->setActiveStack(ActiveStack());
    RebuildEditMenu();
    UpdateTitle();
    if (DocumentWindow* f = m_manager.ActiveFrame())
        if (DocumentView* v = f->ActiveView())
            v->OnActivateView();
    ScheduleUpdate();
}

QPrinter* CMainFrame::Printer()
{
    // Made once and kept, so settings chosen in Print Setup carry over to Print and Print Preview.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

int CMainFrame::PrintActiveDocument(QPrinter* printer)
{
    Document* doc = m_manager.ActiveDocument();
    // Gives the number of pages printed, and 0 when there is no document or printer.
    if (!doc || !printer)
        return 0;
    printer->setDocName(doc->Title());
    // A map view of this document prints the map at its current level; every other view prints
    // record tables.
    if (auto* map = dynamic_cast<CMapView*>(ActiveView()); map && map->GetDocument() == doc)
        return PrintMap(*printer, map->Layout(), map->Level(), tr("%1 - map").arg(doc->Title()));
    std::vector<RecordTable> tables;
    // An area prints one table per record kind, in the record-kind table's order; other documents
    // print one table per file.
    if (Diku::AreFile* area = doc->AreaFile()) {
        for (const Diku::KindInfo& k : Diku::RecordKinds())
            tables.push_back({QString::fromLatin1(k.branch), &Diku::FileOfKind(*area, k.kind)});
    } else {
        for (Diku::DikuFileBase* f : doc->Files())
            tables.push_back({HeadingOf(*f), f});
    }
    return PrintRecordTables(*printer, doc->Title(), tables);
}

QPrintPreviewDialog* CMainFrame::CreatePrintPreview()
{
    auto* preview = new QPrintPreviewDialog(Printer(), this);
    // The preview deletes itself when closed; each repaint it asks for runs the same print path on
    // its own printer.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintActiveDocument(p); });
    return preview;
}

void CMainFrame::Print()
{
    QPrintDialog dialog(Printer(), this);
    if (AskerOf(this).RunDialog(dialog) != QDialog::Accepted)
        return;
    const int pages = PrintActiveDocument(Printer());
    // The status bar reports the page count, or says that nothing was printed when it is zero.
    statusBar()->showMessage(pages > 0 ? tr("Printed %n page(s)", nullptr, pages) : tr("Nothing was printed"));
}

void CMainFrame::PrintPreview()
{
    // Opened without blocking, so the main window stays usable while the preview is up.
    CreatePrintPreview()->open();
}

void CMainFrame::PrintSetup()
{
    QPageSetupDialog dialog(Printer(), this);
    AskerOf(this).RunDialog(dialog);
}

void CMainFrame::ScheduleUpdate()
{
    // Many signals in one pass of the event loop end in a single update: the flag stays set until
    // UpdateCommandUI runs.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, &CMainFrame::UpdateCommandUI, Qt::QueuedConnection);
}

void CMainFrame::ShowReadingProblems(Document* doc)
{
    // The readers' findings name the file they read; a reading without problems clears its entries.
    const std::vector<Diku::Finding>& findings = doc->ReadingFindings();
    // The path comes from the first finding, such as the Merc file of an import, or else from the
    // document's path; an untitled document without findings has nothing to replace and is
    // skipped.
    const QString path = findings.empty() ? doc->PathName() : QString::fromStdString(findings.front().file);
    if (path.isEmpty())
        return;
    // The path's earlier entries are replaced; a clean reading gives 0 and leaves the pane hidden
    // or as it was.
    const int count = m_problems->SetFindings(path, findings);
    if (count == 0)
        return;
    m_problems->show();
    m_problems->raise();
    statusBar()->showMessage(
        tr("%1: %n reading problem(s), see Problems", nullptr, count).arg(QFileInfo(path).fileName()));
}

void CMainFrame::CheckReferences()
{
    const std::vector<Document*>& documents = m_manager.Documents();
    std::vector<Diku::CheckedFile> files;
    // Only areas and record-kind documents take part; other documents are not checked.
    for (Document* doc : documents)
        if (doc->AreaFile() || dynamic_cast<CDikuDocBase*>(doc))
            files.push_back(CheckedFileOf(doc));
    if (files.empty()) {
        statusBar()->showMessage(tr("Check References: no open files to check"));
        return;
    }
    Diku::RefCheckResult result;
    {
        // The wait cursor is shown only while the check itself runs.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        result = Diku::CheckReferences(files);
        QGuiApplication::restoreOverrideCursor();
    }
    // Every earlier entry, reading problems included, is cleared before the results go in.
    m_problems->Clear();
    std::vector<Diku::Finding> ofFile;
    // Findings are gathered into runs of one file that stand next to each other, and each run is
    // added at once; the loop goes one step past the end so the last run is added too.
    for (std::size_t i = 0; i <= result.findings.size(); ++i) {
        if (i == result.findings.size() || (!ofFile.empty() && result.findings[i].file != ofFile.front().file)) {
            m_problems->AddFindings(QString::fromStdString(ofFile.front().file), ofFile);
            ofFile.clear();
        }
        if (i < result.findings.size())
            ofFile.push_back(result.findings[i]);
        else
            break;
    }
    m_problems->show();
    m_problems->raise();
    // counted(1, "error") gives "1 error" and counted(3, "warning") gives "3 warnings".
    auto counted = [](int n, const char* one) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(one)).arg(QLatin1String(n == 1 ? "" : "s"));
    };
    QString text =
        tr("Check References: %1, %2").arg(counted(result.errors, "error"), counted(result.warnings, "warning"));
    // Notes are mentioned only when there are some; errors and warnings are always counted.
    if (result.notes > 0)
        text += QStringLiteral(", ") + counted(result.notes, "note");
    // Each kind with no open file adds how many numbers naming it went unchecked.
    for (const auto& [kind, references] : result.notChecked)
        text += tr("; no %1s open, %2 naming them not checked")
                    .arg(QString::fromStdString(kind), counted(references, "number"));
    statusBar()->showMessage(text);
}

bool CMainFrame::ShowFinding(const Diku::Finding& finding)
{
    Document* doc = DocumentOfFinding(m_manager.Documents(), finding);
    if (!doc) {
        statusBar()->showMessage(tr("%1 is no longer open").arg(QString::fromStdString(finding.file)));
        return false;
    }
    const QList<QMdiSubWindow*> frames = doc->Frames();
    // The document's first frame is activated before the record is sought, so even an unfound
    // record leaves its document in front.
    if (!frames.isEmpty())
        m_mdi->setActiveSubWindow(frames.front());
    // A finding about no particular record ends once its document is in front.
    Diku::DikuFileBase* file = finding.HasRecord() ? FileOfKind(doc, finding.kind) : nullptr;
    Diku::DikuItem* item = file ? file->FindVnum(finding.vnum) : nullptr;
    if (!item) {
        if (finding.HasRecord())
            statusBar()->showMessage(tr("%1 #%2 is no longer in %3")
                                         .arg(QString::fromStdString(finding.kind))
                                         .arg(finding.vnum)
                                         .arg(doc->Title()));
        return false;
    }
    // Records of one number stand together in file order; the finding says which of them it is.
    const int first = file->IndexOf(item);
    const int at = first + finding.nth;
    // If number 3001 stands at indexes 10 and 11 and nth is 1, the record at 11 is used; if it no
    // longer carries 3001, the first one is kept.
    if (finding.nth > 0 && at < file->Count() && file->At(at)->GetVnum() == finding.vnum)
        item = file->At(at);
    // The views are tried in turn, and the first that can show the record takes the focus.
    for (DocumentView* view : doc->Views()) {
        if (!view->ShowRecord(item))
            continue;
        if (auto* w = dynamic_cast<QWidget*>(view))
            w->setFocus();
        if (view->CommandEnabled(ID_EDIT_EDIT)) {
            // The editor opens on what the finding is about: an exit, a zone command.
            if (!view->EditSelectedAt(Diku::PlaceOfFinding(finding)))
                view->RunCommand(ID_EDIT_EDIT);
        }
        return true;
    }
    // No view of the document could show the record.
    return false;
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window's frame is known only once it is shown; the restored size must leave room for it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        ClampToScreen();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The window as the builder left it, before its documents go.
    SaveWindowState();
    // A false result from closing the documents leaves the window open.
    if (m_manager.CloseAllDocuments())
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::GoToNumber(int number)
{
    DocumentManager& mgr = m_manager;
    DocumentWindow* frame = mgr.ActiveFrame();
    Document* doc = frame ? frame->GetDocument() : nullptr;
    if (!doc)
        return false;
    DocumentView* active = ActiveView();
    // The kind the builder is looking at comes first: the tree's selected branch, else rooms first.
    std::vector<Diku::DikuFileBase*> files;
    if (auto* tree = dynamic_cast<CAreaView*>(active))
        if (Diku::DikuFileBase* f = tree->SelectedFile())
            files.push_back(f);
    if (Diku::AreFile* area = doc->AreaFile()) {
        // Then the area's kinds follow in the record-kind table's order, skipping the file already
        // placed first.
        for (const Diku::KindInfo& k : Diku::RecordKinds())
            if (Diku::DikuFileBase* f = &Diku::FileOfKind(*area, k.kind);
                std::find(files.begin(), files.end(), f) == files.end())
                files.push_back(f);
    } else if (auto* records = qobject_cast<CDikuDocBase*>(doc)) {
        files.push_back(&records->File());
    }
    // Like every other jump, Go To ends in the record's editor, opened as Ctrl+E would.
    const auto edit = [](DocumentView* v) {
        if (v->CommandEnabled(ID_EDIT_EDIT))
            v->RunCommand(ID_EDIT_EDIT);
        return true;
    };
    for (Diku::DikuFileBase* f : files) {
        const Diku::DikuItem* record = f->FindVnum(number);
        if (!record)
            continue;
        // The active view is tried first; otherwise another pane of the frame that can show the
        // record becomes active and takes the focus.
        if (active && active->ShowRecord(record))
            return edit(active);
        for (DocumentView* v : PanesOfActiveFrame()) {
            if (v != active && v->ShowRecord(record)) {
                frame->SetActiveView(v);
                dynamic_cast<QWidget*>(v)->setFocus(Qt::ShortcutFocusReason);
                return edit(v);
            }
        }
    }
    // Reached when no file holds the number or no pane could show it.
    statusBar()->showMessage(tr("No record numbered %1 in %2").arg(number).arg(doc->Title()));
    return false;
}

void CMainFrame::SetTabbedDocuments(bool tabbed)
{
    m_mdi->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    // The tab options are set only when tabs are turned on; either choice is saved at once.
    if (tabbed) {
        m_mdi->setTabsClosable(true);
        m_mdi->setTabsMovable(true);
        m_mdi->setDocumentMode(true);
    }
    Action(ID_WINDOW_TABBED)->setChecked(tabbed);
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    settings.setValue(QStringLiteral("Window/TabbedDocuments"), tabbed);
}

void CMainFrame::ClampToScreen()
{
    // A window left large on a bigger or less scaled screen would come back with its edges and
    // status bar out of reach.
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A maximized or full-screen window already fits its screen and is left as it is.
    if (isMaximized() || isFullScreen())
        return;
    // frameExtra is the title bar and borders: a 2000x1500 client with a 16x39 frame on a
    // 1920x1040 area shrinks to 1904x1001.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    QRect g = geometry();
    g.setSize(g.size().boundedTo(area.size() - frameExtra));
    // Right and bottom are pulled in first, then left and top, so the top-left corner stays on
    // screen if the window is still too large.
    if (g.right() > area.right())
        g.moveRight(area.right());
    if (g.bottom() > area.bottom())
        g.moveBottom(area.bottom());
    if (g.left() < area.left())
        g.moveLeft(area.left());
    if (g.top() < area.top())
        g.moveTop(area.top());
    setGeometry(g);
}

bool CMainFrame::TabbedDocuments() const
{
    return m_mdi->viewMode() == QMdiArea::TabbedView;
}

void CMainFrame::SaveWindowState() const
{
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    settings.setValue(QStringLiteral("Window/Geometry"), saveGeometry());
    settings.setValue(QStringLiteral("Window/State"), saveState());
}

void CMainFrame::RestoreWindowState()
{
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    const QByteArray geometry = settings.value(QStringLiteral("Window/Geometry")).toByteArray();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
        ClampToScreen();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The first run: most of the screen, centred, rather than a small fixed size.
        const QRect area = screen->availableGeometry();
        // A 1920x1040 area gives 1632x884, already above the 1000x680 floor; a 900x600 area gives
        // 1000x680 by the floor, then 900x600 by the bound.
        const QSize size = (area.size() * 0.85).expandedTo(QSize(1000, 680)).boundedTo(area.size());
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    }
    const QByteArray state = settings.value(QStringLiteral("Window/State")).toByteArray();
    if (!state.isEmpty())
        restoreState(state);
    // Tabbed documents are off unless a saved setting says otherwise.
    SetTabbedDocuments(settings.value(QStringLiteral("Window/TabbedDocuments"), false).toBool());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted; the files are sorted out on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    QStringList files;
    // URLs that are not local files are skipped; each remaining file is opened in the order
    // dropped.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    for (const QString& f : files)
        m_manager.OpenDocumentFile(f);
}

} // namespace Quorvane
