#include "RecordReplace.h"

#include "Diku/RecordSearch.h"

namespace Quorvane {

int ApplyRecordReplacements(std::vector<RecordReplacement>& replacements)
{
    int applied = 0;
    for (RecordReplacement& r : replacements)
        if (r.record && r.modified && Diku::AssignRecord(*r.record, *r.modified))
            ++applied;
    return applied;
}

} // namespace Quorvane
