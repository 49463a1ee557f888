// The room map on big areas: automatic layout plus painting, for 1,000 and 10,000 rooms. The time
// should grow about tenfold between the two, not a hundredfold.
//
//   MapLayoutAndFullPaint  every room without a position: place them all, then paint the whole map
//                          once (at a tenth of its size, so the picture fits in memory)
//   MapRepaintFull         the same with every room placed, as each later repaint finds it
//   MapRepaintViewport     a repaint of a 1000 by 700 window in the middle of the map: what hovering
//                          and dragging cost
//   MapLayoutOnly          placing every room, without painting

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
void FillGrid(Diku::AreFile& area, int rooms)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
    for (int i = 0; i < rooms; ++i) {
        auto room = std::make_unique<Diku::Room>();
        room->SetVnum(i + 1);
        room->SetName("A grid room");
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

    explicit MapFixture(int rooms)
    {
        FillGrid(doc.Area(), rooms);
        map.resize(1000, 700);
        map.OnInitialUpdate();
    }

    void ForgetPositions()
    {
        for (int i = 0; i < doc.Area().rooms.Count(); ++i) {
            Diku::Room& r = *doc.Area().rooms.Get(i);
            r.top = r.bottom = r.left = r.right = 0;
        }
    }

    void PaintAll(QImage& image)
    {
        const QSize total = map.ScrollSize();
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        map.PaintMap(painter, QRect(QPoint(0, 0), total));
    }
};

QImage ImageFor(const QSize& total)
{
    QImage image(total.width() / 10 + 1, total.height() / 10 + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void MapLayoutAndFullPaint(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)));
    QImage image = ImageFor(f.map.ScrollSize());
    for (auto _ : state) {
        state.PauseTiming();
        f.ForgetPositions();
        state.ResumeTiming();
        f.map.LayoutRooms();
        f.PaintAll(image);
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
}

void MapRepaintFull(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)));
    QImage image = ImageFor(f.map.ScrollSize());
    for (auto _ : state) {
        f.map.LayoutRooms();
        f.PaintAll(image);
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
}

void MapRepaintViewport(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)));
    QImage image(1000, 700, QImage::Format_RGB32);
    const QSize total = f.map.ScrollSize();
    const QPoint origin(total.width() / 2, total.height() / 2);
    for (auto _ : state) {
        f.map.LayoutRooms();
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.translate(-origin);
        f.map.PaintMap(painter, QRect(origin, image.size()));
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
}

void MapLayoutOnly(benchmark::State& state)
{
    MapFixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.ForgetPositions();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Diku::LayoutRooms(f.doc.Area().rooms));
    }
    state.counters["rooms"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(MapLayoutAndFullPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapRepaintFull)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapRepaintViewport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapLayoutOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
