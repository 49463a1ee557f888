#pragma once
// What a readable page of the room map must be, measured on any layout: for tests on small
// fixtures and on whole real worlds alike.

#include <algorithm>
#include <cstdlib>

#include "Diku/RoomLayout.h"

namespace MapTest {

struct PageFigures {
    int overlaps = 0;          // pairs of rooms of one level on top of each other, one placed automatically
    int lines = 0;             // exits drawn as lines
    int linesThroughRooms = 0; // of those, lines that meet a third room's box
    int compassOnPage = 0;     // north, east, south or west exits whose destination is on the page
    int compassStubs = 0;      // of those, drawn as stubs
    int automaticPairs = 0;    // compass lines between two automatically placed rooms
    int pointingTheirWay = 0;  // of those, the destination lies the way the exit leads
};

// A segment and a box, checked by sampling along the segment: apart from the layout's own test.
inline bool Meets(Diku::MapPoint p, Diku::MapPoint q, const Diku::MapRect& r)
{
    if (std::max(p.x, q.x) < r.left || std::min(p.x, q.x) > r.right || std::max(p.y, q.y) < r.top ||
        std::min(p.y, q.y) > r.bottom)
        return false;
    const int steps = std::max({1, std::abs(q.x - p.x), std::abs(q.y - p.y)});
    for (int k = 0; k <= steps; ++k) {
        const long long x = p.x + static_cast<long long>(q.x - p.x) * k / steps;
        const long long y = p.y + static_cast<long long>(q.y - p.y) * k / steps;
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom)
            return true;
    }
    return false;
}

inline void Measure(const Diku::RoomLayout& layout, PageFigures& f)
{
    const auto& rooms = layout.Rooms();
    for (std::size_t i = 0; i < rooms.size(); ++i)
        for (std::size_t j = i + 1; j < rooms.size(); ++j)
            f.overlaps += (!rooms[i].stored || !rooms[j].stored) && rooms[i].level == rooms[j].level &&
                          rooms[i].rect.Intersects(rooms[j].rect);
    for (const Diku::PlacedExit& e : layout.Exits()) {
        const Diku::PlacedRoom& from = rooms[static_cast<std::size_t>(e.from)];
        const bool compass = e.direction >= 0 && e.direction < 4;
        if (compass && e.to >= 0) {
            ++f.compassOnPage;
            f.compassStubs += e.stub;
        }
        if (e.stub)
            continue;
        ++f.lines;
        const auto [a, b] = layout.Route(e);
        bool through = false;
        for (std::size_t r = 0; r < rooms.size() && !through; ++r) {
            if (static_cast<int>(r) == e.from || static_cast<int>(r) == e.to || rooms[r].level != from.level)
                continue;
            for (const Diku::MapPoint* q = a; q + 1 < b && !through; ++q)
                through = Meets(*q, *(q + 1), rooms[r].rect);
        }
        f.linesThroughRooms += through;
        const Diku::PlacedRoom& to = rooms[static_cast<std::size_t>(e.to)];
        if (compass && !from.stored && !to.stored && e.to != e.from) {
            ++f.automaticPairs;
            const Diku::MapPoint s = from.rect.Center(), t = to.rect.Center();
            const int along = e.direction == 0 ? s.y - t.y : e.direction == 1 ? t.x - s.x : e.direction == 2 ? t.y - s.y : s.x - t.x;
            f.pointingTheirWay += along > 0;
        }
    }
}

} // namespace MapTest
