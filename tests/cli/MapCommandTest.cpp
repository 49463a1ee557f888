// map end to end: the layout as JSON, pictures, and what the command refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CliTestSupport.h"
#include "cli/Cli.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using CliRun = CliTest::Run;

// The map command with these arguments.
CliRun Map(const Quorvane::Args& args)
{
    Quorvane::Args argv{"map"};
    argv.insert(argv.end(), args.begin(), args.end());
    return CliTest::RunCli(argv);
}

// Two stored rooms on one spot, a room reached through a locked door, one reached one way only,
// and an exit into another area.
const std::string Crossroads = std::string(QUORVANE_FIXTURES) + "/map/crossroads.are";

fs::path TempDir()
{
    fs::path dir = fs::temp_directory_path() / ("quorvane-map-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(MapCommand, JsonGivesStoredAndAutomaticPlacesAndEveryExit)
{
    const CliRun run = Map({Crossroads, "--json"});
    ASSERT_EQ(run.rc, 0) << run.err;
    // The east exit of 100 starts inside room 103, stored on top of it: no line can be drawn that
    // does not cross a room, so both ways are stubs. The exit into another area names no zone.
    const std::string expected =
        "{\"rooms\":[\n"
        "{\"vnum\":100,\"zone\":1,\"name\":\"Crossroads\",\"level\":1,\"left\":0,\"top\":0,\"right\":50,\"bottom\":50,"
        "\"placed\":\"file\"},\n"
        "{\"vnum\":101,\"zone\":1,\"name\":\"East Road\",\"level\":1,\"left\":200,\"top\":0,\"right\":320,\"bottom\":50,"
        "\"placed\":\"auto\"},\n"
        "{\"vnum\":102,\"zone\":1,\"name\":\"Hilltop \\\"Lookout\\\"\",\"level\":1,\"left\":200,\"top\":-120,"
        "\"right\":320,\"bottom\":-70,\"placed\":\"auto\"},\n"
        "{\"vnum\":103,\"zone\":1,\"name\":\"Shadow Room\",\"level\":1,\"left\":10,\"top\":10,\"right\":60,\"bottom\":60,"
        "\"placed\":\"file\"}],\n"
        "\"exits\":[\n"
        "{\"from\":100,\"dir\":1,\"to\":101,\"door\":true,\"locked\":true,\"oneWay\":false,\"stub\":true,\"toZone\":1},\n"
        "{\"from\":101,\"dir\":3,\"to\":100,\"door\":true,\"locked\":false,\"oneWay\":false,\"stub\":true,\"toZone\":1},\n"
        "{\"from\":101,\"dir\":0,\"to\":102,\"door\":false,\"locked\":false,\"oneWay\":true,"
        "\"points\":[[260,0],[260,-70]]},\n"
        "{\"from\":101,\"dir\":2,\"to\":9999,\"door\":false,\"locked\":false,\"oneWay\":false,\"stub\":true,"
        "\"toZone\":null}]}\n";
    EXPECT_EQ(run.out, expected);

    // One level: its rooms and the exits that leave them; a level without rooms is an error.
    EXPECT_EQ(Map({Crossroads, "--json", "--level", "1"}).out, expected);
    const CliRun empty = Map({Crossroads, "--json", "--level", "7"});
    EXPECT_EQ(empty.rc, 1);
    EXPECT_THAT(empty.err, HasSubstr("no room lies on level 7"));
}

TEST(MapCommand, WritesSvgAndPngPictures)
{
    const fs::path dir = TempDir();
    const CliRun svg = Map({Crossroads, "-o", (dir / "map.svg").string()});
#if !defined(QUORVANE_MAP_IMAGES)
    // Built without Qt: pictures are refused with a pointer to what still works.
    EXPECT_EQ(svg.rc, 2);
    EXPECT_THAT(svg.err, HasSubstr("use --json"));
    EXPECT_FALSE(fs::exists(dir / "map.svg"));
    fs::remove_all(dir);
    return;
#endif
    ASSERT_EQ(svg.rc, 0) << svg.err;
    EXPECT_THAT(svg.out, HasSubstr("wrote the map of 4 rooms to"));
    const std::string text = CliTest::ReadAll(dir / "map.svg");
    EXPECT_THAT(text, HasSubstr("<svg"));
    EXPECT_THAT(text, HasSubstr("#101"));
    EXPECT_THAT(text, HasSubstr("#9999"));  // the stub into another area carries its number

    ASSERT_EQ(Map({Crossroads, "-o", (dir / "map.png").string()}).rc, 0);
    EXPECT_EQ(CliTest::ReadAll(dir / "map.png").substr(1, 3), "PNG");
    fs::remove_all(dir);
}

TEST(MapCommand, RefusesWhatItCannotDo)
{
    const struct {
        Quorvane::Args args;
        int rc;
        const char* message;
    } cases[] = {
        {{Crossroads}, 2, "no output"},
        {{Crossroads, "--json", "-o", "x.svg"}, 2, "not both"},
        {{"--json"}, 2, "no input files"},
        {{Crossroads, "--json", "--level", "up"}, 2, "the level must be an integer"},
#if defined(QUORVANE_MAP_IMAGES)
#endif
        // A picture type nobody writes is a mistake on the command line, found before reading anything.
        {{Crossroads, "-o", "map.gif"}, 2, "must end in .png, .svg or .pdf"},
        {{Crossroads, "-o", "map"}, 2, "must end in .png, .svg or .pdf"},
        {{Crossroads, "--json", "--zone", "x"}, 2, "the zone must be an integer"},
        {{Crossroads, "--json", "--zone", "7"}, 1, "no room lies in zone 7"},
        {{"/nonexistent/area.are", "--json"}, 1, "cannot open"},
    };
    for (const auto& c : cases) {
        const CliRun run = Map(c.args);
        EXPECT_EQ(run.rc, c.rc) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

// Two zones: the atlas has an index and a page for each; pictures and JSON can be limited to one.
TEST(MapCommand, AtlasHasAnIndexAndAPagePerZoneAndZoneLimitsEveryOutput)
{
    const fs::path dir = TempDir();
    const fs::path area = dir / "two.are";
    {
        std::ofstream out(area, std::ios::binary);
        out << "#ROOMS\n#3001\nInn~\n~\n30 0 0\nD1\n~\n~\n0 0 6001\nS\n"
               "#6001\nPath~\n~\n60 0 3\nD3\n~\n~\n0 0 3001\nS\n"
               "#6002\nGlade~\n~\n60 0 3\nS\n#LAYOUT\n~\n";
    }
    const CliRun json = Map({area.string(), "--json", "--zone", "60"});
    ASSERT_EQ(json.rc, 0) << json.err;
    EXPECT_THAT(json.out, HasSubstr("\"vnum\":6001,\"zone\":60"));
    EXPECT_THAT(json.out, ::testing::Not(HasSubstr("\"vnum\":3001,")));
    EXPECT_THAT(json.out, HasSubstr("{\"from\":6001,\"dir\":3,\"to\":3001,\"door\":false,\"locked\":false,"
                                    "\"oneWay\":false,\"stub\":true,\"toZone\":30}"));
#if defined(QUORVANE_MAP_IMAGES)
    // One picture is one page: a world of several zones needs --zone.
    const CliRun several = Map({area.string(), "-o", (dir / "map.png").string()});
    EXPECT_EQ(several.rc, 2);
    EXPECT_THAT(several.err, HasSubstr("choose one with --zone N"));
    EXPECT_EQ(Map({area.string(), "-o", (dir / "map.svg").string(), "--zone", "30"}).rc, 0);
    EXPECT_THAT(CliTest::ReadAll(dir / "map.svg"), HasSubstr("#6001 zone 60"));

    const CliRun atlas = Map({area.string(), "-o", (dir / "atlas.pdf").string()});
    ASSERT_EQ(atlas.rc, 0) << atlas.err;
    EXPECT_THAT(atlas.out, HasSubstr("wrote an atlas of 2 zones on 3 pages"));
    const std::string pdf = CliTest::ReadAll(dir / "atlas.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 3u);
    EXPECT_THAT(Map({area.string(), "-o", (dir / "one.pdf").string(), "--zone", "60"}).out,
                HasSubstr("atlas of 1 zone on 2 pages"));
#endif
    fs::remove_all(dir);
}

// Old world files carry Latin-1 names; JSON must stay valid UTF-8 whatever the bytes.
TEST(MapCommand, JsonNamesAreValidWhateverTheirBytes)
{
    const fs::path dir = TempDir();
    const fs::path area = dir / "names.are";
    {
        std::ofstream out(area, std::ios::binary);
        out << "#ROOMS\n#1\nCaf\xe9 \xc3\xa9t\xc3\xa9 \\ end~\n~\n0 0 0\nS\n#LAYOUT\n~\n";
    }
    const CliRun run = Map({area.string(), "--json"});
    ASSERT_EQ(run.rc, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\"name\":\"Caf\\u00e9 \xc3\xa9t\xc3\xa9 \\\\ end\""));
    fs::remove_all(dir);
}
