#include "Diku/RoomLayout.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace Diku {

void MapRect::Unite(const MapRect& r)
{
    top = std::min(top, r.top);
    left = std::min(left, r.left);
    bottom = std::max(bottom, r.bottom);
    right = std::max(right, r.right);
}

MapRect RoomRect(const Room& room)
{
    return MapRect{room.top, room.left, room.bottom, room.right};
}

void RoomIndex::Build(const DikuFile<Room>& rooms)
{
    byVnum.clear();
    byVnum.reserve(static_cast<std::size_t>(rooms.Count()));
    for (int i = 0; i < rooms.Count(); ++i) {
        Room* room = rooms.Get(i);
        byVnum.try_emplace(room->GetVnum(), room);  // the first in file order wins
    }
}

namespace {

struct Slot {
    int level;
    MapRect rect;
};

// The rectangle and level a room reached through an exit gets from the room it is reached from.
void Shifted(int direction, MapRect& r, int& level)
{
    int dx = 0, dy = 0;
    switch (direction) {
    case 0: dy = -RoomSpacing; break;
    case 1: dx = RoomSpacing; break;
    case 2: dy = RoomSpacing; break;
    case 3: dx = -RoomSpacing; break;
    case 4: dy = -RoomSpacing / 2; dx = RoomSpacing / 2; ++level; break;
    case 5: dy = RoomSpacing / 2; dx = -RoomSpacing / 2; --level; break;
    default: break;
    }
    r.top += dy;
    r.bottom += dy;
    r.left += dx;
    r.right += dx;
}

} // namespace

// The placement works on a compact copy of every room's level and rectangle and writes back
// only the final values: a new room is announced once, not once when placed and again when
// shifted, and the walk through exits stays within one small array.
LayoutResult LayoutRooms(DikuFile<Room>& rooms)
{
    const int count = rooms.Count();
    std::vector<Slot> slots(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Room& r = *rooms.Get(i);
        slots[static_cast<std::size_t>(i)] = Slot{r.level, RoomRect(r)};
    }

    // The first room of each virtual number, by position; built when the first unplaced room
    // needs it, so a laid-out area is passed over in one sweep.
    std::unordered_map<int, int> firstOf;
    bool indexed = false;
    auto find = [&firstOf](int vnum) {
        auto it = firstOf.find(vnum);
        return it == firstOf.end() ? -1 : it->second;
    };

    MapRect box;
    std::vector<int> stack;
    // A room given an all-zero rectangle still counts as not placed and may be reached again;
    // following it only once keeps a loop of such rooms from running for ever.
    std::unordered_set<int> followedUnplaced;

    for (int i = 0; i < count; ++i) {
        Slot& r = slots[static_cast<std::size_t>(i)];
        if (r.rect.IsZero()) {
            if (!indexed) {
                firstOf.reserve(static_cast<std::size_t>(count));
                for (int k = 0; k < count; ++k)
                    firstOf.try_emplace(rooms.Get(k)->GetVnum(), k);
                indexed = true;
            }
            r.level = 1;
            r.rect = MapRect{box.bottom, box.left, box.bottom + RoomSize, box.left + RoomSize};
            stack.push_back(rooms.Get(i)->GetVnum());
            while (!stack.empty()) {
                const int s = find(stack.back());
                stack.pop_back();
                if (s < 0)
                    continue;
                for (const Exit& exit : rooms.Get(s)->exits) {
                    const int d = find(exit.toRoom);
                    if (d < 0 || !slots[static_cast<std::size_t>(d)].rect.IsZero())
                        continue;
                    Slot placed = slots[static_cast<std::size_t>(s)];
                    Shifted(exit.direction, placed.rect, placed.level);
                    slots[static_cast<std::size_t>(d)] = placed;
                    if (box.IsZero())
                        box = placed.rect;
                    else
                        box.Unite(placed.rect);
                    if (!placed.rect.IsZero() || followedUnplaced.insert(d).second)
                        stack.push_back(rooms.Get(d)->GetVnum());
                }
            }
        }
        if (box.IsZero())
            box = r.rect;
        else if (!r.rect.IsZero())
            box.Unite(r.rect);
    }

    LayoutResult result;
    if (count > 0) {
        const int dy = MapMargin - box.top;
        const int dx = MapMargin - box.left;
        for (int i = 0; i < count; ++i) {
            const Slot& slot = slots[static_cast<std::size_t>(i)];
            Room& room = *rooms.Get(i);
            const MapRect to{slot.rect.top + dy, slot.rect.left + dx, slot.rect.bottom + dy, slot.rect.right + dx};
            if (slot.level == room.level && to == RoomRect(room))
                continue;
            // Level and rectangle together make one notification.
            UpdateScope scope(room);
            room.SetLayout(slot.level, to.top, to.bottom, to.left, to.right);
        }
        result.totalWidth = box.right - box.left + 2 * MapMargin;
        result.totalHeight = box.bottom - box.top + 2 * MapMargin;
        box.top += dy;
        box.bottom += dy;
        box.left += dx;
        box.right += dx;
    }
    result.box = box;
    return result;
}

int OppositeDirection(int direction)
{
    static constexpr int opposite[6] = {2, 3, 0, 1, 5, 4};
    return direction >= 0 && direction < 6 ? opposite[direction] : -1;
}

MapPoint ExitAnchor(const MapRect& r, int direction)
{
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    switch (direction) {
    case 0: return {cx, r.top};
    case 1: return {r.right, cy};
    case 2: return {cx, r.bottom};
    case 3: return {r.left, cy};
    case 4: return {r.right, r.top};
    case 5: return {r.left, r.bottom};
    default: return {r.left, r.top};
    }
}

ExitMarkers ExitMarkersAt(MapPoint a, int direction)
{
    // MapRect is top, left, bottom, right.
    const int x = a.x, y = a.y;
    ExitMarkers m;
    switch (direction) {
    case 0: m.count = 1; m.rects[0] = {y - 3, x - 3, y, x + 3}; break;
    case 1: m.count = 1; m.rects[0] = {y - 3, x, y + 3, x + 3}; break;
    case 2: m.count = 1; m.rects[0] = {y, x - 3, y + 3, x + 3}; break;
    case 3: m.count = 1; m.rects[0] = {y - 3, x - 3, y + 3, x}; break;
    case 4:
        m.count = 2;
        m.rects[0] = {y - 2, x - 2, y, x + 2};
        m.rects[1] = {y - 2, x, y + 2, x + 2};
        break;
    case 5:
        m.count = 2;
        m.rects[0] = {y, x - 2, y + 2, x + 2};
        m.rects[1] = {y - 2, x - 2, y + 2, x};
        break;
    default: break;
    }
    return m;
}

MapPoint StubEnd(MapPoint a, int direction)
{
    switch (direction) {
    case 0: return {a.x, a.y - StubLength};
    case 1: return {a.x + StubLength, a.y};
    case 2: return {a.x, a.y + StubLength};
    case 3: return {a.x - StubLength, a.y};
    case 4: return {a.x + StubLength, a.y - StubLength};
    case 5: return {a.x - StubLength, a.y + StubLength};
    default: return a;
    }
}

MapPoint ExitLineEnd(const MapRect& from, int direction, const Room* destination)
{
    const MapPoint anchor = ExitAnchor(from, direction);
    if (!destination)
        return StubEnd(anchor, direction);
    // An exit outside the six directions has no opposite; it ends at the destination's corner.
    return ExitAnchor(RoomRect(*destination), OppositeDirection(direction));
}

MapPoint TeleportPoint(const MapRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2 + (r.bottom - r.top) / 4};
}

MapPoint TeleportLineEnd(const MapRect& from, const Room* destination)
{
    if (destination)
        return TeleportPoint(RoomRect(*destination));
    return {from.left + 25, from.top - 25};
}

Room* RoomAt(const DikuFile<Room>& rooms, int x, int y)
{
    for (int i = 0; i < rooms.Count(); ++i) {
        Room* room = rooms.Get(i);
        if (RoomRect(*room).Contains(x, y))
            return room;
    }
    return nullptr;
}

} // namespace Diku
