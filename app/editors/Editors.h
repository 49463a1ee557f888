#pragma once

namespace Quorvane {
// Routes every record's Edit() to its editor dialog.
void InstallEditors();
}
