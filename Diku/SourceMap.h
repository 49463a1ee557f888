#pragma once
// Where records and their fields stand in the text of a world file. The readers keep values, not
// places; a check that wants to send the builder to an exit's "D" line or a zone command's line
// finds it here, by a light scan of the text the records were read from. Whatever the scan cannot
// place comes back as line 0, and callers fall back to the record's head line.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Diku {

struct RecordSource {
    std::string kind;   // "room", "mobile", "object", "shop", "zone"
    int vnum = 0;
    int nth = 0;        // which of the records of this kind and number in the text (0: the first)
    int headLine = 0;   // the "#" line
    int endLine = 0;    // the line after the record's last one
};

class SourceMap {
public:
    // fileKind: the kind of a stand-alone record file ("room" for ".wld"), or empty for an area
    // file, whose section keywords tell the kind. The text must outlive the map.
    SourceMap(std::string_view text, const std::string& fileKind);

    const std::vector<RecordSource>& Records() const { return records; }
    // The nth record of this kind and number in the text; null when the text does not hold it.
    const RecordSource* Find(const std::string& kind, int vnum, int nth) const;
    // The record whose lines hold this line; null outside records.
    const RecordSource* At(int line) const;

    // A room's line of zone, flags, teleport and sector; 0 when not found.
    int RoomLine(const RecordSource& room) const;
    // A room's exit blocks in order: the "D" line and the direction written on it.
    std::vector<std::pair<int, int>> ExitLines(const RecordSource& room) const;
    // A zone's commands in order, as its reader keeps them: the line and the command letter.
    std::vector<std::pair<int, char>> ZoneItemLines(const RecordSource& zone) const;

    struct ShopLines {
        int producing[5] = {0, 0, 0, 0, 0};
        int keeper = 0;
        int room = 0;
    };
    ShopLines ShopFieldLines(const RecordSource& shop) const;

    int LineCount() const { return static_cast<int>(lineStarts.size()); }
    // Line n (1-based) without its line end; empty outside the text.
    std::string_view Line(int n) const;

private:
    // The line after the one that ends a tilde text starting at line from; 0 when it does not end
    // before limit.
    int SkipTildeText(int from, int limit) const;
    // The first line from "from" on (before limit) that holds more than blanks; 0 when none.
    int NextNonBlank(int from, int limit) const;
    static std::uint64_t Key(const std::string& kind, int vnum, int nth);

    std::string_view text;
    std::vector<std::size_t> lineStarts;
    std::vector<RecordSource> records;
    std::unordered_map<std::uint64_t, std::size_t> byKey;
};

} // namespace Diku
