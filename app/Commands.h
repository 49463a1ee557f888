#pragma once
// Command numbers shared by menus, shortcuts, the tool bar and the views that carry them out.
// They keep the resource numbers of the original program so that tests and views agree on them.

namespace Quorvane {

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE = 57651,
    ID_EDIT_DUPLICATE = 32774,
    ID_EDIT_ADD = 32775,
    ID_EDIT_RENUMBER = 32778,
    ID_EDIT_EDIT = 32780,
    ID_FILE_IMPORT = 32787,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    // Finding and reaching records, the help, and the MDI area's tabbed mode.
    ID_EDIT_FIND = 57636,
    ID_EDIT_REPLACE = 57641,
    ID_EDIT_GOTO = 32850,
    ID_HELP_CONTENTS = 57668,
    ID_WINDOW_TABBED = 32851,
    // Our own commands: the map picture to a file, and the reference check.
    ID_FILE_EXPORT_MAP = 32852,
    ID_FILE_EXPORT_ATLAS = 32854,
    ID_VIEW_CHECK_REFERENCES = 32853,
    // The Next and Prev buttons of the record editors.
    ID_EDIT_NEXT = 1079,
    ID_EDIT_PREV = 1080,
};

// A separator in a list of command numbers (menus built from such lists).
constexpr int ID_SEPARATOR = 0;

} // namespace Quorvane
