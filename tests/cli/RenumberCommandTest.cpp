// renumber end to end: the switches, the base's range, exit codes and the written file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "CliTestSupport.h"
#include "cli/Cli.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using CliRun = CliTest::Run;

// The renumber command with these arguments.
CliRun Renumber(const Quorvane::Args& args)
{
    // Puts the command word in front so tests pass only the arguments.
    Quorvane::Args argv{"renumber"};
    argv.insert(argv.end(), args.begin(), args.end());
    return CliTest::RunCli(argv);
}

// Creates a record, gives it the number, and hands it to the file; the cast gives the caller a T*
// to set kind-specific fields on.
template <class T>
T* Add(Diku::DikuFile<T>& file, int vnum)
{
    auto record = std::make_unique<T>();
    record->SetVnum(vnum);
    return static_cast<T*>(file.Add(std::move(record)));
}

// Mobile 500 keeps shop 500 in room 105; room 100 leads east to 105 and north out of the area.
void WriteSmallArea(const std::string& path)
{
    // The area is built in memory and saved, so each fixture starts from the writer's own output.
    Diku::AreFile area;
    Add(area.mobiles, 500);
    Add(area.objects, 700);
    Diku::Room* gate = Add(area.rooms, 100);
    gate->SetExit(1, 105);
    gate->SetExit(0, 9900);
    // exits keeps exits in the order they were set, so index 0 is the east exit to 105 (the first
    // test reads its target as 105's new number). Its key is object 700.
    gate->exits[0].key = 700;
    Add(area.rooms, 105);
    Diku::Shop* shop = Add(area.shops, 500);
    shop->keeper = 500;
    shop->room = 105;
    Diku::Zone* zone = Add(area.zones, 100);
    zone->topRoom = 105;
    Diku::ZoneItem load;
    load.letter = 'M';
    // A mobile load: args[1] is mobile 500 and args[3] is room 105, the two values renumbering
    // must rewrite.
    load.args = {0, 500, 1, 105};
    load.argCount = 4;
    zone->items.push_back(load);
    // The ASSERT returns only from this helper; the fixture goes on even if the save failed.
    ASSERT_TRUE(area.Save(path).ok);
}

class RenumberCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory is named by process id only; each test rewrites the input in SetUp.
        dir = fs::temp_directory_path() / ("quorvane-renumber-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        input = File("small.are");
        WriteSmallArea(input);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File(const std::string& name) const { return (dir / name).string(); }

    // Loads a written area with its diagnostics captured. EXPECT rather than ASSERT lets it run
    // inside a loop, so the area is returned even when loading failed.
    std::unique_ptr<Diku::AreFile> Output(const std::string& path)
    {
        auto area = std::make_unique<Diku::AreFile>();
        Diku::DiagnosticCapture quiet;
        EXPECT_EQ(area->Load(path), 0);
        return area;
    }

    fs::path dir;
    std::string input;
};

} // namespace

TEST_F(RenumberCommand, RenumbersEveryKindAndItsReferences)
{
    const std::string out = File("out.are");
    // Each kind counts from the base on its own, so mobile, object, shop and zone all become 3000
    // while rooms 100 and 105 become 3000 and 3001.
    const CliRun run = Renumber({input, "--base", "3000", "-o", out});
    ASSERT_EQ(run.rc, 0) << run.err;
    EXPECT_EQ(run.out, "renumbered from 3000; wrote 2 rooms, 1 mobile, 1 object, 1 shop, 1 zone to " + out + "\n");
    EXPECT_EQ(run.err, "");

    auto area = Output(out);
    EXPECT_EQ(area->mobiles.At(0)->GetVnum(), 3000);
    EXPECT_EQ(area->objects.At(0)->GetVnum(), 3000);
    ASSERT_EQ(area->rooms.Count(), 2);
    const Diku::Room* gate = area->rooms.Get(0);
    EXPECT_EQ(gate->GetVnum(), 3000);
    EXPECT_EQ(area->rooms.At(1)->GetVnum(), 3001);
    EXPECT_EQ(gate->exits[0].toRoom, 3001);
    // The exit's key follows object 700 to 3000, but the exit to 9900 outside the area keeps its
    // number.
    EXPECT_EQ(gate->exits[0].key, 3000);
    EXPECT_EQ(gate->exits[1].toRoom, 9900);
    EXPECT_EQ(area->shops.At(0)->GetVnum(), 3000);
    EXPECT_EQ(area->shops.Get(0)->room, 3001);
    EXPECT_EQ(area->zones.At(0)->GetVnum(), 3000);
    EXPECT_EQ(area->zones.Get(0)->topRoom, 3001);
    EXPECT_EQ(area->zones.Get(0)->items[0].args, (std::array<int, 4>{0, 3000, 1, 3001}));
}

TEST_F(RenumberCommand, EachSwitchLeavesItsPassOut)
{
    struct Case {
        const char* option;
        // Each row gives the numbers expected with one pass switched off. With --no-zones the load
        // command still names mobile 500 though the mobile became 3000; with --no-rooms the zone
        // also keeps 100.
        int mobile, object, room, shop, zone, loadMobile;
    } cases[] = {
        {"--no-mobiles", 500, 3000, 3000, 500, 3000, 500},
        {"--no-objects", 3000, 700, 3000, 3000, 3000, 3000},
        {"--no-rooms", 3000, 3000, 100, 3000, 100, 3000},
        {"--no-shops", 3000, 3000, 3000, 500, 3000, 3000},
        {"--no-zones", 3000, 3000, 3000, 3000, 100, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Every case writes to the same path, each run replacing the last one's output.
        const std::string out = File("out.are");
        const CliRun run = Renumber({input, "--base", "3000", c.option, "-o", out});
        ASSERT_EQ(run.rc, 0) << run.err;
        auto area = Output(out);
        EXPECT_EQ(area->mobiles.At(0)->GetVnum(), c.mobile);
        EXPECT_EQ(area->objects.At(0)->GetVnum(), c.object);
        EXPECT_EQ(area->rooms.At(0)->GetVnum(), c.room);
        EXPECT_EQ(area->shops.At(0)->GetVnum(), c.shop);
        EXPECT_EQ(area->zones.At(0)->GetVnum(), c.zone);
        EXPECT_EQ(area->zones.Get(0)->items[0].args[1], c.loadMobile);
    }
}

TEST_F(RenumberCommand, StandAloneFilesRenumberTheirOwnKind)
{
    const std::string rooms = File("small.wld");
    // First writes the rooms alone from base 1 (100 and 105 become 1 and 2), then renumbers that
    // .wld from 40: 40 and 41, with the exit following to 41.
    ASSERT_EQ(Renumber({input, "--base", "1", "-o", rooms}).rc, 0);
    const std::string out = File("out.wld");
    const CliRun run = Renumber({rooms, "--base", "40", "-o", out});
    ASSERT_EQ(run.rc, 0) << run.err;
    Diku::DikuFile<Diku::Room> file;
    ASSERT_EQ(file.Load(out), 0);
    ASSERT_EQ(file.Count(), 2);
    EXPECT_EQ(file.At(0)->GetVnum(), 40);
    EXPECT_EQ(file.Get(0)->exits[0].toRoom, 41);
}

TEST_F(RenumberCommand, BaseOutsideTheRangeIsRefusedAndNothingWritten)
{
    const std::string out = File("out.are");
    std::vector<CliTest::Refusal> refused;
    // Zero and 60001 fall just outside the range; a negative, non-numeric, empty, trailing-garbage
    // or overflowing value is refused with the same message.
    for (const std::string base : {"0", "60001", "-3", "abc", "", "3000x", "99999999999999"})
        refused.push_back({{"renumber", input, "--base", base, "-o", out}, 2, "from 1 to 60000"});
    CliTest::ExpectRefusals(refused, out);
    // The top of the range, 60000, is accepted.
    EXPECT_EQ(Renumber({input, "--base", "60000", "-o", out}).rc, 0);
}

TEST_F(RenumberCommand, FileAndUsageErrors)
{
    const std::string out = File("out.are");
    const std::string missing = File("missing.are");
    const std::string usage = "usage: quorvane-cli renumber <input> --base N";
    // A missing input is a file error (1). No --base, no -o, no input, two inputs, a --base
    // without a value or an unknown switch are usage errors (2).
    CliTest::ExpectRefusals({
        {{"renumber", missing, "--base", "10", "-o", out}, 1, "cannot open '" + missing + "'"},
        {{"renumber", input, "-o", out}, 2, usage},
        {{"renumber", input, "--base", "10"}, 2, usage},
        {{"renumber", "--base", "10", "-o", out}, 2, usage},
        {{"renumber", input, input, "--base", "10", "-o", out}, 2, usage},
        {{"renumber", input, "--base"}, 2, usage},
        {{"renumber", input, "--base", "10", "--no-things", "-o", out}, 2, usage},
    }, out);
}

namespace {

// Writes the bytes in binary mode, exactly as given.
void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

// Records renumbering leaves alone are written as they were read, comments and spacing and all;
// the ones it changes are rewritten.
TEST_F(RenumberCommand, KeepsTheRecordsItDoesNotChangeAsTheyWereRead)
{
    const std::string street = "#10\nStreet~\n~\n1   0 1\nD1\n~\n~\n0 -1 11\n\n;; the square lies east\n";
    const std::string square = "#11\nSquare~\n~\n1 0 1\nD3\n~\n~\n0 -1 10\nS\n";
    const std::string end = "#99999\n$~\n";
    // Inserts "S" before the blank line, so the comment sits between the two records: "...0 -1
    // 11\nS\n\n;; the square lies east\n#11...".
    const std::string original = ";; the town\n" + street.substr(0, street.find("\n\n")) + "\nS" +
                                 street.substr(street.find("\n\n")) + square + end;
    const std::string in = File("town.wld");
    Put(in, original);

    // The numbers already run from 10: nothing changes, nothing is rewritten.
    const std::string same = File("same.wld");
    // The rooms already run 10, 11 from base 10, so the output must equal the input byte for byte.
    CliRun run = Renumber({in, "--base", "10", "-o", same});
    ASSERT_EQ(run.rc, 0) << run.err;
    EXPECT_EQ(CliTest::ReadAll(same), original);

    // From 11: both rooms and their exits change; the comments and the end mark stay.
    const std::string moved = File("moved.wld");
    // From 11, room 10 becomes 11 and room 11 becomes 12, and each exit follows: the street's exit
    // to 11 now reads 12, the square's exit to 10 reads 11.
    run = Renumber({in, "--base", "11", "-o", moved});
    ASSERT_EQ(run.rc, 0) << run.err;
    const std::string text = CliTest::ReadAll(moved);
    // The first twelve bytes are the leading comment and its newline.
    EXPECT_EQ(text.substr(0, 12), ";; the town\n");
    EXPECT_THAT(text, HasSubstr("0 -1 12\nS\n\n;; the square lies east\n#12\n"));
    EXPECT_THAT(text, HasSubstr("0 -1 11\nS\n#99999\n$~\n"));
}

TEST_F(RenumberCommand, RefusesToTakeOverNumbersTheAreaReachesOutsideItselfUnlessForced)
{
    // Room 100's north exit leads to #9900 in another area; from 9900 the area's rooms would take it.
    const std::string out = File("captured.are");
    // From 9900, room 100 would take 9900, the number its north exit already names outside the
    // area, so that exit would start leading back into the area itself.
    const std::string named = input + ": error: Room #100's north exit leads to room #9900 outside the area";
    const CliRun refused = Renumber({input, "--base", "9900", "-o", out});
    EXPECT_EQ(refused.rc, 1);
    EXPECT_THAT(refused.err, HasSubstr(named));
    EXPECT_THAT(refused.err, HasSubstr("nothing was written"));
    // The refusal comes before any write.
    EXPECT_FALSE(fs::exists(out));
    // One step below, the two rooms take 9898 and 9899, and nothing is taken over.
    EXPECT_EQ(Renumber({input, "--base", "9898", "-o", out}).rc, 0);

    // --force writes anyway and turns the error into a warning.
    const CliRun forced = Renumber({input, "--base", "9900", "--force", "-o", out});
    ASSERT_EQ(forced.rc, 0) << forced.err;
    EXPECT_THAT(forced.err, HasSubstr(input + ": warning: Room #100's north exit leads to room #9900"));
    auto renumbered = Output(out);
    // FindExit looks an exit up by direction, here north, and its target keeps 9900, now room
    // 100's own new number.
    ASSERT_NE(renumbered->rooms.Get(0)->FindExit(0), nullptr);
    EXPECT_EQ(renumbered->rooms.Get(0)->FindExit(0)->toRoom, 9900);
}
