/*
 * Drives the room simulator's text console through Run and checks its exact output for moves,
 * goto, look, dig, exits, help, teleport, delete and edit, as well as for line splitting and
 * number parsing. Each test starts from two rooms in one file, 3001 with a north exit to 3002 and
 * 3002 with a south exit back, and a RecordingSimulator that keeps what it prints in output. The
 * simulator searches every room file alive while it runs, unless RoomFiles is narrowed, so tests
 * add a file just by creating one. It also follows rooms and files as they are deleted, destroyed
 * or renumbered. Directions are numbered 0 north, 1 east, 2 south, 3 west, 4 up and 5 down.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SimulatorTestSupport.h"

using namespace Diku;
using SimTest::AddExit;
using SimTest::AddRoom;
using SimTest::RecordingSimulator;

namespace {

// sim is declared after rooms, so it is built after the file and destroyed before it.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temple = AddRoom(rooms, 3001, "The Temple", "A quiet temple.\r\n");
        hall = AddRoom(rooms, 3002, "The Hall", "A long hall.\r\n");
        AddExit(*temple, 0, 3002);
        AddExit(*hall, 2, 3001);
    }

    DikuFile<Room> rooms;
    Room* temple = nullptr;
    Room* hall = nullptr;
    RecordingSimulator sim;
};

// While nowhere the current vnum is 0, every room command gives the same refusal, and edit prints
// nothing.
TEST_F(SimulatorTest, StartsNowhereAndRoomCommandsSaySo)
{
    EXPECT_EQ(sim.Prompt(), "0> ");
    sim.ShowPrompt();
    EXPECT_EQ(sim.output, "0> ");
    for (const char* line : {"n", "look", "dig n #3002", "exits", "teleport", "acheck"})
        EXPECT_EQ(sim.Run(line), "You ain't nowhere yet!\r\n") << line;
    EXPECT_EQ(sim.Run("edit"), "");
}

// A single letter matches a move before any longer name beginning with it, and other commands
// accept any unambiguous prefix. Matching is case-sensitive, a word longer than a name matches
// nothing, and moves are the letters only.
TEST_F(SimulatorTest, CommandLookupByNameAndAbbreviation)
{
    sim.Run("goto 3001");
    // The rooms stand in no area: acheck looks at their file alone.
    const char* const roomsChecked = "Checking Rooms:\r\n"
                                     "Room: #3001\r\nWarning: 0 spaces before 'A quiet t' at first paragraph\r\n"
                                     "Room: #3002\r\nWarning: 0 spaces before 'A long ha' at first paragraph\r\n";
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"d", "You can't go that way\r\n"},  // the down move, not dig
        {"di", "usage: dig <dir>[/<rev] #<room>|\"<room name>\"\r\n"},
        {"ex", "Exits:\r\nnorth -- The Hall (3002) <>\r\n"},
        {"Look", "Unknown command: Look\r\n"},
        {"north", "Unknown command: north\r\n"},
        {"ac", roomsChecked},
        {"acheck", roomsChecked},
        {"help de", "usage: delete <r#>\r\n  Deletes the current room.\r\n"},
        {"looks", "Unknown command: looks\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim.Run(c.line), c.expected) << c.line;
}

// An empty word is a prefix of all 16 names, so the answer lists them all.
TEST_F(SimulatorTest, EmptyQuotedCommandIsAmbiguousWithEveryName)
{
    EXPECT_EQ(sim.Run("\"\""),
              "Ambiguous Command: n , e, s, w, u, d, look, goto, dig, edit, exits, help, teleport, delete, zload, "
              "acheck [verbose]\r\n");
}

// Outside quotes, spaces and tabs split words. A quote opening a word groups text up to the
// closing quote, which ends the word even when text follows. A quote inside a word is kept as a
// character. A backslash keeps the next quote from closing, and both stay in the word. An open
// quote keeps the words before it, sets error and prints the message.
TEST_F(SimulatorTest, SplitsQuotedWords)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
        bool error;
    } cases[] = {
        {"", {}, false},
        {"  \t ", {}, false},
        {"dig n \"Dark Cave\"", {"dig", "n", "Dark Cave"}, false},
        {"\"a b\"c d", {"a b", "c", "d"}, false},
        {"say \"\" x", {"say", "", "x"}, false},
        {"x\"y z", {"x\"y", "z"}, false},
        {"\"a \\\" b\"", {"a \\\" b"}, false},
        {"dig n \"Dark Cave", {"dig", "n"}, true},
        {"\"", {}, true},
    };
    for (const Case& c : cases) {
        sim.output.clear();
        const ArgList args = sim.SplitLine(c.line);
        EXPECT_EQ(args.words, c.words) << c.line;
        EXPECT_EQ(args.error, c.error) << c.line;
        EXPECT_EQ(sim.output, c.error ? "Unterminated string\r\n" : "") << c.line;
    }
}

// The unterminated dig creates no room, and blank lines print nothing.
TEST_F(SimulatorTest, UnterminatedOrEmptyLinesRunNothing)
{
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("dig n \"Dark Cave"), "Unterminated string\r\n");
    EXPECT_EQ(rooms.Count(), 2);
    EXPECT_EQ(sim.Run(""), "");
    EXPECT_EQ(sim.Run("   "), "");
}

// The header shows vnum and name, then the room flags by name ("NONE" without any), the
// description, exits and contents, and the prompt takes the vnum.
TEST_F(SimulatorTest, GotoShowsTheRoomAndMovesFollowExits)
{
    temple->flags = 0x9;  // DARK and INDOORS
    EXPECT_EQ(sim.Run("goto 3001"),
              "#3001 The Temple\r\nInside: DARK INDOORS\r\nA quiet temple.\r\nExits:  north\r\nContents:  Empty\r\n");
    EXPECT_EQ(sim.Prompt(), "3001> ");
    EXPECT_EQ(sim.Run("n"), "#3002 The Hall\r\nInside: NONE\r\nA long hall.\r\nExits:  south\r\nContents:  Empty\r\n");
    EXPECT_EQ(sim.CurrentRoom(), hall);
    EXPECT_EQ(sim.Run("w"), "You can't go that way\r\n");
    // A refused move stays in the hall, and look shows it again.
    EXPECT_EQ(sim.Run("look"), "#3002 The Hall\r\nInside: NONE\r\nA long hall.\r\nExits:  south\r\nContents:  Empty\r\n");
    EXPECT_EQ(sim.Run("s").substr(0, 17), "#3001 The Temple\r");
}

// A word that is not a number reads as 0, and too large values clamp to the int limits, as
// ParseInt below shows. An exit to a room that is not loaded fails the same way as goto, and the
// builder stays where he was.
TEST_F(SimulatorTest, GotoFailuresLeaveThePlaceAlone)
{
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("goto"), "Go to where?\r\n");
    EXPECT_EQ(sim.Run("goto abc"), "0: No Such Room\r\n");
    EXPECT_EQ(sim.Run("goto 99999999999"), "2147483647: No Such Room\r\n");
    EXPECT_EQ(sim.Run("goto -99999999999"), "-2147483648: No Such Room\r\n");
    EXPECT_EQ(sim.CurrentVnum(), 3001);
    hall->exits[0].toRoom = 4000;
    sim.Run("goto 3002");
    EXPECT_EQ(sim.Run("s"), "4000: No Such Room\r\n");
    EXPECT_EQ(sim.CurrentVnum(), 3002);
}

// Leading blanks and one sign are accepted, reading stops at the first non-digit, no digits give
// 0, and any overflow clamps instead of wrapping.
TEST_F(SimulatorTest, ParseIntIsAtoiWithoutOverflow)
{
    EXPECT_EQ(Simulator::ParseInt("3001"), 3001);
    EXPECT_EQ(Simulator::ParseInt("  -12abc"), -12);
    EXPECT_EQ(Simulator::ParseInt("+7"), 7);
    EXPECT_EQ(Simulator::ParseInt("x1"), 0);
    EXPECT_EQ(Simulator::ParseInt(""), 0);
    EXPECT_EQ(Simulator::ParseInt("2147483647"), INT_MAX);
    EXPECT_EQ(Simulator::ParseInt("-2147483648"), INT_MIN);
    EXPECT_EQ(Simulator::ParseInt(std::string(500, '9')), INT_MAX);
}

// While nowhere the earlier-created file wins; once 5000 has moved the builder into other, that
// file is searched first and its 3001 wins.
TEST_F(SimulatorTest, FindRoomPrefersTheCurrentFile)
{
    DikuFile<Room> other;
    Room* twin = AddRoom(other, 3001, "Twin Temple");
    AddRoom(other, 5000, "Elsewhere");
    EXPECT_EQ(sim.FindRoom(3001), temple);  // the older file first while nowhere
    sim.Run("goto 5000");
    EXPECT_EQ(sim.CurrentFile(), &other);
    EXPECT_EQ(sim.FindRoom(3001), twin);
    EXPECT_EQ(sim.FileOfRoom(twin), &other);
    EXPECT_EQ(sim.FileOfRoom(temple), &rooms);
}

// Each word after look is looked up inside what the previous one found: guard in the room, then
// sword in the guard. A mobile shows its description, equipment and inventory by action text. A
// failure names where it searched, the full mobile name or the room name.
TEST_F(SimulatorTest, LookDescendsIntoContents)
{
    auto guard = std::make_unique<Mobile>();
    guard->SetName("guard cityguard");
    guard->view = "A guard stands here.\r\n";
    guard->description = "He looks bored.\r\n";
    auto sword = std::make_unique<Thing>();
    sword->SetName("sword long");
    sword->action = "a long sword";
    sword->view = "A sharp blade.\r\n";
    Mobile* g = static_cast<Mobile*>(temple->AddContent(std::move(guard)));
    g->AddContent(std::move(sword));

    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("look"),
              "#3001 The Temple\r\nInside: NONE\r\nA quiet temple.\r\nExits:  north\r\nContents: \r\n"
              "A guard stands here.\r\n");
    EXPECT_EQ(sim.Run("look guard sword"), "A sharp blade.\r\nContents:  Empty\r\n");
    EXPECT_EQ(sim.Run("look guard"),
              "He looks bored.\r\nEquipment:  NONE\r\nInventory:\r\na long sword\r\n");
    EXPECT_EQ(sim.Run("look guard shield"), "Can't find shield in guard cityguard\r\n");
    EXPECT_EQ(sim.Run("look dragon"), "Can't find dragon in The Temple\r\n");
}

// A new room takes the number after the highest in the file, 3099 here giving 3100. It copies the
// source rectangle and shifts it by 75 here: east moves left and right up, north moves top and
// bottom down. Up adds a level and moves up and right, down does the reverse. With no "/rev" no
// return exit is made, and the builder stays in 3001.
TEST_F(SimulatorTest, DigANewRoomShiftsTheLayout)
{
    temple->SetLayout(0, 100, 140, 200, 260);
    rooms.Get(1)->SetVnum(3099);
    sim.Run("goto 3001");

    EXPECT_EQ(sim.Run("dig e \"Dark Cave\""), "Room 3100 created\r\n");
    Room* cave = rooms.Find(3100);
    ASSERT_NE(cave, nullptr);
    EXPECT_EQ(cave->GetName(), "Dark Cave");
    EXPECT_EQ((std::array{cave->level, cave->top, cave->bottom, cave->left, cave->right}),
              (std::array{0, 100, 140, 275, 335}));
    EXPECT_EQ(temple->FindExit(1)->toRoom, 3100);
    EXPECT_TRUE(cave->exits.empty());
    EXPECT_EQ(sim.CurrentVnum(), 3001);

    EXPECT_EQ(sim.Run("dig u/d Attic"), "Room 3101 created\r\n");
    Room* attic = rooms.Find(3101);
    EXPECT_EQ((std::array{attic->level, attic->top, attic->bottom, attic->left, attic->right}),
              (std::array{1, 25, 65, 275, 335}));
    ASSERT_NE(attic->FindExit(5), nullptr);
    EXPECT_EQ(attic->FindExit(5)->toRoom, 3001);

    struct Step {
        const char* dir;
        std::array<int, 5> layout;
    } steps[] = {
        {"n", {0, 25, 65, 200, 260}},  {"s", {0, 175, 215, 200, 260}}, {"w", {0, 100, 140, 125, 185}},
        {"d", {-1, 175, 215, 125, 185}},
    };
    for (const Step& s : steps) {
        sim.Run(std::string("dig ") + s.dir + " Room");
        // Each dug room is appended, so the last room in the file is the new one.
        const Room* r = rooms.Get(rooms.Count() - 1);
        EXPECT_EQ((std::array{r->level, r->top, r->bottom, r->left, r->right}), s.layout) << s.dir;
    }
}

// A target "#vnum" may lie in another file; e/w links both ways and prints nothing.
TEST_F(SimulatorTest, DigToAnExistingRoom)
{
    DikuFile<Room> other;
    Room* far = AddRoom(other, 7000, "Far Away");
    sim.Run("goto 3001");

    EXPECT_EQ(sim.Run("dig e/w #7000"), "");
    EXPECT_EQ(temple->FindExit(1)->toRoom, 7000);
    EXPECT_EQ(far->FindExit(3)->toRoom, 3001);

    // An exit in that direction is redirected, not doubled, and the console says so.
    EXPECT_EQ(sim.Run("dig n #7000"), "Exit north of #3001 now leads to #7000; it led to #3002.\r\n");
    EXPECT_EQ(temple->exits.size(), 2u);
    EXPECT_EQ(temple->FindExit(0)->toRoom, 7000);

    EXPECT_EQ(sim.Run("dig s #9999"), "No such room: #9999\r\n");
    EXPECT_EQ(temple->FindExit(2), nullptr);
}

// An unquoted name must be one word, so "Dark Cave" is one word too many. An unknown, uppercase or
// empty direction, or an empty or unknown reverse, is refused without a message and changes
// nothing.
TEST_F(SimulatorTest, DigRejectsWhatItCannotUse)
{
    sim.Run("goto 3001");
    const std::string usage = "usage: dig <dir>[/<rev] #<room>|\"<room name>\"\r\n";
    EXPECT_EQ(sim.Run("dig n Dark Cave"), usage);
    EXPECT_EQ(sim.Run("dig n"), usage);
    for (const char* line : {"dig x Cave", "dig N Cave", "dig n/ Cave", "dig n/q Cave", "dig \"\" Cave"})
        EXPECT_EQ(sim.Run(line), "") << line;
    EXPECT_EQ(rooms.Count(), 2);
    EXPECT_EQ(temple->exits.size(), 1u);
    // "north/south" reads as n and s.
    EXPECT_EQ(sim.Run("dig north/south Porch"),
              "Exit north of #3001 now leads to #3003; it led to #3002.\r\nRoom 3003 created\r\n");
    EXPECT_EQ(rooms.Find(3003)->FindExit(2)->toRoom, 3001);
}

// With the highest vnum at INT_MAX there is no next number, and no room is made.
TEST_F(SimulatorTest, DigRefusesWhenNoRoomNumberIsLeft)
{
    hall->SetVnum(INT_MAX);
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("dig s Cellar"), "No room number left after #2147483647\r\n");
    EXPECT_EQ(rooms.Count(), 2);
}

// The 75 shifts would overflow here, so each edge and the level are clamped to the int limits,
// collapsing the rectangle to a line.
TEST_F(SimulatorTest, DigAtTheEdgeOfTheMapStaysInRange)
{
    temple->SetLayout(INT_MAX, INT_MIN, INT_MIN + 10, INT_MAX - 10, INT_MAX);
    sim.Run("goto 3001");
    sim.Run("dig u Loft");
    const Room* loft = rooms.Find(3003);
    EXPECT_EQ((std::array{loft->level, loft->top, loft->bottom, loft->left, loft->right}),
              (std::array{INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
}

// Each line pads the direction to five characters, naming directions 0 to 5 and showing others as
// numbers. It gives the target's name, or ">>NONEXISTANT<<" when no room has that number, then the
// vnum and the flags by name, with an unnamed bit shown as BITn. Lines follow the exits' order in
// the room.
TEST_F(SimulatorTest, ExitsListsDestinationsAndFlags)
{
    AddExit(*temple, 1, 9999, 0x3, "door");
    AddExit(*temple, 7, 3002);
    AddExit(*temple, -1, 3001);
    AddExit(*temple, 3, 0, 0x80000000u);
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("exits"),
              "Exits:\r\n"
              "north -- The Hall (3002) <>\r\n"
              "east  -- >>NONEXISTANT<< (9999) <IS-DOOR CLOSED>\r\n"
              "7     -- The Hall (3002) <>\r\n"
              "-1    -- The Temple (3001) <>\r\n"
              "west  -- >>NONEXISTANT<< (0) <BIT31>\r\n");
    temple->exits.clear();
    EXPECT_EQ(sim.Run("exits"), "No Exits\r\n");
}

TEST_F(SimulatorTest, Help)
{
    EXPECT_EQ(sim.Run("help"),
              "  The following commands are available:\r\n"
              "    <dir> -     Move in the requested direction: neswud\r\n"
              "    look -\tLook around the current room\r\n"
              "    goto -\tZap to an existing room\r\n"
              "    dig -\tCreate a new exit\r\n"
              "    edit -\tOpen a room editor on the current room\r\n"
              "    exits -\tDisplay exits from the current room\r\n"
              "    help -\tgeneral help or help on a command\r\n"
              "    teleport - follow a teleport\r\n"
              "    delete - delete the current room\r\n"
              "    zload -  load objects and mobiles in a zone\r\n"
              "    acheck [verbose]-  checks the area file for common mistakes\r\n"
              "  For more help on any of the above use \"help <cmd>\"\r\n"
              "  Command may be abbreviated to a non-ambiguous abbreviation.\r\n");
    // Each word after help is answered in turn; "s" gets the usage shared by all six moves.
    EXPECT_EQ(sim.Run("help s goto bogus"),
              "usage: n|e|s|w|u|d\r\n  Move one room in the requested direction\r\n"
              "usage: goto <room#>\r\n  Move to the indicated room\r\n"
              "Unknown command: bogus\r\n");
    EXPECT_EQ(Simulator::Commands().size(), 16u);
}

// teleRoom 0 means no teleport. Otherwise it behaves like goto to teleRoom, and a missing target
// leaves the builder in place.
TEST_F(SimulatorTest, Teleport)
{
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("teleport"), "This is not a teleport room yet.\r\n");
    temple->teleRoom = 3002;
    EXPECT_EQ(sim.Run("tele").substr(0, 14), "#3002 The Hall");
    hall->teleRoom = 123;
    EXPECT_EQ(sim.Run("teleport"), "123: No Such Room\r\n");
    EXPECT_EQ(sim.CurrentVnum(), 3002);
}

TEST_F(SimulatorTest, DeleteRooms)
{
    int removing = 0;
    // Counts ItemRemoving notices from the file, one per room removed.
    struct Watcher : MClient {
        int* count;
        void OnNotify(MProvider*, int code, int) override { *count += code == ItemRemoving; }
    } watcher;
    watcher.count = &removing;
    watcher.Watch(&rooms);

    // Room 0 exists so that a word read as 0 would delete it. Delete takes a word only if the
    // whole of it is a number, unlike goto, and "12x" is refused where ParseInt would give 12.
    // Each word is handled in order, and a too large number clamps as in goto.
    AddRoom(rooms, 0, "The Void");
    // A word that is no number never reads as room 0.
    EXPECT_EQ(sim.Run("delete 3002 4444 abc room 12x"),
              "room 3002 deleted\r\nroom 4444 doesn't exist\r\nabc: not a room number\r\n"
              "room: not a room number\r\n12x: not a room number\r\n");
    EXPECT_EQ(rooms.Count(), 2);
    EXPECT_EQ(removing, 1);
    EXPECT_EQ(sim.Run("delete 99999999999"), "room 2147483647 doesn't exist\r\n");
    EXPECT_NE(rooms.Find(0), nullptr);
}

TEST_F(SimulatorTest, DeleteAloneDeletesTheCurrentRoom)
{
    // With no arguments delete acts on the current room; deleting it adds a line saying so and
    // sends the prompt back to 0.
    EXPECT_EQ(sim.Run("delete"), "You ain't nowhere yet!\r\n");
    sim.Run("goto 3002");
    EXPECT_EQ(sim.Run("delete"), "current room 3002 deleted!\r\nroom 3002 deleted\r\n");
    EXPECT_EQ(rooms.Find(3002), nullptr);
    EXPECT_EQ(sim.Prompt(), "0> ");
}

// Every lookup, for goto, delete and a dig target, goes through RoomFiles, so the other file's
// room 1 is never found or removed.
TEST_F(SimulatorTest, AWorldNarrowedToSomeFilesLeavesTheOthersAlone)
{
    // The desktop console of one document: another open file is not its world.
    struct OneFile : RecordingSimulator {
        DikuFile<Room>* only = nullptr;
        std::vector<DikuFile<Room>*> RoomFiles() const override { return {only}; }
    } own;
    DikuFile<Room> other;
    AddRoom(other, 1, "Elsewhere");
    own.only = &rooms;
    EXPECT_EQ(own.Run("delete 1"), "room 1 doesn't exist\r\n");
    EXPECT_EQ(own.Run("goto 1"), "1: No Such Room\r\n");
    EXPECT_EQ(other.Count(), 1);
    own.Run("goto 3001");
    EXPECT_EQ(own.Run("dig e #1"), "No such room: #1\r\n");
    // A new room's name may not end with "~", which closes text fields in the record format, so
    // the dig creates nothing.
    EXPECT_EQ(own.Run("dig e \"Bad~\""), "A line of Name cannot end with ~\r\n");
    EXPECT_EQ(rooms.Count(), 2);
}

TEST_F(SimulatorTest, DeletingTheCurrentRoomLeavesTheSimulatorNowhere)
{
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("delete 3001"), "current room 3001 deleted!\r\nroom 3001 deleted\r\n");
    EXPECT_EQ(sim.Prompt(), "0> ");
    EXPECT_EQ(sim.CurrentRoom(), nullptr);
    EXPECT_EQ(sim.Run("look"), "You ain't nowhere yet!\r\n");
    EXPECT_EQ(sim.Run("dig n Cave"), "You ain't nowhere yet!\r\n");
    EXPECT_EQ(sim.Run("goto 3002").substr(0, 14), "#3002 The Hall");
}

TEST_F(SimulatorTest, DeleteTakesTheRoomOfTheFirstOpenedFileWhenTwoShareANumber)
{
    // goto looks in the current file first; delete walks the open files in the order they were
    // opened, so the copy in a later file survives even while the builder stands in it.
    DikuFile<Room> later;
    Room* copy = AddRoom(later, 3001, "Copied Temple");
    AddRoom(later, 6001, "Annexe");
    sim.Run("goto 3001");
    EXPECT_EQ(sim.CurrentRoom(), temple);
    sim.Run("goto 6001");
    sim.Run("goto 3001");
    ASSERT_EQ(sim.CurrentRoom(), copy);

    EXPECT_EQ(sim.Run("delete 3001"), "room 3001 deleted\r\n");
    EXPECT_EQ(rooms.Find(3001), nullptr);
    EXPECT_EQ(later.Find(3001), copy);
    EXPECT_EQ(sim.CurrentRoom(), copy);
    EXPECT_EQ(sim.Prompt(), "3001> ");

    // The second delete finds the one left, the current room.
    EXPECT_EQ(sim.Run("delete 3001"), "current room 3001 deleted!\r\nroom 3001 deleted\r\n");
    EXPECT_EQ(later.Count(), 1);
}

// Destroying the file of the current room prints the deletion notice alone and clears the current
// file. Lookups then fall back to the earliest file, which is the fixture's temple and not kept's
// copy.
TEST_F(SimulatorTest, ClosingTheFileOfTheCurrentRoom)
{
    DikuFile<Room> kept;
    AddRoom(kept, 3001, "Kept Temple");
    {
        DikuFile<Room> closing;
        AddRoom(closing, 6000, "Doomed");
        sim.Run("goto 6000");
        EXPECT_EQ(sim.CurrentFile(), &closing);
        sim.output.clear();
    }
    EXPECT_EQ(sim.output, "current room 6000 deleted!\r\n");
    EXPECT_EQ(sim.CurrentFile(), nullptr);
    EXPECT_EQ(sim.FindRoom(3001), temple);
    EXPECT_EQ(sim.Run("goto 6000"), "6000: No Such Room\r\n");
}

// Assignment renumbers the current room in place. The prompt follows, and the cellar (3051, after
// the new highest 3050) gets a north exit back to 3050.
TEST_F(SimulatorTest, TheCurrentRoomsNewNumberReachesThePromptAndReturnExits)
{
    sim.Run("goto 3001");
    Room copy = *temple;
    copy.SetVnum(3050);
    *temple = copy;  // as the room editor writes back
    EXPECT_EQ(sim.Prompt(), "3050> ");
    sim.Run("dig s/n Cellar");
    EXPECT_EQ(rooms.Find(3051)->FindExit(0)->toRoom, 3050);
}

// Answers only the editor's opening; any other question is a fault of the simulator.
class EditOnlyAsker : public Asker {
public:
    Answer Ask(Parent, const Question& q) override
    {
        ADD_FAILURE() << "unexpected question: " << q.text;
        return Answer::Cancel;
    }
    void Tell(Parent, const std::string&, const std::string& text, Severity) override
    {
        ADD_FAILURE() << "unexpected message: " << text;
    }
    std::vector<std::string> ChooseFiles(Parent, FileMode, const std::string& title, const std::string&,
                                         const std::string&, std::string*) override
    {
        ADD_FAILURE() << "unexpected file choice: " << title;
        return {};
    }
    int ChooseItem(Parent, const std::string& title, const std::string&, const std::vector<std::string>&) override
    {
        ADD_FAILURE() << "unexpected choice: " << title;
        return -1;
    }
    int EditRecord(DikuItem& record, Parent p, const RecordPlace&) override
    {
        edited.push_back(&record);
        parent = p;
        return 1;
    }
    std::vector<DikuItem*> edited;
    // Starts non-null, so the test can tell the simulator passed a null parent.
    Parent parent = &edited;
};

TEST_F(SimulatorTest, EditOpensTheEditorOnTheCurrentRoom)
{
    EditOnlyAsker asker;
    sim.SetAsker(&asker);
    // The asker records nothing, showing that edit opens no editor while nowhere.
    sim.Run("edit");  // standing nowhere: no room to edit
    EXPECT_TRUE(asker.edited.empty());
    sim.Run("goto 3002");
    EXPECT_EQ(sim.Run("edit"), "");
    ASSERT_EQ(asker.edited.size(), 1u);
    EXPECT_EQ(asker.edited.front(), hall);
    EXPECT_EQ(asker.parent, nullptr);
    sim.SetAsker(nullptr);  // a simulator without a builder (the command line) opens nothing
    sim.Run("edit");
    EXPECT_EQ(asker.edited.size(), 1u);
    sim.SetAsker(nullptr);
}

TEST_F(SimulatorTest, VeryLongLinesAreCutInMessagesOnly)
{
    // Messages are cut to 32767 characters.
    const std::string word(100000, 'x');
    const std::string out = sim.Run(word);
    EXPECT_EQ(out.size(), 32767u);
    EXPECT_EQ(out.substr(0, 20), "Unknown command: xxx");

    sim.Run("goto 3001");
    const std::string name(40000, 'N');
    // The stored name keeps all 40000 characters. In goto's output the part carrying the name is
    // cut to 32767 characters, and the lines after it keep their full length.
    EXPECT_EQ(sim.Run("dig e " + name), "Room 3003 created\r\n");
    EXPECT_EQ(rooms.Find(3003)->GetName(), name);
    EXPECT_EQ(sim.Run("goto 3003").size(), 32767u + std::string("Inside: NONE\r\nExits:  NO EXIT\r\nContents:  Empty\r\n").size());
}

} // namespace
