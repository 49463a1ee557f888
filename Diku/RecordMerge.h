#pragma once
// Saving a changed record without rewriting the fields nobody touched: the record's read text
// keeps every line, spelling, blank and comment of its unchanged fields, and only the lines of the
// changed fields are written anew.

#include <string>
#include <string_view>
#include <vector>

namespace Diku {

class DikuItem;

struct MergedRecord {
    std::string text;
    // The text is the read text with the changed lines put in; false when no such text reads
    // back as the record and the writer's form was taken whole instead.
    bool merged = false;
};

// The text a save writes for record, whose read text is readText. Lines made new end with CR LF
// when crlf. Whatever comes out reads back as the record does.
MergedRecord MergeEditedRecord(const DikuItem& record, std::string_view readText, bool crlf);

// For an editor's OK: the lines of a damaged record's read text that saving edited in place of
// record would drop, as they stand. Empty when the edit keeps all of them, or the record was read
// whole.
std::vector<std::string> UnreadLinesDroppedBy(const DikuItem& record, const DikuItem& edited);

// Line-level matching, exposed for the tests: pairs (i, j) of equal items of two sequences,
// increasing in both, as many as there can be (both sequences given by keys).
std::vector<std::pair<int, int>> MatchSequences(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b);

} // namespace Diku
