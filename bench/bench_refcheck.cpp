// Checking the references of a 50,000-room world against reading it. The checker must cost at
// most twice the reading; both are timed in CPU time, as the other world benchmarks are.

#include <benchmark/benchmark.h>

#include <memory>

#include "Diku/Diagnostics.h"
#include "Diku/RefChecker.h"
#include "bench/WorldGenerator.h"

namespace {

constexpr int Blocks = 500;  // 100 rooms each

struct WorldFile {
    std::string path = Bench::ScratchPath("refs.are");
    std::size_t size = Bench::WriteWorldFile(path, Blocks);
};

const WorldFile& World()
{
    static const WorldFile file;
    return file;
}

// The same world with every tenth room gone, so that the exits into them dangle and the checker
// has many findings to place at their lines.
struct BrokenWorld {
    Diku::LoadedWorldFile loaded;
    BrokenWorld()
    {
        Diku::LoadWorldFile(World().path, "", loaded);
        auto& rooms = loaded.area->rooms;
        for (int i = rooms.Count() - 1; i >= 0; i -= 10)
            rooms.Remove(rooms.At(i));
    }
};

void ReadWorld(benchmark::State& state)
{
    const WorldFile& file = World();
    for (auto _ : state) {
        Diku::LoadedWorldFile loaded;
        if (!Diku::LoadWorldFile(file.path, "", loaded))
            state.SkipWithError("cannot read the world");
        benchmark::DoNotOptimize(loaded.area->rooms.Count());
        state.PauseTiming();
        loaded = {};
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
}
BENCHMARK(ReadWorld)->Unit(benchmark::kMillisecond);

void CheckWorld(benchmark::State& state, Diku::RefCheckOptions options)
{
    Diku::LoadedWorldFile loaded;
    Diku::LoadWorldFile(World().path, "", loaded);
    const std::vector<Diku::CheckedFile> files{loaded.checked};
    std::size_t findings = 0;
    for (auto _ : state) {
        const Diku::RefCheckResult result = Diku::CheckReferences(files, options);
        findings = result.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["rooms"] = loaded.area->rooms.Count();
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK_CAPTURE(CheckWorld, errors_and_warnings, Diku::RefCheckOptions{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckWorld, with_notes, Diku::RefCheckOptions{true, true})->Unit(benchmark::kMillisecond);

void CheckBrokenWorld(benchmark::State& state)
{
    static const BrokenWorld world;
    const std::vector<Diku::CheckedFile> files{world.loaded.checked};
    std::size_t findings = 0;
    for (auto _ : state) {
        const Diku::RefCheckResult result = Diku::CheckReferences(files, Diku::RefCheckOptions{true, true});
        findings = result.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(CheckBrokenWorld)->Unit(benchmark::kMillisecond);

} // namespace
