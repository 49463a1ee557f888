/*
 * Turns a finding or a search match into a RecordPlace. PlaceOfFinding copies the finding's kind
 * and vnum, and picks an exit or zone command part only when the kind fits and its index is set.
 * PlaceOfMatch walks the record's texts in VisitRecordTexts' order until it reaches the matched
 * one.
 */
#include "Diku/RecordPlace.h"

#include <map>

#include "Diku/DikuItem.h"
#include "Diku/Finding.h"
#include "Diku/RecordKinds.h"
#include "Diku/RecordSearch.h"

namespace Diku {

RecordPlace PlaceOfFinding(const Finding& finding)
{
    RecordPlace place;
    if (!finding.HasRecord())
        return place;
    place.kind = finding.kind;
    place.vnum = finding.vnum;
    if (finding.kind == InfoOf(RecordKind::Rooms).singular && finding.exit >= 0) {
        place.part = RecordPlace::Part::Exit;
        place.index = finding.exit;
    } else if (finding.kind == InfoOf(RecordKind::Zones).singular && finding.command >= 0) {
        place.part = RecordPlace::Part::ZoneCommand;
        place.index = finding.command;
    }
    return place;
}

RecordPlace PlaceOfMatch(DikuItem& record, int field, std::size_t position, std::size_t length)
{
    RecordPlace place;
    const KindInfo* kind = KindOf(record);
    place.kind = kind ? kind->singular : "";
    place.vnum = record.GetVnum();
    std::map<std::string, int> seen;
    int at = 0;
    VisitRecordTexts(record, [&](const char* name, std::string& text, bool) {
        const int nth = seen[name]++;
        // A position past the end of the text leaves the place at the record level, with only kind
        // and vnum set.
        if (at++ != field || position > text.size())
            return;
        place.part = RecordPlace::Part::Text;
        place.field = name;
        place.index = nth;
        place.match = text.substr(position, length);
        // The offset does not count a CR that is directly followed by LF. For text "a\r\nb" and
        // position 3, the bytes are a, CR and LF; a and LF count but the CR does not, so the
        // offset is 2.
        for (std::size_t i = 0; i < position; ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                ++place.offset;
    });
    return place;
}

} // namespace Diku
