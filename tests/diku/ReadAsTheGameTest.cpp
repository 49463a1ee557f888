// Reading as the game reads: blocks glued to the numbers before them, texts that begin with "$",
// the first zone, and the guesses a reader has to make on a damaged line, which it reports and
// marks so that the record is kept as it was read.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Diku/Diku.h"
#include "Diku/SourceMap.h"
#include "TestSupport.h"

namespace {

using namespace Diku;

// Loaded reads text into a DikuFile<T> while a DiagnosticCapture is alive, and keeps what was
// captured in problems, so an empty problems string means the load reported nothing.
template <class T>
struct Loaded {
    explicit Loaded(const std::string& text)
    {
        // The capture is local to the constructor, so problems holds only the reports made during
        // LoadBytes and nothing from later calls on file.
        DiagnosticCapture capture;
        file.LoadBytes(text, "test");
        problems = capture.Text();
    }
    DikuFile<T> file;
    std::string problems;
};

TEST(GluedBlocks, RoomBlocksRightAfterTheExitNumbersAreBlocksOfTheirOwn)
{
    // A room record up to its first exit's "D0" line and that exit's two empty texts; each case
    // appends the exit's number line and whatever is glued to it.
    const std::string head = "#16918\nDock~\n~\n169 1 1\nD0\n~\n~\n";
    struct Case {
        const char* what;
        std::string exitLine;   // the first exit's number line and what follows it
        // directions and extras hold one entry per expected exit, in order; extras is what is left
        // on a number line after its numbers, such as "17" for "0 0 16917 17D1".
        std::vector<int> directions;
        std::vector<std::string> extras;
        int extraDescs;
    } cases[] = {
        {"an exit", "0 0 16917D1\n~\n~\n0 0 -1\n", {0, 1}, {"", ""}, 0},
        {"an extra description", "0 0 -1E\ndock~\nBlack wood.\n~\n", {0}, {""}, 1},
        {"a fourth number, then an exit", "0 0 16917 17D1\n~\n~\n0 0 -1\n", {0, 1}, {"17", ""}, 0},
        {"a fourth number with blanks after it", "0 0 16917 -3  \n", {0}, {"-3"}, 0},
    };
    // Every case ends with "S\n$~\n", so a "D1" or "E" glued to the last number must be read as a
    // new block; for "16917D1" that means two exits, directions 0 and 1, and no report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded<Room> read(head + c.exitLine + "S\n$~\n");
        EXPECT_EQ(read.problems, "");
        ASSERT_EQ(read.file.Count(), 1);
        const Room& room = *read.file.Get(0);
        // A DamagedLine of 0 means no guess was made while reading the record.
        EXPECT_EQ(room.DamagedLine(), 0);
        ASSERT_EQ(room.exits.size(), c.directions.size());
        for (std::size_t i = 0; i < room.exits.size(); ++i) {
            EXPECT_EQ(room.exits[i].direction, c.directions[i]);
            EXPECT_EQ(room.exits[i].extra, c.extras[i]);
        }
        EXPECT_EQ(static_cast<int>(room.extraDescs.size()), c.extraDescs);
    }
}

TEST(GluedBlocks, ObjectAndMobileBlocksRightAfterTheirLastNumbers)
{
    // The weight line "10 100 10E" carries the extra-description marker glued to its last number;
    // reading it as a block gives one extra description and no damage.
    Loaded<Thing> object("#3010\nsword~\na sword~\nA sword.~\n~\n5 0 8193 0\n0 2 4 3\n10 100 10E\nsword~\nSharp.\n~\n$~\n");
    EXPECT_EQ(object.problems, "");
    ASSERT_EQ(object.file.Count(), 1);
    EXPECT_EQ(object.file.Get(0)->extraDescs.size(), 1u);
    EXPECT_EQ(object.file.Get(0)->DamagedLine(), 0);

    // "8 8 1P" glues the proc marker to the last number, so the next line "magic_user" becomes the
    // only proc.
    Loaded<Mobile> mobile("#3000\nwizard~\nthe wizard~\nA wizard.\n~\nOld.\n~\n2 0 900 S\n33 2 2 10d10+500 2d8+10\n"
                          "100 60000\n8 8 1P\nmagic_user\n$~\n");
    EXPECT_EQ(mobile.problems, "");
    ASSERT_EQ(mobile.file.Count(), 1);
    EXPECT_EQ(mobile.file.Get(0)->procs, std::vector<String>{"magic_user"});
    EXPECT_EQ(mobile.file.Get(0)->DamagedLine(), 0);
}

TEST(DollarTexts, ALineOfTextThatBeginsWithDollarIsText)
{
    // The first room's short text line begins with "$", which must not be taken as the end of the
    // file, or the second room would never be found.
    const std::string text = "#13067\nHideaway~\n$c0013Comfortable Hideaway$c0007~\n1 0 0\nS\n"
                             "#13068\nHall~\n~\n1 0 0\nD9\n~\n~\n0 0 1\nS\n$~\n";
    SourceMap map(text, "room");
    const RecordSource* second = map.Find("room", 13068, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->headLine, 6);
    EXPECT_EQ(map.ExitLines(*second), (std::vector<std::pair<int, int>>{{10, 9}}));

    // After a damaged record the reader resumes at the next record head, not at such a line.
    Loaded<Room> rooms("#1\nBroken~\n~\n1 x 0\nD0\n$c0013Door$c0007\n~\n~\n0 0 2\nS\n#2\nSign~\n~\n1 0 0\nS\n"
                       "#3\nEnd~\n~\n1 0 0\nS\n$~\n");
    // "1 x 0" damages room #1, but rooms #2 and #3 are both still read.
    ASSERT_EQ(rooms.file.Count(), 3);
    EXPECT_EQ(rooms.file.Get(2)->GetVnum(), 3);
}

TEST(FirstZone, ZoneZeroIsAZoneLikeAnyOther)
{
    // Zone #0 comes first and is followed by a normal zone #2.
    Loaded<Zone> zones("#0\nScratch Zone For Static Game~\n0 0 0\nS\n#2\nLIMBO~\n49 1 512\nM 0 3 1 2\nS\n$~\n");
    EXPECT_EQ(zones.problems, "");
    ASSERT_EQ(zones.file.Count(), 2);
    EXPECT_EQ(zones.file.Get(0)->GetVnum(), 0);
    EXPECT_EQ(zones.file.Get(0)->GetName(), "Scratch Zone For Static Game");
    std::ostringstream out;
    zones.file.WriteFile(out);
    // Writing starts with "#0\n", so zone 0 is written like any other zone rather than dropped.
    EXPECT_EQ(out.str().substr(0, 3), "#0\n");
}

// Each reading that had to guess is reported with its line, and its record marked damaged.
TEST(Guesses, AreReportedAtTheirLineAndMarkTheRecord)
{
    // kind picks which of the area's files reads text; line is both the record's expected
    // DamagedLine and the line of the first finding; message only has to appear somewhere in the
    // captured text.
    struct Case {
        const char* what;
        std::string kind;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"a mobile's type letter taken from the next line", "mob",
         "#1\na~\nb~\nc\n~\nd\n~\n3 0 0\n45 10 10 10d10+40 1d4\n100 200\n8 8 1\n$~\n", 9,
         "Mobile #1 (line 9): type letter '4' is not one the format knows"},
        {"a number left over on a mobile's type line", "mob",
         "#3680\na~\nb~\nc\n~\nd\n~\n3 0 0 N 8\n45 10 10 5 5\n100 200\n8 8 1\n$~\n", 8,
         "Mobile #3680 (line 8): numbers or text left over at the end of the type line"},
        {"numbers after a mobile's last one, which the game discards", "mob",
         "#2716\na~\nb~\nc\n~\nd\n~\n2115 2048 0 S\n1 0 10 1d1+1 1d1+1\n-1 0 1 48\n8 8 7 0 134655 0\n"
         "#2717\na~\nb~\nc\n~\nd\n~\n3 0 0 N\n1 20 10 1d1 1d1\n0 0\n8 8 1\n$~\n",
         11, "Mobile #2716 (line 11): numbers or text left over at the end of the position line"},
        {"an exit line cut short", "wld", "#1703\nOutside~\n~\n11 0 3\nD2\n~\n~\n1702\nS\n#1704\nIn~\n~\n11 0 0\nS\n$~\n",
         8, "Room #1703 (line 8): exit line ends before its key"},
        {"text left over on the room line", "wld", "#5\nRoom~\n~\n11 0 3 4 junk\nS\n$~\n", 4,
         "Room #5 (line 4): text left over at the end of the room line"},
        {"a room line cut short", "wld", "#6\nRiver~\n~\n11 0 7\nS\n$~\n", 4,
         "Room #6 (line 4): room line ends before its river speed"},
        {"text left over on an object's weight line", "obj",
         "#7\na~\nb~\nc~\n~\n5 0 1 0\n0 0 0 0\n1 2 3 junk\n$~\n", 8,
         "Object #7 (line 8): numbers or text left over at the end of the weight line"},
        {"a number left over on a zone line", "zon", "#9\nZone~\n199 15 2 7\nS\n$~\n", 3,
         "Zone #9 (line 3): numbers or text left over at the end of the zone line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AreFile area;
        // Any kind other than "mob", "wld" or "obj" reads into the zones.
        DikuFileBase& file = c.kind == "mob"   ? static_cast<DikuFileBase&>(area.mobiles)
                             : c.kind == "wld" ? static_cast<DikuFileBase&>(area.rooms)
                             : c.kind == "obj" ? static_cast<DikuFileBase&>(area.objects)
                                               : static_cast<DikuFileBase&>(area.zones);
        DiagnosticCapture capture;
        file.LoadBytes(c.text, "test");
        ASSERT_GT(file.Count(), 0);
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << capture.Text();
        EXPECT_EQ(file.At(0)->DamagedLine(), c.line);
        ASSERT_FALSE(capture.Findings().empty());
        EXPECT_EQ(capture.Findings().front().line, c.line);
        // The records after it read as they should.
        for (int i = 1; i < file.Count(); ++i)
            EXPECT_EQ(file.At(i)->DamagedLine(), 0);
    }
}

TEST(Guesses, RoomCutShortKeepsItsExitsAndItsEnd)
{
    // The second exit's number line holds only "1702", yet the record still ends at its "S", so
    // #1704 is read as a separate record.
    Loaded<Room> rooms("#1703\nOutside~\n~\n11 0 3\nD1\n~\n~\n0 0 1704\nD2\n~\n~\n1702\nS\n#1704\nIn~\n~\n11 0 0\nS\n$~\n");
    ASSERT_EQ(rooms.file.Count(), 2);
    const Room& room = *rooms.file.Get(0);
    ASSERT_EQ(room.exits.size(), 2u);
    // The lone number on the cut line is kept in the exit's flags.
    EXPECT_EQ(room.exits[1].flags.Value(), 1702u);
    // One report for the record, not one for each field after the guess.
    EXPECT_EQ(rooms.problems, "Room #1703 (line 12): exit line ends before its key; the record is kept as read\n");
}

TEST(KeptText, LoneCrInsideACrLfFileKeepsLaterRecordsInPlace)
{
    // The first room's description holds a CR of its own; the file ends its lines with CR LF.
    const std::string original = "#3001\r\nHall~\r\nA bare\rhall.\r\n~\r\n30 0 0\r\nS\r\n"
                                 "#3002\r\nYard~\r\n~\r\n30 0 0\r\nS\r\n$~\r\n";
    // The first record's lone CR is not a line end; if it were taken as one, every later line
    // would shift and the rename below would land on the wrong text.
    Loaded<Room> rooms(original);
    ASSERT_EQ(rooms.file.Count(), 2);
    rooms.file.At(1)->SetName("Court");
    std::ostringstream out;
    rooms.file.WriteFile(out);
    // Only the renamed field changes; the lone CR and every CR LF line end are written back as
    // they were read.
    EXPECT_EQ(out.str(), "#3001\r\nHall~\r\nA bare\rhall.\r\n~\r\n30 0 0\r\nS\r\n"
                         "#3002\r\nCourt~\r\n~\r\n30 0 0\r\nS\r\n$~\r\n");
}

} // namespace
