// Reading and writing a world of about 25 MB, against the plain cost of getting its bytes into
// memory. Throughput is in bytes of area file per second of CPU time: the machines these run on
// are shared, and wall time there says more about the neighbours than about the code.
//
// The targets for loading: at most 10 times the floor (reading the bytes and counting their lines
// with memchr), read from load_per_floor of LoadAgainstFloor, and a peak memory of at most 4 times
// the file's size, read from peak_per_file_byte of PeakMemory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "Diku/Diagnostics.h"
#include "Diku/AreFile.h"
#include "Diku/SharedText.h"
#include "Diku/TextFormat.h"
#include "bench/WorldGenerator.h"

namespace {

constexpr std::size_t WorldBytes = 25u << 20;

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
        if (!area.Save(out).ok)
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
        // The records' texts are views into shared buffers: each buffer counts once.
        std::set<const std::string*> buffers;
        for (const Diku::DikuFileBase* f : {static_cast<const Diku::DikuFileBase*>(&area.mobiles),
                                            static_cast<const Diku::DikuFileBase*>(&area.objects),
                                            static_cast<const Diku::DikuFileBase*>(&area.rooms),
                                            static_cast<const Diku::DikuFileBase*>(&area.shops),
                                            static_cast<const Diku::DikuFileBase*>(&area.zones)})
            for (int i = 0; i < f->Count(); ++i) {
                const Diku::DikuItem* r = f->At(i);
                kept += static_cast<double>(r->TrailingText().capacity()) + sizeof(Diku::SharedText) +
                        sizeof(std::string) + sizeof(int) + sizeof(bool);
                buffers.insert(r->SourceText().Buffer().get());
            }
        for (const std::string* b : buffers)
            if (b)
                kept += static_cast<double>(b->capacity());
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
        if (!area.Save(out).ok)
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
        const Diku::SaveResult saved = Diku::SaveFileAtomically(
            out, [&bytes](std::ostream& o) { o.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
        if (!saved.ok)
            state.SkipWithError("cannot write the bytes");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}
BENCHMARK(WriteBytes)->Unit(benchmark::kMillisecond);

// The floor under loading: the file's bytes read into memory in one piece and their lines counted
// with memchr, the least any reader of lines must do.
std::size_t ReadAndCountLines(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::fseek(f, 0, SEEK_SET);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    std::size_t lines = 0;
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + text.size() - p)));
         ++p)
        ++lines;
    return lines;
}

void ReadBytesAndCountLines(benchmark::State& state)
{
    const WorldFile& file = World();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndCountLines(file.path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
}
BENCHMARK(ReadBytesAndCountLines)->Unit(benchmark::kMillisecond);

double CpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Loading and its floor measured in turn in each round, so that both see the same machine; the
// time shown is the load's. Freeing the world is not counted (the command line skips it).
void LoadAgainstFloor(benchmark::State& state)
{
    const WorldFile& file = World();
    Diku::DiagnosticCapture quiet;
    double floor = 0;
    double load = 0;
    for (auto _ : state) {
        double t = CpuSeconds();
        benchmark::DoNotOptimize(ReadAndCountLines(file.path));
        floor += CpuSeconds() - t;
        t = CpuSeconds();
        auto area = std::make_unique<Diku::AreFile>();
        if (area->Load(file.path) != 0)
            state.SkipWithError("cannot read the world");
        const double took = CpuSeconds() - t;
        load += took;
        state.SetIterationTime(took);
        area.reset();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor / rounds * 1e3;
    state.counters["load_ms"] = load / rounds * 1e3;
    state.counters["load_per_floor"] = floor > 0 ? load / floor : 0;
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
}
BENCHMARK(LoadAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

#if defined(__linux__)

// The highest resident memory of a fresh process of this program (see main) that loads path
// (nothing when path is empty) and ends without freeing, in bytes; 0 when it could not be measured.
// The process tells it itself: the rusage of a child started by posix_spawn counts the parent's
// memory from before the exec.
double PeakOfLoadingProcess(const std::string& path)
{
    const std::string report = Bench::ScratchPath("peak.txt");
    std::remove(report.c_str());
    const std::string loadSetting = "QUORVANE_BENCH_LOAD_ONLY=" + path;
    const std::string reportSetting = "QUORVANE_BENCH_PEAK_TO=" + report;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUORVANE_BENCH_", 15) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(loadSetting.c_str()));
    env.push_back(const_cast<char*>(reportSetting.c_str()));
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()) != 0)
        return 0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    std::ifstream in(report);
    double kilobytes = 0;
    in >> kilobytes;
    return kilobytes * 1024;
}

// The peak memory of a process that loads the world, against the file's size (the process's own
// start-up memory included; base_MB shows how much of it that is).
void PeakMemory(benchmark::State& state)
{
    const WorldFile& file = World();
    double peak = 0;
    double base = 0;
    for (auto _ : state) {
        peak = PeakOfLoadingProcess(file.path);
        base = PeakOfLoadingProcess("");
        if (peak == 0 || base == 0)
            state.SkipWithError("cannot measure a loading process");
    }
    state.counters["peak_MB"] = peak / (1 << 20);
    state.counters["base_MB"] = base / (1 << 20);
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
    state.counters["peak_per_file_byte"] = peak / static_cast<double>(file.size);
}
BENCHMARK(PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

#endif

} // namespace

// A process started by PeakMemory loads the world named in its environment and ends without
// freeing it, as the command line does; any other runs the benchmarks.
int main(int argc, char** argv)
{
    if (const char* path = std::getenv("QUORVANE_BENCH_LOAD_ONLY")) {
        if (*path) {
            Diku::DiagnosticCapture quiet;
            auto* area = new Diku::AreFile;
            if (area->Load(path) != 0)
                std::_Exit(1);
        }
        // The high-water mark of this process's resident memory, in kilobytes.
        const char* to = std::getenv("QUORVANE_BENCH_PEAK_TO");
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (to && line.rfind("VmHWM:", 0) == 0) {
                std::ofstream(to) << std::stod(line.substr(6)) << '\n';
                std::_Exit(0);
            }
        std::_Exit(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
