// Loading N and 8N records: the time should grow about eightfold, not sixty-fourfold. Rooms come
// in file order (each lands at the end) and in reverse order (each lands in front of the rest).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "Diku/AreFile.h"
#include "bench/WorldGenerator.h"

namespace {

// Freeing what was read is not loading; it is left out of the time.
template <class T>
void Discard(benchmark::State& state, std::unique_ptr<T> loaded)
{
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
}

// One block is 173 records, 100 of them rooms.
constexpr int SmallBlocks = 20;

const std::string& AreaFile(int blocks)
{
    static std::map<int, std::string> files;
    auto it = files.find(blocks);
    if (it == files.end()) {
        const std::string path = Bench::ScratchPath("scale-" + std::to_string(blocks) + ".are");
        Bench::WriteWorldFile(path, blocks);
        it = files.emplace(blocks, path).first;
    }
    return it->second;
}

const std::string& RoomFile(int blocks, bool reversed)
{
    static std::map<std::pair<int, bool>, std::string> files;
    const auto key = std::make_pair(blocks, reversed);
    auto it = files.find(key);
    if (it == files.end()) {
        const std::string path =
            Bench::ScratchPath("scale-" + std::to_string(blocks) + (reversed ? "-reversed" : "") + ".wld");
        Bench::WriteRoomFile(path, blocks, reversed);
        it = files.emplace(key, path).first;
    }
    return it->second;
}

void LoadAreaRecords(benchmark::State& state)
{
    const std::string& path = AreaFile(static_cast<int>(state.range(0)));
    int records = 0;
    for (auto _ : state) {
        auto area = std::make_unique<Diku::AreFile>();
        area->Load(path);
        records = area->rooms.Count() + area->mobiles.Count() + area->objects.Count() + area->shops.Count() +
                  area->zones.Count();
        Discard(state, std::move(area));
    }
    state.counters["records"] = records;
}
BENCHMARK(LoadAreaRecords)->Arg(SmallBlocks)->Arg(8 * SmallBlocks)->Unit(benchmark::kMillisecond);

void LoadRoomsInOrder(benchmark::State& state)
{
    const std::string& path = RoomFile(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        auto rooms = std::make_unique<Diku::DikuFile<Diku::Room>>();
        rooms->Load(path);
        state.counters["records"] = rooms->Count();
        Discard(state, std::move(rooms));
    }
}
BENCHMARK(LoadRoomsInOrder)->Arg(SmallBlocks)->Arg(8 * SmallBlocks)->Unit(benchmark::kMillisecond);

void LoadRoomsReversed(benchmark::State& state)
{
    const std::string& path = RoomFile(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        auto rooms = std::make_unique<Diku::DikuFile<Diku::Room>>();
        rooms->Load(path);
        state.counters["records"] = rooms->Count();
        Discard(state, std::move(rooms));
    }
}
BENCHMARK(LoadRoomsReversed)->Arg(SmallBlocks)->Arg(8 * SmallBlocks)->Unit(benchmark::kMillisecond);

} // namespace
