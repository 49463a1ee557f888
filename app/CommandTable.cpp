/*
 * Builds one table of command descriptions on first use and answers questions about it: the
 * description of an id, every id, a command's icon, the main window's action for an id, and the
 * popup menus of views. The table is a function-local static, filled once by a lambda and never
 * changed afterwards, so pointers into it stay valid. Popup menus prefer the main window's shared
 * actions, found by their data id. Where no shared action exists, they make their own actions that
 * call the target view directly.
 */
#include "CommandTable.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QWidget>

#include <map>

#include "Commands.h"
#include "Document.h"

namespace Quorvane {

namespace {

// A std::map keyed by id, so walking it yields commands in ascending id order, not in the order
// they are added below.
const std::map<int, CommandInfo>& Table()
{
    using K = QKeySequence;
    static const std::map<int, CommandInfo> table = [] {
        std::map<int, CommandInfo> t;
        // Writing through t[id] means a second add with the same id replaces the first. The
        // defaults give no theme icon, no file and a standard pixmap of -1, which CommandIcon
        // treats as none.
        auto add = [&t](int id, const char* text, QList<QKeySequence> keys, const char* prompt,
                        const char* iconName = "", const char* iconFile = "", int standardIcon = -1) {
            t[id] = CommandInfo{id,
                                QString::fromUtf8(text),
                                std::move(keys),
                                QString::fromUtf8(prompt),
                                QString::fromLatin1(iconName),
                                QString::fromLatin1(iconFile),
                                standardIcon};
        };
        // The text after the tab is only shown; the key sequences that are actually bound are the
        // separate list passed next.
        add(ID_FILE_NEW, "&New\tCtrl+N", {K(Qt::CTRL | Qt::Key_N)}, "Create a new document", "", "",
            QStyle::SP_FileIcon);
        add(ID_FILE_OPEN, "&Open...\tCtrl+O", {K(Qt::CTRL | Qt::Key_O)}, "Open an existing document", "", "",
            QStyle::SP_DialogOpenButton);
        add(ID_FILE_IMPORT, "Import...\tCtrl+I", {K(Qt::CTRL | Qt::Key_I)}, "Import a non-Gloamweald area");
        add(ID_FILE_CLOSE, "&Close", {K(Qt::CTRL | Qt::Key_W)}, "Close the active document", "", "",
            QStyle::SP_DialogCloseButton);
        add(ID_FILE_SAVE, "&Save\tCtrl+S", {K(Qt::CTRL | Qt::Key_S)}, "Save the active document", "", "",
            QStyle::SP_DialogSaveButton);
        add(ID_FILE_SAVE_AS, "Save &As...", {}, "Save the active document with a new name");
        add(ID_FILE_EXPORT_MAP, "Export &Map...", {}, "Write the map of the level shown as a PNG or SVG picture");
        add(ID_FILE_EXPORT_ATLAS, "Export A&tlas...", {}, "Write every zone's map as one PDF atlas with an index page");
        add(ID_FILE_PRINT, "&Print...\tCtrl+P", {K(Qt::CTRL | Qt::Key_P)}, "Print the active document",
            "document-print", ":/print.png");
        add(ID_FILE_PRINT_PREVIEW, "Print Pre&view", {}, "Display full pages", "document-print-preview");
        add(ID_FILE_PRINT_SETUP, "P&rint Setup...", {}, "Change the printer and printing options");
        add(ID_APP_EXIT, "E&xit", {}, "Quit the application; prompts to save documents");
        add(ID_APP_ABOUT, "&About Quorvane...", {}, "Display program information, version number and copyright", "",
            "", QStyle::SP_MessageBoxInformation);
        // A command may carry several key sequences: Undo answers to both Ctrl+Z and
        // Alt+Backspace.
        add(ID_EDIT_UNDO, "&Undo\tCtrl+Z", {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)},
            "Undo the last action");
        add(ID_EDIT_REDO, "&Redo\tCtrl+Y",
            {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), K(Qt::CTRL | Qt::Key_Y)}, "Redo the previously undone action");
        add(ID_EDIT_CUT, "Cu&t\tCtrl+X", {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)},
            "Cut the selection and put it on the Clipboard", "edit-cut", ":/cut.png");
        add(ID_EDIT_COPY, "&Copy\tCtrl+C", {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)},
            "Copy the selection and put it on the Clipboard", "edit-copy", ":/copy.png");
        add(ID_EDIT_PASTE, "&Paste\tCtrl+V", {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)},
            "Insert Clipboard contents", "edit-paste", ":/paste.png");
        add(ID_EDIT_CLEAR, "C&lear\tDel", {K(Qt::Key_Delete)}, "Erase the selection");
        add(ID_EDIT_SELECT_ALL, "Select &All", {}, "Select the entire document");
        add(ID_EDIT_EDIT, "&Edit...\tCtrl+E", {K(Qt::CTRL | Qt::Key_E)}, "Open the editor of the selected record");
        add(ID_EDIT_DUPLICATE, "&Duplicate\tCtrl+D", {K(Qt::CTRL | Qt::Key_D)}, "Add a copy of the selected record");
        add(ID_EDIT_ADD, "&Add\tCtrl+A", {K(Qt::CTRL | Qt::Key_A)}, "Add a new record");
        add(ID_EDIT_RENUMBER, "&Renumber...\tCtrl+R", {K(Qt::CTRL | Qt::Key_R)},
            "Renumber the records of the area");
        add(ID_NEXT_PANE, "Next Pane\tF6", {K(Qt::Key_F6)}, "Switch to the next window pane");
        add(ID_PREV_PANE, "Previous Pane\tShift+F6", {K(Qt::SHIFT | Qt::Key_F6)},
            "Switch back to the previous window pane");
        add(ID_WINDOW_NEW, "&New Window", {}, "Open another window for the active document");
        add(ID_WINDOW_CASCADE, "&Cascade", {}, "Arrange windows so they overlap");
        add(ID_WINDOW_TILE, "&Tile", {}, "Arrange windows as non-overlapping tiles");
        add(ID_EDIT_FIND, "&Find...\tCtrl+F", {K(Qt::CTRL | Qt::Key_F)},
            "Find records by number or by a word of their texts in every open document", "edit-find");
        add(ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", {K(Qt::CTRL | Qt::Key_H)},
            "Replace text in the records that Find lists");
        add(ID_EDIT_GOTO, "&Go To...\tCtrl+G", {K(Qt::CTRL | Qt::Key_G)},
            "Select the record with a given number in the active window");
        add(ID_VIEW_CHECK_REFERENCES, "Check &References\tF7", {K(Qt::Key_F7)},
            "Check the numbers that records of the open files use to name each other");
        add(ID_HELP_CONTENTS, "&Contents\tF1", {K(Qt::Key_F1)}, "Open the user guide", "help-contents", "",
            QStyle::SP_DialogHelpButton);
        add(ID_WINDOW_TABBED, "Ta&bbed Documents", {}, "Show the documents as tabs instead of windows");
        return t;
    }();
    return table;
}

} // namespace

// Returns a pointer into the static table, or null for any id not added above. This includes
// ID_SEPARATOR (0), ID_EDIT_NEXT and ID_EDIT_PREV.
const CommandInfo* FindCommandInfo(int id)
{
    const auto& t = Table();
    auto it = t.find(id);
    return it == t.end() ? nullptr : &it->second;
}

// The order follows the map, so ID_EDIT_DUPLICATE (32774) comes before ID_FILE_NEW (57600).
QList<int> AllCommands()
{
    QList<int> ids;
    for (const auto& entry : Table())
        ids << entry.first;
    return ids;
}

// A standard pixmap wins, but only when a widget is given to take the style from. Otherwise the
// theme icon is tried, with the file as its fallback. For ID_FILE_PRINT, which has no pixmap, this
// gives the theme's "document-print" or else ":/print.png". ID_FILE_NEW asked without a widget has
// neither a name nor a file and gets a null icon.
QIcon CommandIcon(const CommandInfo& info, QWidget* styleOf)
{
    if (info.standardIcon >= 0 && styleOf)
        return styleOf->style()->standardIcon(static_cast<QStyle::StandardPixmap>(info.standardIcon));
    const QIcon fallback = info.iconFile.isEmpty() ? QIcon() : QIcon(info.iconFile);
    return info.iconName.isEmpty() ? fallback : QIcon::fromTheme(info.iconName, fallback);
}

// Looks only at the actions of the widget's top-level window. An action with no data converts to
// 0, which is not a table id. The FindCommandInfo check also makes any id missing from the table
// return null.
QAction* FindCommandAction(QWidget* inside, int id)
{
    if (!inside)
        return nullptr;
    for (QAction* a : inside->window()->actions())
        if (a->data().toInt() == id && FindCommandInfo(id))
            return a;
    return nullptr;
}

// The menu is parented to the owner, so the owner deletes it if nothing else does first. Each id
// becomes a separator, a shared action, or a local action, in the order given.
QMenu* BuildCommandMenu(DocumentView* target, QWidget* owner, const QList<int>& ids)
{
    auto* menu = new QMenu(owner);
    for (int id : ids) {
        if (id == ID_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        // A shared action is reused as it is; only its enabled state is set here, from the target
        // view.
        if (QAction* shared = FindCommandAction(owner, id)) {
            // The click that opened the menu may have just made the view the active one; the main
            // window re-reads its rules after this event, and would agree.
            shared->setEnabled(target && target->CommandEnabled(id));
            menu->addAction(shared);
            continue;
        }
        const CommandInfo* info = FindCommandInfo(id);
        // A command missing from the table still gets an entry, labelled with its bare number.
        QAction* a = menu->addAction(info ? info->menuText : QString::number(id));
        a->setData(id);
        if (info)
            a->setStatusTip(info->prompt);
        a->setEnabled(target && target->CommandEnabled(id));
        // The enabled check is repeated at click time, because the view's state may have changed
        // while the menu was open. The connection's context is the menu, so it ends when the menu
        // is destroyed.
        QObject::connect(a, &QAction::triggered, menu, [target, id] {
            if (target && target->CommandEnabled(id))
                target->RunCommand(id);
        });
    }
    return menu;
}

// popup() returns at once. WA_DeleteOnClose frees the menu when it closes.
void ShowCommandMenu(DocumentView* target, QWidget* owner, const QPoint& globalPos, const QList<int>& ids)
{
    QMenu* menu = BuildCommandMenu(target, owner, ids);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// Nothing is emitted for a null view or a view without a document.
void CommandsChanged(const DocumentView* view)
{
    if (Document* doc = view ? view->GetDocument() : nullptr)
        emit doc->commandsChanged();
}

} // namespace Quorvane
