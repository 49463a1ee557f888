// The room record: its optional fields, optional blocks, messages and text forms.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;

namespace {

// A whole room record: vnum, name and description each closed by "~", the zone, flags and sector
// line, one north exit block whose last line holds flags, key and target room, and "S" to end.
const char* const temple = "#3001\nThe Temple~\nYou stand in the temple.\n~\n30 8 0\nD0\n~\n~\n0 -1 3005\nS\n";

// Reads one record into a fresh room; the tests and their round trips all go through it.
Room RoomFrom(const std::string& text)
{
    Room r;
    DikuTest::ReadRecord(r, text);
    return r;
}

} // namespace

// Description line ends are "\n" in the file but "\r\n" once read, and writing turns them back, so
// the written text must match the input byte for byte.
TEST(RoomFormat, TheTempleExampleReadsAndWritesBack)
{
    Room r = RoomFrom(temple);
    EXPECT_EQ(r.GetVnum(), 3001);
    EXPECT_EQ(r.GetName(), "The Temple");
    EXPECT_EQ(r.description, "You stand in the temple.\r\n");
    EXPECT_EQ(r.zone, 30);
    EXPECT_EQ(r.flags.Value(), 8u);
    ASSERT_EQ(r.exits.size(), 1u);
    EXPECT_EQ(r.exits[0].key, -1);
    EXPECT_EQ(r.exits[0].toRoom, 3005);
    EXPECT_EQ(DikuTest::Written(r), temple);
}

// As the cases show, a nonzero teleRoom puts -1 in the sector slot, then teleTime, teleRoom and
// teleFlags. teleDelay follows only when teleFlags has the 2 bit, and then comes the real sector.
// Sectors 7 and 9 add riverSpeed and riverDir, and flag 0x100 adds mobLimit. "teleport with count"
// gives 30 0 -1 60 3002 2 5 7 3 2.
TEST(RoomFormat, TheRoomLineCarriesOnlyTheFieldsItsConditionsAllow)
{
    struct Case {
        const char* name;
        int sector, flags, teleRoom, teleFlags, teleTime, teleDelay, riverSpeed, riverDir, mobLimit;
        const char* line;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, 2, 60, 5, 3, 2, 9, "30 0 0"},
        {"teleport with count", 7, 0, 3002, 2, 60, 5, 3, 2, 0, "30 0 -1 60 3002 2 5 7 3 2"},
        {"teleport without count", 1, 0, 3002, 1, 60, 5, 0, 0, 0, "30 0 -1 60 3002 1 1"},
        {"underwater river", 9, 0, 0, 0, 0, 0, 4, 1, 0, "30 0 9 4 1"},
        {"tunnel", 2, 0x100, 0, 0, 0, 0, 0, 0, 3, "30 256 2 3"},
        {"everything", 7, 0x101, 3002, 3, 10, 2, 1, 5, 4, "30 257 -1 10 3002 3 2 7 1 5 4"},
    };
    for (const Case& c : cases) {
        Room r;
        r.zone = 30;
        r.sector = c.sector;
        r.flags = static_cast<std::uint32_t>(c.flags);
        r.teleRoom = c.teleRoom;
        r.teleFlags = static_cast<std::uint32_t>(c.teleFlags);
        r.teleTime = c.teleTime;
        r.teleDelay = c.teleDelay;
        r.riverSpeed = c.riverSpeed;
        r.riverDir = c.riverDir;
        r.mobLimit = c.mobLimit;
        const std::string text = DikuTest::Written(r);
        // The newlines on both sides keep a longer line that merely starts the same way from
        // matching.
        EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.name << ":\n" << text;

        // Excluded values come back as 0 in a fresh room; included ones as written.
        Room back = RoomFrom(text);
        EXPECT_EQ(back.sector, c.sector) << c.name;
        EXPECT_EQ(back.teleRoom, c.teleRoom) << c.name;
        EXPECT_EQ(back.teleTime, c.teleRoom ? c.teleTime : 0) << c.name;
        EXPECT_EQ(back.teleFlags.Value(), c.teleRoom ? unsigned(c.teleFlags) : 0u) << c.name;
        EXPECT_EQ(back.teleDelay, c.teleRoom && (c.teleFlags & 2) ? c.teleDelay : 0) << c.name;
        const bool river = c.sector == 7 || c.sector == 9;
        EXPECT_EQ(back.riverSpeed, river ? c.riverSpeed : 0) << c.name;
        EXPECT_EQ(back.riverDir, river ? c.riverDir : 0) << c.name;
        EXPECT_EQ(back.mobLimit, (c.flags & 0x100) ? c.mobLimit : 0) << c.name;
    }
}

// P, D and E blocks may interleave and each kind keeps its own file order. "Old.~" closes a text
// on its own line, and words after "S" still end the record.
TEST(RoomFormat, OptionalBlocksInAnyOrderKeepTheirOrder)
{
    const std::string text = "#10\nR~\n~\n0 0 0\nP\nproc_one\nD1\nfirst east~\n~\n0 0 11\n"
                             "E\nsign~\nIt reads.\n~\nD1\n~\ndoor gate~\n3 7 12\nP\nproc_two\nE\nplaque~\nOld.~\n"
                             "S trailing words\n";
    Room r = RoomFrom(text);
    ASSERT_EQ(r.exits.size(), 2u);
    EXPECT_EQ(r.exits[0].description, "first east");
    EXPECT_EQ(r.exits[1].keywords, "door gate");
    EXPECT_EQ(r.exits[1].flags.Value(), 3u);
    EXPECT_EQ(r.procs, (std::vector<std::string>{"proc_one", "proc_two"}));
    ASSERT_EQ(r.extraDescs.size(), 2u);
    EXPECT_EQ(r.extraDescs[1].keywords, "plaque");

    // Both exits east are kept; FindExit and SetExit act on the first.
    EXPECT_EQ(r.FindExit(1), &r.exits[0]);
    // SetExit rewrites only the first exit in that direction; for a direction without an exit (up
    // here) it appends one.
    r.SetExit(1, 99);
    EXPECT_EQ(r.exits[0].toRoom, 99);
    EXPECT_EQ(r.exits[1].toRoom, 12);
    r.SetExit(4, 50);
    EXPECT_EQ(r.exits.back().direction, 4);
}

// An extra description with empty keywords is dropped from the written text, its description too.
TEST(RoomFormat, ExtraDescriptionsWithoutKeywordsAreNotWritten)
{
    Room r;
    r.extraDescs.push_back(ExtraDesc("", "lost"));
    r.extraDescs.push_back(ExtraDesc("kept", "here"));
    const std::string text = DikuTest::Written(r);
    EXPECT_EQ(text.find("lost"), std::string::npos);
    EXPECT_EQ(RoomFrom(text).extraDescs.size(), 1u);
}

// "X junk" is reported and skipped without losing the D0 block after it. A record that meets the
// next "#" without "S" is reported but ends there, so both rooms load.
TEST(RoomMessages, MissingSAndUnknownLinesAreReported)
{
    DiagnosticCapture capture;
    DikuFile<Room> file;
    DikuTest::ReadInto(file, "#3001\nA~\n~\n0 0 0\nX junk\nD0\n~\n~\n0 0 3002\n#3002\nB~\n~\n0 0 0\nS\n$~\n");
    ASSERT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Get(0)->exits.size(), 1u);
    EXPECT_EQ(file.Get(1)->GetName(), "B");
    EXPECT_EQ(capture.Text(), "Room #3001: Unknown optional arg 'X'\nRoom #3001: No trailing 'S'\n");
}

TEST(RoomMessages, ARoomLineShortOfItsFieldsTakesNothingFromTheLinesBelow)
{
    DiagnosticCapture capture;
    // River room without speed and direction: the exit below must not lose its "D".
    Room r = RoomFrom("#5\nRiver~\n~\n0 0 7\nD2\n~\n~\n0 0 6\nS\n");
    EXPECT_EQ(r.sector, 7);
    EXPECT_EQ(r.riverSpeed, 0);
    ASSERT_EQ(r.exits.size(), 1u);
    EXPECT_EQ(r.exits[0].toRoom, 6);
    EXPECT_NE(capture.Text().find("Room #5"), std::string::npos);
}

// With a target and keywords an exit lists as direction name, tab, keywords; a direction past the
// named ones shows as "Unnamed" and its number.
TEST(RoomTexts, ExitAndExtraDescriptionListTexts)
{
    Exit e;
    EXPECT_EQ(e.ListText(), ">>UNUSED<<");
    e.toRoom = 5;
    e.keywords = "door gate";
    EXPECT_EQ(e.ListText(), "north\tdoor gate");
    e.direction = 9;
    EXPECT_EQ(e.ListText(), "Unnamed 9\tdoor gate");
    EXPECT_EQ(ExtraDesc().ListText(), ">>EMPTY<<");
    EXPECT_EQ(ExtraDesc("sign", "x").ListText(), "sign");
}

// Exits are listed in the order they were added (east before north), not by direction number; Long
// gives the name alone.
TEST(RoomTexts, LookShowsDescriptionExitsAndContents)
{
    Room r;
    r.SetName("Hall");
    r.description = "A hall.\r\n";
    EXPECT_EQ(r.Describe(Look), "A hall.\r\nExits:  NO EXIT\r\nContents:  Empty\r\n");
    r.SetExit(1, 2);
    EXPECT_EQ(r.Describe(Look), "A hall.\r\nExits:  east\r\nContents:  Empty\r\n");
    r.SetExit(0, 3);
    EXPECT_EQ(r.ExitsLine(), "Exits:  east north\r\n");
    auto mob = std::make_unique<Mobile>();
    mob->view = "A guard stands here.\r\n";
    r.AddContent(std::move(mob));
    EXPECT_EQ(r.Describe(Contents), "Contents: \r\nA guard stands here.\r\n");
    EXPECT_EQ(r.Describe(Long), "Hall");
}

// The first call changes both level and rectangle and sends one note for each; repeating the same
// values sends none.
TEST(RoomLayout, SetLayoutReportsLevelAndRectangleSeparately)
{
    Room r;
    DikuTest::Recorder rec(&r);
    r.SetLayout(1, 0, 50, 0, 50);
    EXPECT_EQ(rec.notes.size(), 2u);
    rec.notes.clear();
    r.SetLayout(1, 0, 50, 0, 50);
    EXPECT_TRUE(rec.notes.empty());
    EXPECT_TRUE(r.IsPlaced());
}
