// The room map on big areas: 5,000 against 50,000 rooms, none with a stored position.
//
//   MapSwitchPage    turning the map to another zone's page in a world of zones of 500 rooms,
//                    its layout included: the target is 50 ms or less, whatever the world's size.
//   MapLayoutPages   laying out every page of a world of zones of 500 rooms: 2 s or less for
//                    50,000 rooms.
//
//   MapLayout        placing every room (automatic places, kept in the layout). Should grow about
//                    tenfold between the two sizes, not a hundredfold.
//   MapPaintActual   a repaint of a 1000 by 700 window at 100% in the middle of the map: should
//                    cost the same whatever the size of the area.
//   MapPaintFit      a repaint of the same window with the whole map fitted into it: every room
//                    drawn as a plain box (the target is 100 ms or less).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include "CAreaDoc.h"
#include "CMapView.h"
#include "Diku/RoomLayout.h"

namespace {

// A square grid of rooms linked both ways to their neighbours, with a few up exits, teleports and
// exits into another area, as a large hand-built area has them.
void FillGrid(Diku::AreFile& area, int rooms, int zoneSize = 0)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
    for (int i = 0; i < rooms; ++i) {
        auto room = std::make_unique<Diku::Room>();
        room->SetVnum(i + 1);
        room->SetName("A grid room");
        if (zoneSize > 0)
            room->zone = i / zoneSize;
        const int x = i % side, y = i / side;
        auto link = [&](int dir, int to) {
            Diku::Exit e;
            e.direction = dir;
            e.toRoom = to + 1;
            room->exits.push_back(e);
        };
        if (y > 0) link(0, i - side);
        if (x < side - 1 && i + 1 < rooms) link(1, i + 1);
        if (i + side < rooms) link(2, i + side);
        if (x > 0) link(3, i - 1);
        if (i % 11 == 0) {
            Diku::Exit e;
            e.direction = 4;
            e.toRoom = 900000 + i;  // a room of another area: drawn as a stub
            room->exits.push_back(e);
        }
        if (i % 13 == 0 && i + 50 < rooms)
            room->teleRoom = i + 51;
        area.rooms.Add(std::move(room));
    }
}

struct MapFixture {
    Quorvane::CAreaDoc doc;
    Quorvane::CMapView map{&doc};
    QImage image{1000, 700, QImage::Format_RGB32};

    explicit MapFixture(int rooms, int zoneSize = 0)
    {
        FillGrid(doc.Area(), rooms, zoneSize);
        map.resize(1000, 700 + 40);
        map.OnInitialUpdate();
        map.show();
        image = QImage(map.viewport()->size(), QImage::Format_RGB32);
    }

    void Paint() { map.viewport()->render(&image); }
};

void MapLayout(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)));
    Diku::RoomLayout layout;
    for (auto _ : state) {
        layout.Build(f.doc.Area().rooms);
        benchmark::DoNotOptimize(layout.Count());
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
}

void MapPaintActual(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)));
    f.map.SetZoom(1.0);
    f.map.CenterOnRoom(f.doc.Area().rooms.Get(f.doc.Area().rooms.Count() / 2)->GetVnum());
    for (auto _ : state)
        f.Paint();
    state.counters["rooms"] = static_cast<double>(state.range(0));
}

void MapPaintFit(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)));
    f.map.Fit();
    for (auto _ : state)
        f.Paint();
    state.counters["rooms"] = static_cast<double>(state.range(0));
    state.counters["zoom%"] = f.map.Zoom() * 100;
}

constexpr int ZoneRooms = 500;

void MapSwitchPage(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)), ZoneRooms);
    const int zones = static_cast<int>(f.map.Zones().size());
    int next = 0;
    for (auto _ : state) {
        next = (next + 7) % zones;
        f.map.SetZone(f.map.Zones()[static_cast<std::size_t>(next)]);
        benchmark::DoNotOptimize(f.map.Layout().Count());
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
    state.counters["pageRooms"] = f.map.Layout().Count();
}

void MapLayoutPages(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)), ZoneRooms);
    Diku::RoomLayout layout;
    for (auto _ : state) {
        Diku::MapPages pages;
        pages.Build(f.doc.Area().rooms);
        for (int zone : pages.Zones())
            layout.BuildPage(f.doc.Area().rooms, pages, zone);
        benchmark::DoNotOptimize(layout.Count());
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(MapSwitchPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapLayoutPages)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapLayout)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapPaintActual)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapPaintFit)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The map is a widget: it needs an application object, here without a screen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
