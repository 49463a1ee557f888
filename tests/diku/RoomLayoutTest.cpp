#include <gtest/gtest.h>

#include "Diku/RoomLayout.h"

using namespace Diku;

namespace {

Room* AddRoom(DikuFile<Room>& file, int vnum)
{
    auto room = std::make_unique<Room>();
    room->SetVnum(vnum);
    return static_cast<Room*>(file.Add(std::move(room)));
}

void AddExit(Room* from, int direction, int to)
{
    Exit e;
    e.direction = direction;
    e.toRoom = to;
    from->exits.push_back(e);
}

MapRect R(int top, int left, int bottom, int right) { return MapRect{top, left, bottom, right}; }

class Counter : public MClient {
public:
    void OnNotify(MProvider*, int code, int) override
    {
        if (code == ItemChanged)
            ++changes;
    }
    int changes = 0;
};

} // namespace

TEST(RoomLayout, ThreeRoomsEastThenNorthLandWhereDocumented)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    Room* c = AddRoom(rooms, 3);
    AddExit(a, 1, 2);
    AddExit(b, 0, 3);

    LayoutResult result = LayoutRooms(rooms);

    EXPECT_EQ(RoomRect(*a), R(300, 100, 350, 150));
    EXPECT_EQ(RoomRect(*b), R(300, 300, 350, 350));
    EXPECT_EQ(RoomRect(*c), R(100, 300, 150, 350));
    EXPECT_EQ(a->level, 1);
    EXPECT_EQ(result.totalWidth, 450);
    EXPECT_EQ(result.totalHeight, 450);
    EXPECT_EQ(result.box, R(100, 100, 350, 350));
}

TEST(RoomLayout, EachRoomThatMovesIsAnnouncedOnce)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    AddRoom(rooms, 2);
    Room* placed = AddRoom(rooms, 3);
    AddExit(a, 1, 2);
    placed->SetLayout(0, 100, 150, 100, 150);
    Counter counter;
    counter.Watch(&rooms);
    LayoutRooms(rooms);
    EXPECT_EQ(counter.changes, 3);  // placed and shifted, yet one notification per room
}

TEST(RoomLayout, VerticalExitsShiftDiagonallyAndChangeLevel)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* up = AddRoom(rooms, 2);
    Room* down = AddRoom(rooms, 3);
    AddExit(a, 4, 2);
    AddExit(a, 5, 3);

    LayoutRooms(rooms);

    EXPECT_EQ(up->left - a->left, 100);
    EXPECT_EQ(up->top - a->top, -100);
    EXPECT_EQ(up->level, a->level + 1);
    EXPECT_EQ(down->left - a->left, -100);
    EXPECT_EQ(down->top - a->top, 100);
    EXPECT_EQ(down->level, a->level - 1);
}

TEST(RoomLayout, SecondGroupStartsBelowTheFirstAtItsLeftEdge)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    Room* lone = AddRoom(rooms, 3);
    AddExit(a, 3, 2);  // b lies west of a: the group's left edge is b's

    LayoutRooms(rooms);

    EXPECT_EQ(lone->left, b->left);
    EXPECT_EQ(lone->top, a->bottom);
    EXPECT_EQ(lone->bottom - lone->top, 50);
}

TEST(RoomLayout, PlacedRoomsOnlyMoveByTheShiftAndASecondRunChangesNothing)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    a->SetLayout(3, -40, 10, 500, 560);
    AddExit(a, 1, 2);

    LayoutRooms(rooms);
    EXPECT_EQ(RoomRect(*a), R(100, 100, 150, 160));
    EXPECT_EQ(a->level, 3);
    EXPECT_EQ(RoomRect(*b), R(150, 100, 200, 150));  // b was not reached before it was placed

    Counter counter;
    counter.Watch(&rooms);
    LayoutRooms(rooms);
    EXPECT_EQ(counter.changes, 0);
}

TEST(RoomLayout, DuplicateNumbersFollowTheFirstRoomAndEmptyFileGivesMarginOnly)
{
    DikuFile<Room> empty;
    LayoutResult none = LayoutRooms(empty);
    EXPECT_EQ(none.totalWidth, 200);
    EXPECT_EQ(none.totalHeight, 200);

    DikuFile<Room> rooms;
    Room* first = AddRoom(rooms, 5);
    Room* second = AddRoom(rooms, 5);
    Room* target = AddRoom(rooms, 6);
    AddExit(second, 2, 6);  // only the first room numbered 5 is followed, and it has no exits
    LayoutRooms(rooms);
    EXPECT_TRUE(first->IsPlaced());
    EXPECT_TRUE(second->IsPlaced());
    EXPECT_EQ(target->top, second->bottom);  // placed as a new group, not south of the second
}

TEST(RoomLayout, LoopOfRoomsPlacedOnAnEmptyRectangleEnds)
{
    // The second room numbered 5 is placed, then its number leads to the first room 5, whose flat
    // rectangle shifted east is all zeros: room 6 stays "not placed" and leads back to itself.
    DikuFile<Room> rooms;
    Room* flat = AddRoom(rooms, 5);
    AddRoom(rooms, 5);
    Room* loop = AddRoom(rooms, 6);
    flat->SetLayout(0, 0, 0, -200, -200);
    AddExit(flat, 1, 6);
    AddExit(loop, 9, 6);
    LayoutRooms(rooms);
    EXPECT_TRUE(loop->IsPlaced());  // given a box of its own as a new group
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

    Room dest;
    dest.SetLayout(1, 100, 150, 300, 350);
    EXPECT_EQ(ExitLineEnd(r, 1, &dest), (MapPoint{300, 125}));  // the west anchor of the east room
    EXPECT_EQ(ExitLineEnd(r, 8, &dest), (MapPoint{300, 100}));  // no opposite: the top-left corner

    EXPECT_EQ(TeleportPoint(r), (MapPoint{125, 137}));
    EXPECT_EQ(TeleportLineEnd(r, nullptr), (MapPoint{125, 75}));
}

TEST(RoomGeometry, RoomAtIncludesEdgesAndPrefersTheEarlierRoom)
{
    DikuFile<Room> rooms;
    Room* a = AddRoom(rooms, 1);
    Room* b = AddRoom(rooms, 2);
    a->SetLayout(1, 100, 150, 100, 150);
    b->SetLayout(1, 100, 150, 100, 150);
    EXPECT_EQ(RoomAt(rooms, 150, 150), a);
    EXPECT_EQ(RoomAt(rooms, 100, 100), a);
    EXPECT_EQ(RoomAt(rooms, 151, 120), nullptr);
}
