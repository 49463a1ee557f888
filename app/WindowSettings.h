#pragma once
// What the document windows keep between runs and share with the main window's keys.

class QMdiSubWindow;
class QWidget;

namespace Quorvane {

// Every splitter inside the window's contents takes the sizes it last had (per kind of window) and
// remembers them when the builder moves it.
void RememberSplitters(QWidget* contents);

// A sub-window's own menu binds the standard Close keys, which on most desktops include Ctrl+W;
// with File > Close on the same key neither would run. The sub-window gives that key up.
void LeaveCloseKeyToMainWindow(QMdiSubWindow* window);

// A maximised document keeps its own title bar, with its own buttons, instead of moving them into
// the menu bar and appending "- [title]" to the main window's title.
void KeepTitleBarWhenMaximized(QMdiSubWindow* window);

} // namespace Quorvane
