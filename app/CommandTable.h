#pragma once
// The texts, shortcuts, icons and status-bar prompts of every command, from which the main window
// makes its actions once; and the popup menus of the views, which show those same actions.

#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QString>

class QAction;
class QIcon;
class QMenu;
class QWidget;

namespace Quorvane {

class DocumentView;

struct CommandInfo {
    int id;
    QString menuText;  // "Cu&t\tCtrl+X": the text after the tab is what the menu shows as the key
    QList<QKeySequence> keys;
    QString prompt;    // the status-bar text
    QString iconName;  // a freedesktop icon name; empty for none
    QString iconFile;  // the picture used where the desktop theme has no such icon
    int standardIcon = -1;  // a QStyle::StandardPixmap, used before the two above
};

// The command's icon as the table describes it; a null icon for none.
QIcon CommandIcon(const CommandInfo& info, QWidget* styleOf);

const CommandInfo* FindCommandInfo(int id);
// Every command of the table, in the order of the command numbers.
QList<int> AllCommands();

// The window-wide action of a command that the main window made, looked up from any widget inside
// it; none outside a main window.
QAction* FindCommandAction(QWidget* inside, int id);

// The popup menu of a view: the main window's own actions (so the enabled state is the menu bar's),
// or, for a view outside a main window, actions that go to that view. ID_SEPARATOR marks separators.
void ShowCommandMenu(DocumentView* target, QWidget* owner, const QPoint& globalPos, const QList<int>& ids);
QMenu* BuildCommandMenu(DocumentView* target, QWidget* owner, const QList<int>& ids);

// A view's selection or contents changed what its commands can do: the main window re-reads their
// enabled state (through the document's commandsChanged signal).
void CommandsChanged(const DocumentView* view);

} // namespace Quorvane
