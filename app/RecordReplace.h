#pragma once
// The one place where Replace changes records: each record takes the fields of a modified copy.
// Replace All hands every record it changes over in one call, so that the whole replacement can
// become one step of a document's undo history.

#include <memory>
#include <vector>

#include "Diku/DikuItem.h"

namespace Quorvane {

class Document;

struct RecordReplacement {
    Document* document = nullptr;
    Diku::DikuItem* record = nullptr;
    std::unique_ptr<Diku::DikuItem> modified;
};

// Applies every replacement in order; returns how many records took their copy.
int ApplyRecordReplacements(std::vector<RecordReplacement>& replacements);

} // namespace Quorvane
