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
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>
#include <QUndoView>
#include <QDockWidget>

#include <sstream>

#include "CAreaView.h"
#include "CDikuDoc.h"
#include "CMapView.h"
#include "CQuorvane.h"
#include "CSimulator.h"
#include "CommandTable.h"
#include "Commands.h"
#include "Diku/RefChecker.h"
#include "Diku/TextReader.h"
#include "Diku/AreFile.h"
#include "DocumentManager.h"
#include "FindPane.h"
#include "ProblemsPane.h"

namespace Quorvane {

namespace {

// The map among a document's views, if it has one.
CMapView* MapOf(Document* doc)
{
    if (doc)
        for (DocumentView* v : doc->Views())
            if (auto* map = dynamic_cast<CMapView*>(v))
                return map;
    return nullptr;
}

bool IsInside(QWidget* w, QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// Commands the active view carries; the others belong to the application and the frame.
bool IsViewCommand(int id)
{
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_CLEAR:
    case ID_EDIT_SELECT_ALL:
    case ID_EDIT_EDIT:
    case ID_EDIT_DUPLICATE:
    case ID_EDIT_ADD:
    case ID_EDIT_RENUMBER:
        return true;
    default:
        return false;
    }
}

// The name a document's findings carry: its path, or its title while it has none.
std::string FindingPath(Document* doc)
{
    return (doc->PathName().isEmpty() ? doc->Title() : doc->PathName()).toStdString();
}

// A document's records as the reference checker takes them. Lines come from the file on disk,
// which is what the builder has in front of him; after edits they may be a few lines off, but the
// record a finding names is found by its number, not its line. An untitled document has its lines
// in the text a save would write.
Diku::CheckedFile CheckedFileOf(Document* doc, bool withRecords)
{
    Diku::CheckedFile file;
    file.path = FindingPath(doc);
    std::string text;
    const bool fromDisk =
        !doc->PathName().isEmpty() && Diku::TextReader::ReadFile(doc->PathName().toStdString(), text);
    std::ostringstream written;
    if (Diku::AreFile* area = doc->AreaFile()) {
        if (!fromDisk)
            area->WriteArea(written);
        file = Diku::CheckedArea(file.path, *area, {});
    } else if (auto* records = dynamic_cast<CDikuDocBase*>(doc)) {
        Diku::DikuFileBase& f = records->File();
        if (!fromDisk)
            f.WriteRecords(written);
        file.kind = f.KindName();
        file.rooms = dynamic_cast<const Diku::DikuFile<Diku::Room>*>(&f);
        file.mobiles = dynamic_cast<const Diku::DikuFile<Diku::Mobile>*>(&f);
        file.objects = dynamic_cast<const Diku::DikuFile<Diku::Thing>*>(&f);
        file.shops = dynamic_cast<const Diku::DikuFile<Diku::Shop>*>(&f);
        file.zones = dynamic_cast<const Diku::DikuFile<Diku::Zone>*>(&f);
    }
    file.text = fromDisk ? std::move(text) : written.str();
    if (!withRecords) {
        file.rooms = nullptr;
        file.mobiles = nullptr;
        file.objects = nullptr;
        file.shops = nullptr;
        file.zones = nullptr;
    }
    file.readingProblems = doc->ReadingFindings();
    return file;
}

// The record file of a document that holds records of this kind ("room"), or none.
Diku::DikuFileBase* FileOfKind(Document* doc, const std::string& kind)
{
    for (Diku::DikuFileBase* f : doc->Files())
        if (kind == f->KindName())
            return f;
    return nullptr;
}

} // namespace

CMainFrame::CMainFrame(CQuorvane* app) : m_app(app), m_mdi(new QMdiArea(this)), m_problems(new ProblemsPane(this))
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowIcon(QIcon(QStringLiteral(":/quorvane.png")));
    setCentralWidget(m_mdi);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    m_problems->hide();
    m_find = new FindPane(app->Manager(), this);
    addDockWidget(Qt::BottomDockWidgetArea, m_find);
    tabifyDockWidget(m_problems, m_find);
    m_find->hide();
    setAcceptDrops(true);
    resize(1000, 680);
    askGoToNumber = [this]() -> std::optional<int> {
        bool ok = false;
        const int n = QInputDialog::getInt(this, tr("Go To"), tr("Record number:"), 0, INT_MIN, INT_MAX, 1, &ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    DocumentManager& mgr = m_app->Manager();
    mgr.Hooks().showProblems = [this](const QString& f, const QString& p) { ShowProblems(f, p); };
    mgr.Hooks().showReadingProblems = [this](Document* d) { ShowReadingProblems(d); };
    connect(m_problems, &ProblemsPane::findingActivated, this, [this](const Diku::Finding& f) { ShowFinding(f); });
    connect(&mgr, &DocumentManager::recentFilesChanged, this, &CMainFrame::RebuildRecentFiles);
    connect(&mgr, &DocumentManager::documentOpened, this, [this](Document* doc) {
        connect(doc, &Document::titleChanged, this, &CMainFrame::UpdateTitle);
        connect(doc, &Document::modifiedChanged, this, &CMainFrame::UpdateTitle);
        connect(doc->UndoStack(), &QUndoStack::indexChanged, this, &CMainFrame::ScheduleUpdate);
        QMetaObject::invokeMethod(this, &CMainFrame::RebuildEditMenu, Qt::QueuedConnection);
        ScheduleUpdate();
    });
    connect(&mgr, &DocumentManager::documentClosed, this, [this] {
        QMetaObject::invokeMethod(this, &CMainFrame::RebuildEditMenu, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &CMainFrame::UpdateTitle, Qt::QueuedConnection);
        ScheduleUpdate();
    });
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
        RebuildEditMenu();
        UpdateTitle();
        if (DocumentWindow* f = m_app->Manager().ActiveFrame())
            if (DocumentView* v = f->ActiveView())
                v->OnActivateView();
        ScheduleUpdate();
    });
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::ScheduleUpdate);
    connect(CommandState::Instance(), &CommandState::changed, this, &CMainFrame::ScheduleUpdate);

    RebuildRecentFiles();
    RebuildEditMenu();
    RestoreWindowState();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    disconnect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
}

QAction* CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::CreateActions()
{
    const int ids[] = {ID_FILE_NEW,   ID_FILE_OPEN,          ID_FILE_IMPORT,      ID_FILE_CLOSE,    ID_FILE_SAVE,
                       ID_FILE_SAVE_AS, ID_FILE_PRINT,       ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
                       ID_APP_EXIT,   ID_APP_ABOUT,          ID_EDIT_UNDO,        ID_EDIT_REDO,     ID_EDIT_CUT,
                       ID_EDIT_COPY,
                       ID_EDIT_PASTE, ID_EDIT_CLEAR,         ID_EDIT_EDIT,        ID_EDIT_DUPLICATE, ID_EDIT_ADD,
                       ID_EDIT_RENUMBER, ID_WINDOW_NEW,      ID_WINDOW_CASCADE,   ID_WINDOW_TILE,   ID_WINDOW_ARRANGE,
                       ID_NEXT_PANE,  ID_PREV_PANE,
                       ID_EDIT_FIND,  ID_EDIT_REPLACE,       ID_EDIT_GOTO,        ID_HELP_CONTENTS, ID_WINDOW_TABBED};
    for (int id : ids) {
        const CommandInfo* info = FindCommandInfo(id);
        auto* a = new QAction(info->menuText, this);
        a->setData(id);
        a->setShortcuts(info->keys);
        a->setStatusTip(info->prompt);
        // The keys work wherever the focus is in the main window, as one accelerator table.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        addAction(a);
        m_actions[id] = a;
    }
    QStyle* s = style();
    Action(ID_FILE_NEW)->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    Action(ID_FILE_OPEN)->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    Action(ID_FILE_SAVE)->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    Action(ID_FILE_CLOSE)->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    Action(ID_EDIT_CUT)->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut"), QIcon(QStringLiteral(":/cut.png"))));
    Action(ID_EDIT_COPY)->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"), QIcon(QStringLiteral(":/copy.png"))));
    Action(ID_EDIT_PASTE)->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-paste"), QIcon(QStringLiteral(":/paste.png"))));
    Action(ID_FILE_PRINT)->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"), QIcon(QStringLiteral(":/print.png"))));
    Action(ID_APP_ABOUT)->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));
    Action(ID_EDIT_FIND)->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    Action(ID_HELP_CONTENTS)->setIcon(QIcon::fromTheme(QStringLiteral("help-contents")));
    Action(ID_WINDOW_TABBED)->setCheckable(true);
}

void CMainFrame::CreateMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_IMPORT, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS})
        m_fileMenu->addAction(Action(id));
    QAction* exportMap = m_fileMenu->addAction(tr("Export &Map..."));
    connect(exportMap, &QAction::triggered, this, [this] {
        if (CMapView* map = MapOf(m_app->Manager().ActiveDocument()))
            map->ExportMapDialog();
    });
    connect(m_fileMenu, &QMenu::aboutToShow, exportMap,
            [this, exportMap] { exportMap->setEnabled(MapOf(m_app->Manager().ActiveDocument()) != nullptr); });
    m_fileMenu->addSeparator();
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        m_fileMenu->addAction(Action(id));
    m_recentSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(Action(ID_APP_EXIT));

    m_editMenu = new QMenu(tr("&Edit"), this);
    m_editMenuAction = menuBar()->addMenu(m_editMenu);

    // Finding and reaching records, the same for every kind of window.
    QMenu* search = menuBar()->addMenu(tr("&Search"));
    for (int id : {ID_EDIT_FIND, ID_EDIT_REPLACE, ID_EDIT_GOTO})
        search->addAction(Action(id));
    connect(search, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);

    QMenu* view = menuBar()->addMenu(tr("&View"));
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
    m_checkReferences = view->addAction(tr("Check &References"));
    m_checkReferences->setShortcut(QKeySequence(Qt::Key_F7));
    m_checkReferences->setShortcutContext(Qt::WindowShortcut);
    m_checkReferences->setStatusTip(tr("Check the numbers that records of the open files use to name each other"));
    addAction(m_checkReferences);
    connect(m_checkReferences, &QAction::triggered, this, &CMainFrame::CheckReferences);
    // The history of the active document's edits; clicking an entry undoes or redoes up to it.
    m_historyDock = new QDockWidget(tr("History"), this);
    m_historyDock->setObjectName(QStringLiteral("History"));
    m_history = new QUndoView(m_historyDock);
    // The saved state is marked wherever it is in the list, not assumed to be the first row.
    m_history->setEmptyLabel(tr("<start>"));
    m_history->setCleanIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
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

    m_windowMenu = new QMenu(tr("&Window"), this);
    m_windowMenuAction = menuBar()->addMenu(m_windowMenu);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowMenu);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(Action(ID_HELP_CONTENTS));
    help->addSeparator();
    help->addAction(Action(ID_APP_ABOUT));

    for (QMenu* m : {m_fileMenu, m_editMenu, m_windowMenu})
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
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
    for (int id : {ID_FILE_PRINT, ID_APP_ABOUT})
        m_toolBar->addAction(Action(id));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateStatusBar()
{
    statusBar()->showMessage(tr("Ready"));
    // The lock-key indicators; the toolkit cannot read the lock states, so they keep their room only.
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromLatin1(name)) + 8);
        statusBar()->addPermanentWidget(label);
    }
}

void CMainFrame::RebuildEditMenu()
{
    m_editMenu->clear();
    DocumentWindow* frame = m_app->Manager().ActiveFrame();
    const bool haveDocument = frame && frame->GetDocument() && frame->GetDocument()->Type();
    // With no document open, the menu bar has no Edit and no Window menu.
    m_editMenuAction->setVisible(haveDocument);
    m_windowMenuAction->setVisible(haveDocument);
    if (!haveDocument)
        return;
    for (int id : frame->GetDocument()->Type()->EditMenu()) {
        if (id == ID_SEPARATOR)
            m_editMenu->addSeparator();
        else if (QAction* a = Action(id))
            m_editMenu->addAction(a);
        if (id == ID_EDIT_UNDO)
            m_editMenu->addAction(Action(ID_EDIT_REDO));
    }
}

void CMainFrame::RebuildRecentFiles()
{
    for (QAction* a : m_recentActions) {
        m_fileMenu->removeAction(a);
        delete a;
    }
    m_recentActions.clear();
    const QStringList files = m_app->Manager().RecentFiles();
    QAction* before = nullptr;
    const auto actions = m_fileMenu->actions();
    const auto at = actions.indexOf(m_recentSeparator);
    if (at >= 0 && at + 1 < actions.size())
        before = actions[at + 1];
    for (int i = 0; i < files.size(); ++i) {
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])), this);
        a->setStatusTip(tr("Open this document"));
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] { m_app->Manager().OpenDocumentFile(path); });
        m_fileMenu->insertAction(before, a);
        m_recentActions << a;
    }
}

void CMainFrame::RebuildWindowMenu()
{
    m_windowMenu->clear();
    for (int id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_ARRANGE})
        m_windowMenu->addAction(Action(id));
    m_windowMenu->addAction(Action(ID_WINDOW_TABBED));
    const auto windows = m_mdi->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        QString title = w->windowTitle();
        title.replace(QStringLiteral("[*]"), w->isWindowModified() ? QStringLiteral("*") : QString());
        QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(title));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
    }
}

void CMainFrame::UpdateTitle()
{
    Document* doc = m_app->Manager().ActiveDocument();
    // The mark follows the active document's own modified state.
    const QString mark = doc && doc->IsModified() ? QStringLiteral("*") : QString();
    setWindowTitle(doc ? QStringLiteral("Quorvane - %1%2").arg(doc->Title(), mark) : QStringLiteral("Quorvane"));
}

DocumentView* CMainFrame::ActiveView() const
{
    DocumentWindow* frame = m_app->Manager().ActiveFrame();
    if (!frame)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (focus && IsInside(focus, frame))
        if (DocumentView* v = DocumentView::Of(focus))
            return v;
    return frame->ActiveView();
}

void CMainFrame::OnFocusChanged(QWidget*, QWidget* now)
{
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
    DocumentManager& mgr = m_app->Manager();
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
    case ID_EDIT_FIND:
    case ID_EDIT_REPLACE:
    case ID_HELP_CONTENTS:
    case ID_WINDOW_TABBED:
        return true;
    case ID_EDIT_GOTO:
        return mgr.ActiveDocument() != nullptr;
    case ID_FILE_IMPORT:
        return g_superUser;
    case ID_FILE_CLOSE:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_WINDOW_NEW:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE:
    case ID_WINDOW_ARRANGE:
        return mgr.ActiveDocument() != nullptr;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_SETUP:
        return false;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        return PanesOfActiveFrame().size() > 1;
    case ID_EDIT_UNDO:
        if (ConsoleHasFocus())
            return ActiveView() && ActiveView()->CommandEnabled(id);
        return ActiveStack() && ActiveStack()->canUndo();
    case ID_EDIT_REDO:
        return !ConsoleHasFocus() && ActiveStack() && ActiveStack()->canRedo();
    default:
        if (IsViewCommand(id)) {
            DocumentView* v = ActiveView();
            return v && v->CommandEnabled(id);
        }
        return false;
    }
}

bool CMainFrame::OnCommand(int id)
{
    if (!IsCommandEnabled(id)) {
        UpdateCommandUI();
        return false;
    }
    DocumentManager& mgr = m_app->Manager();
    Document* doc = mgr.ActiveDocument();
    switch (id) {
    case ID_FILE_NEW:
        m_app->OnFileNew();
        break;
    case ID_FILE_OPEN:
        m_app->OnFileOpen();
        break;
    case ID_FILE_IMPORT:
        m_app->OnImport();
        break;
    case ID_APP_ABOUT:
        m_app->OnAppAbout();
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_FILE_CLOSE:
        mgr.CloseDocument(doc);
        break;
    case ID_FILE_SAVE:
        mgr.SaveDocument(doc);
        break;
    case ID_FILE_SAVE_AS:
        mgr.SaveDocumentAs(doc);
        break;
    case ID_WINDOW_NEW:
        mgr.InitialUpdateFrame(mgr.CreateFrame(doc));
        break;
    case ID_WINDOW_CASCADE:
        m_mdi->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE:
        m_mdi->tileSubWindows();
        break;
    case ID_WINDOW_ARRANGE:
        break;
    case ID_NEXT_PANE:
        MoveToPane(1);
        break;
    case ID_EDIT_UNDO:
        if (ConsoleHasFocus()) {
            if (DocumentView* v = ActiveView())
                v->RunCommand(id);
        } else {
            ActiveStack()->undo();
        }
        break;
    case ID_EDIT_REDO:
        ActiveStack()->redo();
        break;
    case ID_EDIT_FIND:
        m_find->ShowFind();
        break;
    case ID_EDIT_REPLACE:
        m_find->ShowReplace();
        break;
    case ID_EDIT_GOTO:
        if (const std::optional<int> number = askGoToNumber ? askGoToNumber() : std::nullopt)
            GoToNumber(*number);
        break;
    case ID_HELP_CONTENTS:
        m_app->OnHelpContents();
        break;
    case ID_WINDOW_TABBED:
        SetTabbedDocuments(Action(ID_WINDOW_TABBED)->isChecked());
        break;
    case ID_PREV_PANE:
        MoveToPane(-1);
        break;
    default:
        if (DocumentView* v = ActiveView())
            v->RunCommand(id);
        break;
    }
    UpdateCommandUI();
    return true;
}

QList<DocumentView*> CMainFrame::PanesOfActiveFrame() const
{
    QList<DocumentView*> panes;
    DocumentWindow* frame = m_app->Manager().ActiveFrame();
    if (!frame || !frame->GetDocument())
        return panes;
    for (DocumentView* v : frame->GetDocument()->Views()) {
        auto* w = dynamic_cast<QWidget*>(v);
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
    DocumentView* next = panes[((at < 0 ? 0 : at) + step + n) % n];
    if (DocumentWindow* frame = m_app->Manager().ActiveFrame())
        frame->SetActiveView(next);
    dynamic_cast<QWidget*>(next)->setFocus(Qt::TabFocusReason);
    next->OnActivateView();
}

QUndoStack* CMainFrame::ActiveStack() const
{
    Document* doc = m_app->Manager().ActiveDocument();
    return doc ? doc->UndoStack() : nullptr;
}

bool CMainFrame::ConsoleHasFocus() const
{
    // While the console has the focus, Undo takes back typing there, as in any text box.
    return qobject_cast<CSimulator*>(QApplication::focusWidget()) != nullptr;
}

void CMainFrame::UpdateCommandUI()
{
    m_updatePending = false;
    for (auto& [id, action] : m_actions)
        action->setEnabled(IsCommandEnabled(id));
    QUndoStack* stack = ConsoleHasFocus() ? nullptr : ActiveStack();
    const QString undo = stack && stack->canUndo() ? stack->undoText() : QString();
    const QString redo = stack && stack->canRedo() ? stack->redoText() : QString();
    Action(ID_EDIT_UNDO)->setText(undo.isEmpty() ? tr("&Undo\tCtrl+Z") : tr("&Undo %1\tCtrl+Z").arg(undo));
    Action(ID_EDIT_REDO)->setText(redo.isEmpty() ? tr("&Redo\tCtrl+Y") : tr("&Redo %1\tCtrl+Y").arg(redo));
    if (m_history->stack() != ActiveStack())
        m_history->setStack(ActiveStack());
}

void CMainFrame::ScheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(this, &CMainFrame::UpdateCommandUI, Qt::QueuedConnection);
}

void CMainFrame::ShowProblems(const QString& fileName, const QString& problems)
{
    const int count = m_problems->AddProblems(fileName, problems);
    m_problems->show();
    m_problems->raise();
    statusBar()->showMessage(tr("%1: %n reading problem(s), see Problems", nullptr, count).arg(fileName));
}

void CMainFrame::ShowReadingProblems(Document* doc)
{
    // The check without records only places the reading problems in their records.
    const Diku::RefCheckResult placed = Diku::CheckReferences({CheckedFileOf(doc, false)});
    const QString name = QFileInfo(QString::fromStdString(FindingPath(doc))).fileName();
    const int count = m_problems->AddFindings(name, placed.findings);
    m_problems->show();
    m_problems->raise();
    statusBar()->showMessage(tr("%1: %n reading problem(s), see Problems", nullptr, count).arg(name));
}

void CMainFrame::CheckReferences()
{
    const std::vector<Document*>& documents = m_app->Manager().Documents();
    std::vector<Diku::CheckedFile> files;
    for (Document* doc : documents)
        if (doc->AreaFile() || dynamic_cast<CDikuDocBase*>(doc))
            files.push_back(CheckedFileOf(doc, true));
    if (files.empty()) {
        statusBar()->showMessage(tr("Check References: no open files to check"));
        return;
    }
    Diku::RefCheckResult result;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        result = Diku::CheckReferences(files);
        QGuiApplication::restoreOverrideCursor();
    }
    m_problems->Clear();
    std::vector<Diku::Finding> ofFile;
    for (std::size_t i = 0; i <= result.findings.size(); ++i) {
        if (i == result.findings.size() || (!ofFile.empty() && result.findings[i].file != ofFile.front().file)) {
            m_problems->AddFindings(QFileInfo(QString::fromStdString(ofFile.front().file)).fileName(), ofFile);
            ofFile.clear();
        }
        if (i < result.findings.size())
            ofFile.push_back(result.findings[i]);
        else
            break;
    }
    m_problems->show();
    m_problems->raise();
    auto counted = [](int n, const char* one) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(one)).arg(QLatin1String(n == 1 ? "" : "s"));
    };
    QString text =
        tr("Check References: %1, %2").arg(counted(result.errors, "error"), counted(result.warnings, "warning"));
    for (const auto& [kind, references] : result.notChecked)
        text += tr("; no %1s open, %2 naming them not checked")
                    .arg(QString::fromStdString(kind), counted(references, "number"));
    statusBar()->showMessage(text);
}

bool CMainFrame::ShowFinding(const Diku::Finding& finding)
{
    Document* doc = nullptr;
    for (Document* d : m_app->Manager().Documents())
        if (FindingPath(d) == finding.file)
            doc = d;
    if (!doc) {
        statusBar()->showMessage(tr("%1 is no longer open").arg(QString::fromStdString(finding.file)));
        return false;
    }
    const QList<QMdiSubWindow*> frames = doc->Frames();
    if (!frames.isEmpty())
        m_mdi->setActiveSubWindow(frames.front());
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
    if (finding.nth > 0 && at < file->Count() && file->At(at)->GetVnum() == finding.vnum)
        item = file->At(at);
    for (DocumentView* view : doc->Views()) {
        if (!view->ShowRecord(item))
            continue;
        if (auto* w = dynamic_cast<QWidget*>(view))
            w->setFocus();
        if (view->CommandEnabled(ID_EDIT_EDIT))
            view->RunCommand(ID_EDIT_EDIT);
        return true;
    }
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The window as the builder left it, before its documents go.
    SaveWindowState();
    if (m_app->Manager().CloseAllDocuments())
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::GoToNumber(int number)
{
    DocumentManager& mgr = m_app->Manager();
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
        for (Diku::DikuFileBase* f : {static_cast<Diku::DikuFileBase*>(&area->rooms),
                                      static_cast<Diku::DikuFileBase*>(&area->mobiles),
                                      static_cast<Diku::DikuFileBase*>(&area->objects),
                                      static_cast<Diku::DikuFileBase*>(&area->shops),
                                      static_cast<Diku::DikuFileBase*>(&area->zones)})
            if (std::find(files.begin(), files.end(), f) == files.end())
                files.push_back(f);
    } else if (auto* records = qobject_cast<CDikuDocBase*>(doc)) {
        files.push_back(&records->File());
    }
    for (Diku::DikuFileBase* f : files) {
        const Diku::DikuItem* record = f->FindVnum(number);
        if (!record)
            continue;
        if (active && active->ShowRecord(record))
            return true;
        for (DocumentView* v : PanesOfActiveFrame()) {
            if (v != active && v->ShowRecord(record)) {
                frame->SetActiveView(v);
                dynamic_cast<QWidget*>(v)->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        }
    }
    statusBar()->showMessage(tr("No record numbered %1 in %2").arg(number).arg(doc->Title()));
    return false;
}

void CMainFrame::SetTabbedDocuments(bool tabbed)
{
    m_mdi->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (tabbed) {
        m_mdi->setTabsClosable(true);
        m_mdi->setTabsMovable(true);
        m_mdi->setDocumentMode(true);
    }
    Action(ID_WINDOW_TABBED)->setChecked(tabbed);
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    settings.setValue(QStringLiteral("Window/TabbedDocuments"), tabbed);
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
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The first run: most of the screen, centred, rather than a small fixed size.
        const QRect area = screen->availableGeometry();
        const QSize size = (area.size() * 0.85).expandedTo(QSize(1000, 680)).boundedTo(area.size());
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    }
    const QByteArray state = settings.value(QStringLiteral("Window/State")).toByteArray();
    if (!state.isEmpty())
        restoreState(state);
    SetTabbedDocuments(settings.value(QStringLiteral("Window/TabbedDocuments"), false).toBool());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    m_app->OpenFiles(files);
}

} // namespace Quorvane
