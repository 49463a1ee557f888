#include "Diku/RecordPlace.h"

#include <map>

#include "Diku/DikuItem.h"
#include "Diku/Finding.h"
#include "Diku/RecordKinds.h"
#include "Diku/RecordSearch.h"
#include "Diku/SourceMap.h"

namespace Diku {

RecordPlace PlaceOfFinding(const Finding& finding, const SourceMap& map)
{
    RecordPlace place;
    if (!finding.HasRecord())
        return place;
    place.kind = finding.kind;
    place.vnum = finding.vnum;
    const RecordSource* source = finding.line > 0 ? map.Find(finding.kind, finding.vnum, finding.nth) : nullptr;
    if (!source)
        return place;
    if (finding.kind == "room") {
        const std::vector<std::pair<int, int>> exits = map.ExitLines(*source);
        for (std::size_t k = 0; k < exits.size(); ++k)
            if (exits[k].first == finding.line) {
                place.part = RecordPlace::Part::Exit;
                place.index = static_cast<int>(k);
                place.direction = exits[k].second;
            }
    } else if (finding.kind == "zone") {
        const std::vector<std::pair<int, char>> items = map.ZoneItemLines(*source);
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k].first == finding.line) {
                place.part = RecordPlace::Part::ZoneCommand;
                place.index = static_cast<int>(k);
            }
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
        if (at++ != field || position > text.size())
            return;
        place.part = RecordPlace::Part::Text;
        place.field = name;
        place.index = nth;
        place.match = text.substr(position, length);
        for (std::size_t i = 0; i < position; ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                ++place.offset;
    });
    return place;
}

} // namespace Diku
