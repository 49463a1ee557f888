/*
 * Tests area renumbering. RenumberMap hands out numbers from a base in the order they are first
 * claimed and passes unclaimed numbers through. Renumber rewrites each kind's record numbers and
 * every reference into them, while references to other areas keep their numbers.
 * FindCapturedReferences lists references to other areas that the new numbers would collide with.
 * FillArea builds one cross-referencing area, and each test reads back records, exits, shops and
 * zone commands after renumbering it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Diku/Diku.h"
#include "Diku/Renumber.h"
#include "TestSupport.h"

using namespace Diku;

namespace {

// Every zone command here carries four arguments, so argCount is always 4.
ZoneItem Item(char letter, int a0, int a1, int a2, int a3)
{
    ZoneItem item;
    item.letter = letter;
    item.args = {a0, a1, a2, a3};
    item.argCount = 4;
    return item;
}

// Add returns a pointer to the base record type, which is cast back to T so callers can set
// kind-specific fields.
template <class T>
T* AddRecord(DikuFile<T>& file, int vnum)
{
    auto record = std::make_unique<T>();
    record->SetVnum(vnum);
    return static_cast<T*>(file.Add(std::move(record)));
}

// Record numbers in file order, as At sees them.
template <class T>
std::vector<int> Numbers(const DikuFile<T>& file)
{
    std::vector<int> numbers;
    for (int i = 0; i < file.Count(); ++i)
        numbers.push_back(file.At(i)->GetVnum());
    return numbers;
}

// A small area whose records refer to each other and to records of other areas (numbers 9000 and up).
void FillArea(AreFile& area)
{
    // Numbers 9000 and up belong to no record here, so they stand for other areas and must survive
    // renumbering unchanged.
    AddRecord(area.mobiles, 500);
    AddRecord(area.mobiles, 505);
    AddRecord(area.mobiles, 510);

    AddRecord(area.objects, 700);                  // a key
    // Type 15 is the kind whose value 2 is followed as a key; 730 below has type 4, so its value 2
    // of 700 is left alone.
    Thing* chest = AddRecord(area.objects, 710);   // locked with 700
    chest->type = 15;
    chest->values = {0, 0, 700, 0};
    Thing* crate = AddRecord(area.objects, 720);   // locked with a key of another area
    crate->type = 15;
    crate->values = {0, 0, 9500, 0};
    Thing* staff = AddRecord(area.objects, 730);   // value 2 is no key here
    staff->type = 4;
    staff->values = {0, 0, 700, 0};

    Room* gate = AddRecord(area.rooms, 100);
    // Fields in order are keyword, description, direction, flags, key and destination room;
    // direction 0 is reported as north in the capture test.
    gate->exits.push_back(Exit{"door", "", 1, FlagSet(ExitFlagNames, 3), 700, 105});
    gate->exits.push_back(Exit{"", "", 0, FlagSet(ExitFlagNames), 9501, 9900});
    Room* yard = AddRecord(area.rooms, 105);
    // At base 3000 room 200 becomes 3002, so this teleport becomes 3002; the tower's 9900 stays.
    yard->teleRoom = 200;
    yard->exits.push_back(Exit{"", "", 3, FlagSet(ExitFlagNames), 0, 100});
    Room* tower = AddRecord(area.rooms, 200);
    tower->teleRoom = 9900;

    // Shops are added out of number order (510 before 505), so renumbering must also re-sort them
    // by their keepers' new numbers.
    Shop* first = AddRecord(area.shops, 510);
    first->keeper = 510;
    first->room = 105;
    first->producing = {710, 9500, 0, 0, 0};
    Shop* second = AddRecord(area.shops, 505);
    second->keeper = 505;
    second->room = 9900;

    Zone* zone = AddRecord(area.zones, 100);
    zone->topRoom = 200;
    // Which argument is a number depends on the letter. M and C: argument 1 is a mobile, and M's
    // argument 3 is a room. O, G, E: argument 1 is an object, and O's argument 3 is a room. P:
    // arguments 1 and 3 are objects. X: argument 1 is an object and argument 2 a room. D and T:
    // argument 1 is a room. The '*' comment is never touched.
    zone->items = {
        Item('M', 0, 505, 1, 105),  Item('M', 0, 9000, 1, 200), Item('C', 0, 510, 1, 77),
        Item('O', 0, 700, 1, 200),  Item('G', 1, 710, 5, 0),    Item('E', 1, 720, 5, 16),
        Item('P', 0, 710, 1, 720),  Item('L', 0, 700, 3, 0),    Item('X', 0, 720, 105, 0),
        Item('D', 0, 105, 1, 2),    Item('T', 0, 105, 4, 0),    Item('*', 100, 105, 200, 700),
    };
}

class RenumberArea : public ::testing::Test {
protected:
    void SetUp() override { FillArea(area); }

    Room* RoomAt(int i) { return area.rooms.Get(i); }
    // Arguments of command i of the area's only zone.
    std::array<int, 4> ItemArgs(int i) { return area.zones.Get(0)->items[static_cast<std::size_t>(i)].args; }

    AreFile area;
};

} // namespace

TEST(RenumberMapTest, AssignsInOrderAndPassesUnknownNumbersThrough)
{
    // Translate(n, true) claims a new number for n if it has none; Translate(n, false) only looks
    // up and never claims.
    RenumberMap map(3000);
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Translate(100, false), 100);
    EXPECT_TRUE(map.Empty());
    // 200 is claimed first and takes the base, 3000; 100 then takes 3001, and Next reports 3002.
    EXPECT_EQ(map.Translate(200, true), 3000);
    EXPECT_EQ(map.Translate(100, true), 3001);
    EXPECT_EQ(map.Translate(200, true), 3000);
    EXPECT_EQ(map.Translate(100, false), 3001);
    EXPECT_EQ(map.Translate(9900, false), 9900);
    EXPECT_EQ(map.Next(), 3002);
}

TEST_F(RenumberArea, RewritesEveryReferenceIntoTheArea)
{
    // Returns true when the base is accepted.
    ASSERT_TRUE(Renumber(area, 3000));

    // Each kind is numbered from the same base, in file order.
    EXPECT_EQ(Numbers(area.mobiles), (std::vector<int>{3000, 3001, 3002}));
    EXPECT_EQ(Numbers(area.objects), (std::vector<int>{3000, 3001, 3002, 3003}));
    EXPECT_EQ(Numbers(area.rooms), (std::vector<int>{3000, 3001, 3002}));

    // Container keys follow their object; value 2 of anything else is no key.
    EXPECT_EQ(area.objects.Get(1)->values[2], 3000);
    EXPECT_EQ(area.objects.Get(2)->values[2], 9500);
    EXPECT_EQ(area.objects.Get(3)->values[2], 700);

    // Exits, exit keys and teleports; references to other areas stay.
    EXPECT_EQ(RoomAt(0)->exits[0].toRoom, 3001);
    EXPECT_EQ(RoomAt(0)->exits[0].key, 3000);
    EXPECT_EQ(RoomAt(0)->exits[1].toRoom, 9900);
    EXPECT_EQ(RoomAt(0)->exits[1].key, 9501);
    EXPECT_EQ(RoomAt(1)->exits[0].toRoom, 3000);
    EXPECT_EQ(RoomAt(1)->teleRoom, 3002);
    EXPECT_EQ(RoomAt(2)->teleRoom, 9900);

    // Shops take their keeper's number and are put back in order.
    ASSERT_EQ(Numbers(area.shops), (std::vector<int>{3001, 3002}));
    // Shop 505 was added second but its keeper becomes 3001, so after re-sorting it comes first.
    Shop* waiting = area.shops.Get(0);
    EXPECT_EQ(waiting->keeper, 3001);
    EXPECT_EQ(waiting->room, 9900);
    Shop* selling = area.shops.Get(1);
    EXPECT_EQ(selling->keeper, 3002);
    EXPECT_EQ(selling->room, 3001);
    EXPECT_EQ(selling->producing, (std::array<int, 5>{3001, 9500, 0, 0, 0}));

    // The zone spans the new room numbers; its commands follow their records.
    Zone* zone = area.zones.Get(0);
    EXPECT_EQ(zone->GetVnum(), 3000);
    EXPECT_EQ(zone->topRoom, 3002);
    EXPECT_EQ(ItemArgs(0), (std::array<int, 4>{0, 3001, 1, 3001}));
    EXPECT_EQ(ItemArgs(1), (std::array<int, 4>{0, 9000, 1, 3002}));
    EXPECT_EQ(ItemArgs(2), (std::array<int, 4>{0, 3002, 1, 77}));
    EXPECT_EQ(ItemArgs(3), (std::array<int, 4>{0, 3000, 1, 3002}));
    EXPECT_EQ(ItemArgs(4), (std::array<int, 4>{1, 3001, 5, 0}));
    EXPECT_EQ(ItemArgs(5), (std::array<int, 4>{1, 3002, 5, 16}));
    EXPECT_EQ(ItemArgs(6), (std::array<int, 4>{0, 3001, 1, 3002}));
    EXPECT_EQ(ItemArgs(7), (std::array<int, 4>{0, 3000, 3, 0}));
    EXPECT_EQ(ItemArgs(8), (std::array<int, 4>{0, 3002, 3001, 0}));
    EXPECT_EQ(ItemArgs(9), (std::array<int, 4>{0, 3001, 1, 2}));
    EXPECT_EQ(ItemArgs(10), (std::array<int, 4>{0, 3001, 4, 0}));
    // The comment command keeps its old numbers even though they match records of this area.
    EXPECT_EQ(ItemArgs(11), (std::array<int, 4>{100, 105, 200, 700}));
}

TEST(Renumber, SkippedPassesLeaveTheirKindAlone)
{
    struct Case {
        const char* what;
        RenumberSwitches switches;
        int firstMobile, firstObject, firstRoom;
        int exitKey, exitTo, shopVnum, shopRoom, zoneVnum, topRoom;
        std::array<int, 4> loadMobile;
    } cases[] = {
        {"rooms only", {false, true, false, false, false}, 500, 700, 3000, 700, 3001, 505, 9900, 100, 200,
         {0, 505, 1, 105}},
        {"shops without mobiles", {false, true, true, true, false}, 500, 3000, 3000, 3000, 3001, 505, 9900, 100, 200,
         {0, 505, 1, 105}},
        // Exit keys follow their objects even when the rooms keep their numbers.
        {"zone without rooms", {true, false, false, true, true}, 3000, 3000, 100, 3000, 105, 505, 9900, 100, 200,
         {0, 3001, 1, 105}},
        {"nothing", {false, false, false, false, false}, 500, 700, 100, 700, 105, 505, 9900, 100, 200,
         {0, 505, 1, 105}},
    };
    // Each case builds a fresh area, so switches from one case never see another case's results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AreFile fresh;
        FillArea(fresh);
        ASSERT_TRUE(Renumber(fresh, 3000, c.switches));
        EXPECT_EQ(fresh.mobiles.At(0)->GetVnum(), c.firstMobile);
        EXPECT_EQ(fresh.objects.At(0)->GetVnum(), c.firstObject);
        EXPECT_EQ(fresh.rooms.At(0)->GetVnum(), c.firstRoom);
        EXPECT_EQ(fresh.rooms.Get(0)->exits[0].key, c.exitKey);
        EXPECT_EQ(fresh.rooms.Get(0)->exits[0].toRoom, c.exitTo);
        EXPECT_EQ(fresh.shops.At(0)->GetVnum(), c.shopVnum);
        EXPECT_EQ(fresh.shops.Get(0)->room, c.shopRoom);
        EXPECT_EQ(fresh.zones.At(0)->GetVnum(), c.zoneVnum);
        EXPECT_EQ(fresh.zones.Get(0)->topRoom, c.topRoom);
        EXPECT_EQ(fresh.zones.Get(0)->items[0].args, c.loadMobile);
    }
}

TEST_F(RenumberArea, BaseOutsideTheRangeChangesNothing)
{
    std::ostringstream before;
    area.WriteArea(before);
    // A refused base returns false and must leave the saved text byte for byte as before.
    for (int base : {0, -5, 60001}) {
        EXPECT_FALSE(Renumber(area, base)) << base;
        std::ostringstream after;
        area.WriteArea(after);
        EXPECT_EQ(after.str(), before.str()) << base;
    }
    // 60000 is accepted: the three rooms become 60000 to 60002.
    EXPECT_TRUE(Renumber(area, 60000));
    EXPECT_EQ(area.rooms.At(2)->GetVnum(), 60002);
}

TEST_F(RenumberArea, ReceiversOfARoomHearOneChangePerRoom)
{
    // Each watched room must get a single Changed note carrying all its hints, not one note per
    // field.
    DikuTest::Recorder gate(RoomAt(0));
    DikuTest::Recorder tower(RoomAt(2));
    Renumber(area, 3000);
    ASSERT_EQ(gate.notes.size(), 1u);
    EXPECT_EQ(gate.notes[0].code, NotifyCode::Changed);
    EXPECT_EQ(gate.notes[0].hint, int(HintVnum) | int(RoomHintExits));
    ASSERT_EQ(tower.notes.size(), 1u);
    // The tower's number changes, but its teleport goes to 9900 outside the area, so no exit or
    // teleport hint is added.
    EXPECT_EQ(tower.notes[0].hint, HintVnum); // its teleport leads out of the area
}

TEST(Renumber, RecordsThatSharedANumberShareTheNewOne)
{
    AreFile area;
    AddRecord(area.rooms, 40);
    AddRecord(area.rooms, 40);
    AddRecord(area.rooms, 50)->exits.push_back(Exit{"", "", 0, FlagSet(ExitFlagNames), 0, 40});
    // Both rooms numbered 40 take 10 and room 50 takes 11, so the exit to 40 now leads to 10.
    Renumber(area, 10);
    EXPECT_EQ(Numbers(area.rooms), (std::vector<int>{10, 10, 11}));
    EXPECT_EQ(area.rooms.Get(2)->exits[0].toRoom, 10);
}

TEST(Renumber, OrderedFilesStayOrderedAndSuspensionIsRestored)
{
    AreFile area;
    AddRecord(area.mobiles, 9);
    AddRecord(area.mobiles, 3);
    // The mobiles' suspended flag is set beforehand to check that Renumber leaves the flag as it
    // found it.
    area.mobiles.sortSuspended = true;
    AddRecord(area.shops, 9)->keeper = 9;
    AddRecord(area.shops, 3)->keeper = 3;
    // Mobile 9 comes first in the file and takes 100, and 3 takes 101. Shops then follow their
    // keepers and stay ordered.
    Renumber(area, 100);
    EXPECT_EQ(Numbers(area.mobiles), (std::vector<int>{100, 101}));
    EXPECT_TRUE(area.mobiles.sortSuspended);
    EXPECT_FALSE(area.shops.sortSuspended);
    EXPECT_EQ(Numbers(area.shops), (std::vector<int>{100, 101}));
    EXPECT_EQ(area.shops.Get(0)->keeper, 100);
}

namespace {

// Each captured reference becomes the text "from -> kind #number" so that cases compare as plain
// strings.
std::vector<std::string> Captures(const AreFile& area, int base, const RenumberSwitches& switches = {})
{
    std::vector<std::string> texts;
    for (const CapturedReference& c : FindCapturedReferences(area, base, switches))
        texts.push_back(c.from + " -> " + c.kind + " #" + std::to_string(c.number));
    return texts;
}

} // namespace

TEST_F(RenumberArea, NamesReferencesToOtherAreasThatTheNewNumbersWouldTakeOver)
{
    RenumberSwitches noRooms;
    noRooms.doRooms = false;
    RenumberSwitches noShops;
    noShops.doShops = false;
    // At base 9898 rooms take 9898 to 9900, so room 200 lands on 9900 and collides with the
    // outside 9900. At 9897 the top is 9899 and nothing collides. Objects from 9500 cover 9500 and
    // 9501, and mobiles from 9000 cover 9000. The command count in the text starts at 1.
    const struct {
        int base;
        RenumberSwitches switches;
        std::vector<std::string> expected;
    } cases[] = {
        {3000, {}, {}},
        {9900, {}, {"Room #100's north exit -> room #9900", "Room #200's teleport -> room #9900",
                    "Shop #505's room -> room #9900"}},
        {9899, {}, {"Room #100's north exit -> room #9900", "Room #200's teleport -> room #9900",
                    "Shop #505's room -> room #9900"}},
        {9898, {}, {"Room #100's north exit -> room #9900", "Room #200's teleport -> room #9900",
                    "Shop #505's room -> room #9900"}},
        {9897, {}, {}},  // three rooms take 9897 to 9899
        {9900, noRooms, {}},
        {9900, noShops, {"Room #100's north exit -> room #9900", "Room #200's teleport -> room #9900"}},
        {9500, {}, {"Room #100's north exit key -> object #9501", "Object #720's key -> object #9500",
                    "Shop #510's product -> object #9500"}},
        {9000, {}, {"Zone #100 command 2 (M) -> mobile #9000"}},
    };
    // Each case runs on the same area, so the final check confirms that looking never renumbers.
    for (const auto& c : cases)
        EXPECT_EQ(Captures(area, c.base, c.switches), c.expected) << "base " << c.base;
    // Looking changes nothing.
    EXPECT_EQ(Numbers(area.rooms), (std::vector<int>{100, 105, 200}));
}
