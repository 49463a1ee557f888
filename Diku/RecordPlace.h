#pragma once
// Where inside a record a jump should land: a problem about an exit opens the room editor on that
// exit, a reset problem on that zone command, a search match on the matched text. Computed from
// what the model knows (a finding's line, a match's field and position), so that every editor
// can show it the same way.

#include <cstddef>
#include <string>

namespace Diku {

class DikuItem;
struct Finding;

struct RecordPlace {
    enum class Part { Record, Exit, ZoneCommand, Text };

    std::string kind;  // "room", "mobile", "object", "shop", "zone"; empty: no place
    int vnum = 0;
    Part part = Part::Record;
    // Exit: its position among the room's exits. ZoneCommand: among the zone's commands.
    // Text: which of the record's texts of that field name (the third "Comment" is 2).
    int index = -1;
    std::string field;   // Text: the field as searching names it ("Description", "Exit keywords")
    // Text: the match, and where it starts counted in characters with a CR LF pair as one, as an
    // editor shows the text.
    std::string match;
    std::size_t offset = 0;

    bool IsValid() const { return !kind.empty(); }
};

// The place a finding names: the exit or zone command it is about, or else the record as a whole.
RecordPlace PlaceOfFinding(const Finding& finding);

// The place of a search match: the text at position `field` of VisitRecordTexts' order, and the
// stretch [position, position + length) of it.
RecordPlace PlaceOfMatch(DikuItem& record, int field, std::size_t position, std::size_t length);

} // namespace Diku
