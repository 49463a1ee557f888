#pragma once
// The one place where Replace changes records: each record takes the fields of a modified copy.
// Replace All hands every record it changes over in one call, so that the whole replacement can
// become one step of a document's undo history.

#include <memory>
#include <string>
#include <vector>

#include "Diku/DikuItem.h"

namespace Quorvane {

class Document;

struct RecordReplacement {
    Document* document = nullptr;
    Diku::DikuItem* record = nullptr;
    std::unique_ptr<Diku::DikuItem> modified;
    int matches = 0;
};

// A replacement refused because it would give a field a value no record may hold.
struct SkippedReplacement {
    std::string record;   // "Room #4201"
    std::string problem;  // "A line of Desc cannot end with ~"
    int matches = 0;
};

// Applies every replacement in order, but none that fails the field rules; returns how many
// records took their copy, and names the refused ones in `skipped`.
int ApplyRecordReplacements(std::vector<RecordReplacement>& replacements,
                            std::vector<SkippedReplacement>* skipped = nullptr);

} // namespace Quorvane
