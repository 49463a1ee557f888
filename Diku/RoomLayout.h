#pragma once
// Where the room map puts rooms: the positions stored in the rooms, automatic places for the rest
// found by following exits, the exits as lines between them, and the geometry of exit anchors,
// markers and stubs. No drawing here, so that tests, benchmarks and the command line need no window.
//
// Automatic places live only in a RoomLayout: showing a map changes no record, so it neither asks to
// be saved nor touches what the file stored.

#include <array>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Diku/DikuFile.h"
#include "Diku/Room.h"

namespace Diku {

// Grid cells to the first entry of each: open addressing in one array, so that looking a cell up
// costs one cache line even when a large area's cells number in the hundreds of thousands.
class CellTable {
public:
    void Clear()
    {
        m_slots.clear();
        m_used = 0;
    }
    void Reserve(std::size_t n);
    // The cell's value, or -1.
    int Find(std::uint64_t key) const;
    // The cell's value, inserted as -1 when new.
    int& At(std::uint64_t key);
    std::size_t Size() const { return m_used; }

private:
    struct Slot {
        std::uint64_t key;
        int value;
        bool used;
    };
    std::size_t Home(std::uint64_t key) const
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & (m_slots.size() - 1);
    }
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

struct MapPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MapPoint&) const = default;
};

// Inclusive on all four edges, as a room's rectangle is.
struct MapRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    bool operator==(const MapRect&) const = default;
    bool IsZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    void Unite(const MapRect& r);
    bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    bool Intersects(const MapRect& r) const
    {
        return left <= r.right && r.left <= right && top <= r.bottom && r.top <= bottom;
    }
    MapRect Translated(int dx, int dy) const { return {top + dy, left + dx, bottom + dy, right + dx}; }
    MapRect Grown(int by) const { return {top - by, left - by, bottom + by, right + by}; }
    MapPoint Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

MapRect RoomRect(const Room& room);

constexpr int MapMargin = 100;
// What snapping to the grid makes of a room.
constexpr int RoomSize = 50;
// A room placed automatically: wide enough for its number and about sixteen characters of its name
// at 100%, with room between neighbours for lines to run around the boxes.
constexpr int RoomWidth = 120;
constexpr int RoomHeight = 50;
constexpr int RoomStepX = 200;
constexpr int RoomStepY = 120;
constexpr int StubLength = 25;
// Shows every level at once.
constexpr int AllLevels = INT_MIN;
// A layout of every room of the file, whatever its zone; also "no zone known".
constexpr int AllZones = INT_MIN;

// Exit flag bits the map draws.
constexpr unsigned ExitFlagDoor = 0x1;
constexpr unsigned ExitFlagLocked = 0x4;

struct PlacedRoom {
    Room* room = nullptr;  // none once the room has left its file
    int vnum = 0;
    int teleRoom = 0;
    int zone = 0;          // the zone number of the room's own line
    MapRect rect;
    int level = 0;
    bool stored = false;    // the room's own position (from the file or the builder), not an automatic one
    bool overlaps = false;  // stored on top of another stored room of the same level
};

struct PlacedExit {
    int from = 0;          // index of the room in the layout
    int exitIndex = 0;     // position in the room's exit list
    int direction = 0;
    int toVnum = 0;
    int to = -1;           // index of the destination in the layout; -1 when it is not on the map
    bool door = false;
    bool locked = false;
    bool oneWay = false;   // the destination has no exit back
    MapPoint start;
    MapPoint end;          // the destination's anchor, or the stub's end
    // How the exit is drawn on its room's level: a stub, labelled with its destination, when the
    // destination is on another page or level or no line can reach it without crossing a room;
    // else the polyline Route() gives, from start to end.
    bool stub = true;
    int toZone = AllZones; // the destination's zone; AllZones when no room of the file has that number
    int toLevel = 0;       // the destination's level when it is on the page
    int firstPoint = 0;
    int pointCount = 0;
    bool sharedLine = false;  // the way back of a two-way exit: its pair draws the line
};

// The rooms of a file by zone, so that each zone is a page of the map of its own.
class MapPages {
public:
    void Build(const DikuFile<Room>& rooms);
    // Zone numbers that hold rooms, ascending.
    const std::vector<int>& Zones() const { return m_zones; }
    // The file indexes of a zone's rooms, in file order; empty for a zone without rooms.
    const std::vector<int>& RoomsOf(int zone) const;
    // The zone of the first room with that number, or AllZones.
    int ZoneOfVnum(int vnum) const;
    int Count() const { return static_cast<int>(m_zones.size()); }

private:
    std::vector<int> m_zones;
    std::vector<std::vector<int>> m_rooms;
    std::unordered_map<int, int> m_zoneOfVnum;
};

class RoomLayout {
public:
    // Places every room that has no position of its own, so that no automatically placed room
    // stands on another room; with `ignoreStored`, places every room afresh (what tidying does).
    // Reads the rooms, writes nothing into them.
    void Build(const DikuFile<Room>& rooms, bool ignoreStored = false);
    // Only the rooms of one zone: a page of the map. Exits leaving it are stubs naming the
    // destination's zone, as `pages` knows it.
    void BuildPage(const DikuFile<Room>& rooms, const MapPages& pages, int zone, bool ignoreStored = false);
    void Clear();
    // The zone this layout shows, or AllZones.
    int Zone() const { return m_zone; }
    // The points of an exit's line, from its room to its destination; none for a stub.
    std::pair<const MapPoint*, const MapPoint*> Route(const PlacedExit& e) const
    {
        const MapPoint* first = m_points.data() + e.firstPoint;
        return {first, first + e.pointCount};
    }


    // In file order.
    const std::vector<PlacedRoom>& Rooms() const { return m_rooms; }
    const std::vector<PlacedExit>& Exits() const { return m_exits; }
    // The exits of the room at index, as a range into Exits().
    std::pair<int, int> ExitRange(int index) const
    {
        return {m_exitStart[static_cast<std::size_t>(index)], m_exitStart[static_cast<std::size_t>(index) + 1]};
    }
    int Count() const { return static_cast<int>(m_rooms.size()); }
    int IndexOf(const Room* room) const;
    // The first room in file order with that number, or -1.
    int IndexOfVnum(int vnum) const;
    const PlacedRoom* Find(const Room* room) const
    {
        const int i = IndexOf(room);
        return i < 0 ? nullptr : &m_rooms[static_cast<std::size_t>(i)];
    }
    // The room has left its file; it is no longer shown until the next Build.
    void Forget(const Room* room);

    // Every room's rectangle united, or of one level; all zero when there is none.
    MapRect Bounds(int level = AllLevels) const;
    // The levels that hold rooms, in ascending order.
    const std::vector<int>& Levels() const { return m_levels; }
    // Rooms whose stored rectangles overlap another stored room of their level.
    int OverlapCount() const { return m_overlapCount; }

    // Indexes of the shown rooms whose rectangles meet the area, on one level or all, in file order.
    void Query(const MapRect& area, int level, std::vector<int>& out) const;
    // Rooms with an exit line long enough to cross an area without either end being near it.
    const std::vector<int>& LongExitRooms() const { return m_longExitRooms; }
    // How far beyond an area Query must look to find every room whose exit lines cross it, except
    // the LongExitRooms.
    static constexpr int ExitReach = 2 * RoomStepX + RoomWidth;
    // The first shown room, in file order, whose rectangle holds the point (edges included).
    int RoomAt(int x, int y, int level = AllLevels) const;

    static bool OnLevel(const PlacedRoom& r, int level) { return level == AllLevels || r.level == level; }

    // Whether a straight segment crosses a room of the level other than `a` and `b`.
    bool SegmentHitsRoom(MapPoint p, MapPoint q, int level, int a, int b) const;

private:
    void Place(const DikuFile<Room>& rooms, const std::vector<int>* subset, const MapPages* pages, bool ignoreStored);
    void IndexVnums();
    void CollectRooms(const DikuFile<Room>& rooms, const std::vector<int>* subset, bool ignoreStored);
    void Index();
    void PlaceExits();
    void RouteExits();
    bool FindRoute(const PlacedExit& e, std::vector<MapPoint>& out) const;
    int LookupVnum(int vnum) const;

    std::vector<PlacedRoom> m_rooms;
    std::vector<PlacedExit> m_exits;
    std::vector<int> m_exitStart;
    // Rooms by address, sorted, for the window's look-ups of a record it was handed.
    std::vector<std::pair<const Room*, int>> m_byRoom;
    // The first room of each number: a plain table when the numbers lie close together, as
    // they nearly always do, else a hash.
    int m_vnumBase = 0;
    std::vector<int> m_vnumTable;
    std::unordered_map<int, int> m_byVnum;
    std::vector<int> m_levels;
    std::vector<int> m_longExitRooms;
    int m_overlapCount = 0;
    int m_zone = AllZones;
    MapRect m_bounds;
    std::vector<MapPoint> m_points;
    mutable std::vector<int> m_near;

    // Rooms by the cells of a coarse grid their rectangles meet; very large rooms stay in a list.
    static constexpr int CellSize = 256;
    struct CellEntry {
        int room;
        int next;
    };
    CellTable m_cells;  // the first entry of each cell
    std::vector<CellEntry> m_cellEntries;
    std::vector<int> m_bigRooms;
};

// Directions 0 to 5: north, east, south, west, up, down. -1 for any other value.
int OppositeDirection(int direction);
MapPoint ExitAnchor(const MapRect& room, int direction);

struct ExitMarkers {
    int count = 0;
    std::array<MapRect, 2> rects{};  // left, top, right, bottom around the anchor
};
ExitMarkers ExitMarkersAt(MapPoint anchor, int direction);
// Where an exit line ends when its destination is not on the map; the anchor itself for
// directions outside 0 to 5 (no stub).
MapPoint StubEnd(MapPoint anchor, int direction);
// Where an exit line ends: the destination's anchor of the opposite direction, or the stub.
MapPoint ExitLineEnd(const MapRect& from, int direction, const MapRect* destination);
// The line of an exit that leads back into its own room: out of the room's side the exit's way and
// back into the same side a little along, so it reads as a loop, not as a way somewhere else.
// Empty for directions outside 0 to 5.
std::vector<MapPoint> SelfLoop(const MapRect& room, int direction);
// The point teleport lines start and end at.
MapPoint TeleportPoint(const MapRect& room);
// Where a teleport line ends: the destination's teleport point, or 25 right and 25 above the
// room's top-left corner when the destination is not on the map.
MapPoint TeleportLineEnd(const MapRect& from, const MapRect* destination);

// The room moved onto the grid of 10 and made 50 by 50.
MapRect SnapToGrid(const MapRect& r);
// The direction from a room at `from` toward a room at `to`: the axis along which they lie
// farther apart wins, a tie goes east or west.
int GuessDirection(const MapRect& from, const MapRect& to);

} // namespace Diku
