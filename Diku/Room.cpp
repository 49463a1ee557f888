#include "Diku/Room.h"

#include "Diku/Diagnostics.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

namespace Diku {

std::string Exit::ListText() const
{
    if (toRoom == 0)
        return ">>UNUSED<<";
    return EnumName(DirectionNames, direction) + "\t" + keywords;
}

std::string ExtraDesc::ListText() const
{
    return keywords.empty() ? ">>EMPTY<<" : keywords;
}

void ExtraDesc::Read(TextReader& in)
{
    keywords = in.ReadTildeText();
    description = in.ReadTildeText();
}

void ExtraDesc::Write(std::ostream& out) const
{
    out << "E\n";
    WriteTildeText(keywords, out);
    WriteTildeText(description, out);
}

bool ReadExtraDescItem(TextReader& in, std::vector<ExtraDesc>& list)
{
    in.SkipLine();
    if (in.Failed())
        return false;
    ExtraDesc x;
    x.Read(in);
    list.push_back(std::move(x));
    return true;
}

void ReadProcItem(TextReader& in, std::vector<String>& procs)
{
    in.SkipLine();
    std::string proc;
    if (in.ReadLine(proc))
        procs.push_back(proc);
}

void WriteExtraDescItems(const std::vector<ExtraDesc>& list, std::ostream& out)
{
    for (const ExtraDesc& x : list)
        if (!x.keywords.empty())
            x.Write(out);
}

void WriteProcItems(const std::vector<String>& procs, std::ostream& out)
{
    for (const String& p : procs)
        out << "P\n" << p << '\n';
}

void SimulatedDoors::Set(int direction, std::uint32_t flags)
{
    for (auto& s : states)
        if (s.first == direction) {
            s.second = flags;
            return;
        }
    states.emplace_back(direction, flags);
}

std::uint32_t SimulatedDoors::Shown(const Exit& exit) const
{
    for (const auto& s : states)
        if (s.first == exit.direction)
            return s.second;
    return exit.flags.Value();
}

Room& Room::operator=(const Room& o)
{
    if (this == &o)
        return *this;
    UpdateScope update(*this);
    DikuItem::operator=(o);
    TakeField(extraDescs, o.extraDescs, RoomHintExtraDescs);
    TakeField(procs, o.procs, RoomHintProcs);
    TakeField(exits, o.exits, RoomHintExits);
    TakeField(description, o.description, RoomHintDescription);
    zone = o.zone;
    TakeField(flags, o.flags, RoomHintFlags);
    TakeField(sector, o.sector, RoomHintSector);
    TakeField(riverDir, o.riverDir, RoomHintRiverDir);
    TakeField(riverSpeed, o.riverSpeed, RoomHintRiverSpeed);
    TakeField(mobLimit, o.mobLimit, RoomHintMobLimit);
    TakeField(teleFlags, o.teleFlags, RoomHintTeleFlags);
    TakeField(teleTime, o.teleTime, RoomHintTeleTime);
    TakeField(teleRoom, o.teleRoom, RoomHintTeleRoom);
    TakeField(teleDelay, o.teleDelay, RoomHintTeleDelay);
    TakeField(level, o.level, RoomHintLayout);
    TakeField(top, o.top, RoomHintLayout);
    TakeField(bottom, o.bottom, RoomHintLayout);
    TakeField(left, o.left, RoomHintLayout);
    TakeField(right, o.right, RoomHintLayout);
    return *this;
}

std::string Room::ExitsLine() const
{
    if (exits.empty())
        return "Exits:  NO EXIT\r\n";
    std::string t = "Exits: ";
    for (const Exit& e : exits)
        t += " " + EnumName(DirectionNames, e.direction);
    return t + "\r\n";
}

std::string Room::Describe(int key) const
{
    switch (key) {
    case Long:
        return name;
    case Description:
        return description;
    case Contents: {
        if (!HasContents())
            return "Contents:  Empty\r\n";
        std::string t = "Contents: \r\n";
        for (const auto& c : ContentList())
            t += c->Describe(Long);
        return t;
    }
    case Look:
        return Describe(Description) + ExitsLine() + Describe(Contents);
    default:
        return DikuItem::Describe(key);
    }
}

Exit* Room::FindExit(int direction)
{
    for (Exit& e : exits)
        if (e.direction == direction)
            return &e;
    return nullptr;
}

void Room::SetExit(int direction, int to)
{
    // Windows showing the room (the map's exit lines, the lists) must hear of a new destination.
    if (Exit* e = FindExit(direction)) {
        if (e->toRoom != to) {
            e->toRoom = to;
            Changed(RoomHintExits);
        }
        return;
    }
    Exit e;
    e.direction = direction;
    e.toRoom = to;
    exits.push_back(e);
    Changed(RoomHintExits);
}

void Room::SetLayout(int lvl, int t, int b, int l, int r)
{
    if (lvl != level) {
        level = lvl;
        Changed(RoomHintLayout);
    }
    if (t != top || b != bottom || l != left || r != right) {
        top = t;
        bottom = b;
        left = l;
        right = r;
        Changed(RoomHintLayout);
    }
}

void Room::Write(std::ostream& out) const
{
    out << '#' << vnum << '\n';
    WriteTildeText(name, out);
    WriteTildeText(description, out);
    out << zone << ' ' << flags.Value();
    // Sector -1 announces the teleport part; a room left with it (a teleport part cut short in
    // its file) gets that part written, or its reader would take the fields after it for one.
    if (teleRoom != 0 || sector.Value() == -1) {
        out << " -1 " << teleTime << ' ' << teleRoom << ' ' << teleFlags.Value();
        if (teleFlags.Value() & TeleFlagCount)
            out << ' ' << teleDelay;
    }
    out << ' ' << sector.Value();
    if (HasRiver())
        out << ' ' << riverSpeed << ' ' << riverDir.Value();
    if (flags.Value() & RoomFlagTunnel)
        out << ' ' << mobLimit;
    out << '\n';
    for (const Exit& e : exits) {
        out << 'D' << e.direction << '\n';
        WriteTildeText(e.description, out);
        WriteTildeText(e.keywords, out);
        out << e.flags.Value() << ' ' << e.key << ' ' << e.toRoom;
        if (!e.extra.empty())
            out << ' ' << e.extra;
        out << '\n';
    }
    WriteExtraDescItems(extraDescs, out);
    WriteProcItems(procs, out);
    out << "S\n";
}

namespace {

// The optional fields of the room line come from that line alone: a short line leaves them
// absent instead of taking numbers from the exits below.
class LineFields {
public:
    // `outer` has read the line, which began at `start`.
    LineFields(std::string line, Room& room, const TextReader& outer, std::size_t start)
        : in(std::move(line)), room(room), outer(outer), start(start)
    {
    }

    template <class V>
    bool Take(V& value, const char* what)
    {
        if (missing)
            return false;
        if (!in.SkipBlanks() || !Read(value)) {
            missing = true;
            ReportGuess(room, outer.LineAt(start), std::string("room line ends before its ") + what);
            return false;
        }
        return true;
    }

    // The game discards the rest of the room line, so whatever stands there is lost to it.
    void CheckRest()
    {
        if (!missing && !in.RestOfLineBlank())
            ReportGuess(room, outer.LineAt(start), "text left over at the end of the room line");
    }

private:
    bool Read(int& v) { return in.ReadInt(v); }
    template <class Field>
    bool Read(Field& f) { return in.ReadField(f); }

    TextReader in;
    Room& room;
    const TextReader& outer;
    std::size_t start;
    bool missing = false;
};

// Before a number of a line that the game reads as a stream: false (and the record reported)
// when no number comes next, for the game would fail on what stands there ("S", the next block).
bool NumberNext(TextReader& in, Room& room, const char* what)
{
    if (in.Failed())
        return false;
    const std::size_t at = in.Pos();
    if (!in.SkipBlanks())
        return false;
    const std::string_view ahead = in.Rest();
    std::size_t i = ahead[0] == '-' || ahead[0] == '+' ? 1 : 0;
    if (i < ahead.size() && ahead[i] >= '0' && ahead[i] <= '9')
        return true;
    ReportGuess(room, in.LineAt(at), what);
    return false;
}

} // namespace

void Room::Read(TextReader& in)
{
    UpdateScope update(*this, UpdateScope::Cancel);
    ReadHead(in);
    name = in.ReadTildeText();
    description = in.ReadTildeText();

    SetDamagedLine(0);
    in.SkipBlanks();
    const std::size_t roomLine = in.Pos();
    in.ReadInt(zone);
    in.ReadField(flags);
    in.ReadField(sector);
    if (in.Failed())
        return;
    std::string rest;
    in.ReadLine(rest);
    in.Clear();
    LineFields line(rest, *this, in, roomLine);
    if (sector == -1) {
        teleDelay = 0;
        if (line.Take(teleTime, "teleport time") && line.Take(teleRoom, "teleport room") &&
            line.Take(teleFlags, "teleport flags")) {
            if (teleFlags.Value() & TeleFlagCount)
                line.Take(teleDelay, "teleport delay");
            line.Take(sector, "sector");
        }
    } else {
        teleTime = teleRoom = teleDelay = 0;
        teleFlags = 0u;
    }
    if (HasRiver()) {
        line.Take(riverSpeed, "river speed");
        line.Take(riverDir, "river direction");
    }
    if (flags.Value() & RoomFlagTunnel)
        line.Take(mobLimit, "mob limit");
    line.CheckRest();

    procs.clear();
    extraDescs.clear();
    exits.clear();
    while (true) {
        char c;
        if (!in.GetNonBlank(c))
            return;  // the file ends before the "S": the caller reports the record
        switch (c) {
        case 'D': {
            Exit e;
            int d = 0;
            if (in.ReadInt(d))
                e.direction = d;
            in.SkipLine(79);
            e.description = in.ReadTildeText();
            e.keywords = in.ReadTildeText();
            // Flags, key and destination are numbers the game reads as a stream. A block letter
            // right after the destination ("0 0 -1E") begins the next block, as the game reads it;
            // a number there is the dialect's fourth one.
            in.SkipBlanks();
            in.ReadField(e.flags);
            if (NumberNext(in, *this, "exit line ends before its key") && in.ReadInt(e.key) &&
                NumberNext(in, *this, "exit line ends before its destination") && in.ReadInt(e.toRoom)) {
                in.SkipSpaces();
                const int c = in.Peek();
                const std::string_view ahead = in.Rest();
                const bool sign = (c == '-' || c == '+') && ahead.size() > 1 && ahead[1] >= '0' && ahead[1] <= '9';
                if ((c >= '0' && c <= '9') || sign) {
                    std::size_t n = sign ? 1 : 0;
                    while (n < ahead.size() && ahead[n] >= '0' && ahead[n] <= '9')
                        ++n;
                    e.extra = std::string(ahead.substr(0, n));
                    // Digits too many for a number are passed over all the same.
                    std::int32_t skipped = 0;
                    in.ReadInt(skipped);
                }
                in.Clear();
            }
            exits.push_back(std::move(e));
            break;
        }
        case 'E':
            if (!ReadExtraDescItem(in, extraDescs))
                return;
            break;
        case 'P':
            ReadProcItem(in, procs);
            break;
        case 'S':
            in.SkipLine();
            if (in.AtEnd())
                in.Clear();
            // A world holds tens of thousands of rooms: their lists keep no room to grow.
            exits.shrink_to_fit();
            return;
        case ';':
        case '*':
            // A comment line: the builder's note, kept with the room's text.
            in.SkipLine(std::string::npos);
            break;
        case '#':
        case '$': {
            ReportProblem(*this, 0, "Room #" + std::to_string(vnum) + ": No trailing 'S'");
            if (DamagedLine() == 0)
                SetDamagedLine(in.Line());
            in.Unget();
            return;
        }
        default: {
            ReportProblem(*this, 0, "Room #" + std::to_string(vnum) + ": Unknown optional arg '" + c + "'");
            // What the game skips is lost to it: the record is kept as it was read.
            if (DamagedLine() == 0)
                SetDamagedLine(in.Line());
            in.SkipLine();
            break;
        }
        }
        if (in.Failed())
            return;
    }
}

} // namespace Diku
