#pragma once
// The texts, shortcuts and status-bar prompts of every command, shared by the main menu, the tool bar
// and the views' popup menus, and the signal by which views say that what is enabled may have changed.

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

namespace Quorvane {

class DocumentView;

struct CommandInfo {
    int id;
    QString menuText;  // "Cu&t\tCtrl+X": the text after the tab is what the menu shows as the key
    QList<QKeySequence> keys;
    QString prompt;  // the status-bar text
};

const CommandInfo* FindCommandInfo(int id);

// The popup menu of a view (commands go to that view); ID_SEPARATOR marks the separators.
void ShowCommandMenu(DocumentView* target, QWidget* owner, const QPoint& globalPos, const QList<int>& ids);
QMenu* BuildCommandMenu(DocumentView* target, QWidget* owner, const QList<int>& ids);

class CommandState : public QObject {
    Q_OBJECT
public:
    static CommandState* Instance();
    // A view's selection, contents or the clipboard changed: the main frame re-checks its commands.
    static void Changed() { emit Instance()->changed(); }

signals:
    void changed();
};

} // namespace Quorvane
