// Undo and redo on an area of 50,000 rooms: one record edit each way, a whole renumbering against
// its undo, and the memory that 1,000 kept edits hold. Times are CPU time (the machines are shared).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "Diku/AreFile.h"
#include "Diku/EditCommand.h"
#include "bench/WorldGenerator.h"

namespace {

constexpr int Blocks = 500;  // 100 rooms each

Diku::AreFile& World()
{
    static Diku::AreFile* area = [] {
        auto* a = new Diku::AreFile;
        Bench::GenerateWorld(*a, Blocks);
        return a;
    }();
    return *area;
}

std::unique_ptr<Diku::Room> Edited(const Diku::Room& room)
{
    auto copy = std::make_unique<Diku::Room>(room);
    copy->SetName(room.GetName() + " (edited)");
    copy->description += "A new line.\r\n";
    return copy;
}

// One editor OK on a room in the middle of the area, undone and redone.
void UndoRedoOneRecordEdit(benchmark::State& state)
{
    Diku::AreFile& area = World();
    Diku::Room& room = *area.rooms.Get(area.rooms.Count() / 2);
    Diku::ReplaceRecordCommand edit(room, Edited(room));
    edit.Apply();
    for (auto _ : state) {
        edit.Revert();
        edit.Apply();
    }
    edit.Revert();
    state.counters["rooms"] = area.rooms.Count();
}
BENCHMARK(UndoRedoOneRecordEdit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with a new number: the record moves in its file both ways.
void UndoRedoRenumberingOneRecord(benchmark::State& state)
{
    Diku::AreFile& area = World();
    Diku::Room& room = *area.rooms.Get(area.rooms.Count() / 2);
    auto copy = Edited(room);
    copy->SetVnum(area.rooms.At(area.rooms.Count() - 1)->GetVnum() + 1);
    Diku::ReplaceRecordCommand edit(room, std::move(copy));
    edit.Apply();
    for (auto _ : state) {
        edit.Revert();
        edit.Apply();
    }
    edit.Revert();
}
BENCHMARK(UndoRedoRenumberingOneRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void RenumberArea(benchmark::State& state)
{
    Diku::AreFile& area = World();
    for (auto _ : state) {
        Diku::RenumberCommand renumber(area, 20000);
        renumber.Apply();
        state.PauseTiming();
        renumber.Revert();
        state.ResumeTiming();
    }
}
BENCHMARK(RenumberArea)->Unit(benchmark::kMillisecond)->Iterations(3);

void UndoRenumberArea(benchmark::State& state)
{
    Diku::AreFile& area = World();
    for (auto _ : state) {
        state.PauseTiming();
        Diku::RenumberCommand renumber(area, 20000);
        renumber.Apply();
        state.ResumeTiming();
        renumber.Revert();
        state.PauseTiming();
        state.counters["held_bytes"] = static_cast<double>(renumber.HeldBytes());
        state.ResumeTiming();
    }
}
BENCHMARK(UndoRenumberArea)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 edits of different rooms kept for undo: the heap they hold, as the allocator counts it.
void MemoryOfAThousandEdits(benchmark::State& state)
{
    Diku::AreFile& area = World();
    for (auto _ : state) {
        std::vector<std::unique_ptr<Diku::EditCommand>> kept;
        kept.reserve(1000);
        std::size_t held = 0;
        const std::size_t heapBefore = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i) {
            Diku::Room& room = *area.rooms.Get(i * 37 % area.rooms.Count());
            auto edit = std::make_unique<Diku::ReplaceRecordCommand>(room, Edited(room));
            edit->Apply();
            held += edit->HeldBytes() + sizeof(Diku::ReplaceRecordCommand);
            kept.push_back(std::move(edit));
        }
        const std::size_t heapAfter = mallinfo2().uordblks;
        state.counters["heap_bytes"] = static_cast<double>(heapAfter - heapBefore);
        state.counters["estimated_bytes"] = static_cast<double>(held);
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            (*it)->Revert();
    }
}
BENCHMARK(MemoryOfAThousandEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
