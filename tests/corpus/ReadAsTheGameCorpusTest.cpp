// The real world read as its game reads it: the dock rooms whose blocks are glued to the numbers
// before them, and the first zone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Diku/Diku.h"

namespace fs = std::filesystem;

namespace {

// Returns false only when the corpus root is unset or the named file is absent, so the caller can
// skip. Otherwise it loads the file, expects Load to return 0 and hands back the diagnostics
// written during the load.
template <class T>
bool LoadNative(const char* name, Diku::DikuFile<T>& file, std::string& problems)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root)
        return false;
    const fs::path path = fs::path(root) / "native" / name;
    if (!fs::exists(path))
        return false;
    // The capture exists before Load and is read after it, so problems holds what this load
    // reported.
    Diku::DiagnosticCapture capture;
    EXPECT_EQ(file.Load(path.string()), 0);
    problems = capture.Text();
    return true;
}

} // namespace

TEST(ReadAsTheGameCorpus, DockRoomsReadEveryGluedBlock)
{
    Diku::DikuFile<Diku::Room> rooms;
    std::string problems;
    if (!LoadNative("world.wld", rooms, problems))
        GTEST_SKIP() << "QUORVANE_CORPUS is not set or has no world.wld";
    const struct {
        int vnum;
        std::size_t exits;
    } cases[] = {{16918, 4}, {16938, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vnum);
        // This is a linear scan of every room, and a later room with the same vnum replaces an
        // earlier match.
        const Diku::Room* room = nullptr;
        for (int i = 0; i < rooms.Count(); ++i)
            if (rooms.Get(i)->GetVnum() == c.vnum)
                room = rooms.Get(i);
        ASSERT_NE(room, nullptr);
        // Each exit must have an empty extra text and the room exactly one extra description, so
        // each block was read as its own part and not folded into the exit before it.
        ASSERT_EQ(room->exits.size(), c.exits);
        for (std::size_t d = 0; d < c.exits; ++d)
            EXPECT_EQ(room->exits[d].extra, "");
        EXPECT_EQ(room->extraDescs.size(), 1u);
        EXPECT_EQ(room->DamagedLine(), 0);
        // No problem message may name this room.
        EXPECT_EQ(problems.find("Room #" + std::to_string(c.vnum)), std::string::npos);
    }
}

TEST(ReadAsTheGameCorpus, TheScratchZoneIsTheFirstZone)
{
    Diku::DikuFile<Diku::Zone> zones;
    std::string problems;
    if (!LoadNative("world.zon", zones, problems))
        GTEST_SKIP() << "QUORVANE_CORPUS is not set or has no world.zon";
    // This guards Get(0), so an empty zone file fails instead of reading past the end.
    ASSERT_GT(zones.Count(), 0);
    EXPECT_EQ(zones.Get(0)->GetVnum(), 0);
    EXPECT_EQ(zones.Get(0)->GetName(), "Scratch Zone For Static Game");
}
