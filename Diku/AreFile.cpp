#include "Diku/AreFile.h"

#include <optional>

#include "Diku/Diagnostics.h"
#include "Diku/RecordKinds.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace Diku {

AreFile::AreFile()
{
    for (DikuFileBase* f : {static_cast<DikuFileBase*>(&mobiles), static_cast<DikuFileBase*>(&rooms),
                            static_cast<DikuFileBase*>(&shops), static_cast<DikuFileBase*>(&objects),
                            static_cast<DikuFileBase*>(&zones)}) {
        Watch(f);
        f->area = this;
    }
}

// The members go first, zones to mobiles, while this area still passes their notifications
// on; then the provider part tells the area's receivers it is gone.
AreFile::~AreFile() = default;

void AreFile::OnNotify(MProvider* source, int code, int hint)
{
    for (const KindInfo& k : RecordKinds())
        if (source == static_cast<MProvider*>(&FileOfKind(*this, k.kind))) {
            Broadcast(code + k.areaOffset, hint);
            return;
        }
}

DikuFileBase* AreFile::FileOf(SectionKind kind)
{
    return const_cast<DikuFileBase*>(static_cast<const AreFile*>(this)->FileOf(kind));
}

const DikuFileBase* AreFile::FileOf(SectionKind kind) const
{
    switch (kind) {
    case SectionKind::Mobiles: return &mobiles;
    case SectionKind::Objects: return &objects;
    case SectionKind::Rooms: return &rooms;
    case SectionKind::Shops: return &shops;
    case SectionKind::Zones: return &zones;
    case SectionKind::Layout: break;
    }
    return nullptr;
}

void AreFile::RemoveAll()
{
    for (DikuFileBase* f : {FileOf(SectionKind::Zones), FileOf(SectionKind::Objects), FileOf(SectionKind::Shops),
                            FileOf(SectionKind::Rooms), FileOf(SectionKind::Mobiles)})
        f->RemoveAll();
    sections.clear();
    ending.clear();
    layoutAtLoad = 0;
    bytesRead = 0;
    keepsText = false;
    crlf = false;
    foreign = false;
}

int AreFile::Load(const std::string& path)
{
    std::string bytes;
    if (!TextReader::ReadBytes(path, bytes))
        return -1;
    LoadBytes(std::move(bytes), path);
    return 0;
}

void AreFile::LoadBytes(std::string bytes, const std::string& path)
{
    bytesRead = bytes.size();
    TextReader in = TextReader::WithSource(std::move(bytes));
    // Reading problems name the file and their line.
    std::optional<ReadingScope> scope;
    if (!path.empty())
        scope.emplace(path, in);
    crlf = in.CrLf();
    int comments = 0;
    for (const DikuFileBase* f : Files())
        comments -= f->commentLines;
    const std::size_t sectionsBefore = sections.size();
    ReadArea(in);
    ending += in.SourceToEnd(in.Size());
    for (DikuFileBase* f : Files()) {
        f->crlf = crlf;
        comments += f->commentLines;
    }
    foreign = sections.size() == sectionsBefore && !HoldsNoData(in.Text());
    NoteKeptComments(comments);
}

SaveResult AreFile::Save(const std::string& path) const
{
    return SaveGathered(path, [this](std::ostream& out) { WriteArea(out); }, bytesRead);
}

SaveResult AreFile::SaveCanonical(const std::string& path) const
{
    return SaveFileAtomically(path, [this](std::ostream& out) { WriteCanonicalArea(out); });
}

std::size_t AreFile::LayoutFingerprint() const
{
    // Stands for LayoutText(): the same rooms in the same order with the same positions give the
    // same value, without formatting a line per room on every save.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::int64_t v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ull;
    };
    mix(rooms.Count());
    for (int i = 0; i < rooms.Count(); ++i) {
        const Room* r = rooms.Get(i);
        for (const int v : {r->GetVnum(), r->level, r->top, r->left, r->bottom, r->right})
            mix(v);
    }
    return static_cast<std::size_t>(h);
}

std::string AreFile::LayoutText() const
{
    std::ostringstream out;
    WriteLayout(out);
    return out.str();
}

void AreFile::WriteFresh(std::ostream& out, const std::string& text) const
{
    const std::string converted = crlf ? WithCrLf(text) : std::string();
    const std::string& t = crlf ? converted : text;
    out.write(t.data(), static_cast<std::streamsize>(t.size()));
}

void AreFile::WriteFreshRecords(std::ostream& out, const char* keyword, const DikuFileBase& file) const
{
    WriteFresh(out, std::string(keyword) + "\n");
    file.WriteRecords(out);
    if (&file == &rooms)
        WriteFresh(out, "#LAYOUT\n" + LayoutText());
}

void AreFile::WriteCanonicalArea(std::ostream& out) const
{
    if (mobiles.Count() > 0) {
        out << "#MOBILES\n";
        mobiles.WriteCanonicalRecords(out);
    }
    if (objects.Count() > 0) {
        out << "#OBJECTS\n";
        objects.WriteCanonicalRecords(out);
    }
    if (rooms.Count() > 0) {
        out << "#ROOMS\n";
        rooms.WriteCanonicalRecords(out);
        out << "#LAYOUT\n";
        WriteLayout(out);
    }
    if (shops.Count() > 0) {
        out << "#SHOPS\n";
        shops.WriteCanonicalRecords(out);
    }
    if (zones.Count() > 0) {
        out << "#ZONE\n";
        zones.WriteCanonicalRecords(out);
    }
}

void AreFile::WriteArea(std::ostream& out) const
{
    auto put = [&out](const std::string& t) { out.write(t.data(), static_cast<std::streamsize>(t.size())); };
    bool written[6] = {};
    auto done = [&written](SectionKind k) -> bool& { return written[static_cast<int>(k)]; };
    const bool layoutKept = std::any_of(sections.begin(), sections.end(),
                                        [](const Section& s) { return s.kind == SectionKind::Layout; });
    // Positions change only with a change to the rooms.
    const bool layoutChanged = keepsText && rooms.ChangedSinceRead() && LayoutFingerprint() != layoutAtLoad;
    const std::string layout = layoutChanged ? LayoutText() : std::string();
    for (const Section& section : sections) {
        put(section.head);
        put(section.prefix);
        if (section.kind == SectionKind::Layout) {
            // Once positions changed, the first layout section says them all; a later one would
            // only put back the old ones.
            if (!layoutChanged)
                put(section.suffix);
            else if (!done(SectionKind::Layout))
                WriteFresh(out, layout);
            done(SectionKind::Layout) = true;
            continue;
        }
        // Each section gets back the records read from it; records made since go with the
        // record before them.
        FileOf(section.kind)->WriteRecords(out, section.firstOrder, section.endOrder, !done(section.kind));
        put(section.suffix);
        if (section.kind == SectionKind::Rooms && !done(section.kind) && !layoutKept && layoutChanged) {
            WriteFresh(out, "#LAYOUT\n" + layout);
            done(SectionKind::Layout) = true;
        }
        done(section.kind) = true;
    }
    // Kinds the file had no section for get one when they hold records now.
    static const std::pair<SectionKind, const char*> order[] = {{SectionKind::Mobiles, "#MOBILES"},
                                                                {SectionKind::Objects, "#OBJECTS"},
                                                                {SectionKind::Rooms, "#ROOMS"},
                                                                {SectionKind::Shops, "#SHOPS"},
                                                                {SectionKind::Zones, "#ZONE"}};
    for (const auto& [kind, keyword] : order)
        if (!done(kind) && FileOf(kind)->Count() > 0)
            WriteFreshRecords(out, keyword, *FileOf(kind));
    put(ending);
}

void AreFile::WriteLayout(std::ostream& out) const
{
    for (int i = 0; i < rooms.Count(); ++i) {
        const Room* r = rooms.Get(i);
        out << r->GetVnum() << ' ' << r->level << ' ' << r->top << ' ' << r->left << ' ' << r->bottom << ' '
            << r->right << '\n';
    }
    out << "~\n";
}

void AreFile::ReadArea(TextReader& in)
{
    auto keep = [&in](DikuFileBase& file, Section& section) {
        section.firstOrder = file.NextSourceOrder();
        file.ReadRecords(in);
        section.endOrder = file.NextSourceOrder();
        section.prefix = std::exchange(file.prefixText, std::string());
        section.suffix = std::exchange(file.suffixText, std::string());
    };
    while (true) {
        const std::size_t before = in.Pos();
        // The files this system writes carry no "#EOF": their end is no unknown section.
        if (!in.Good() || !in.SkipBlanks()) {
            ending = in.Source(before, in.Size());
            break;
        }
        std::string word;
        in.ReadWord(word);
        Section section;
        if (word == "#MOBILES")
            section.kind = SectionKind::Mobiles;
        else if (word == "#OBJECTS")
            section.kind = SectionKind::Objects;
        else if (word == "#ROOMS")
            section.kind = SectionKind::Rooms;
        else if (word == "#SHOPS")
            section.kind = SectionKind::Shops;
        else if (word == "#ZONE")
            section.kind = SectionKind::Zones;
        else if (word == "#LAYOUT")
            section.kind = SectionKind::Layout;
        else {
            if (word != "#EOF")
                ReportProblem(0, "Unknown File Section: " + word);
            ending = in.Source(before, in.Size());
            in.Clear();
            break;
        }
        section.head = in.Source(before, in.Pos());
        if (section.kind == SectionKind::Layout) {
            const std::size_t start = in.Pos();
            const std::size_t nl = in.Text().find('\n', start);
            const std::size_t body = nl == std::string_view::npos ? in.Size() : nl + 1;
            ReadLayout(in);
            section.prefix = in.Source(start, std::max(body, start));
            section.suffix = in.Source(std::max(body, start), std::max(in.Pos(), body));
        } else {
            keep(*FileOf(section.kind), section);
        }
        sections.push_back(std::move(section));
    }
    keepsText = true;
    layoutAtLoad = LayoutFingerprint();
}

namespace {

// A number of a layout line, read as TextReader::ReadInt reads one (blanks, a sign, digits that
// fit an int), without a reader of its own for every line.
bool ReadLayoutNumber(std::string_view line, std::size_t& at, int& value)
{
    while (at < line.size() && IsBlank(static_cast<unsigned char>(line[at])))
        ++at;
    std::size_t p = at;
    const bool negative = p < line.size() && line[p] == '-';
    if (p < line.size() && (line[p] == '+' || line[p] == '-'))
        ++p;
    if (p >= line.size() || line[p] < '0' || line[p] > '9')
        return false;
    constexpr std::uint64_t cap = std::uint64_t(1) << 33;
    std::uint64_t v = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
        if (v < cap)
            v = v * 10 + static_cast<unsigned>(line[p] - '0');
        ++p;
    }
    const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
    if (v > limit)
        return false;
    at = p;
    value = static_cast<int>(negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v));
    return true;
}

} // namespace

void AreFile::ReadLayout(TextReader& in)
{
    if (!in.SkipLine(std::string::npos))
        return;
    // How many lines each room took, at the place of the first room with its number.
    std::vector<int> sameNumberSeen(static_cast<std::size_t>(rooms.Count()), 0);
    std::string line;
    while (in.SkipBlanks()) {
        const int first = in.Peek();
        if (first == '~') {
            in.SkipLine(std::string::npos);
            return;
        }
        // A section keyword: the "~" is missing, and what follows is not layout.
        if (first == '#')
            return;
        if (!in.ReadLine(line, std::string::npos))
            return;
        // Each line is read on its own: a damaged line is reported and the next one still counts.
        std::size_t at = 0;
        int vnum = 0;
        int v[5] = {0, 0, 0, 0, 0};
        bool ok = ReadLayoutNumber(line, at, vnum);
        for (int& x : v)
            ok = ok && ReadLayoutNumber(line, at, x);
        if (!ok) {
            ReportProblem(0, "Error: " + line);
            continue;
        }
        // A line for a room the area does not hold is dropped. Rooms sharing a number take
        // their lines in file order, as WriteLayout wrote them; surplus lines go to the first.
        Room* room = rooms.Find(vnum);
        if (room) {
            const int first = rooms.IndexOf(room);
            const int nth = sameNumberSeen[static_cast<std::size_t>(first)]++;
            const int place = first + nth;
            if (nth > 0 && place < rooms.Count() && rooms.At(place)->GetVnum() == vnum)
                room = rooms.Get(place);
        }
        if (room) {
            room->level = v[0];
            room->top = v[1];
            room->left = v[2];
            room->bottom = v[3];
            room->right = v[4];
        }
    }
}

} // namespace Diku
