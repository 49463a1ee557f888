/*
 * Reads the inputs named on a command line into one shared Diku::AreFile and writes an area or a
 * single record file back out, choosing the kind from the path's extension. Kind values below
 * RecordKindCount index KindCounts and map onto Diku::RecordKind. WorldFileKind::Area maps to null
 * in InfoOf and FileOfKind, so callers test for it first. LoadWorld counts the records of every
 * kind before and after each load and reports the difference. WriteWorld reports what a
 * stand-alone file had no room for, and DescribeLeftOut turns that report into text.
 * KeepWorldsUntilExit sets a file-wide flag that changes what each later World destructor does.
 */
#include "cli/WorldInputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Diku/Diagnostics.h"

namespace Quorvane {

namespace {

// Read only by ~World; once set, it stays set for the rest of the run.
bool keepWorlds = false;

// Worlds left at exit stay reachable from here, so that a leak checker does not count them.
std::vector<Diku::AreFile*>& KeptWorlds()
{
    // The vector is allocated with new and never deleted, so the kept worlds stay reachable until
    // the process exits.
    static auto* kept = new std::vector<Diku::AreFile*>;
    return *kept;
}

} // namespace

void KeepWorldsUntilExit()
{
    keepWorlds = true;
}

// owned is initialized first because it is declared first, and area binds to the object it holds.
World::World() : owned(std::make_unique<Diku::AreFile>()), area(*owned) {}

World::~World()
{
    // release() hands the area to the kept list, so the unique_ptr does not delete it.
    if (keepWorlds)
        KeptWorlds().push_back(owned.release());
}

namespace {

std::string CountText(int count, WorldFileKind kind)
{
    // Dereferences InfoOf, so it must not get WorldFileKind::Area. It uses the singular name only
    // for a count of 1, so 0 takes the plural.
    const Diku::KindInfo& info = *InfoOf(kind);
    return std::to_string(count) + " " + (count == 1 ? info.singular : info.plural);
}

} // namespace

const Diku::KindInfo* InfoOf(WorldFileKind kind)
{
    // The cast relies on the stand-alone values of WorldFileKind being declared equal to those of
    // Diku::RecordKind.
    return kind == WorldFileKind::Area ? nullptr : &Diku::InfoOf(static_cast<Diku::RecordKind>(kind));
}

WorldFileKind KindOfPath(const std::string& path)
{
    if (const Diku::KindInfo* k = Diku::KindOfExtension(std::filesystem::path(path).extension().string()))
        return static_cast<WorldFileKind>(k->kind);
    return WorldFileKind::Area;
}

const Diku::DikuFileBase* FileOfKind(const Diku::AreFile& area, WorldFileKind kind)
{
    if (kind == WorldFileKind::Area)
        return nullptr;
    return &Diku::FileOfKind(area, static_cast<Diku::RecordKind>(kind));
}

Diku::DikuFileBase* FileOfKind(Diku::AreFile& area, WorldFileKind kind)
{
    // Delegates to the const overload and casts the constness back off; the area passed in is not
    // const.
    return const_cast<Diku::DikuFileBase*>(FileOfKind(static_cast<const Diku::AreFile&>(area), kind));
}

KindCounts CountRecords(const Diku::AreFile& area)
{
    KindCounts counts{};
    // k covers only the stand-alone kinds, so FileOfKind never gets Area here and never returns
    // null.
    for (int k = 0; k < RecordKindCount; ++k)
        counts[static_cast<std::size_t>(k)] = FileOfKind(area, static_cast<WorldFileKind>(k))->Count();
    return counts;
}

std::string DescribeCounts(const KindCounts& counts)
{
    std::string text;
    for (int k = 0; k < RecordKindCount; ++k) {
        const int n = counts[static_cast<std::size_t>(k)];
        if (n == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += CountText(n, static_cast<WorldFileKind>(k));
    }
    return text.empty() ? "no records" : text;
}

bool LoadWorld(const std::vector<std::string>& paths, World& world, std::string& failedPath)
{
    for (const std::string& path : paths) {
        std::error_code ec;
        // A directory opens as an empty stream here; it is no world file.
        if (std::filesystem::is_directory(path, ec)) {
            failedPath = path;
            return false;
        }
        InputReport report;
        report.path = path;
        report.kind = KindOfPath(path);
        // The counts before and after give the records this input added. An area file can add
        // records of several kinds at once.
        const KindCounts before = CountRecords(world.area);
        int rc;
        {
            Diku::DiagnosticCapture capture;
            if (report.kind == WorldFileKind::Area)
                rc = world.area.Load(path);
            else
                rc = FileOfKind(world.area, report.kind)->Load(path);
            report.messages = capture.Text();
        }
        // A failed input gets no report, and whatever it added to the area stays there.
        if (rc != 0) {
            failedPath = path;
            return false;
        }
        const KindCounts after = CountRecords(world.area);
        for (std::size_t k = 0; k < after.size(); ++k)
            report.read[k] = after[k] - before[k];
        world.inputs.push_back(std::move(report));
    }
    return true;
}

OutputReport WriteWorld(const Diku::AreFile& area, const std::string& path, bool canonical)
{
    OutputReport report;
    report.kind = KindOfPath(path);
    const KindCounts counts = CountRecords(area);
    // An area file holds every kind, so written is the sum of all counts and notWritten stays
    // zero.
    if (report.kind == WorldFileKind::Area) {
        const Diku::SaveResult saved = canonical ? area.SaveCanonical(path) : area.Save(path);
        report.ok = saved.ok;
        report.message = saved.message;
        for (int n : counts)
            report.written += n;
        return report;
    }
    const auto kind = static_cast<std::size_t>(report.kind);
    const Diku::DikuFileBase* file = FileOfKind(area, report.kind);
    const Diku::SaveResult saved = canonical ? file->SaveCanonical(path) : file->Save(path);
    report.ok = saved.ok;
    report.message = saved.message;
    report.written = counts[kind];
    report.notWritten = counts;
    report.notWritten[kind] = 0;
    // A room counts as losing its map position when it is placed or its level is not 0.
    if (report.kind == WorldFileKind::Rooms) {
        for (int i = 0; i < area.rooms.Count(); ++i) {
            const Diku::Room* room = area.rooms.Get(i);
            if (room->IsPlaced() || room->level != 0)
                ++report.positionsNotWritten;
        }
    }
    return report;
}

std::string DescribeLeftOut(const OutputReport& report, const std::string& path)
{
    if (report.kind == WorldFileKind::Area)
        return {};
    std::string text;
    const KindCounts none{};
    // Compared against an all-zero array, so the notWritten part appears only when some kind was
    // left out.
    if (report.notWritten != none)
        text += DescribeCounts(report.notWritten) + " not written: " + path + " holds " +
                InfoOf(report.kind)->plural + " only";
    if (report.positionsNotWritten > 0) {
        if (!text.empty())
            text += "; ";
        text += "map positions of " + CountText(report.positionsNotWritten, WorldFileKind::Rooms) +
                " not written: " + path + " has no place for them";
    }
    return text;
}

std::string PrefixLines(const std::string& text, const std::string& path)
{
    std::string out;
    std::size_t start = 0;
    // Splits at line feeds and gives each line the prefix. A trailing line feed adds no extra
    // empty line, so "a\nb" and "a\nb\n" both give "p: a\np: b\n".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out += path + ": " + text.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

} // namespace Quorvane
