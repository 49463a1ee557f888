/*
 * Runs a zone's reset items against a fixture area of two rooms, two mobiles and three objects, by
 * calling SimulateResets or through the simulator's zload command. Each test fills the item list,
 * runs it, and checks what landed in rooms, on mobiles and in containers, with each item's
 * m_succeeded flag. Placed contents persist between runs.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SimulatorTestSupport.h"

using namespace Diku;
using SimTest::AddExit;
using SimTest::AddRoom;
using SimTest::RecordingSimulator;

namespace {

// Builds a reset with four arguments, the first being its if-flag; a nonzero if-flag k ties item i
// to the success of item i - k.
ZoneItem Item(char letter, int ifFlag, int a1, int a2, int a3)
{
    ZoneItem z;
    z.letter = letter;
    z.args = {ifFlag, a1, a2, a3};
    z.argCount = 4;
    return z;
}

class ZoneLoadingTest : public ::testing::Test {
protected:
    // The gate's exit in direction 2 back to the temple carries only the door bit, so door tests
    // can see which state bits a reset adds.
    void SetUp() override
    {
        temple = AddRoom(area.rooms, 3001, "The Temple");
        gate = AddRoom(area.rooms, 3002, "The Gate");
        AddExit(*gate, 2, 3001, 0x1);  // IS-DOOR
        AddMobile(3001, "guard", "A guard stands here.\r\n");
        AddMobile(3002, "dog", "A dog sniffs around.\r\n");
        AddObject(3010, "sword", "a sword");
        AddObject(3011, "chest", "a chest");
        AddObject(3012, "box", "a box");
        zone = static_cast<Zone*>(area.zones.Add(std::make_unique<Zone>()));
        zone->SetVnum(30);
    }

    void AddMobile(int vnum, const char* name, const char* view)
    {
        auto m = std::make_unique<Mobile>();
        m->SetVnum(vnum);
        m->SetName(name);
        m->view = view;
        area.mobiles.Add(std::move(m));
    }

    void AddObject(int vnum, const char* name, const char* action)
    {
        auto t = std::make_unique<Thing>();
        t->SetVnum(vnum);
        t->SetName(name);
        t->action = action;
        area.objects.Add(std::move(t));
    }

    // Replaces the reset list and runs it once; nothing is cleared first, so earlier placements
    // stay unless a test destroys them.
    void Run(std::initializer_list<ZoneItem> items)
    {
        zone->items = items;
        zone->SimulateResets();
    }

    std::vector<bool> Succeeded() const
    {
        std::vector<bool> s;
        for (const ZoneItem& z : zone->items)
            s.push_back(z.m_succeeded);
        return s;
    }

    AreFile area;
    Room* temple = nullptr;
    Room* gate = nullptr;
    Zone* zone = nullptr;
};

TEST_F(ZoneLoadingTest, MobileEquippedInARoom)
{
    // M places a copy of mobile 3001 in room 3001, and E, tied to it by if-flag 1, equips the
    // sword at wear position 16.
    Run({Item('M', 0, 3001, 1, 3001), Item('E', 1, 3010, 1, 16)});
    ASSERT_EQ(temple->ContentList().size(), 1u);
    auto* guard = dynamic_cast<Mobile*>(temple->ContentList()[0].get());
    ASSERT_NE(guard, nullptr);
    EXPECT_NE(guard, area.mobiles.Find(3001));  // a copy, not the prototype
    EXPECT_EQ(guard->GetVnum(), 3001);
    ASSERT_EQ(guard->ContentList().size(), 1u);
    auto* sword = dynamic_cast<Thing*>(guard->ContentList()[0].get());
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->wornPosition.Value(), 16);
    EXPECT_EQ(zone->items[1].m_instance, sword);
    EXPECT_EQ(Succeeded(), (std::vector<bool>{true, true}));
    // Equipping the copy leaves the prototype's own contents empty.
    EXPECT_FALSE(area.mobiles.Find(3001)->HasContents());
}

TEST_F(ZoneLoadingTest, FailedMobileSkipsItsDependents)
{
    // With no mobile 9999 the M fails, and the E tied to it by if-flag 1 is skipped, so nothing
    // reaches the room.
    Run({Item('M', 0, 9999, 1, 3001), Item('E', 1, 3010, 1, 16)});
    EXPECT_FALSE(temple->HasContents());
    EXPECT_EQ(Succeeded(), (std::vector<bool>{false, false}));
}

TEST_F(ZoneLoadingTest, UnconditionalItemsUseTheNearestEarlierMobile)
{
    // The second M places nothing, so G and C with if-flag 0 use the guard: G hands it the sword
    // and C sets mobile 3002 beside it.
    Run({Item('M', 0, 3001, 1, 3001), Item('M', 0, 9999, 1, 3002), Item('G', 0, 3010, 1, 0),
         Item('C', 0, 3002, 1, 0)});
    Mobile* guard = static_cast<Mobile*>(temple->ContentList()[0].get());
    ASSERT_EQ(guard->ContentList().size(), 1u);
    EXPECT_EQ(guard->ContentList()[0]->GetVnum(), 3010);
    // The charmed mobile joins the guard's room.
    ASSERT_EQ(temple->ContentList().size(), 2u);
    EXPECT_EQ(temple->ContentList()[1]->GetVnum(), 3002);
    EXPECT_FALSE(gate->HasContents());
}

TEST_F(ZoneLoadingTest, GiveOrEquipWithoutAnEarlierMobileDoesNothing)
{
    // G, E and C have no earlier mobile and fail; the O needs none and puts the sword in the
    // temple.
    Run({Item('G', 0, 3010, 1, 0), Item('E', 0, 3010, 1, 5), Item('C', 0, 3001, 1, 0), Item('O', 0, 3010, 1, 3001)});
    EXPECT_EQ(Succeeded(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(temple->ContentList().size(), 1u);
}

TEST_F(ZoneLoadingTest, IfFlagPointsAnywhere)
{
    struct Case {
        int ifFlag;
        bool runs;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}, {INT_MAX, false}, {INT_MIN, false}};
    for (const Case& c : cases) {
        temple->DestroyContents();
        // Items 0 and 1 succeed; item 2 is the one under test.
        Run({Item('O', 0, 3010, 1, 3001), Item('O', 0, 3011, 1, 3001), Item('O', c.ifFlag, 3012, 1, 3001)});
        EXPECT_EQ(zone->items[2].m_succeeded, c.runs) << c.ifFlag;
        EXPECT_EQ(temple->ContentList().size(), c.runs ? 3u : 2u) << c.ifFlag;
    }
    // An if-flag equal to the index refers to the first item, which failed here.
    temple->DestroyContents();
    Run({Item('O', 0, 9999, 1, 3001), Item('O', 0, 3011, 1, 3001), Item('O', 2, 3012, 1, 3001)});
    EXPECT_EQ(Succeeded(), (std::vector<bool>{false, true, false}));
}

TEST_F(ZoneLoadingTest, RunningTwiceDoublesEverything)
{
    // Each run adds one guard holding a sword to the temple and one chest to the gate.
    zone->items = {Item('M', 0, 3001, 1, 3001), Item('G', 1, 3010, 1, 0), Item('O', 0, 3011, 1, 3002)};
    RecordingSimulator sim;
    EXPECT_EQ(sim.Run("zload 30"), "");
    // The zl abbreviation runs the same command, and a successful run prints nothing.
    EXPECT_EQ(sim.Run("zl 30"), "");
    EXPECT_EQ(temple->ContentList().size(), 2u);
    EXPECT_EQ(gate->ContentList().size(), 2u);
    for (const auto& mob : temple->ContentList())
        EXPECT_EQ(mob->ContentList().size(), 1u);
}

TEST_F(ZoneLoadingTest, NestedContainers)
{
    // Each P puts an object inside a placed copy of the container vnum it names; the last names
    // 4444, never placed, and fails.
    Run({Item('O', 0, 3011, 1, 3001), Item('P', 1, 3012, 1, 3011), Item('P', 1, 3010, 1, 3012),
         Item('P', 0, 3010, 1, 4444)});
    EXPECT_EQ(Succeeded(), (std::vector<bool>{true, true, true, false}));
    const DikuItem* chest = temple->ContentList()[0].get();
    const DikuItem* box = chest->ContentList()[0].get();
    EXPECT_EQ(box->GetVnum(), 3012);
    EXPECT_EQ(box->ContentList()[0]->GetVnum(), 3010);
}

TEST_F(ZoneLoadingTest, DoorStates)
{
    // The reset closes and locks doors in the simulation only: the saved exit keeps its flags.
    Exit& door = gate->exits[0];
    const std::uint32_t saved = door.flags.Value();
    // The O tied by if-flag 1 to the D fails, since the D item is not marked succeeded here.
    Run({Item('D', 0, 3002, 2, 2), Item('O', 1, 3010, 1, 3001)});
    EXPECT_EQ(gate->doors.Shown(door), 0x7u);  // IS-DOOR kept, CLOSED and LOCKED added
    EXPECT_EQ(door.flags.Value(), saved);
    EXPECT_EQ(Succeeded(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(temple->HasContents());

    struct Case {
        int state;
        unsigned flags;
    } cases[] = {{1, 0x3}, {0, 0x1}, {2, 0x7}, {9, 0x1}, {-1, 0x1}};
    for (const Case& c : cases) {
        Run({Item('D', 0, 3002, 2, c.state)});
        EXPECT_EQ(gate->doors.Shown(door), c.flags) << c.state;
        EXPECT_EQ(door.flags.Value(), saved) << c.state;
    }
    // Missing rooms and directions outside 0 to 5, with or without such an exit, do nothing.
    AddExit(*gate, 9, 3001, 0x4);
    Run({Item('D', 0, 3002, 9, 2), Item('D', 0, 3002, -7, 2), Item('D', 0, 9999, 0, 2), Item('D', 0, 3002, INT_MIN, 1)});
    EXPECT_EQ(gate->doors.Shown(gate->exits[1]), 0x6u);
    EXPECT_EQ(gate->exits[1].flags.Value(), 0x4u);
    EXPECT_EQ(gate->doors.Shown(gate->exits[0]), 0x1u);
    // A copy of the room (an editor's, a command's) carries no simulated state.
    EXPECT_TRUE(Room(*gate).doors.Empty());
}

TEST_F(ZoneLoadingTest, LowerCaseAndUnknownLettersAreIgnored)
{
    Run({Item('m', 0, 3001, 1, 3001), Item('o', 0, 3010, 1, 3001), Item('*', 0, 3010, 1, 3001),
         Item('X', 0, 3010, 3001, 0)});
    EXPECT_FALSE(temple->HasContents());
    // Lower-case m and o, a star and an unknown X all fail and place nothing.
    EXPECT_EQ(Succeeded(), (std::vector<bool>(4, false)));
}

TEST_F(ZoneLoadingTest, ZloadFindsItsZone)
{
    RecordingSimulator sim;
    EXPECT_EQ(sim.Run("zload"), "Can't find zone\r\n");
    EXPECT_EQ(sim.Run("zload 31"), "Can't find zone\r\n");
    EXPECT_EQ(sim.Run("zload 99999999999"), "Can't find zone\r\n");
    zone->items = {Item('M', 0, 3001, 1, 3001)};
    EXPECT_EQ(sim.Run("zload 30"), "");
    EXPECT_TRUE(temple->HasContents());
    // What a run placed shows up when the builder looks.
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("look guard"), "descriptionEquipment:  NONE\r\nInventory:  NONE\r\n");
}

TEST_F(ZoneLoadingTest, ZloadWithoutANumberTakesTheCurrentRoomsZone)
{
    zone->items = {Item('M', 0, 3001, 1, 3001)};
    temple->zone = 30;
    gate->zone = 31;
    RecordingSimulator sim;
    sim.Run("goto 3002");
    // With no number, zload uses the zone of the builder's room: the gate belongs to zone 31,
    // which does not exist.
    EXPECT_EQ(sim.Run("zload"), "Can't find zone\r\n");
    EXPECT_FALSE(temple->HasContents());
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("zload"), "");
    EXPECT_TRUE(temple->HasContents());
}

TEST_F(ZoneLoadingTest, DeletingARoomWithLoadedCopiesThenRunningAgain)
{
    zone->items = {Item('M', 0, 3001, 1, 3001), Item('G', 1, 3010, 1, 0), Item('M', 0, 3002, 1, 3002)};
    RecordingSimulator sim;
    sim.Run("zload 30");
    EXPECT_EQ(sim.Run("delete 3001"), "room 3001 deleted\r\n");
    sim.Run("zload 30");
    // On the second run the M for the deleted room fails, its G is skipped, and the gate's M still
    // succeeds, leaving a dog from each run.
    EXPECT_EQ(Succeeded(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(gate->ContentList().size(), 2u);
}

} // namespace
