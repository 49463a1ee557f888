#pragma once
// Reading world files named on the command line and writing one back, each chosen by its
// extension. Every command that takes world files as input or output goes through here, so
// that they all agree on what an extension means and on what a partial write reports.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Diku/AreFile.h"
#include "Diku/RecordKinds.h"

namespace Quorvane {

// The five stand-alone record kinds of Diku::RecordKind, with their numbers, then the area.
enum class WorldFileKind {
    Rooms = static_cast<int>(Diku::RecordKind::Rooms),
    Mobiles = static_cast<int>(Diku::RecordKind::Mobiles),
    Objects = static_cast<int>(Diku::RecordKind::Objects),
    Shops = static_cast<int>(Diku::RecordKind::Shops),
    Zones = static_cast<int>(Diku::RecordKind::Zones),
    Area = Diku::RecordKindCount,
};
constexpr int RecordKindCount = Diku::RecordKindCount;

// The kind table's entry of a stand-alone kind; null for the area.
const Diku::KindInfo* InfoOf(WorldFileKind kind);

// ".wld", ".mob", ".obj", ".shp", ".zon" name their kind (case does not matter); every other
// extension, and none, names an area file.
WorldFileKind KindOfPath(const std::string& path);

// Record counts indexed by the record kinds of WorldFileKind.
using KindCounts = std::array<int, RecordKindCount>;

// The area's record file that holds records of this kind; null for WorldFileKind::Area.
Diku::DikuFileBase* FileOfKind(Diku::AreFile& area, WorldFileKind kind);
const Diku::DikuFileBase* FileOfKind(const Diku::AreFile& area, WorldFileKind kind);
KindCounts CountRecords(const Diku::AreFile& area);

// "3 rooms, 1 mobile": the kinds with a count other than 0, in kind order; "no records" when none.
std::string DescribeCounts(const KindCounts& counts);

// What reading one input gave.
struct InputReport {
    std::string path;
    WorldFileKind kind = WorldFileKind::Area;
    KindCounts read{};      // records this input added
    std::string messages;   // its reading messages, as the readers wrote them
};

// Every record of every input, merged into one area, with what each input contributed.
class World {
    // Declared first: area refers to it.
    std::unique_ptr<Diku::AreFile> owned;

public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Diku::AreFile& area;
    std::vector<InputReport> inputs;
};

// From now on a World's records are not freed when it goes: the program is about to end, and
// freeing a large world record by record would take longer than reading it. Only the command
// line's main calls it; tests and everything else free what they read.
void KeepWorldsUntilExit();

// Reads the inputs in order into world.area; a stand-alone file fills the area's file of its
// kind. Reading messages are captured per input instead of reaching standard error. Stops at
// the first input that cannot be opened (a directory counts as such): returns false and sets
// failedPath; what was read before stays in the world.
bool LoadWorld(const std::vector<std::string>& paths, World& world, std::string& failedPath);

// What writing an output gave.
struct OutputReport {
    bool ok = false;                               // false: nothing was replaced
    std::string message;                           // why not, when not
    WorldFileKind kind = WorldFileKind::Area;
    int written = 0;                               // records written
    KindCounts notWritten{};                       // records a stand-alone file has no place for
    int positionsNotWritten = 0;                   // rooms whose map position a ".wld" file drops
};

// Writes an area file holding every record of the area, or, for a stand-alone extension, the
// records of that kind. Saving goes through a temporary file, so a failed write leaves an
// existing file as it was.
// canonical: every record through its writer; otherwise records nobody changed go out as read.
OutputReport WriteWorld(const Diku::AreFile& area, const std::string& path, bool canonical = false);

// One line for standard error about what a stand-alone output had to leave out; empty when
// nothing was left out.
std::string DescribeLeftOut(const OutputReport& report, const std::string& path);

// Prefixes every line of a captured message text with "path: " so that messages from several
// inputs can be told apart; the result ends in a line feed unless it is empty.
std::string PrefixLines(const std::string& text, const std::string& path);

} // namespace Quorvane
