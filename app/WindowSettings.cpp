/*
 * Provides helpers that are applied to each document window. RememberSplitters restores each
 * splitter's state from QSettings and saves it again after every move. LeaveCloseKeyToMainWindow
 * removes Ctrl+W from the shortcuts in a sub-window's system menu. KeepTitleBarWhenMaximized gives
 * sub-windows a single shared proxy style that changes one style hint.
 */
#include "WindowSettings.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QSettings>
#include <QSplitter>

namespace Quorvane {

void RememberSplitters(QWidget* contents)
{
    if (!contents)
        return;
    QList<QSplitter*> splitters = contents->findChildren<QSplitter*>();
    // findChildren finds only descendants, so a splitter passed as the contents itself is added
    // here.
    if (auto* self = qobject_cast<QSplitter*>(contents))
        splitters.prepend(self);
    for (QSplitter* splitter : splitters) {
        // The key is the splitter's class name without its namespace, so a class A::B uses
        // "Splitters/B", and every plain QSplitter shares "Splitters/QSplitter".
        const QString key = QStringLiteral("Splitters/%1").arg(
            QString::fromLatin1(splitter->metaObject()->className()).section(QStringLiteral("::"), -1));
        QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
        const QByteArray state = settings.value(key).toByteArray();
        // With no saved state, the splitter keeps the sizes its layout gave it.
        if (!state.isEmpty())
            splitter->restoreState(state);
        // The state is saved on every move; the splitter is the context, so the connection dies
        // with it.
        QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [splitter, key] {
            QSettings s(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
            s.setValue(key, splitter->saveState());
        });
    }
}

void LeaveCloseKeyToMainWindow(QMdiSubWindow* window)
{
    QMenu* menu = window ? window->systemMenu() : nullptr;
    if (!menu)
        return;
    const QKeySequence mainClose(Qt::CTRL | Qt::Key_W);
    for (QAction* a : menu->actions()) {
        QList<QKeySequence> keys = a->shortcuts();
        // removeAll returns how many were removed, so only actions that had Ctrl+W are changed,
        // and their other keys stay.
        if (keys.removeAll(mainClose) > 0)
            a->setShortcuts(keys);
    }
}

namespace {

class MaximizedFrameStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Forces this hint on; every other hint comes from the base style.
        if (hint == SH_Workspace_FillSpaceOnMaximize)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void KeepTitleBarWhenMaximized(QMdiSubWindow* window)
{
    // One style is shared by all windows and owned by the application; the QPointer makes a new
    // one if it was deleted.
    static QPointer<MaximizedFrameStyle> style;
    if (!style) {
        style = new MaximizedFrameStyle;
        style->setParent(qApp);
    }
    if (window)
        window->setStyle(style);
}

} // namespace Quorvane
