#include "Diku/Zone.h"

#include <algorithm>
#include <climits>

#include "Diku/Diagnostics.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

namespace Diku {

namespace {

// A count set through the editor or by hand may lie outside the four slots.
int Slots(int argCount)
{
    return std::clamp(argCount, 0, 4);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool ZoneItem::operator==(const ZoneItem& o) const
{
    if (letter != o.letter || argCount != o.argCount || comment != o.comment)
        return false;
    for (int i = 0; i < Slots(argCount); ++i)
        if (args[static_cast<std::size_t>(i)] != o.args[static_cast<std::size_t>(i)])
            return false;
    return true;
}

void ZoneItem::ReadItem(TextReader& in)
{
    char c = 0;
    if (!in.GetNonBlank(c))
        return;
    letter = c;
    std::string line;
    // An item line may be of any length; it is parsed from its own copy.
    if (in.Peek() != -1)
        in.ReadLine(line, std::string::npos);

    std::size_t p = 0;
    auto skipSpaces = [&] {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
            ++p;
    };
    skipSpaces();
    argCount = 0;
    // The if-flag alone may carry a minus sign: the game reads it with its number reader, and real
    // zones switch items off with one ("O -5 1 999 99"). Later arguments keep a minus in the comment.
    auto startsNumber = [&](std::size_t at) {
        if (at < line.size() && IsDigit(line[at]))
            return true;
        return argCount == 0 && at + 1 < line.size() && line[at] == '-' && IsDigit(line[at + 1]);
    };
    while (argCount < 4 && startsNumber(p)) {
        const bool negative = line[p] == '-';
        std::size_t q = negative ? p + 1 : p;
        long long v = 0;
        while (q < line.size() && IsDigit(line[q]) && v <= INT_MAX) {
            v = v * 10 + (line[q] - '0');
            ++q;
        }
        // A number too large for an argument stays in the comment, so that writing keeps it.
        if (v > INT_MAX)
            break;
        args[static_cast<std::size_t>(argCount++)] = static_cast<int>(negative ? -v : v);
        p = q;
        skipSpaces();
    }
    skipSpaces();
    comment = line.substr(p);
}

void ZoneItem::WriteItem(std::ostream& out) const
{
    const int n = Slots(argCount);
    std::string line(1, letter);
    if (n >= 1)
        line += ' ' + std::to_string(args[0]);
    for (int i = 1; i < n; ++i)
        line += "     " + std::to_string(args[static_cast<std::size_t>(i)]);
    if (!comment.empty()) {
        std::string padded = line;
        for (int g = 0; g < 4 - std::max(1, n); ++g)
            padded += "      ";
        padded += "    " + comment;
        // The game reads a zone line into 80 bytes: what a padding pushes past that would be read
        // as a command of its own. A comment that is that long by itself stays as read.
        if (padded.size() > MaxZoneLine) {
            line.clear();
            line += letter;
            for (int i = 0; i < n; ++i)
                line += ' ' + std::to_string(args[static_cast<std::size_t>(i)]);
            line += ' ' + comment;
        } else {
            line = std::move(padded);
        }
    }
    out << line;
}

std::string ZoneItem::Text() const
{
    std::string t(1, letter);
    for (int i = 0; i < Slots(argCount); ++i)
        t += " " + std::to_string(args[static_cast<std::size_t>(i)]);
    if (!comment.empty()) {
        if (t.size() < 40)
            t.append(40 - t.size(), ' ');
        t += comment;
    }
    return t;
}

Zone& Zone::operator=(const Zone& o)
{
    if (this == &o)
        return *this;
    DikuItem::operator=(o);
    if (resetMode != o.resetMode) {
        resetMode = o.resetMode;
        Changed(ZoneHintResetMode);
    }
    if (items != o.items) {
        items = o.items;
        Changed(ZoneHintItems);
    }
    if (topRoom != o.topRoom) {
        topRoom = o.topRoom;
        Changed(ZoneHintTopRoom);
    }
    if (lifespan != o.lifespan) {
        lifespan = o.lifespan;
        Changed(ZoneHintLifespan);
    }
    return *this;
}

void Zone::SetAuthor(const std::string& a)
{
    if (a != author) {
        author = a;
        Changed(ZoneHintAuthor);
    }
}

void Zone::Write(std::ostream& out) const
{
    out << '#' << vnum << '\n';
    WriteTildeText(name, out);
    out << topRoom << ' ' << lifespan << ' ' << resetMode.Value() << '\n';
    if (!author.empty())
        out << "* AUTHOR: " << author << '\n';
    for (const ZoneItem& item : items) {
        item.WriteItem(out);
        out << '\n';
    }
    out << "S\n";
}

namespace {

// Where a zone that lost its "S" line stops: a record head, the end mark, or an area section
// keyword, each at the start of an item line.
bool AtRecordBoundary(TextReader& in)
{
    const std::string_view rest = in.Rest();
    if (rest.empty())
        return false;
    if (rest[0] == '$')
        return true;
    if (rest[0] != '#' || rest.size() < 2)
        return false;
    return IsDigit(rest[1]) || (rest[1] >= 'A' && rest[1] <= 'Z') ||
           (rest[1] == '-' && rest.size() > 2 && IsDigit(rest[2]));
}

} // namespace

void Zone::Read(TextReader& in)
{
    UpdateScope update(*this, UpdateScope::Cancel);
    SetDamagedLine(0);
    ReadHead(in);
    name = in.ReadTildeText();
    in.ReadInt(topRoom);
    in.ReadInt(lifespan);
    int mode = 0;
    if (in.ReadInt(mode))
        resetMode = mode;
    if (in.Failed())
        return;
    // The game discards the rest of this line.
    if (!in.RestOfLineBlank())
        ReportGuess(*this, in.Line(), "numbers or text left over at the end of the zone line");
    in.SkipLine();

    static const std::string authorTag = "AUTHOR: ";
    while (!in.Failed()) {
        if (!in.SkipBlanks() || AtRecordBoundary(in)) {
            ReportProblem(*this, 0, "Zone #" + std::to_string(vnum) + ": No trailing 'S'");
            if (DamagedLine() == 0)
                SetDamagedLine(in.Line());
            return;
        }
        ZoneItem item;
        item.ReadItem(in);
        if (in.Failed())
            return;
        if (item.letter == 'S')
            return;
        if (item.letter == '*' && item.comment.compare(0, authorTag.size(), authorTag) == 0) {
            author = item.comment.substr(authorTag.size());
            continue;
        }
        items.push_back(item);
    }
}

} // namespace Diku
