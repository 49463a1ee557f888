#include "CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "CMapView.h"
#include "CQuorvane.h"
#include "CommandTable.h"
#include "Commands.h"
#include "DocumentManager.h"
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
    case ID_EDIT_UNDO:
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
    setAcceptDrops(true);
    resize(1000, 680);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    DocumentManager& mgr = m_app->Manager();
    mgr.Hooks().showProblems = [this](const QString& f, const QString& p) { ShowProblems(f, p); };
    connect(&mgr, &DocumentManager::recentFilesChanged, this, &CMainFrame::RebuildRecentFiles);
    connect(&mgr, &DocumentManager::documentOpened, this, [this](Document* doc) {
        connect(doc, &Document::titleChanged, this, &CMainFrame::UpdateTitle);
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
                       ID_APP_EXIT,   ID_APP_ABOUT,          ID_EDIT_UNDO,        ID_EDIT_CUT,      ID_EDIT_COPY,
                       ID_EDIT_PASTE, ID_EDIT_CLEAR,         ID_EDIT_EDIT,        ID_EDIT_DUPLICATE, ID_EDIT_ADD,
                       ID_EDIT_RENUMBER, ID_WINDOW_NEW,      ID_WINDOW_CASCADE,   ID_WINDOW_TILE,   ID_WINDOW_ARRANGE,
                       ID_NEXT_PANE,  ID_PREV_PANE};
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

    m_windowMenu = new QMenu(tr("&Window"), this);
    m_windowMenuAction = menuBar()->addMenu(m_windowMenu);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildWindowMenu);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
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
    setWindowTitle(doc ? QStringLiteral("Quorvane - %1").arg(doc->Title()) : QStringLiteral("Quorvane"));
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
        return true;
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

void CMainFrame::UpdateCommandUI()
{
    m_updatePending = false;
    for (auto& [id, action] : m_actions)
        action->setEnabled(IsCommandEnabled(id));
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

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_app->Manager().CloseAllDocuments())
        event->accept();
    else
        event->ignore();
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
