/*
 * Turns each replacement into a ReplaceRecordCommand and gathers these into one CompositeCommand
 * per document, in the order the documents first appear. Each group then goes to its document's
 * Perform, or is applied directly when the document is null.
 */
#include "RecordReplace.h"

#include <map>

#include "Diku/EditCommand.h"
#include "Diku/FieldRules.h"
#include "Document.h"

namespace Quorvane {

int ApplyRecordReplacements(std::vector<RecordReplacement>& replacements, std::vector<SkippedReplacement>* skipped)
{
    // One undo step per document, so that Undo takes back a whole Replace All at once.
    std::map<Document*, std::unique_ptr<Diku::CompositeCommand>> steps;
    std::vector<Document*> order;
    int applied = 0;
    for (RecordReplacement& r : replacements) {
        if (!r.record || !r.modified)
            continue;
        const std::vector<Diku::FieldProblem> problems = Diku::CheckFields(*r.modified, r.record);
        // Only the first field problem is reported for a refused record.
        if (!problems.empty()) {
            if (skipped)
                skipped->push_back({Diku::RecordLabel(*r.record), problems.front().Text(), r.matches});
            continue;
        }
        // IfChanged yields null when the copy changes nothing; such an entry is counted neither as
        // applied nor as skipped. The copy is moved out of the entry.
        auto command = Diku::ReplaceRecordCommand::IfChanged(*r.record, std::move(r.modified), "Replace in");
        if (!command)
            continue;
        auto& step = steps[r.document];
        if (!step) {
            step = std::make_unique<Diku::CompositeCommand>("Replace All");
            order.push_back(r.document);
        }
        step->Add(std::move(command));
        ++applied;
    }
    for (Document* doc : order) {
        if (doc)
            doc->Perform(std::move(steps[doc]));
        else
            Diku::ApplyAndForget(std::move(steps[doc]));
    }
    return applied;
}

} // namespace Quorvane
