/*
 * Lays out a world's rooms as boxes on a map, level by level, routes the lines of their exits, and
 * answers which rooms lie in an area of the map. Place copies the records into flat PlacedRoom and
 * PlacedExit lists, where each room's exits sit in a range given by m_exitStart, and resolves each
 * exit's destination number to an index. Rooms with stored positions stay put, rooms reached from
 * them are placed breadth first beside their source, and the rest are laid out group by group and
 * packed in rows below. Index then fills the cell grid that Query reads, and PlaceExits and
 * RouteExits, in that order, use it to draw the lines around the boxes. MapPages splits the rooms
 * by zone so that one zone at a time can be laid out with BuildPage.
 */
#include "Diku/RoomLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Diku {

// The bounding box of both, with fields in top, left, bottom, right order: {0,0,40,60} united with
// {20,50,80,90} gives {0,0,80,90}.
void MapRect::Unite(const MapRect& r)
{
    top = std::min(top, r.top);
    left = std::min(left, r.left);
    bottom = std::max(bottom, r.bottom);
    right = std::max(right, r.right);
}

// Grows to the smallest power of two, at least 16, that holds n keys at most half full; n = 20
// gives 64, because 32 is less than 40. It never shrinks. Each used slot is put back through At,
// and since the new size is at least double the old one, putting them back never grows the table
// again.
void CellTable::Reserve(std::size_t n)
{
    std::size_t size = 16;
    while (size < n * 2)
        size *= 2;
    if (size <= m_slots.size())
        return;
    std::vector<Slot> old = std::move(m_slots);
    // An empty slot holds -1, so At on a new key hands back -1, which the cell lists read as the
    // end of their chain.
    m_slots.assign(size, Slot{0, -1, false});
    m_used = 0;
    for (const Slot& slot : old)
        if (slot.used)
            At(slot.key) = slot.value;
}

// Asks for room for as many keys as there are slots, which doubles the table; an empty table goes
// straight to 32 slots.
void CellTable::Grow()
{
    Reserve(std::max<std::size_t>(16, m_slots.size()));
}

// Linear probing from the key's home slot, wrapping with a mask because the size is a power of
// two. At keeps at most half the slots used, so an unused slot always ends the loop. Gives -1 on a
// miss and on an empty table.
int CellTable::Find(std::uint64_t key) const
{
    if (m_slots.empty())
        return -1;
    for (std::size_t i = Home(key);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[i];
        if (!slot.used)
            return -1;
        if (slot.key == key)
            return slot.value;
    }
}

// Finds or inserts the key; a new key starts at -1. The growth check comes before the probe and
// runs even for a key already present: with 32 slots, the call made while 16 are used grows the
// table to 64. A reference returned earlier becomes invalid once a later call grows the table.
int& CellTable::At(std::uint64_t key)
{
    if ((m_used + 1) * 2 > m_slots.size())
        Grow();
    for (std::size_t i = Home(key);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[i];
        if (!slot.used) {
            slot = Slot{key, -1, true};
            ++m_used;
            return slot.value;
        }
        if (slot.key == key)
            return slot.value;
    }
}

// The map box a room's own stored layout fields give it.
MapRect RoomRect(const Room& room)
{
    return MapRect{room.top, room.left, room.bottom, room.right};
}

namespace {

// Free space kept around an automatically placed room, and between groups of rooms.
constexpr int PlacementGap = 10;
// The vertical space between rooms that a grid step leaves, used as the margin between groups and
// below the stored rooms.
constexpr int GroupGap = RoomStepY - RoomHeight;
// How far along its exit's direction a room may be pushed before the places around are tried.
constexpr int MaxSteps = 8;
// How many square rings of grid places around the preferred place are tried: ring r has 8r places,
// so 48 in all.
constexpr int MaxRing = 3;
// A rectangle meeting more grid cells than this is kept in a list instead.
constexpr long long MaxCellsPerRoom = 64;

// One step of a direction on the map, in map units, and the change of level it makes.
struct Step {
    int dx = 0;
    int dy = 0;
    int dl = 0;
};

// Direction 0 moves up the page, 1 right, 2 down, 3 left; 4 and 5 move half a step diagonally and
// go one level up or down. Any other direction gives no step.
Step StepOf(int direction)
{
    switch (direction) {
    case 0: return {0, -RoomStepY, 0};
    case 1: return {RoomStepX, 0, 0};
    case 2: return {0, RoomStepY, 0};
    case 3: return {-RoomStepX, 0, 0};
    case 4: return {RoomStepX / 2, -RoomStepY / 2, 1};
    case 5: return {-RoomStepX / 2, RoomStepY / 2, -1};
    default: return {};
    }
}

// Division that rounds toward minus infinity for a positive d: -1 over 10 gives -1 instead of 0,
// so a box just left of zero falls in its own cell instead of sharing cell 0.
int FloorDiv(long long v, int d)
{
    long long q = v / d;
    if (v % d != 0 && v < 0)
        --q;
    return static_cast<int>(q);
}

// Packs both cell coordinates into one key; going through uint32 keeps a negative cy from
// spreading its sign bits over the cx half.
std::uint64_t CellKey(int cx, int cy)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
}

// Calls f for every cell of the grid the rectangle meets; false, without calling it, when those
// are more than `limit`.
template <class F>
bool ForCells(const MapRect& r, int size, F f, long long limit = MaxCellsPerRoom)
{
    // Both ends count: with a size of 50, a rectangle from x 40 to x 110 meets columns 0, 1 and 2.
    const int x0 = FloorDiv(r.left, size), x1 = FloorDiv(r.right, size);
    const int y0 = FloorDiv(r.top, size), y1 = FloorDiv(r.bottom, size);
    if ((static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1) > limit)
        return false;
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy)
            f(CellKey(cx, cy));
    return true;
}

// The places already taken while rooms are being placed, by the cells of a grid, level by level:
// each level is a page of its own, and a room above must not push its neighbours out of reach.
class TakenPlaces {
public:
    // Sizes the cell table and the entry list for the expected number of rooms; the tables used
    // for each group of unplaced rooms start empty and grow.
    explicit TakenPlaces(std::size_t expected = 0)
    {
        m_head.Reserve(expected);
        m_entries.reserve(expected * 2);
    }

    // The place is tested with the gap added round it, against boxes on the same level only.
    // ForCells cannot be stopped part way, so the flag skips the remaining cells once a clash is
    // found. When the grown box meets too many cells, every taken box is scanned instead. Boxes
    // too big for the cells are in no cell list, so they are always checked here on their own.
    bool Free(const MapRect& r, int level) const
    {
        const MapRect g = r.Grown(PlacementGap);
        bool free = true;
        const bool small = ForCells(g, RoomStepX, [&](std::uint64_t key) {
            if (!free)
                return;
            for (int e = m_head.Find(key); e >= 0; e = m_entries[static_cast<std::size_t>(e)].next) {
                const Entry& entry = m_entries[static_cast<std::size_t>(e)];
                if (entry.level == level && entry.rect.Intersects(g)) {
                    free = false;
                    return;
                }
            }
        });
        if (!small)
            return FreeOfAll(g, level);
        for (const auto& [t, l] : m_big)
            if (l == level && t.Intersects(g))
                return false;
        return free;
    }

    // Each cell the box meets gets a new entry at the front of its chain, pointing at the previous
    // front (-1 for none). A box meeting too many cells goes to m_big only. m_all keeps every box
    // for FreeOfAll, and the extent covers boxes of all levels.
    void Add(const MapRect& r, int level)
    {
        const bool small = ForCells(r, RoomStepX, [&](std::uint64_t key) {
            int& head = m_head.At(key);
            m_entries.push_back({r, level, head});
            head = static_cast<int>(m_entries.size()) - 1;
        });
        if (!small)
            m_big.emplace_back(r, level);
        if (m_any)
            m_extent.Unite(r);
        else
            m_extent = r;
        m_any = true;
        m_all.emplace_back(r, level);
    }

    bool Any() const { return m_any; }
    const MapRect& Extent() const { return m_extent; }

private:
    // The slow path for a wide rectangle: every box added so far, on this level.
    bool FreeOfAll(const MapRect& g, int level) const
    {
        return std::none_of(m_all.begin(), m_all.end(),
                            [&](const auto& t) { return t.second == level && t.first.Intersects(g); });
    }

    // Each cell's rectangles as a list threaded through one array: no allocation per cell.
    struct Entry {
        MapRect rect;
        int level;
        // The index of the next entry in the same cell, or -1 at the end of the chain.
        int next;
    };
    // From a cell key to the index in m_entries of that cell's newest entry.
    CellTable m_head;
    std::vector<Entry> m_entries;
    // Boxes that meet more than MaxCellsPerRoom cells, kept out of the cell lists.
    std::vector<std::pair<MapRect, int>> m_big;
    std::vector<std::pair<MapRect, int>> m_all;
    // The bounding box of everything added on any level; meaningful only once m_any is set.
    MapRect m_extent;
    bool m_any = false;
};

// A box of the standard room size with its top-left corner at the given point.
MapRect Box(int top, int left)
{
    return MapRect{top, left, top + RoomHeight, left + RoomWidth};
}

// The nearest free place for a room reached from `from` through an exit of `direction`: along the
// exit's direction first, then the grid places around the first of them, closest first; failing
// all, below everything placed so far, which is always free.
MapRect PlaceNear(const TakenPlaces& taken, const MapRect& from, int direction, int level)
{
    // A direction outside the six gives a zero step, so the loop along the exit is skipped and the
    // rings centre on the source room itself.
    const Step step = StepOf(direction);
    // The source's corner with the standard size, so a stored room of another size still gives
    // standard-sized places.
    const MapRect origin = Box(from.top, from.left);
    if (step.dx != 0 || step.dy != 0) {
        // One to MaxSteps whole steps along the exit; the first free one wins, so a crowded
        // direction pushes the new room farther out before anything beside it is tried.
        for (int k = 1; k <= MaxSteps; ++k) {
            const MapRect candidate = origin.Translated(k * step.dx, k * step.dy);
            if (taken.Free(candidate, level))
                return candidate;
        }
    }
    // The place one step along the exit, around which the rings are laid.
    const MapRect preferred = origin.Translated(step.dx, step.dy);
    for (int ring = 1; ring <= MaxRing; ++ring) {
        long long best = -1;
        MapRect found;
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                // Only the edge of the square at distance `ring` is new in this ring; its inner
                // places were tried in earlier rings.
                if (std::max(std::abs(i), std::abs(j)) != ring)
                    continue;
                const MapRect candidate = preferred.Translated(i * RoomStepX, j * RoomStepY);
                // Closest to the preferred place; between equals, the one farther along the exit.
                const long long distance =
                    4LL * (i * i + j * j) - (i * step.dx / RoomStepX + j * step.dy / RoomStepY);
                // Free is asked only for a place that beats the best found so far. For a step to
                // the right, ring 1 scores (1,0) as 4 - 1 = 3, (-1,0) as 4 + 1 = 5 and (1,1) as 8
                // - 1 = 7, so the place straight along the exit wins.
                if ((best < 0 || distance < best) && taken.Free(candidate, level)) {
                    best = distance;
                    found = candidate;
                }
            }
        }
        if (best >= 0)
            return found;
    }
    // Below the bottom of every box on every level, one gap down, at the left edge of the extent.
    const MapRect& e = taken.Extent();
    return Box(e.bottom + GroupGap, e.left);
}

// Shares Place's vectors; `done` is shared by every call to Run, so a room placed by one walk is
// never placed again by another.
struct Walk {
    const std::vector<PlacedExit>& exits;
    const std::vector<int>& exitStart;
    std::vector<PlacedRoom>& placed;
    std::vector<char>& done;

    // Places, breadth first, every room not yet placed that the queued rooms lead to.
    void Run(std::deque<int>& queue, TakenPlaces& taken, std::vector<int>* reached)
    {
        while (!queue.empty()) {
            const int s = queue.front();
            queue.pop_front();
            // m_exitStart has one entry more than there are rooms, so room s's exits are the range
            // from entry s to entry s + 1.
            const int last = exitStart[static_cast<std::size_t>(s) + 1];
            for (int k = exitStart[static_cast<std::size_t>(s)]; k < last; ++k) {
                const PlacedExit& exit = exits[static_cast<std::size_t>(k)];
                const int d = exit.to;
                // -1 is a destination that is not among the rooms being laid out; such exits place
                // nothing.
                if (d < 0 || done[static_cast<std::size_t>(d)])
                    continue;
                PlacedRoom& to = placed[static_cast<std::size_t>(d)];
                const PlacedRoom& source = placed[static_cast<std::size_t>(s)];
                // Each room is placed once, by the first exit that reaches it in breadth-first
                // order, on its source's level plus the step's change.
                to.level = source.level + StepOf(exit.direction).dl;
                to.rect = PlaceNear(taken, source.rect, exit.direction, to.level);
                taken.Add(to.rect, to.level);
                // Marked before it is queued, so a second exit to the same room, later in the
                // walk, leaves it where it is.
                done[static_cast<std::size_t>(d)] = 1;
                if (reached)
                    reached->push_back(d);
                queue.push_back(d);
            }
        }
    }
};

// One set of rooms linked by exits, placed around the origin, and the box they cover.
struct Group {
    std::vector<int> members;
    MapRect extent;
};

} // namespace

// m_exitStart keeps its single closing entry, so ExitRange stays valid with no rooms.
void RoomLayout::Clear()
{
    m_rooms.clear();
    m_exits.clear();
    m_exitStart.assign(1, 0);
    m_byRoom.clear();
    m_byVnum.clear();
    m_vnumTable.clear();
    m_levels.clear();
    m_longExitRooms.clear();
    m_cells.Clear();
    m_cellEntries.clear();
    m_bigRooms.clear();
    m_overlapCount = 0;
    m_zone = AllZones;
    m_points.clear();
    m_bounds = MapRect{};
}

// Rooms with positions of their own stay where they are. Rooms reached from them are placed next
// to them; the rest, group by group of rooms linked by exits, are laid out each on its own and
// then set out in rows below everything else, so that no group lands on another.
void RoomLayout::Build(const DikuFile<Room>& rooms, bool ignoreStored)
{
    // Lays out every room of the file.
    Place(rooms, nullptr, nullptr, ignoreStored);
}

// Lays out only the rooms of one zone; the pages supply the zones of exits that lead to rooms off
// this page.
void RoomLayout::BuildPage(const DikuFile<Room>& rooms, const MapPages& pages, int zone, bool ignoreStored)
{
    Place(rooms, &pages.RoomsOf(zone), &pages, ignoreStored);
    m_zone = zone;
}

void RoomLayout::Place(const DikuFile<Room>& rooms, const std::vector<int>* subset, const MapPages* pages,
                       bool ignoreStored)
{
    // Resets every list, so a layout never keeps rooms from an earlier build.
    Clear();
    const int count = subset ? static_cast<int>(subset->size()) : rooms.Count();
    m_rooms.resize(static_cast<std::size_t>(count));
    std::vector<char> done(static_cast<std::size_t>(count), 0);
    m_byRoom.reserve(static_cast<std::size_t>(count));
    // Needs m_rooms already sized, since it fills it by index; IndexVnums needs the numbers
    // CollectRooms copies.
    CollectRooms(rooms, subset, ignoreStored);
    IndexVnums();
    // Destinations are resolved only after every room is indexed, so an exit to a later room is
    // found too.
    for (PlacedExit& e : m_exits) {
        e.to = LookupVnum(e.toVnum);
        if (e.to >= 0)
            e.toZone = m_rooms[static_cast<std::size_t>(e.to)].zone;
        else if (pages)
            e.toZone = pages->ZoneOfVnum(e.toVnum);
    }

    TakenPlaces taken(static_cast<std::size_t>(count));
    std::deque<int> queue;
    for (int i = 0; i < count; ++i) {
        PlacedRoom& p = m_rooms[static_cast<std::size_t>(i)];
        // Stored rooms are taken first and start the queue, so rooms reached from them are placed
        // beside them before any group is formed.
        if (p.stored) {
            done[static_cast<std::size_t>(i)] = 1;
            taken.Add(p.rect, p.level);
            queue.push_back(i);
        }
    }
    // Sorted by record pointer for the binary searches of IndexOf and Forget.
    std::sort(m_byRoom.begin(), m_byRoom.end());
    Walk walk{m_exits, m_exitStart, m_rooms, done};
    walk.Run(queue, taken, nullptr);

    std::vector<Group> groups;
    long long area = 0;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        if (done[static_cast<std::size_t>(i)])
            continue;
        Group g;
        // A fresh table per group: each group is laid out from the origin without regard to the
        // others, then moved into its row.
        TakenPlaces local;
        PlacedRoom& root = m_rooms[static_cast<std::size_t>(i)];
        // The first unplaced room in file order becomes the group's root, on level 1.
        root.rect = Box(0, 0);
        root.level = 1;
        done[static_cast<std::size_t>(i)] = 1;
        local.Add(root.rect, root.level);
        g.members.push_back(i);
        queue.push_back(i);
        // The shared `done` means the group takes only rooms no stored room or earlier group
        // reached.
        walk.Run(queue, local, &g.members);
        g.extent = local.Extent();
        // Width and height are padded by the gap, so the area counts the margin each group needs.
        const long long w = static_cast<long long>(g.extent.right) - g.extent.left + GroupGap;
        const long long h = static_cast<long long>(g.extent.bottom) - g.extent.top + GroupGap;
        area += w * h;
        widest = std::max(widest, static_cast<int>(w));
        groups.push_back(std::move(g));
    }

    // Rows about as wide as the picture is tall, and never narrower than the stored rooms.
    const MapRect stored = taken.Any() ? taken.Extent() : MapRect{};
    // Four groups padded to 300 by 300 give an area of 360000 and a width of 600: the first group
    // sets x forward by 300, the second ends at 600 and fits, the third would pass 600 and starts
    // a new row.
    const int rowWidth = std::max({widest, taken.Any() ? stored.right - stored.left : 0,
                                   static_cast<int>(std::sqrt(static_cast<double>(area)))});
    const int x0 = stored.left;
    int y = taken.Any() ? stored.bottom + GroupGap : 0;
    int x = x0;
    int rowHeight = 0;
    for (const Group& g : groups) {
        const int w = g.extent.right - g.extent.left;
        const int h = g.extent.bottom - g.extent.top;
        // The first group of a row is always put there, even when it is wider than the row.
        if (x > x0 && x + w > x0 + rowWidth) {
            y += rowHeight + GroupGap;
            x = x0;
            rowHeight = 0;
        }
        // Moves the group so that its extent's top-left corner lands at the current row position.
        const int dx = x - g.extent.left, dy = y - g.extent.top;
        for (int m : g.members) {
            MapRect& r = m_rooms[static_cast<std::size_t>(m)].rect;
            r = r.Translated(dx, dy);
        }
        x += w + GroupGap;
        rowHeight = std::max(rowHeight, h);
    }

    // Index must come first: PlaceExits reads the placed boxes and RouteExits queries the cell
    // grid Index builds.
    Index();
    PlaceExits();
    RouteExits();
}

// A dense table is used when the numbers are close together: 500 rooms numbered 3000 to 3499 span
// 500, under 4 * 500 + 1024, and get a table of 500 entries; rooms 0 and 100000 span 100001 and
// use the hash map.
void RoomLayout::IndexVnums()
{
    int low = 0, high = 0;
    for (std::size_t i = 0; i < m_rooms.size(); ++i) {
        const int v = m_rooms[i].vnum;
        low = i == 0 ? v : std::min(low, v);
        high = i == 0 ? v : std::max(high, v);
    }
    const long long span = static_cast<long long>(high) - low + 1;
    if (!m_rooms.empty() && span <= 4 * static_cast<long long>(m_rooms.size()) + 1024) {
        m_vnumBase = low;
        m_vnumTable.assign(static_cast<std::size_t>(span), -1);
        for (int i = Count() - 1; i >= 0; --i)  // the first in file order wins
            m_vnumTable[static_cast<std::size_t>(m_rooms[static_cast<std::size_t>(i)].vnum - low)] = i;
        return;
    }
    m_byVnum.reserve(m_rooms.size());
    // try_emplace keeps the first index of a repeated number, as the table does.
    for (int i = 0; i < Count(); ++i)
        m_byVnum.try_emplace(m_rooms[static_cast<std::size_t>(i)].vnum, i);
}

// The offset is worked out in long long, so a number far from the base cannot overflow before the
// range check; an unknown number gives -1.
int RoomLayout::LookupVnum(int vnum) const
{
    if (!m_vnumTable.empty()) {
        const long long at = static_cast<long long>(vnum) - m_vnumBase;
        return at >= 0 && at < static_cast<long long>(m_vnumTable.size()) ? m_vnumTable[static_cast<std::size_t>(at)]
                                                                           : -1;
    }
    auto it = m_byVnum.find(vnum);
    return it == m_byVnum.end() ? -1 : it->second;
}

// One pass over the records, which lie scattered in memory, copying what placing and drawing
// need into flat lists; the exits' destinations are looked up once the numbers are indexed.
void RoomLayout::CollectRooms(const DikuFile<Room>& rooms, const std::vector<int>* subset, bool ignoreStored)
{
    // Count() already gives the sized m_rooms; the extra entry closes the last room's range.
    m_exitStart.assign(static_cast<std::size_t>(Count()) + 1, 0);
    for (int i = 0; i < Count(); ++i) {
        // With a subset, layout index i stands for the file's record (*subset)[i].
        Room* room = rooms.Get(subset ? (*subset)[static_cast<std::size_t>(i)] : i);
        PlacedRoom& p = m_rooms[static_cast<std::size_t>(i)];
        p.room = room;
        p.vnum = room->GetVnum();
        p.teleRoom = room->teleRoom;
        p.zone = room->zone;
        m_byRoom.emplace_back(room, i);
        // A room whose four layout fields are all zero counts as unplaced and is placed
        // automatically.
        if (!ignoreStored && room->IsPlaced()) {
            p.rect = RoomRect(*room);
            p.level = room->level;
            p.stored = true;
        }
        m_exitStart[static_cast<std::size_t>(i)] = static_cast<int>(m_exits.size());
        int k = 0;
        for (const Exit& exit : room->exits) {
            PlacedExit e;
            e.from = i;
            // The exit's position in its room's own list, kept for mapping a line back to the
            // record.
            e.exitIndex = k++;
            e.direction = exit.direction;
            e.toVnum = exit.toRoom;
            e.door = (exit.flags.Value() & ExitFlagDoor) != 0;
            e.locked = (exit.flags.Value() & ExitFlagLocked) != 0;
            m_exits.push_back(e);
        }
    }
    m_exitStart[static_cast<std::size_t>(Count())] = static_cast<int>(m_exits.size());
}

// Each room is listed in every cell of CellSize that its box meets; a room meeting too many cells
// goes to m_bigRooms, which Query always checks.
void RoomLayout::Index()
{
    m_cells.Reserve(static_cast<std::size_t>(Count()));
    m_cellEntries.reserve(static_cast<std::size_t>(Count()) * 2);
    bool any = false;
    for (int i = 0; i < Count(); ++i) {
        const PlacedRoom& p = m_rooms[static_cast<std::size_t>(i)];
        const bool small = ForCells(p.rect, CellSize, [&](std::uint64_t key) {
            int& head = m_cells.At(key);
            m_cellEntries.push_back({i, head});
            head = static_cast<int>(m_cellEntries.size()) - 1;
        });
        if (!small)
            m_bigRooms.push_back(i);
        if (any)
            m_bounds.Unite(p.rect);
        else
            m_bounds = p.rect;
        any = true;
        // Every room's level, then sorted with repeats removed, so m_levels lists each level that
        // is used once.
        m_levels.push_back(p.level);
    }
    std::sort(m_levels.begin(), m_levels.end());
    m_levels.erase(std::unique(m_levels.begin(), m_levels.end()), m_levels.end());

    // Only stored rooms can overlap: automatic places are always free.
    std::vector<int> near;
    // Each stored room that shares its level and place with another stored room is flagged and
    // counted once, so m_overlapCount counts rooms, not pairs.
    for (int i = 0; i < Count(); ++i) {
        PlacedRoom& p = m_rooms[static_cast<std::size_t>(i)];
        if (!p.stored)
            continue;
        Query(p.rect, p.level, near);
        for (int j : near) {
            if (j != i && m_rooms[static_cast<std::size_t>(j)].stored) {
                p.overlaps = true;
                ++m_overlapCount;
                break;
            }
        }
    }
}

// Sets where each exit's line starts and ends and marks rooms whose lines reach far from them.
void RoomLayout::PlaceExits()
{
    for (int i = 0; i < Count(); ++i) {
        const PlacedRoom& p = m_rooms[static_cast<std::size_t>(i)];
        bool longExit = false;
        const auto [first, last] = ExitRange(i);
        for (int k = first; k < last; ++k) {
            PlacedExit& e = m_exits[static_cast<std::size_t>(k)];
            e.start = ExitAnchor(p.rect, e.direction);
            if (e.to >= 0) {
                const PlacedRoom& d = m_rooms[static_cast<std::size_t>(e.to)];
                e.toLevel = d.level;
                e.end = ExitLineEnd(p.rect, e.direction, &d.rect);
                const auto [dFirst, dLast] = ExitRange(e.to);
                // One way when no exit of the destination leads back to this room's number, in any
                // direction.
                e.oneWay = std::none_of(m_exits.begin() + dFirst, m_exits.begin() + dLast,
                                        [back = p.vnum](const PlacedExit& x) { return x.toVnum == back; });
            } else {
                // A destination not laid out gets a short stub pointing in the exit's direction.
                e.end = StubEnd(e.start, e.direction);
            }
            // Half the reach: a line routed round boxes strays a little beyond its two ends.
            if (std::abs(e.end.x - e.start.x) > ExitReach / 2 || std::abs(e.end.y - e.start.y) > ExitReach / 2)
                longExit = true;
        }
        // The teleport line counts as long only past the full reach, not half of it.
        if (p.teleRoom != 0) {
            const int t = LookupVnum(p.teleRoom);
            const MapPoint a = TeleportPoint(p.rect);
            const MapPoint b = TeleportLineEnd(p.rect, t >= 0 ? &m_rooms[static_cast<std::size_t>(t)].rect : nullptr);
            longExit = longExit || std::abs(b.x - a.x) > ExitReach || std::abs(b.y - a.y) > ExitReach;
        }
        if (longExit)
            m_longExitRooms.push_back(i);
    }
}

namespace {

// Whether a segment meets a rectangle (edges included): clipped against each slab in turn.
bool SegmentMeets(MapPoint p, MapPoint q, const MapRect& r)
{
    // A segment whose bounding box misses the rectangle cannot meet it.
    if (std::max(p.x, q.x) < r.left || std::min(p.x, q.x) > r.right || std::max(p.y, q.y) < r.top ||
        std::min(p.y, q.y) > r.bottom)
        return false;
    if (p.x == q.x || p.y == q.y)
        return true;  // an upright or level segment whose box meets the rectangle meets it
    // The segment is p + t(q - p) for t from 0 to 1; each of the four sides narrows [t0, t1], and
    // the segment meets the rectangle when the range is left non-empty.
    double t0 = 0, t1 = 1;
    const double dx = q.x - p.x, dy = q.y - p.y;
    // A positive denominator is where the segment leaves that side's half-plane and lowers t1; a
    // negative one is where it enters and raises t0.
    auto clip = [&](double denom, double num) {
        if (denom == 0)
            return num >= 0;
        const double t = num / denom;
        if (denom > 0) {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        } else {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        }
        return t0 <= t1;
    };
    return clip(-dx, p.x - r.left) && clip(dx, r.right - p.x) && clip(-dy, p.y - r.top) && clip(dy, r.bottom - p.y);
}

// A little room kept between a line and a box it passes, so that it does not read as touching.
constexpr int LineClearance = 4;
// How far a routed line leaves its room straight out before it turns.
constexpr int Lead = 20;

// Moves a point `by` units out in one of the four flat directions; any other direction leaves it
// where it is.
MapPoint Out(MapPoint a, int direction, int by)
{
    switch (direction) {
    case 0: return {a.x, a.y - by};
    case 1: return {a.x + by, a.y};
    case 2: return {a.x, a.y + by};
    case 3: return {a.x - by, a.y};
    default: return a;
    }
}

} // namespace

// The candidates come from a query on the segment's box grown by the clearance, into the shared
// m_near list, so these calls must not overlap. The exit's own two rooms, a and b, are passed
// over, since the line must touch them.
bool RoomLayout::SegmentHitsRoom(MapPoint p, MapPoint q, int level, int a, int b) const
{
    const MapRect box{std::min(p.y, q.y), std::min(p.x, q.x), std::max(p.y, q.y), std::max(p.x, q.x)};
    Query(box.Grown(LineClearance), level, m_near);
    for (int i : m_near) {
        if (i == a || i == b)
            continue;
        if (SegmentMeets(p, q, m_rooms[static_cast<std::size_t>(i)].rect.Grown(LineClearance)))
            return true;
    }
    return false;
}

// Straight when nothing is in the way; else out of both rooms a little and round the boxes with
// upright and level segments, through the gaps that automatic places leave between rows and
// columns; the shortest clean one wins.
bool RoomLayout::FindRoute(const PlacedExit& e, std::vector<MapPoint>& out) const
{
    // Reads the destination's box, so e.to must be a laid-out room.
    const PlacedRoom& from = m_rooms[static_cast<std::size_t>(e.from)];
    const int level = from.level;
    auto clean = [&](const std::vector<MapPoint>& path) {
        for (std::size_t k = 0; k + 1 < path.size(); ++k)
            if (SegmentHitsRoom(path[k], path[k + 1], level, e.from, e.to))
                return false;
        return true;
    };
    out = {e.start, e.end};
    if (clean(out))
        return true;
    // Only the four flat directions have a way out to lead from; any other exit gets the straight
    // line or nothing.
    if (e.direction < 0 || e.direction > 3)
        return false;
    // a leaves the start room straight out; b is Lead units out of the destination's side that the
    // line ends on.
    const MapPoint a = Out(e.start, e.direction, Lead);
    const MapPoint b = Out(e.end, OppositeDirection(e.direction), Lead);
    // The middle coordinates tried: both lead points, their midpoint, and the middles of the gaps
    // beside both rooms.
    std::vector<int> xs = {a.x, b.x, (a.x + b.x) / 2}, ys = {a.y, b.y, (a.y + b.y) / 2};
    // The gaps beside both rooms, for lines that must go round a row or column between them.
    const MapRect& fr = from.rect;
    const MapRect& tr = m_rooms[static_cast<std::size_t>(e.to)].rect;
    for (const MapRect* r : {&fr, &tr}) {
        xs.push_back(r->left - (RoomStepX - RoomWidth) / 2);
        xs.push_back(r->right + (RoomStepX - RoomWidth) / 2);
        ys.push_back(r->top - (RoomStepY - RoomHeight) / 2);
        ys.push_back(r->bottom + (RoomStepY - RoomHeight) / 2);
    }
    long long best = -1;
    std::vector<MapPoint> path;
    // Repeated points next to each other are dropped, so a path whose turn lies on a lead point
    // has fewer bends. A start at (0,0) and end at (100,40) with x = 50 go through (20,0), (50,0),
    // (50,40) and (80,40): 140 units long plus 30 for each of the 6 points, giving 320.
    auto consider = [&](std::vector<MapPoint> candidate) {
        candidate.erase(std::unique(candidate.begin(), candidate.end()), candidate.end());
        long long length = 0;
        for (std::size_t k = 0; k + 1 < candidate.size(); ++k)
            length += std::abs(candidate[k + 1].x - candidate[k].x) + std::abs(candidate[k + 1].y - candidate[k].y);
        length += 30LL * static_cast<long long>(candidate.size());  // every bend costs
        // The cheaper length test comes first, so only a path that would win is checked against
        // the boxes.
        if ((best < 0 || length < best) && clean(candidate)) {
            best = length;
            out = std::move(candidate);
        }
    };
    // Each middle x gives a path with an upright middle segment; each middle y gives one with a
    // level middle segment.
    for (int x : xs)
        consider({e.start, a, {x, a.y}, {x, b.y}, b, e.end});
    for (int y : ys)
        consider({e.start, a, {a.x, y}, {b.x, y}, b, e.end});
    return best >= 0;
}

// Every line is checked against the boxes of its level; the way back of a two-way exit takes the
// same line, so that a pair reads as one. An exit back into its own room is a small loop on its side.
void RoomLayout::RouteExits()
{
    std::vector<MapPoint> path;
    for (int i = 0; i < Count(); ++i) {
        const PlacedRoom& p = m_rooms[static_cast<std::size_t>(i)];
        const auto [first, last] = ExitRange(i);
        for (int k = first; k < last; ++k) {
            PlacedExit& e = m_exits[static_cast<std::size_t>(k)];
            // Every exit starts as a stub; only an exit that gets a clean line is changed.
            e.stub = true;
            e.sharedLine = false;
            // Only the room itself can be in a loop's way, and it is excluded, so the loop fails
            // only on another room's box; a failed or empty loop stays a stub.
            if (e.to == i) {
                path = SelfLoop(p.rect, e.direction);
                bool clean = !path.empty();
                for (std::size_t q = 0; clean && q + 1 < path.size(); ++q)
                    clean = !SegmentHitsRoom(path[q], path[q + 1], p.level, i, i);
                if (clean) {
                    e.stub = false;
                    e.end = path.back();
                    e.firstPoint = static_cast<int>(m_points.size());
                    e.pointCount = static_cast<int>(path.size());
                    m_points.insert(m_points.end(), path.begin(), path.end());
                }
                continue;
            }
            // No line is routed for exits leaving the layout, for the two diagonal directions, or
            // between levels.
            if (e.to < 0 || e.direction == 4 || e.direction == 5 ||
                m_rooms[static_cast<std::size_t>(e.to)].level != p.level)
                continue;
            const PlacedExit* back = nullptr;
            // Only a destination with a lower index has already been routed, so only then can its
            // way back lend its line.
            if (e.to < i && e.direction >= 0 && e.direction < 4) {
                const auto [bFirst, bLast] = ExitRange(e.to);
                for (int b = bFirst; b < bLast; ++b) {
                    const PlacedExit& x = m_exits[static_cast<std::size_t>(b)];
                    if (x.to == i && x.direction == OppositeDirection(e.direction)) {
                        back = &x;
                        break;
                    }
                }
            }
            if (back) {
                // When the way back found no clean line, this exit stays a stub as well instead of
                // trying its own.
                if (back->stub)
                    continue;
                e.stub = false;
                e.sharedLine = true;
                e.firstPoint = static_cast<int>(m_points.size());
                e.pointCount = back->pointCount;
                // By index: the list may move while it grows.
                for (int q = back->firstPoint + back->pointCount - 1; q >= back->firstPoint; --q)
                    m_points.push_back(m_points[static_cast<std::size_t>(q)]);
                continue;
            }
            // An exit with no clean route is left a stub, with the end PlaceExits gave it.
            if (!FindRoute(e, path))
                continue;
            e.stub = false;
            e.firstPoint = static_cast<int>(m_points.size());
            e.pointCount = static_cast<int>(path.size());
            m_points.insert(m_points.end(), path.begin(), path.end());
        }
    }
}

// Groups the file's room indices by zone: a map from zone to list position collects them in the
// order zones first appear, then both lists are reordered by ascending zone.
void MapPages::Build(const DikuFile<Room>& rooms)
{
    m_zones.clear();
    m_rooms.clear();
    m_zoneOfVnum.clear();
    m_zoneOfVnum.reserve(static_cast<std::size_t>(rooms.Count()));
    std::unordered_map<int, std::size_t> slot;
    for (int i = 0; i < rooms.Count(); ++i) {
        const Room* room = rooms.Get(i);
        // A repeated room number keeps the zone of its first room.
        m_zoneOfVnum.try_emplace(room->GetVnum(), room->zone);
        auto [it, added] = slot.try_emplace(room->zone, m_zones.size());
        if (added) {
            m_zones.push_back(room->zone);
            m_rooms.emplace_back();
        }
        m_rooms[it->second].push_back(i);
    }
    // Ascending zones, each keeping its rooms in file order.
    std::vector<std::size_t> order(m_zones.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return m_zones[a] < m_zones[b]; });
    std::vector<int> zones;
    std::vector<std::vector<int>> lists;
    for (std::size_t k : order) {
        zones.push_back(m_zones[k]);
        lists.push_back(std::move(m_rooms[k]));
    }
    m_zones = std::move(zones);
    m_rooms = std::move(lists);
}

// m_zones is sorted, so a binary search finds the zone; an unknown zone gives a shared empty list.
const std::vector<int>& MapPages::RoomsOf(int zone) const
{
    static const std::vector<int> none;
    auto it = std::lower_bound(m_zones.begin(), m_zones.end(), zone);
    return it == m_zones.end() || *it != zone ? none : m_rooms[static_cast<std::size_t>(it - m_zones.begin())];
}

// AllZones for a number no room has.
int MapPages::ZoneOfVnum(int vnum) const
{
    auto it = m_zoneOfVnum.find(vnum);
    return it == m_zoneOfVnum.end() ? AllZones : it->second;
}

// The pair (room, -1) sorts before every real pair for the same pointer, since indices start at 0,
// so lower_bound lands on that room's entry if it has one. A forgotten room gives -1.
int RoomLayout::IndexOf(const Room* room) const
{
    auto it = std::lower_bound(m_byRoom.begin(), m_byRoom.end(), std::make_pair(room, -1));
    return it == m_byRoom.end() || it->first != room || !m_rooms[static_cast<std::size_t>(it->second)].room
               ? -1
               : it->second;
}

int RoomLayout::IndexOfVnum(int vnum) const
{
    const int i = LookupVnum(vnum);
    return i < 0 || !m_rooms[static_cast<std::size_t>(i)].room ? -1 : i;
}

// Clears the room's record pointer; queries and IndexOf skip it from then on, though its box still
// counts in Bounds.
void RoomLayout::Forget(const Room* room)
{
    auto it = std::lower_bound(m_byRoom.begin(), m_byRoom.end(), std::make_pair(room, -1));
    if (it == m_byRoom.end() || it->first != room)
        return;
    // Kept in the sorted list, so that many removals in a row cost no shifting.
    m_rooms[static_cast<std::size_t>(it->second)].room = nullptr;
}

// A single level's bounds are found by scanning every room; a level with no rooms gives a default
// MapRect.
MapRect RoomLayout::Bounds(int level) const
{
    if (level == AllLevels)
        return m_bounds;
    MapRect box;
    bool any = false;
    for (const PlacedRoom& p : m_rooms) {
        if (p.level != level)
            continue;
        if (any)
            box.Unite(p.rect);
        else
            box = p.rect;
        any = true;
    }
    return box;
}

// Gives ascending indices of rooms not forgotten, on the level, whose boxes meet the area; `out`
// is cleared first.
void RoomLayout::Query(const MapRect& area, int level, std::vector<int>& out) const
{
    out.clear();
    auto keep = [&](int i) {
        const PlacedRoom& p = m_rooms[static_cast<std::size_t>(i)];
        return p.room && OnLevel(p, level) && p.rect.Intersects(area);
    };
    const long long cellsAcross = (static_cast<long long>(area.right) - area.left) / CellSize + 1;
    const long long cellsDown = (static_cast<long long>(area.bottom) - area.top) / CellSize + 1;
    // An area wider than the rooms' cells are many is faster read room by room.
    if (cellsAcross * cellsDown > static_cast<long long>(m_cells.Size())) {
        for (int i = 0; i < Count(); ++i)
            if (keep(i))
                out.push_back(i);
        return;
    }
    // The limit allows one cell more each way because the rounded-down ends can add one: with
    // cells of 100, x from 90 to 110 works out to 1 column across but meets columns 0 and 1.
    ForCells(
        area, CellSize,
        [&](std::uint64_t key) {
            for (int e = m_cells.Find(key); e >= 0;
                 e = m_cellEntries[static_cast<std::size_t>(e)].next)
                if (keep(m_cellEntries[static_cast<std::size_t>(e)].room))
                    out.push_back(m_cellEntries[static_cast<std::size_t>(e)].room);
        },
        (cellsAcross + 1) * (cellsDown + 1));
    // Big rooms are in no cell list, so they are tested on their own.
    for (int i : m_bigRooms)
        if (keep(i))
            out.push_back(i);
    // A room listed in several cells is reported once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// A zero-sized area at the point; the lowest index wins when boxes overlap, and -1 means no room
// there.
int RoomLayout::RoomAt(int x, int y, int level) const
{
    std::vector<int> found;
    Query(MapRect{y, x, y, x}, level, found);
    return found.empty() ? -1 : found.front();
}

// 0 and 2, 1 and 3, 4 and 5 are pairs; any other direction gives -1.
int OppositeDirection(int direction)
{
    static constexpr int opposite[6] = {2, 3, 0, 1, 5, 4};
    return direction >= 0 && direction < 6 ? opposite[direction] : -1;
}

// The middle of the side for the four flat directions, the top-right corner for 4, the bottom-left
// for 5, and the top-left corner for anything else.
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
    // Each flat direction gets one box 3 units deep on the outer side of the anchor.
    case 0: m.count = 1; m.rects[0] = {y - 3, x - 3, y, x + 3}; break;
    case 1: m.count = 1; m.rects[0] = {y - 3, x, y + 3, x + 3}; break;
    case 2: m.count = 1; m.rects[0] = {y, x - 3, y + 3, x + 3}; break;
    case 3: m.count = 1; m.rects[0] = {y - 3, x - 3, y + 3, x}; break;
    // The diagonal directions get two boxes of 2 units meeting at the anchor.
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

// The stub for 4 and 5 moves StubLength along both axes, so it is longer than a flat one.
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

MapPoint ExitLineEnd(const MapRect& from, int direction, const MapRect* destination)
{
    const MapPoint anchor = ExitAnchor(from, direction);
    if (!destination)
        return StubEnd(anchor, direction);
    // An exit outside the six directions has no opposite; it ends at the destination's corner.
    return ExitAnchor(*destination, OppositeDirection(direction));
}

// Three segments out, along the side and back in; the six directions are drawn the same way turned
// round the box, and any other direction gives an empty path, which RouteExits leaves as a stub.
std::vector<MapPoint> SelfLoop(const MapRect& r, int direction)
{
    // Small enough to stay inside the gap automatic places leave between rooms.
    constexpr int out = 14, along = 18;
    const MapPoint a = ExitAnchor(r, direction);
    switch (direction) {
    case 0: return {a, {a.x, a.y - out}, {a.x + along, a.y - out}, {a.x + along, a.y}};
    case 1: return {a, {a.x + out, a.y}, {a.x + out, a.y + along}, {a.x, a.y + along}};
    case 2: return {a, {a.x, a.y + out}, {a.x - along, a.y + out}, {a.x - along, a.y}};
    case 3: return {a, {a.x - out, a.y}, {a.x - out, a.y - along}, {a.x, a.y - along}};
    case 4: return {a, {a.x + out, a.y - out}, {a.x + out, a.y + along}, {a.x, a.y + along}};
    case 5: return {a, {a.x - out, a.y + out}, {a.x - out, a.y - along}, {a.x, a.y - along}};
    default: return {};
    }
}

// The horizontal centre, a quarter of the height below the centre: a box from (0,0) to (60,40)
// gives (30,30).
MapPoint TeleportPoint(const MapRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2 + (r.bottom - r.top) / 4};
}

// Without a destination, a point 25 right of and 25 above the room's top-left corner.
MapPoint TeleportLineEnd(const MapRect& from, const MapRect* destination)
{
    if (destination)
        return TeleportPoint(*destination);
    return {from.left + 25, from.top - 25};
}


// Rounds the corner to the nearest multiple of 10 for coordinates from zero up (123 gives 120, 125
// gives 130) and gives the box the standard RoomSize.
MapRect SnapToGrid(const MapRect& r)
{
    const int left = (r.left + 5) / 10 * 10;
    const int top = (r.top + 5) / 10 * 10;
    return MapRect{top, left, top + RoomSize, left + RoomSize};
}

// From centres: a destination 30 right and 40 above gives 0, since the upright distance is larger;
// equal distances give 1 or 3.
int GuessDirection(const MapRect& from, const MapRect& to)
{
    const MapPoint a = from.Center(), b = to.Center();
    if (std::abs(b.x - a.x) < std::abs(b.y - a.y))
        return b.y < a.y ? 0 : 2;
    return b.x < a.x ? 3 : 1;
}

} // namespace Diku
