#include "Diku/Room.h"

#include <sstream>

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

Room& Room::operator=(const Room& o)
{
    if (this == &o)
        return *this;
    UpdateScope update(*this);
    DikuItem::operator=(o);
    auto take = [this](auto& mine, const auto& theirs, int hint) {
        if (!(mine == theirs)) {
            mine = theirs;
            Changed(hint);
        }
    };
    take(extraDescs, o.extraDescs, RoomHintExtraDescs);
    take(procs, o.procs, RoomHintProcs);
    take(exits, o.exits, RoomHintExits);
    take(description, o.description, RoomHintDescription);
    zone = o.zone;
    take(flags, o.flags, RoomHintFlags);
    take(sector, o.sector, RoomHintSector);
    take(riverDir, o.riverDir, RoomHintRiverDir);
    take(riverSpeed, o.riverSpeed, RoomHintRiverSpeed);
    take(mobLimit, o.mobLimit, RoomHintMobLimit);
    take(teleFlags, o.teleFlags, RoomHintTeleFlags);
    take(teleTime, o.teleTime, RoomHintTeleTime);
    take(teleRoom, o.teleRoom, RoomHintTeleRoom);
    take(teleDelay, o.teleDelay, RoomHintTeleDelay);
    take(level, o.level, RoomHintLayout);
    take(top, o.top, RoomHintLayout);
    take(bottom, o.bottom, RoomHintLayout);
    take(left, o.left, RoomHintLayout);
    take(right, o.right, RoomHintLayout);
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
    if (Exit* e = FindExit(direction)) {
        e->toRoom = to;
        return;
    }
    Exit e;
    e.direction = direction;
    e.toRoom = to;
    exits.push_back(e);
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
        out << e.flags.Value() << ' ' << e.key << ' ' << e.toRoom << '\n';
    }
    for (const ExtraDesc& x : extraDescs)
        if (!x.keywords.empty())
            x.Write(out);
    for (const String& p : procs)
        out << "P\n" << p << '\n';
    out << "S\n";
}

namespace {

// The optional fields of the room line come from that line alone: a short line leaves them
// absent instead of taking numbers from the exits below.
class LineFields {
public:
    LineFields(std::string line, int vnum) : in(std::move(line)), vnum(vnum) {}

    template <class V>
    bool Take(V& value, const char* what)
    {
        if (missing)
            return false;
        if (!in.SkipBlanks() || !Read(value)) {
            missing = true;
            std::ostringstream msg;
            msg << "Room #" << vnum << ": room line ends before its " << what << "\n";
            Diagnose(msg.str());
            return false;
        }
        return true;
    }

private:
    bool Read(int& v) { return in.ReadInt(v); }
    bool Read(FlagSet& f)
    {
        std::uint32_t v = 0;
        if (!in.ReadFlags(v))
            return false;
        f = v;
        return true;
    }
    bool Read(EnumValue& e)
    {
        int v = 0;
        if (!in.ReadInt(v))
            return false;
        e = v;
        return true;
    }

    TextReader in;
    int vnum;
    bool missing = false;
};

} // namespace

void Room::Read(TextReader& in)
{
    UpdateScope update(*this, UpdateScope::Cancel);
    std::string head;
    in.ReadLine(head);
    vnum = LeadingInt(head);
    name = in.ReadTildeText();
    description = in.ReadTildeText();

    int sec = 0;
    std::uint32_t fl = 0;
    in.ReadInt(zone);
    if (in.ReadFlags(fl))
        flags = fl;
    if (in.ReadInt(sec))
        sector = sec;
    if (in.Failed())
        return;
    std::string rest;
    in.ReadLine(rest);
    in.Clear();
    LineFields line(rest, vnum);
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
            std::uint32_t ef = 0;
            if (in.ReadFlags(ef))
                e.flags = ef;
            in.ReadInt(e.key);
            in.ReadInt(e.toRoom);
            exits.push_back(e);
            break;
        }
        case 'E': {
            in.SkipLine();
            if (in.Failed())
                return;
            ExtraDesc x;
            x.Read(in);
            extraDescs.push_back(x);
            break;
        }
        case 'P': {
            in.SkipLine();
            std::string proc;
            in.ReadLine(proc);
            procs.push_back(proc);
            break;
        }
        case 'S':
            in.SkipLine();
            if (in.AtEnd())
                in.Clear();
            return;
        case '#':
        case '$': {
            std::ostringstream msg;
            msg << "Room #" << vnum << ": No trailing 'S'\n";
            Diagnose(msg.str());
            in.Unget();
            return;
        }
        default: {
            std::ostringstream msg;
            msg << "Room #" << vnum << ": Unknown optional arg '" << c << "'\n";
            Diagnose(msg.str());
            in.SkipLine();
            break;
        }
        }
        if (in.Failed())
            return;
    }
}

} // namespace Diku
