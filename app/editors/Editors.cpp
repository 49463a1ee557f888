#include "editors/Editors.h"

namespace Quorvane {
void InstallEditors() {}
}
