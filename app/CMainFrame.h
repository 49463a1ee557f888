#pragma once
// The main window: the MDI area, the menus, the tool bar, the status bar and the Problems pane.
// Edit commands go to the active view (the view of the active window that last had the focus).

#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>

#include "Diku/Finding.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QDockWidget;
class QUndoStack;
class QUndoView;

namespace Quorvane {

class CQuorvane;
class Document;
class DocumentView;
class FindPane;
class ProblemsPane;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CQuorvane* app);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_mdi; }
    ProblemsPane* Problems() const { return m_problems; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* Action(int id) const;
    QMenu* EditMenu() const { return m_editMenu; }
    QDockWidget* HistoryPane() const { return m_historyDock; }

    // The view that edit commands reach, or none.
    DocumentView* ActiveView() const;
    // Runs a command as its menu item would: only when it is enabled.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    // Brings every action's enabled state up to date (also done after each change a view reports).
    void UpdateCommandUI();

    // Check References: the reference checker over all open documents, into the Problems pane.
    QAction* CheckReferencesAction() const { return m_checkReferences; }
    void CheckReferences();
    // Selects the record a problem names in its document's list or tree and opens its editor;
    // false when no open document holds it.
    bool ShowFinding(const Diku::Finding& finding);
    // Finding and reaching records.
    FindPane* Find() const { return m_find; }
    // Go To: selects the record with this number in the active window (its active view first);
    // false, with a word in the status bar, when the window holds no such record.
    bool GoToNumber(int number);
    // The number Go To asks for; empty when cancelled. Tests answer it themselves.
    std::function<std::optional<int>()> askGoToNumber;

    // Window > Tabbed Documents: the documents as tabs instead of windows (remembered).
    void SetTabbedDocuments(bool tabbed);
    bool TabbedDocuments() const;
    // The main window's size, position, bars, panes and splitters, kept between runs.
    void SaveWindowState() const;
    void RestoreWindowState();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RebuildEditMenu();
    void RebuildRecentFiles();
    void RebuildWindowMenu();
    void UpdateTitle();
    void ScheduleUpdate();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void ShowProblems(const QString& fileName, const QString& problems);
    void ShowReadingProblems(Document* doc);
    // The visible views of the active window, in their order; F6 moves the focus along them.
    QList<DocumentView*> PanesOfActiveFrame() const;
    void MoveToPane(int step);
    // The undo stack of the active document, or none.
    QUndoStack* ActiveStack() const;
    bool ConsoleHasFocus() const;

    CQuorvane* m_app;
    QMdiArea* m_mdi;
    ProblemsPane* m_problems;
    FindPane* m_find = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::map<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_editMenuAction = nullptr;
    QAction* m_windowMenuAction = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    bool m_updatePending = false;
    QAction* m_checkReferences = nullptr;
    QDockWidget* m_historyDock = nullptr;
    QUndoView* m_history = nullptr;
};

} // namespace Quorvane
