/*
 * Tests the text rules of AreaChecker and the acheck command that runs them over an area. The
 * Description and Title helpers give each checker a callback that appends every finding to one
 * string, so each case compares the checker's whole output, "\r\n" endings included. The command
 * tests build rooms, mobiles, objects or a fixture area, "goto" a room through a
 * RecordingSimulator, and compare the full report of "acheck". The simulator is handed no area:
 * before any goto, acheck has nothing to walk.
 */
#include <gtest/gtest.h>

#include "Diku/AreaChecker.h"
#include "SimulatorTestSupport.h"

using namespace Diku;
using SimTest::AddExit;
using SimTest::AddRoom;
using SimTest::RecordingSimulator;

namespace {

// indent is the number of leading spaces expected before the first paragraph: "  The road" passes
// with 2 but warns with 0.
std::string Description(const std::string& text, bool verbose, int indent)
{
    std::string out;
    AreaChecker([&](const std::string& t) { out += t; }).CheckDescription(text, verbose, indent);
    return out;
}

// Titles are checked without the verbose or indent settings.
std::string Title(const std::string& text)
{
    std::string out;
    AreaChecker([&](const std::string& t) { out += t; }).CheckTitle(text);
    return out;
}

TEST(AreaCheckerTest, DescriptionRules)
{
    // An excerpt is at most nine characters: ", everywhere" is cut to ", everywh". It ends sooner
    // at the end of the text ('Bob came') or of its line ('A line.').
    struct Case {
        const char* text;
        bool verbose;
        int indent;
        const char* expected;
    } cases[] = {
        {"  The road ends.  A gate stands north.", false, 2, ""},
        {"  The road ends.  A gate stands north.", false, 0, "Warning: 2 spaces before 'The road ' at first paragraph\r\n"},
        {"The road ends.  A gate.", false, 2, "Warning: 0 spaces before 'The road ' at first paragraph\r\n"},
        {"The road ends.  A gate.", false, 0, ""},
        {"The road ends. A gate", false, 0, "Warning: 1 spaces before 'A gate' after sentence terminator\r\n"},
        {"Stop!!  Now", false, 0, "Warning: 2 consecutive terminators at 'Now'\r\n"},
        {"Wait...  Then", false, 0, ""},
        {"Halt!!!!  Go", false, 0, "Warning: 4 consecutive terminators at 'Go'\r\n"},
        // Blanks before a comma still count at the next word.
        {"a word , here", false, 0,
         "Warning: 1 spaces before punctuation at ', here'\r\nWarning 2 spaces before 'here'\r\n"},
        {"a word . here", false, 0, "Warning: 1 spaces before punctuation at '. here'\r\n"},
        {"say (this)", false, 0, ""},
        {"say  (this)", false, 0,
         "Warning: 2 spaces before punctuation at '(this)'\r\nWarning 2 spaces before 'this)'\r\n"},
        {"say  -this", false, 0, "Warning: 2 spaces before punctuation at '-this'\r\n"},
        {"Then Bob came", false, 0, ""},
        {"Then Bob came", true, 0, "Warning: 1 spaces before 'Bob came'\r\n"},
        {"Then I came", true, 0, ""},
        {"", false, 2, ""},
        {"", true, 2, "Warning: Empty Description\r\n"},
        {"a  word", false, 0, "Warning 2 spaces before 'word'\r\n"},
        {"a line\r\n word", false, 0, "Warning 1 spaces after newline before 'word'\r\n"},
        {"end!! then", false, 0, "Warning: 2 terminators before 'then'\r\n"},
        {"end!! 42", false, 0, "Warning: 2 terminators before '42'\r\n"},
        {"what*#@", false, 0, "Warning: 3 consecutive punctuation at '@'\r\n"},
        {"what?!*#", false, 0, ""},
        {"  A line.\r\n   Next", false, 2, "Warning: 3 spaces before 'Next' on new line\r\n"},
        {"  A line.\r\n  Next", false, 2, ""},
        // An excerpt ends at its line's end, so that the finding stays on one line.
        {"A line.\r\nNext", false, 2, "Warning: 0 spaces before 'A line.' at first paragraph\r\n"},
        {"a word ,\nNext", false, 0, "Warning: 1 spaces before punctuation at ','\r\n"},
        // Bytes above 127 belong to no class: they end a word like a digit does.
        {"caf\xc3\xa9 bar.  \xc3\x89t\xc3\xa9 Ok", false, 0, ""},
        {"x!! \xc3\xa9", false, 0, "Warning: 2 terminators before '\xc3\xa9'\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Description(c.text, c.verbose, c.indent), c.expected) << c.text;
}

TEST(AreaCheckerTest, TitleRules)
{
    // Capitalised small words inside a title ("Of", "The") are flagged, and so are lower-case
    // other words ("temple"). A capital inside a word counts as a word start, as "Old McDonald"
    // shows, and an empty title or one starting with a byte above 127 has no capital letter.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"The Temple of the Gods", ""},
        {"The Temple Of The Gods",
         "Warning-Title: Title Capitalisation needs checking 'Of The Go'\r\n"
         "Warning-Title: Title Capitalisation needs checking 'The Gods'\r\n"},
        {"the temple",
         "Warning-Title: Title doesnt start with capital letter\r\n"
         "Warning-Title: Title Capitalisation needs checking 'temple'\r\n"},
        {"", "Warning-Title: Title doesnt start with capital letter\r\n"},
        {"Old McDonald", "Warning-Title: 0 spaces before 'Donald'\r\n"},
        {"The  Hall", "Warning-Title: 2 spaces before 'Hall'\r\n"},
        {"The Hall .", "Warning-Title: 1 spaces before '.'\r\n"},
        {"Stop. Go", "Warning-Title: 1 spaces before 'Go'\r\n"},
        {"Stop.  Go", ""},
        {"Stop!!  Go", "Warning-Title: 2 terminators before 'Go'\r\n"},
        {"A Hall  of Doors", "Warning-Title: 2 spaces before 'of Doors'\r\n"},
        {"Hall 9 Of Doors", "Warning-Title: Title Capitalisation needs checking 'Of Doors'\r\n"},
        {"\xc3\x89glise Hall", "Warning-Title: Title doesnt start with capital letter\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Title(c.text), c.expected) << c.text;
}

// Both the matched word and the text are taken case-insensitively ("The", "Into" and "and"). A
// hyphen after the match ends the word, but a longer word is not small ("Throughouts"), and a
// position past the end of the text gives false ("it" at 5).
TEST(AreaCheckerTest, SmallWordsAreWholeWords)
{
    struct Case {
        const char* text;
        std::size_t position;
        bool small;
    } cases[] = {
        {"Andes", 0, false}, {"and", 0, true},       {"A-frame", 0, true},     {"The", 0, true},
        {"x Of y", 2, true}, {"Throughout", 0, true}, {"Throughouts", 0, false}, {"on", 0, false},
        {"or", 0, false},    {"Into", 0, true},       {"In2", 0, false},        {"it", 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreaChecker::IsSmallWord(c.text, c.position), c.small) << c.text << " @" << c.position;
}

// Room 3002 has no finding, so it is never named. Exit 1 leads to vnum 0 with no keyword, so it
// shows as ">>UNUSED<<" and only in verbose mode, like the mobile's empty description.
TEST(AreaCheckerTest, AcheckWalksTheAreaOfTheCurrentRoom)
{
    AreFile area;
    Room* hall = AddRoom(area.rooms, 3001, "The hall", "  A hall.  Dust , everywhere.\r\n");
    hall->extraDescs.push_back(ExtraDesc("dust", "Grey dust"));
    AddExit(*hall, 0, 3002, 0, "door");
    AddExit(*hall, 1, 0);
    hall->exits[0].description = "  A door.";
    AddRoom(area.rooms, 3002, "The Yard", "  A yard.\r\n");
    auto mob = std::make_unique<Mobile>();
    mob->SetVnum(3001);
    mob->description = "";
    area.mobiles.Add(std::move(mob));
    auto obj = std::make_unique<Thing>();
    obj->SetVnum(3005);
    obj->extraDescs.push_back(ExtraDesc("coin", "  A coin.. Shiny"));
    area.objects.Add(std::move(obj));

    RecordingSimulator sim;
    sim.Run("goto 3001");
    // Only records and parts with findings are named; the exit and the mobile without a
    // description have one only when verbose.
    const std::string report =
        "Checking Rooms:\r\n"
        "Room: #3001\r\n"
        "Warning-Title: Title Capitalisation needs checking 'hall'\r\n"
        "Warning: 1 spaces before punctuation at ', everywh'\r\n"
        "Warning 2 spaces before 'everywher'\r\n"
        "Extra: dust\r\n"
        "Warning: 0 spaces before 'Grey dust' at first paragraph\r\n"
        "Door: north\tdoor\r\n"
        "Warning: 2 spaces before 'A door.' at first paragraph\r\n"
        "%UNUSED%"
        "Checking Mobs:\r\n"
        "%MOBILE%"
        "Checking Objects:\r\n"
        "Object: #3005\r\n"
        "Extra: coin\r\n"
        "Warning: 1 spaces before 'Shiny' after sentence terminator\r\n"
        "Warning: 2 consecutive terminators at 'Shiny'\r\n"
        "Checking Zones:\r\n"
        "Checking Shops:\r\n";
    auto expect = [&](bool verbose) {
        std::string r = report;
        // The 8 is the length of each placeholder, "%UNUSED%" and "%MOBILE%".
        r.replace(r.find("%UNUSED%"), 8, verbose ? "Door: >>UNUSED<<\r\nWarning: Empty Description\r\n" : "");
        r.replace(r.find("%MOBILE%"), 8, verbose ? "Mobile: #3001\r\nWarning: Empty Description\r\n" : "");
        return r;
    };
    EXPECT_EQ(sim.Run("acheck"), expect(false));
    EXPECT_EQ(sim.Run("ac verbose"), expect(true));
    // Only the lower-case word turns verbose on: "ac Verbose" gives the plain report.
    EXPECT_EQ(sim.Run("ac Verbose"), expect(false));
}

TEST(AreaCheckerTest, AcheckChecksZoneNamesCommentsAndShopMessages)
{
    AreFile area;
    // The fixture gives no room, mobile or object a finding. Only the zone's name, a command's
    // comment text and two shop messages are reported.
    ASSERT_EQ(area.Load(std::string(QUORVANE_FIXTURES) + "/sim/market.are"), 0);
    RecordingSimulator sim;
    sim.Run("goto 600");
    EXPECT_EQ(sim.Run("acheck"),
              "Checking Rooms:\r\n"
              "Checking Mobs:\r\n"
              "Checking Objects:\r\n"
              "Checking Zones:\r\n"
              "Zone: #6\r\n"
              "Warning-Title: 2 spaces before 'Market'\r\n"
              "Command 3: *  restock ,then open\r\n"
              "Warning: 1 spaces before punctuation at ',then ope'\r\n"
              "Checking Shops:\r\n"
              "Shop: #6\r\n"
              "Message: Seller Broke\r\n"
              "Warning: 1 spaces before punctuation at ', but I j'\r\n"
              "Warning 2 spaces before 'but I jus'\r\n"
              "Message: Tell Sell\r\n"
              "Warning: 1 spaces before 'Thanks' after sentence terminator\r\n"
              "Warning: 2 consecutive terminators at 'Thanks'\r\n");
}

TEST(AreaCheckerTest, AcheckNeedsAnArea)
{
    DikuFile<Room> rooms;
    AddRoom(rooms, 3001, "the hall");
    RecordingSimulator sim;
    // Before any goto there is no current room and so nothing to check.
    EXPECT_EQ(sim.Run("acheck"), "You ain't nowhere yet!\r\n");
    sim.Run("goto 3001");
    // A room file opened on its own has only its rooms to check.
    EXPECT_EQ(sim.Run("acheck verbose"),
              "Checking Rooms:\r\nRoom: #3001\r\n"
              "Warning-Title: Title doesnt start with capital letter\r\n"
              "Warning-Title: Title Capitalisation needs checking 'hall'\r\n"
              "Warning: Empty Description\r\n");

    // An area without records of a kind still shows every section.
    AreFile area;
    // This area's only room is clean, yet all five section headings are still written.
    AddRoom(area.rooms, 5000, "Quiet Room", "  Quiet.\r\n");
    sim.Run("goto 5000");
    EXPECT_EQ(sim.Run("acheck"),
              "Checking Rooms:\r\nChecking Mobs:\r\nChecking Objects:\r\nChecking Zones:\r\nChecking Shops:\r\n");
}

} // namespace
