// Reading and writing a world of about 20 MB, against the plain cost of getting its bytes into
// memory. Throughput is in bytes of area file per second of CPU time: the machines these run on
// are shared, and wall time there says more about the neighbours than about the code.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "Diku/Diagnostics.h"
#include "Diku/AreFile.h"
#include "Diku/TextFormat.h"
#include "bench/WorldGenerator.h"

namespace {

constexpr std::size_t WorldBytes = 20u << 20;

struct WorldFile {
    std::string path = Bench::ScratchPath("world.are");
    std::size_t size = Bench::WriteWorldFile(path, Bench::BlocksForSize(WorldBytes));
};

const WorldFile& World()
{
    static const WorldFile file;
    return file;
}

void LoadArea(benchmark::State& state)
{
    const WorldFile& file = World();
    Diku::DiagnosticCapture quiet;
    for (auto _ : state) {
        auto area = std::make_unique<Diku::AreFile>();
        if (area->Load(file.path) != 0)
            state.SkipWithError("cannot read the world");
        benchmark::DoNotOptimize(area->rooms.Count());
        // Freeing what was read is not loading.
        state.PauseTiming();
        area.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
    if (!quiet.Text().empty())
        state.SkipWithError("the generated world read with messages");
}
BENCHMARK(LoadArea)->Unit(benchmark::kMillisecond);

void SaveArea(benchmark::State& state)
{
    const WorldFile& file = World();
    Diku::AreFile area;
    area.Load(file.path);
    const std::string out = Bench::ScratchPath("saved.are");
    for (auto _ : state) {
        if (area.Save(out) != 0)
            state.SkipWithError("cannot write the world");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}
BENCHMARK(SaveArea)->Unit(benchmark::kMillisecond);

// The text a loaded world keeps so that untouched records save as read, against the file's size
// (the strings' own bookkeeping counted too). Reported as kept_per_file_byte; at most 1.5.
void KeptTextMemory(benchmark::State& state)
{
    const WorldFile& file = World();
    Diku::AreFile area;
    area.Load(file.path);
    double kept = 0;
    for (auto _ : state) {
        kept = 0;
        for (const Diku::DikuFileBase* f : {static_cast<const Diku::DikuFileBase*>(&area.mobiles),
                                            static_cast<const Diku::DikuFileBase*>(&area.objects),
                                            static_cast<const Diku::DikuFileBase*>(&area.rooms),
                                            static_cast<const Diku::DikuFileBase*>(&area.shops),
                                            static_cast<const Diku::DikuFileBase*>(&area.zones)})
            for (int i = 0; i < f->Count(); ++i) {
                const Diku::DikuItem* r = f->At(i);
                kept += static_cast<double>(r->SourceText().capacity() + r->TrailingText().capacity()) +
                        2 * sizeof(std::string) + sizeof(int) + sizeof(bool);
            }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept_per_file_byte"] = kept / static_cast<double>(file.size);
}
BENCHMARK(KeptTextMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Saving a world in which one record changed: every other record goes out as kept text. Compare
// with WriteBytes, which writes the same number of bytes through the same save; at most twice.
void SaveAfterOneChange(benchmark::State& state)
{
    const WorldFile& file = World();
    Diku::AreFile area;
    area.Load(file.path);
    area.rooms.At(area.rooms.Count() / 2)->SetName("A changed room");
    const std::string out = Bench::ScratchPath("changed.are");
    for (auto _ : state) {
        if (area.Save(out) != 0)
            state.SkipWithError("cannot write the world");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}
BENCHMARK(SaveAfterOneChange)->Unit(benchmark::kMillisecond);

void WriteBytes(benchmark::State& state)
{
    const WorldFile& file = World();
    std::ifstream in(file.path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    const std::string out = Bench::ScratchPath("bytes.are");
    for (auto _ : state) {
        const int rc = Diku::SaveFileAtomically(
            out, [&bytes](std::ostream& o) { o.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
        if (rc != 0)
            state.SkipWithError("cannot write the bytes");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}
BENCHMARK(WriteBytes)->Unit(benchmark::kMillisecond);

// The floor under loading: read the same bytes into memory and count the lines.
void ReadBytesAndCountLines(benchmark::State& state)
{
    const WorldFile& file = World();
    for (auto _ : state) {
        std::ifstream in(file.path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}
BENCHMARK(ReadBytesAndCountLines)->Unit(benchmark::kMillisecond);

} // namespace
