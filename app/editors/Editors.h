#pragma once

class QWidget;
namespace Diku {
class DikuItem;
}

namespace Quorvane {
// Routes every record's Edit() to its editor dialog. superUser decides whether the flag editor
// offers the bits reserved to super users.
void InstallEditors(bool superUser = false);

// Opens the editor of the record's kind modally; 1 for Next, -1 for Prev, 0 otherwise.
int EditRecord(Diku::DikuItem& item, QWidget* parent);
}
