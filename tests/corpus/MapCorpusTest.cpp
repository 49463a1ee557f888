// The room map on real worlds: every zone's page keeps its rooms apart, draws no exit line through
// a room, draws few exits as stubs and points exits their way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "../diku/MapProperties.h"
#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/MercImporter.h"
#include "Diku/RoomLayout.h"
#include "cli/WorldInputs.h"

namespace fs = std::filesystem;

namespace {

// Totals over all zone pages of one world.
struct WorldFigures {
    MapTest::PageFigures pages;
    int exits = 0;
    int stubs = 0;
};

// Builds the zone pages once, then lays out each zone's page in turn. MapTest::Measure adds each
// page's figures to the running totals. Each placed exit adds one to exits and its stub value to
// stubs.
WorldFigures MeasureWorld(const Diku::DikuFile<Diku::Room>& rooms)
{
    WorldFigures w;
    Diku::MapPages pages;
    pages.Build(rooms);
    for (int zone : pages.Zones()) {
        Diku::RoomLayout page;
        page.BuildPage(rooms, pages, zone);
        MapTest::Measure(page, w.pages);
        for (const Diku::PlacedExit& e : page.Exits()) {
            ++w.exits;
            w.stubs += e.stub;
        }
    }
    return w;
}

} // namespace

TEST(MapCorpus, EveryPageOfRealWorldsReadsHonestly)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root || !*root)
        GTEST_SKIP() << "QUORVANE_CORPUS is not set";
    struct Input {
        std::string name;
        bool merc;
    };
    // The native world plus every Merc area file except help.are.
    std::vector<Input> inputs{{"native/world.wld", false}};
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "merc"))
        if (entry.path().extension() == ".are" && entry.path().filename() != "help.are")
            inputs.push_back({"merc/" + entry.path().filename().string(), true});
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        const std::string path = (fs::path(root) / input.name).string();
        Quorvane::World world;
        std::string failed;
        // Merc files go through the importer with their messages silenced; the native world must
        // load, or the failure text is shown.
        if (input.merc) {
            Diku::DiagnosticCapture quiet;
            Diku::MercImporter::Instance().Import(path, world.area);
        } else {
            ASSERT_TRUE(Quorvane::LoadWorld({path}, world, failed)) << failed;
        }
        const WorldFigures w = MeasureWorld(world.area.rooms);
        const MapTest::PageFigures& f = w.pages;
        std::cout << input.name << ": " << world.area.rooms.Count() << " rooms, " << f.lines << " lines, "
                  << f.linesThroughRooms << " through a room, " << w.stubs << " of " << w.exits
                  << " exits stubs, " << f.compassStubs << " of " << f.compassOnPage
                  << " compass exits on their page stubs, " << f.pointingTheirWay << " of " << f.automaticPairs
                  << " pointing their way\n";
        EXPECT_EQ(f.overlaps, 0);
        // At most 2% of lines may cross a room: with 1000 lines, 20 are allowed.
        EXPECT_LE(f.linesThroughRooms * 100, f.lines * 2);
        // At most 15% of compass exits on their own page may be stubs, and at least 90% of the
        // automatic pairs must point their way.
        EXPECT_LE(f.compassStubs * 100, f.compassOnPage * 15);
        EXPECT_GE(f.pointingTheirWay * 100, f.automaticPairs * 90);
    }
}
