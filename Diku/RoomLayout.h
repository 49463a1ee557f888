#pragma once
// Where the room map puts rooms: automatic placement by following exits, and the geometry of
// exit anchors, markers and stubs. No drawing here, so that tests and benchmarks need no window.

#include <array>
#include <unordered_map>

#include "Diku/DikuFile.h"
#include "Diku/Room.h"

namespace Diku {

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
};

MapRect RoomRect(const Room& room);

// The first room of a file with each virtual number, so that following exits needs no scan.
class RoomIndex {
public:
    void Build(const DikuFile<Room>& rooms);
    Room* Find(int vnum) const
    {
        auto it = byVnum.find(vnum);
        return it == byVnum.end() ? nullptr : it->second;
    }
    void Clear() { byVnum.clear(); }

private:
    std::unordered_map<int, Room*> byVnum;
};

struct LayoutResult {
    MapRect box;            // bounding box after the shift (top-left at 100, 100 when rooms exist)
    int totalWidth = 200;   // scroll size: the box plus a margin of 100 on each side
    int totalHeight = 200;
};

constexpr int MapMargin = 100;
constexpr int RoomSize = 50;
constexpr int RoomSpacing = 200;
constexpr int StubLength = 25;

// Places every room that has no position by following exits from it, then shifts the whole
// picture so that it starts at a margin of 100. Each room whose level or rectangle ends up
// different is written once, through Room::SetLayout; placed rooms only move by the shift.
LayoutResult LayoutRooms(DikuFile<Room>& rooms);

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
MapPoint ExitLineEnd(const MapRect& from, int direction, const Room* destination);
// The point teleport lines start and end at.
MapPoint TeleportPoint(const MapRect& room);
// Where a teleport line ends: the destination's teleport point, or 25 right and 25 above the
// room's top-left corner when the destination is not on the map.
MapPoint TeleportLineEnd(const MapRect& from, const Room* destination);

// The first room, in file order, whose rectangle holds the point (edges included).
Room* RoomAt(const DikuFile<Room>& rooms, int x, int y);

} // namespace Diku
