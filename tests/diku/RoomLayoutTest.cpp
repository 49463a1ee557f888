#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "MapProperties.h"

#include "Diku/RoomLayout.h"

using namespace Diku;

namespace {

Room* AddRoom(DikuFile<Room>& file, int vnum)
{
    auto room = std::make_unique<Room>();
    room->SetVnum(vnum);
    return static_cast<Room*>(file.Add(std::move(room)));
}

Exit* AddExit(Room* from, int direction, int to)
{
    Exit e;
    e.direction = direction;
    e.toRoom = to;
    from->exits.push_back(e);
    return &from->exits.back();
}

MapRect R(int top, int left, int bottom, int right) { return MapRect{top, left, bottom, right}; }

class Counter : public MClient {
public:
    void OnNotify(MProvider*, int, int) override { ++notes; }
    int notes = 0;
};

// Every pair of rooms of one level drawn on top of each other where at least one was placed
// automatically. Levels are pages of their own, so rooms of different levels may share a place.
std::vector<std::pair<int, int>> AutoOverlaps(const RoomLayout& layout)
{
    std::vector<std::pair<int, int>> found;
    const auto& rooms = layout.Rooms();
    for (std::size_t i = 0; i < rooms.size(); ++i)
        for (std::size_t j = i + 1; j < rooms.size(); ++j)
            if ((!rooms[i].stored || !rooms[j].stored) && rooms[i].level == rooms[j].level &&
                rooms[i].rect.Intersects(rooms[j].rect))
                found.emplace_back(rooms[i].room->GetVnum(), rooms[j].room->GetVnum());
    return found;
}

// Whether the destination lies the way the exit leads from its room.
bool PointsTheWay(const MapRect& from, const MapRect& to, int direction)
{
    const MapPoint a = from.Center(), b = to.Center();
    switch (direction) {
    case 0: return b.x == a.x && b.y < a.y;
    case 1: return b.y == a.y && b.x > a.x;
    case 2: return b.x == a.x && b.y > a.y;
    case 3: return b.y == a.y && b.x < a.x;
    case 4: return b.x > a.x && b.y < a.y;
    case 5: return b.x < a.x && b.y > a.y;
    default: return true;
    }
}

const MapRect& At(const RoomLayout& layout, const Room* room) { return layout.Find(room)->rect; }

} // namespace

TEST(RoomLayout, ThreeRoomsEastThenNorthAndNothingIsWrittenIntoTheRooms)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    Room* c = AddRoom(rooms, 3);
    AddExit(a, 1, 2);
    AddExit(b, 0, 3);
    Counter counter;
    counter.Watch(&rooms);

    RoomLayout layout;
    layout.Build(rooms);

    // Boxes wide enough for a name, a row apart.
    EXPECT_EQ(At(layout, a), R(120, 0, 170, 120));
    EXPECT_EQ(At(layout, b), R(120, 200, 170, 320));
    EXPECT_EQ(At(layout, c), R(0, 200, 50, 320));
    EXPECT_EQ(layout.Find(a)->level, 1);
    EXPECT_FALSE(layout.Find(a)->stored);
    EXPECT_EQ(layout.Bounds(), R(0, 0, 170, 320));
    // Showing the map is no edit: the rooms keep "not placed" and nobody is told of a change.
    EXPECT_FALSE(a->IsPlaced());
    EXPECT_EQ(counter.notes, 0);
}

TEST(RoomLayout, VerticalExitsShiftDiagonallyAndChangeLevel)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* up = AddRoom(rooms, 2);
    Room* down = AddRoom(rooms, 3);
    AddExit(a, 4, 2);
    AddExit(a, 5, 3);

    RoomLayout layout;
    layout.Build(rooms);

    EXPECT_EQ(At(layout, up).left - At(layout, a).left, RoomStepX / 2);
    EXPECT_EQ(At(layout, up).top - At(layout, a).top, -RoomStepY / 2);
    EXPECT_EQ(layout.Find(up)->level, 2);
    EXPECT_EQ(At(layout, down).left - At(layout, a).left, -RoomStepX / 2);
    EXPECT_EQ(layout.Find(down)->level, 0);
    EXPECT_EQ(layout.Levels(), (std::vector<int>{0, 1, 2}));
}

// Two ways round a corner that both claim the same place: the second is pushed on along its own
// exit instead of landing on the first (the fault that hid half of an imported city).
TEST(RoomLayout, AClaimedPlacePushesTheLaterRoomOnAlongItsExit)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    Room* c = AddRoom(rooms, 3);
    Room* d = AddRoom(rooms, 4);
    Room* e = AddRoom(rooms, 5);
    AddExit(a, 0, 2);  // b north of a
    AddExit(a, 1, 3);  // c east of a
    AddExit(b, 1, 5);  // e east of b: the corner
    AddExit(c, 0, 4);  // d north of c: the corner again

    RoomLayout layout;
    layout.Build(rooms);

    EXPECT_TRUE(AutoOverlaps(layout).empty());
    EXPECT_TRUE(PointsTheWay(At(layout, b), At(layout, e), 1));
    EXPECT_TRUE(PointsTheWay(At(layout, c), At(layout, d), 0));
    EXPECT_EQ(At(layout, d).top, At(layout, e).top - RoomStepY);
}

TEST(RoomLayout, NoAutomaticRoomOverlapsAnotherInTangledOrSeparateGroups)
{
    struct Case {
        const char* name;
        int rooms;
        int exitsPerRoom;
        int directions;   // 6 for the six, 10 to include directions the map does not know
        int storedEvery;  // every n-th room keeps a stored position; 0 for none
    } cases[] = {
        {"tangled", 300, 3, 6, 0},
        {"sparse groups", 300, 1, 6, 0},
        {"odd directions", 120, 2, 10, 0},
        {"mixed with stored rooms", 300, 2, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(42);
        DikuFile<Room> rooms;
        for (int v = 1; v <= c.rooms; ++v)
            AddRoom(rooms, v);
        for (int i = 0; i < c.rooms; ++i) {
            Room* r = rooms.Get(i);
            for (int k = 0; k < c.exitsPerRoom; ++k)
                AddExit(r, static_cast<int>(random() % c.directions), 1 + static_cast<int>(random() % c.rooms));
            if (c.storedEvery && i % c.storedEvery == 0)
                r->SetLayout(1, i * 60, i * 60 + 50, 0, 50);  // a tidy column of its own
        }
        RoomLayout layout;
        layout.Build(rooms);
        EXPECT_EQ(layout.Count(), c.rooms);
        EXPECT_TRUE(AutoOverlaps(layout).empty());
        for (const PlacedRoom& p : layout.Rooms())
            EXPECT_FALSE(p.rect.IsZero());
    }
}

TEST(RoomLayout, ExitsOfAGridAllPointTheWayTheyLead)
{
    constexpr int side = 12;
    DikuFile<Room> rooms;
    for (int i = 0; i < side * side; ++i)
        AddRoom(rooms, 100 + i);
    for (int i = 0; i < side * side; ++i) {
        Room* r = rooms.Get(i);
        const int x = i % side, y = i / side;
        if (y > 0) AddExit(r, 0, 100 + i - side);
        if (x + 1 < side) AddExit(r, 1, 100 + i + 1);
        if (y + 1 < side) AddExit(r, 2, 100 + i + side);
        if (x > 0) AddExit(r, 3, 100 + i - 1);
    }
    RoomLayout layout;
    layout.Build(rooms);
    for (const PlacedExit& e : layout.Exits()) {
        ASSERT_GE(e.to, 0);
        EXPECT_TRUE(PointsTheWay(layout.Rooms()[e.from].rect, layout.Rooms()[e.to].rect, e.direction))
            << e.from << " -> " << e.to;
        EXPECT_FALSE(e.oneWay);
    }
}

TEST(RoomLayout, StoredPositionsStayAsTheyAreAndNeighboursGoBesideThem)
{
    DikuFile<Room> rooms;
    Room* stored = AddRoom(rooms, 1);
    Room* blocker = AddRoom(rooms, 2);
    Room* reached = AddRoom(rooms, 3);
    Room* lone = AddRoom(rooms, 4);
    stored->SetLayout(3, -40, 10, 500, 560);
    blocker->SetLayout(3, -40, 10, 700, 750);  // just where an east neighbour of room 1 would go
    AddExit(stored, 1, 3);

    RoomLayout layout;
    layout.Build(rooms);

    EXPECT_EQ(At(layout, stored), R(-40, 500, 10, 560));
    EXPECT_TRUE(layout.Find(stored)->stored);
    EXPECT_EQ(layout.Find(stored)->level, 3);
    EXPECT_EQ(RoomRect(*stored), R(-40, 500, 10, 560));
    EXPECT_EQ(layout.Find(reached)->level, 3);
    EXPECT_TRUE(PointsTheWay(At(layout, stored), At(layout, reached), 1) ||
                At(layout, reached).left > At(layout, stored).right);
    EXPECT_FALSE(At(layout, reached).Intersects(At(layout, blocker)));
    EXPECT_GT(At(layout, lone).top, 10);  // a group of its own goes below the stored rooms
    EXPECT_TRUE(AutoOverlaps(layout).empty());
    EXPECT_FALSE(reached->IsPlaced());
}

TEST(RoomLayout, StoredRoomsOnTopOfEachOtherAreCountedPerLevel)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    Room* otherLevel = AddRoom(rooms, 3);
    Room* apart = AddRoom(rooms, 4);
    a->SetLayout(1, 0, 50, 0, 50);
    b->SetLayout(1, 20, 70, 20, 70);
    otherLevel->SetLayout(2, 0, 50, 0, 50);
    apart->SetLayout(1, 0, 50, 300, 350);

    RoomLayout layout;
    layout.Build(rooms);
    EXPECT_EQ(layout.OverlapCount(), 2);
    EXPECT_TRUE(layout.Find(a)->overlaps);
    EXPECT_TRUE(layout.Find(b)->overlaps);
    EXPECT_FALSE(layout.Find(otherLevel)->overlaps);
    EXPECT_FALSE(layout.Find(apart)->overlaps);

    // Placing afresh ignores what was stored, and leaves nothing on top of anything.
    layout.Build(rooms, true);
    EXPECT_EQ(layout.OverlapCount(), 0);
    EXPECT_FALSE(layout.Find(a)->stored);
    EXPECT_TRUE(AutoOverlaps(layout).empty());
}

TEST(RoomLayout, ExitLinesKnowDoorsLocksOneWaysAndStubs)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    AddExit(a, 1, 2)->flags = ExitFlagDoor | ExitFlagLocked;
    AddExit(b, 3, 1)->flags = ExitFlagDoor;
    AddExit(b, 0, 9999);  // into another area
    Room* c = AddRoom(rooms, 3);
    AddExit(b, 2, 3);     // nothing leads back from 3

    RoomLayout layout;
    layout.Build(rooms);
    const auto [first, last] = layout.ExitRange(layout.IndexOf(b));
    ASSERT_EQ(last - first, 3);
    const PlacedExit& west = layout.Exits()[first];
    EXPECT_TRUE(west.door);
    EXPECT_FALSE(west.locked);
    EXPECT_FALSE(west.oneWay);
    const PlacedExit& stub = layout.Exits()[first + 1];
    EXPECT_EQ(stub.to, -1);
    EXPECT_EQ(stub.end, StubEnd(stub.start, 0));
    EXPECT_TRUE(layout.Exits()[first + 2].oneWay);
    EXPECT_EQ(layout.Exits()[first + 2].to, layout.IndexOf(c));
    EXPECT_TRUE(layout.Exits()[layout.ExitRange(0).first].locked);
}

TEST(RoomLayout, DuplicateNumbersFollowTheFirstRoomAndEmptyFileHasNoBounds)
{
    DikuFile<Room> empty;
    RoomLayout none;
    none.Build(empty);
    EXPECT_TRUE(none.Bounds().IsZero());
    EXPECT_EQ(none.RoomAt(0, 0), -1);

    DikuFile<Room> rooms;
    Room* first = AddRoom(rooms, 5);
    Room* second = AddRoom(rooms, 5);
    AddRoom(rooms, 6);
    AddExit(second, 2, 6);
    AddExit(first, 9, 5);  // a direction the map does not know, back to itself
    RoomLayout layout;
    layout.Build(rooms);
    EXPECT_EQ(layout.IndexOfVnum(5), 0);
    EXPECT_TRUE(AutoOverlaps(layout).empty());
    layout.Forget(first);
    EXPECT_EQ(layout.IndexOfVnum(5), -1);  // a room that left its file is no destination
}

TEST(RoomGeometry, AnchorsMarkersAndStubs)
{
    const MapRect r = R(100, 100, 150, 151);
    struct Case {
        int dir;
        MapPoint anchor;
        MapPoint stub;
        int markers;
    } cases[] = {
        {0, {125, 100}, {125, 75}, 1},  {1, {151, 125}, {176, 125}, 1}, {2, {125, 150}, {125, 175}, 1},
        {3, {100, 125}, {75, 125}, 1},  {4, {151, 100}, {176, 75}, 2},  {5, {100, 150}, {75, 175}, 2},
        {6, {100, 100}, {100, 100}, 0}, {-1, {100, 100}, {100, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(ExitAnchor(r, c.dir), c.anchor);
        EXPECT_EQ(StubEnd(c.anchor, c.dir), c.stub);
        EXPECT_EQ(ExitMarkersAt(c.anchor, c.dir).count, c.markers);
        EXPECT_EQ(ExitLineEnd(r, c.dir, nullptr), c.stub);
    }
    EXPECT_EQ(ExitMarkersAt({10, 20}, 0).rects[0], R(17, 7, 20, 13));
    EXPECT_EQ(OppositeDirection(7), -1);

    const MapRect dest = R(100, 300, 150, 350);
    EXPECT_EQ(ExitLineEnd(r, 1, &dest), (MapPoint{300, 125}));  // the west anchor of the east room
    EXPECT_EQ(ExitLineEnd(r, 8, &dest), (MapPoint{300, 100}));  // no opposite: the top-left corner

    EXPECT_EQ(TeleportPoint(r), (MapPoint{125, 137}));
    EXPECT_EQ(TeleportLineEnd(r, nullptr), (MapPoint{125, 75}));
}

TEST(RoomGeometry, QueryAndRoomAtIncludeEdgesPreferTheEarlierRoomAndHonourTheLevel)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    Room* up = AddRoom(rooms, 3);
    a->SetLayout(1, 100, 150, 100, 150);
    b->SetLayout(1, 100, 150, 100, 150);
    up->SetLayout(2, 1000, 1050, 1000, 1050);
    RoomLayout layout;
    layout.Build(rooms);
    EXPECT_EQ(layout.RoomAt(150, 150), 0);
    EXPECT_EQ(layout.RoomAt(100, 100), 0);
    EXPECT_EQ(layout.RoomAt(151, 120), -1);
    EXPECT_EQ(layout.RoomAt(1020, 1020, 1), -1);
    EXPECT_EQ(layout.RoomAt(1020, 1020, 2), 2);
    std::vector<int> found;
    layout.Query(R(-5000, -5000, 5000, 5000), AllLevels, found);
    EXPECT_EQ(found, (std::vector<int>{0, 1, 2}));
    layout.Query(R(140, 140, 1000, 1000), 1, found);
    EXPECT_EQ(found, (std::vector<int>{0, 1}));
}

TEST(RoomGeometry, SnapAndGuessedDirections)
{
    EXPECT_EQ(SnapToGrid(R(304, 296, 330, 310)), R(300, 300, 350, 350));
    EXPECT_EQ(SnapToGrid(R(-14, -16, 0, 0)), R(0, -10, 50, 40));  // truncating toward zero
    const MapRect from = R(0, 0, 50, 50);
    struct Case {
        MapRect to;
        int direction;
    } cases[] = {
        {R(-200, 0, -150, 50), 0}, {R(0, 200, 50, 250), 1},   {R(200, 10, 250, 60), 2},
        {R(0, -200, 50, -150), 3}, {R(200, 200, 250, 250), 1}, {R(-200, -200, -150, -150), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuessDirection(from, c.to), c.direction);
}

// ---- pages and honest lines

namespace {

// Rooms of a zone, numbered from `first`, linked as a grid `side` wide with both ways of each link;
// every `holeEvery`-th room missing, so that lines must find their way round.
void AddGridZone(DikuFile<Room>& rooms, int zone, int first, int side, int count, int holeEvery = 0)
{
    auto present = [&](int k) { return k >= 0 && k < count && !(holeEvery && k % holeEvery == holeEvery - 1); };
    for (int k = 0; k < count; ++k) {
        if (!present(k))
            continue;
        Room* r = AddRoom(rooms, first + k);
        r->zone = zone;
        const int x = k % side;
        if (present(k - side)) AddExit(r, 0, first + k - side);
        if (x + 1 < side && present(k + 1)) AddExit(r, 1, first + k + 1);
        if (present(k + side)) AddExit(r, 2, first + k + side);
        if (x > 0 && present(k - 1)) AddExit(r, 3, first + k - 1);
    }
}

} // namespace

TEST(MapPages, EachZoneIsAPageAndExitsLeavingItAreStubsNamingTheirZone)
{
    DikuFile<Room> rooms;
    AddGridZone(rooms, 30, 3000, 3, 9);
    AddGridZone(rooms, 7, 700, 2, 4);
    Room* gate = rooms.Find(3000);
    AddExit(gate, 3, 701);   // west into zone 7
    AddExit(gate, 4, 99999); // up to a room nobody has
    Room* late = AddRoom(rooms, 3100);  // zone 30 again, after zone 7's rooms in the file
    late->zone = 30;

    MapPages pages;
    pages.Build(rooms);
    EXPECT_EQ(pages.Zones(), (std::vector<int>{7, 30}));
    EXPECT_EQ(pages.RoomsOf(7).size(), 4u);
    EXPECT_EQ(pages.RoomsOf(30).back(), rooms.IndexOf(late));  // file order within the page
    EXPECT_TRUE(pages.RoomsOf(5).empty());
    EXPECT_EQ(pages.ZoneOfVnum(701), 7);
    EXPECT_EQ(pages.ZoneOfVnum(99999), AllZones);

    RoomLayout page;
    page.BuildPage(rooms, pages, 30);
    EXPECT_EQ(page.Zone(), 30);
    EXPECT_EQ(page.Count(), 10);
    EXPECT_EQ(page.IndexOf(rooms.Find(700)), -1);
    const auto [first, last] = page.ExitRange(page.IndexOf(gate));
    int west = -1, up = -1;
    for (int k = first; k < last; ++k) {
        const PlacedExit& e = page.Exits()[k];
        if (e.direction == 3) west = k;
        if (e.direction == 4) up = k;
    }
    ASSERT_GE(west, 0);
    ASSERT_GE(up, 0);
    EXPECT_TRUE(page.Exits()[west].stub);
    EXPECT_EQ(page.Exits()[west].toZone, 7);
    EXPECT_TRUE(page.Exits()[up].stub);
    EXPECT_EQ(page.Exits()[up].toZone, AllZones);
    // Inside the page every link of the grid is a line.
    for (const PlacedExit& e : page.Exits())
        if (e.to >= 0)
            EXPECT_FALSE(e.stub) << e.toVnum;
}

// Three stored rooms in a row: the exit from the first to the third may not run through the
// second, so it goes round it; when a box sits right against the exit's side, nothing can be
// drawn and the exit is a stub.
TEST(MapRoutes, LinesGoRoundRoomsInTheWayOrBecomeStubs)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    Room* c = AddRoom(rooms, 3);
    a->SetLayout(1, 0, 50, 0, 120);
    b->SetLayout(1, 0, 50, 200, 320);
    c->SetLayout(1, 0, 50, 400, 520);
    AddExit(a, 1, 3);
    Room* boxedIn = AddRoom(rooms, 4);
    Room* against = AddRoom(rooms, 5);
    boxedIn->SetLayout(1, 500, 550, 0, 120);
    against->SetLayout(1, 500, 550, 122, 240);
    AddExit(boxedIn, 1, 3);

    RoomLayout layout;
    layout.Build(rooms);
    const PlacedExit& round = layout.Exits()[layout.ExitRange(0).first];
    ASSERT_FALSE(round.stub);
    const auto [p, q] = layout.Route(round);
    EXPECT_GT(q - p, 2);  // not the straight line
    EXPECT_EQ(*p, round.start);
    EXPECT_EQ(*(q - 1), round.end);
    for (const MapPoint* s = p; s + 1 < q; ++s) {
        EXPECT_TRUE(s->x == (s + 1)->x || s->y == (s + 1)->y);  // upright and level pieces
        EXPECT_FALSE(MapTest::Meets(*s, *(s + 1), RoomRect(*b)));
    }
    EXPECT_TRUE(layout.Exits()[layout.ExitRange(layout.IndexOf(boxedIn)).first].stub);
}

// An exit back into its own room is a loop on the side it leaves by, drawn whenever the gap
// beside the room is clear, and a stub when another room sits right against that side.
TEST(MapRoutes, AnExitIntoItsOwnRoomIsALoopOnItsSide)
{
    DikuFile<Room> rooms;
    Room* alone = AddRoom(rooms, 1);
    alone->SetLayout(1, 0, 50, 0, 120);
    Room* crowded = AddRoom(rooms, 2);
    Room* against = AddRoom(rooms, 3);
    crowded->SetLayout(1, 500, 550, 0, 120);
    against->SetLayout(1, 500, 550, 122, 240);
    for (int d = 0; d < 6; ++d)
        AddExit(alone, d, 1);
    AddExit(crowded, 1, 2);

    RoomLayout layout;
    layout.Build(rooms);
    const MapRect box = RoomRect(*alone);
    const auto [first, last] = layout.ExitRange(0);
    for (int k = first; k < last; ++k) {
        const PlacedExit& e = layout.Exits()[static_cast<std::size_t>(k)];
        SCOPED_TRACE(e.direction);
        ASSERT_FALSE(e.stub);
        const auto [p, q] = layout.Route(e);
        ASSERT_EQ(q - p, 4);
        EXPECT_EQ(*p, ExitAnchor(box, e.direction));
        // Both ends on the room's edge, the bend outside it.
        for (const MapPoint* end : {p, q - 1})
            EXPECT_TRUE(end->x == box.left || end->x == box.right || end->y == box.top || end->y == box.bottom);
        EXPECT_FALSE(MapTest::Meets(*(p + 1), *(p + 2), box));
    }
    EXPECT_TRUE(layout.Exits()[layout.ExitRange(layout.IndexOf(crowded)).first].stub);
}

// The properties a builder reads a page by, on fixtures made to provoke crossings.
TEST(MapRoutes, PagesKeepRoomsApartLinesClearAndExitsPointingTheirWay)
{
    struct Case {
        const char* name;
        std::function<void(DikuFile<Room>&)> fill;
    } cases[] = {
        {"full grid", [](DikuFile<Room>& r) { AddGridZone(r, 1, 100, 12, 144); }},
        {"grid with holes", [](DikuFile<Room>& r) { AddGridZone(r, 1, 100, 12, 144, 5); }},
        {"random links",
         [](DikuFile<Room>& r) {
             std::mt19937 random(7);
             for (int v = 1; v <= 200; ++v)
                 AddRoom(r, v);
             for (int i = 0; i < 200; ++i)
                 for (int k = 0; k < 2; ++k)
                     AddExit(r.Get(i), static_cast<int>(random() % 4), 1 + static_cast<int>(random() % 200));
         }},
        {"two zones linked", [](DikuFile<Room>& r) {
             AddGridZone(r, 1, 100, 6, 36, 4);
             AddGridZone(r, 2, 200, 6, 36, 7);
             AddExit(r.Find(100), 3, 235);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DikuFile<Room> rooms;
        c.fill(rooms);
        MapPages pages;
        pages.Build(rooms);
        MapTest::PageFigures f;
        for (int zone : pages.Zones()) {
            RoomLayout page;
            page.BuildPage(rooms, pages, zone);
            MapTest::Measure(page, f);
        }
        EXPECT_EQ(f.overlaps, 0);
        EXPECT_EQ(f.linesThroughRooms, 0);
        EXPECT_LE(f.compassStubs * 100, f.compassOnPage * 15) << f.compassStubs << " of " << f.compassOnPage;
        if (std::string(c.name) != "random links")  // random links cannot all point their way
            EXPECT_GE(f.pointingTheirWay * 100, f.automaticPairs * 90);
    }
}
