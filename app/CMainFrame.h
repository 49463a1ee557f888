#pragma once
// The main window: the MDI area, the menus, the tool bar, the status bar and the Problems pane.
// Every command is an action made once from the command table; each has its work and its rule for
// being enabled, and the rules are read again whenever the active document, its undo stack, its
// views, the focus or the clipboard signal a change. Edit commands go to the active view (the view
// of the active window that last had the focus).

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "Commands.h"
#include "Diku/Finding.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QDockWidget;
class QDialog;
class QListWidget;
class QStackedWidget;
class QPrinter;
class QPrintPreviewDialog;
class QUndoGroup;
class QUndoStack;
class QUndoView;

namespace Quorvane {

class Document;
class DocumentManager;
class DocumentView;
class FindPane;
class ProblemsPane;
class StartPage;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(DocumentManager& manager);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_mdi; }
    // Shown instead of the documents' area while no document is open.
    StartPage* Start() const { return m_start; }
    bool StartPageShown() const;
    // The Window menu names this many windows; "More Windows..." lists them all.
    static constexpr int MaxWindowMenuItems = 9;
    ProblemsPane* Problems() const { return m_problems; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* Action(int id) const;
    QMenu* EditMenu() const { return m_editMenu; }
    QDockWidget* HistoryPane() const { return m_historyDock; }
    // The undo stacks of the open documents; the active one follows the active window.
    QUndoGroup* UndoGroup() const { return m_undoGroup; }

    // The view that edit commands reach, or none.
    DocumentView* ActiveView() const;
    // Gives a command its work and its rule for being enabled (none: always). The application
    // object binds the commands that are its own (New, Open, Import, About, Help) this way.
    void SetCommand(int id, std::function<void()> run, std::function<bool()> enabled = {});
    // Runs a command as its menu item would: only when it is enabled.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    // Brings every action's enabled state up to date (done after the changes listed above).
    void UpdateCommandUI();

    // File > Print, Print Preview and Print Setup share one printer, so the set-up holds for both.
    QPrinter* Printer();
    // Paints the active document onto the printer: the map when the map is the active view, the
    // records as tables otherwise. The number of pages; 0 with no document.
    int PrintActiveDocument(QPrinter* printer);
    // The preview of PrintActiveDocument, not yet shown.
    QPrintPreviewDialog* CreatePrintPreview();

    // Check References: the reference checker over all open documents, into the Problems pane.
    QAction* CheckReferencesAction() const { return Action(ID_VIEW_CHECK_REFERENCES); }
    void CheckReferences();
    // Selects the record a problem names in its document's list or tree and opens its editor;
    // false when no open document holds it.
    bool ShowFinding(const Diku::Finding& finding);
    // Finding and reaching records.
    FindPane* Find() const { return m_find; }
    // Go To: selects the record with this number in the active window (its active view first);
    // false, with a word in the status bar, when the window holds no such record.
    bool GoToNumber(int number);

    // Window > Tabbed Documents: the documents as tabs instead of windows (remembered).
    void SetTabbedDocuments(bool tabbed);
    bool TabbedDocuments() const;
    // The main window's size, position, bars, panes and splitters, kept between runs.
    void SaveWindowState() const;
    void RestoreWindowState();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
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
    void ShowMoreWindows();
    void ShowStartPageIfEmpty();
    // Keeps the restored window within the screen it is on.
    void ClampToScreen();
    void BindCommands();
    void UpdateUndoTexts();
    void UpdateTitle();
    void ScheduleUpdate();
    void OnActiveWindowChanged();
    void OnFocusChanged(QWidget* old, QWidget* now);
    // The number Go To asks for (the "goToDialog", run through the asker); empty when cancelled.
    std::optional<int> AskGoToNumber();
    // What the readers reported when the document was last read, in place of what it had.
    void ShowReadingProblems(Document* doc);
    // The visible views of the active window, in their order; F6 moves the focus along them.
    QList<DocumentView*> PanesOfActiveFrame() const;
    void MoveToPane(int step);
    // The undo stack of the active document, or none.
    QUndoStack* ActiveStack() const;
    // A text box inside a view (the simulator console) has the focus: Undo takes back its typing.
    bool TextBoxHasFocus() const;
    void Print();
    void PrintPreview();
    void PrintSetup();

    struct Command {
        QAction* action = nullptr;
        std::function<void()> run;
        std::function<bool()> enabled;
    };

    DocumentManager& m_manager;
    QStackedWidget* m_central = nullptr;
    StartPage* m_start = nullptr;
    QMdiArea* m_mdi;
    ProblemsPane* m_problems;
    FindPane* m_find = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::map<int, Command> m_commands;
    QUndoGroup* m_undoGroup = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_editMenuAction = nullptr;
    QAction* m_windowMenuAction = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    bool m_updatePending = false;
    bool m_shownOnce = false;
    QDockWidget* m_historyDock = nullptr;
    QUndoView* m_history = nullptr;
};

} // namespace Quorvane
