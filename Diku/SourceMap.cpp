/*
 * Finds, by line, where records and some of their fields sit in a world file's text. The
 * constructor splits the text into lines and walks them once. It opens a RecordSource at each
 * numbered head under a known kind, and closes the previous record at the next head, section
 * keyword or end mark. Records stay in line order, and byKey indexes them by kind, number and
 * repeat count. The field scanners reread one record's lines through SkipTildeText and
 * NextNonBlank, and a 0 from any step passes on to the end.
 */
#include "Diku/SourceMap.h"

#include <algorithm>
#include <climits>
#include <map>

#include "Diku/RecordKinds.h"

namespace Diku {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1]))
        --n;
    return s.substr(0, n);
}

// Reads an optionally signed decimal number at the start of s into value; false when none.
bool LeadingInt(std::string_view s, int& value)
{
    // Digits after v reaches 10^10 are dropped so v cannot overflow; such a value then fails the
    // int range check, so "99999999999" gives false.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    if (i >= s.size() || !IsDigit(s[i]))
        return false;
    long long v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
        if (v < 10000000000LL)
            v = v * 10 + (s[i] - '0');
    v = negative ? -v : v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// "#3001", "#0~": a record head as the writers and hand-edited files give it. A line such as
// "#1 in the land" inside a description is no head.
bool HeadNumber(std::string_view line, int& vnum)
{
    // After the digits only one closing "~" may follow, so "#3001~" gives 3001 while "#3001 ~",
    // "#-5" and "#1 in the land" are refused.
    line = TrimRight(TrimLeft(line));
    if (line.size() < 2 || line[0] != '#' || !IsDigit(line[1]))
        return false;
    std::size_t i = 1;
    while (i < line.size() && IsDigit(line[i]))
        ++i;
    if (i < line.size() && !(line[i] == '~' && i + 1 == line.size()))
        return false;
    return LeadingInt(line.substr(1), vnum);
}

// The kind whose area section this keyword opens ("#ROOMS": "room"); empty for other sections.
const char* SectionKind(std::string_view word)
{
    const KindInfo* kind = KindOfSection(std::string(word));
    return kind ? kind->singular : "";
}

// Gives the kind's enum position for Key's top three bits; a name not in RecordKinds gets 7.
int KindIndex(const std::string& kind)
{
    for (const KindInfo& k : RecordKinds())
        if (kind == k.singular)
            return static_cast<int>(k.kind);
    return 7;
}

} // namespace

std::uint64_t SourceMap::Key(const std::string& kind, int vnum, int nth)
{
    // Kind in bits 61-63, the low 29 bits of nth in bits 32-60, vnum as 32 unsigned bits: kind 1,
    // vnum 3001, nth 2 gives (1<<61)|(2<<32)|3001.
    return (static_cast<std::uint64_t>(KindIndex(kind)) << 61) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(nth) & 0x1FFFFFFFu) << 32) |
           static_cast<std::uint32_t>(vnum);
}

SourceMap::SourceMap(std::string_view t, const std::string& fileKind) : text(t)
{
    // A line starts after each LF that is not the last byte, so a final LF adds no empty line;
    // empty text has no lines.
    lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && i + 1 < text.size())
            lineStarts.push_back(i + 1);
    if (text.empty())
        lineStarts.clear();

    const bool area = fileKind.empty();
    std::string section = fileKind;
    // Counts heads already met per kind and number, so repeats get nth 0, 1, 2 in text order.
    std::map<std::pair<std::string, int>, int> seen;
    // Only the latest record can still be open, because every opening is preceded by a close.
    auto close = [this](int line) {
        if (!records.empty() && records.back().endLine == 0)
            records.back().endLine = line;
    };
    const int count = LineCount();
    // A line that begins with "$" ends the records only where no record head of the same list
    // follows it; before one it is a line of some text ("$c0013" colour codes).
    std::vector<bool> headFollows(static_cast<std::size_t>(count) + 2, false);
    // Walking backward, headFollows[n] tells whether line n or a later one holds a record head
    // before the next section keyword; entry count+1 stays false, so the last line can test n+1.
    for (int n = count; n >= 1; --n) {
        const std::string_view line = TrimLeft(Line(n));
        int ignored = 0;
        if (line.size() > 1 && line[0] == '#' && line[1] >= 'A' && line[1] <= 'Z')
            headFollows[static_cast<std::size_t>(n)] = false;
        else
            headFollows[static_cast<std::size_t>(n)] = HeadNumber(line, ignored) || headFollows[static_cast<std::size_t>(n) + 1];
    }
    for (int n = 1; n <= count; ++n) {
        const std::string_view line = TrimLeft(Line(n));
        if (line.empty())
            continue;
        int vnum = 0;
        // A keyword of no known kind leaves section empty, so heads under it open no records.
        if (line[0] == '#' && line.size() > 1 && line[1] >= 'A' && line[1] <= 'Z' && area) {
            std::size_t w = 1;
            while (w < line.size() && !IsSpace(line[w]))
                ++w;
            close(n);
            section = SectionKind(line.substr(0, w));
        } else if (line[0] == '$' && !headFollows[static_cast<std::size_t>(n) + 1]) {
            // This "$" ends the list: it closes the record, stops a stand-alone file's scan and
            // leaves an area file outside any section.
            close(n);
            if (!area)
                break;
            section.clear();
        } else if (!section.empty() && HeadNumber(line, vnum)) {
            close(n);
            // The record stays open, with endLine 0, until the next close.
            RecordSource r;
            r.kind = section;
            r.vnum = vnum;
            r.nth = seen[{section, vnum}]++;
            r.headLine = n;
            byKey.emplace(Key(r.kind, r.vnum, r.nth), records.size());
            records.push_back(std::move(r));
        }
    }
    // A record still open at the end gets endLine one past the last line.
    close(count + 1);
}

std::string_view SourceMap::Line(int n) const
{
    if (n < 1 || n > LineCount())
        return {};
    const std::size_t begin = lineStarts[static_cast<std::size_t>(n - 1)];
    // For all but the last line the end is the LF before the next start; the last line's own LF is
    // dropped next. CRs stay for callers to trim.
    std::size_t end = static_cast<std::size_t>(n) < lineStarts.size() ? lineStarts[static_cast<std::size_t>(n)] - 1
                                                                        : text.size();
    if (end > begin && text[end - 1] == '\n')
        --end;
    return text.substr(begin, end - begin);
}

const RecordSource* SourceMap::Find(const std::string& kind, int vnum, int nth) const
{
    auto it = byKey.find(Key(kind, vnum, nth));
    return it == byKey.end() ? nullptr : &records[it->second];
}

const RecordSource* SourceMap::At(int line) const
{
    // Records lie in head order, so the one before the first head past line is the only candidate;
    // a line past its endLine gets null.
    auto it = std::upper_bound(records.begin(), records.end(), line,
                               [](int l, const RecordSource& r) { return l < r.headLine; });
    if (it == records.begin())
        return nullptr;
    --it;
    return line < it->endLine ? &*it : nullptr;
}

int SourceMap::SkipTildeText(int from, int limit) const
{
    // A 0 from a failed earlier step passes straight through, which lets calls chain.
    if (from <= 0)
        return 0;
    for (int n = from; n < limit; ++n) {
        // A "~" followed only by blanks ends the text, and the result is the next line.
        const std::string_view line = TrimRight(Line(n));
        if (!line.empty() && line.back() == '~')
            return n + 1;
    }
    return 0;
}

int SourceMap::NextNonBlank(int from, int limit) const
{
    if (from <= 0)
        return 0;
    for (int n = from; n < limit; ++n)
        if (!TrimLeft(Line(n)).empty())
            return n;
    return 0;
}

int SourceMap::RoomLine(const RecordSource& room) const
{
    // Name and description are tilde texts; the first non-blank line after them is the numbers
    // line.
    const int afterName = SkipTildeText(room.headLine + 1, room.endLine);
    const int afterDescription = SkipTildeText(afterName, room.endLine);
    return NextNonBlank(afterDescription, room.endLine);
}

std::vector<std::pair<int, int>> SourceMap::ExitLines(const RecordSource& room) const
{
    std::vector<std::pair<int, int>> exits;
    const int roomLine = RoomLine(room);
    if (roomLine == 0)
        return exits;
    // n turns 0 when a skip runs past endLine, which ends the loop.
    for (int n = roomLine + 1; n > 0 && n < room.endLine;) {
        const std::string_view line = TrimLeft(Line(n));
        if (line.empty()) {
            ++n;
            continue;
        }
        switch (line[0]) {
        case 'D': {
            int direction = INT_MIN;
            // A "D" with no readable number still counts, with direction INT_MIN.
            LeadingInt(TrimLeft(line.substr(1)), direction);
            exits.emplace_back(n, direction);
            // Its description and keywords, then the line of flags, key and destination.
            const int afterKeywords = SkipTildeText(SkipTildeText(n + 1, room.endLine), room.endLine);
            const int numbers = NextNonBlank(afterKeywords, room.endLine);
            // Scanning resumes after the numbers line; without one it stops.
            n = numbers > 0 ? numbers + 1 : 0;
            break;
        }
        case 'E':
            // An extra description is two tilde texts: keywords, then text.
            n = SkipTildeText(SkipTildeText(n + 1, room.endLine), room.endLine);
            break;
        case 'P':
            // Skips the "P" line and the one after it.
            n += 2;
            break;
        case 'S':
            return exits;
        default:
            ++n;
        }
    }
    return exits;
}

std::vector<std::pair<int, char>> SourceMap::ZoneItemLines(const RecordSource& zone) const
{
    std::vector<std::pair<int, char>> items;
    // Name tilde text, then a header line of numbers; commands follow.
    const int header = NextNonBlank(SkipTildeText(zone.headLine + 1, zone.endLine), zone.endLine);
    if (header == 0)
        return items;
    for (int n = header + 1; n < zone.endLine; ++n) {
        const std::string_view line = TrimLeft(Line(n));
        if (line.empty())
            continue;
        const char letter = line[0];
        if (letter == 'S')
            break;
        // Only "* AUTHOR: " lines are skipped; other comment lines count as commands.
        if (letter == '*' && TrimLeft(line.substr(1)).substr(0, 8) == "AUTHOR: ")
            continue;
        items.emplace_back(n, letter);
    }
    return items;
}

SourceMap::ShopLines SourceMap::ShopFieldLines(const RecordSource& shop) const
{
    ShopLines lines;
    // Numbers may share lines or stand one per line: walk them token by token.
    auto tokens = [this, &shop](int from, int wanted, std::vector<int>& at) {
        // Records the line of each blank-separated token; a start of 0 or at endLine yields none.
        for (int n = from; n > 0 && n < shop.endLine && static_cast<int>(at.size()) < wanted; ++n) {
            std::string_view line = Line(n);
            std::size_t i = 0;
            while (i < line.size() && static_cast<int>(at.size()) < wanted) {
                while (i < line.size() && IsSpace(line[i]))
                    ++i;
                if (i >= line.size())
                    break;
                at.push_back(n);
                while (i < line.size() && !IsSpace(line[i]))
                    ++i;
            }
        }
    };
    std::vector<int> head;
    // The first five of the twelve leading numbers are the produced items; fewer than twelve
    // leaves every field 0.
    tokens(shop.headLine + 1, 12, head);
    if (head.size() < 12)
        return lines;
    for (int k = 0; k < 5; ++k)
        lines.producing[k] = head[static_cast<std::size_t>(k)];
    // Seven messages start after the twelfth number's line; a failed skip makes n 0, and the tail
    // walk then finds nothing.
    int n = head.back() + 1;
    for (int message = 0; message < 7 && n > 0; ++message)
        n = SkipTildeText(n, shop.endLine);
    std::vector<int> tail;
    tokens(n, 5, tail);
    if (tail.size() == 5) {
        // Of the five numbers after the messages, the third is the keeper and the fifth the room.
        lines.keeper = tail[2];
        lines.room = tail[4];
    }
    return lines;
}

} // namespace Diku
