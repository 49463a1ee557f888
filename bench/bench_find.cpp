// Find as you type over a world of 50,000 rooms (and the mobiles, objects, shops and zones that
// come with them): one iteration is one keystroke's search over every record, with the Find pane's
// cap on listed rows. The figure to watch is the median of the repetitions.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Diku/AreFile.h"
#include "Diku/RecordSearch.h"
#include "bench/WorldGenerator.h"

namespace {

constexpr int Blocks = 500;  // 100 rooms each
constexpr std::size_t ListedRows = 5001;

Diku::AreFile& World()
{
    static std::unique_ptr<Diku::AreFile> area = [] {
        auto a = std::make_unique<Diku::AreFile>();
        Bench::GenerateWorld(*a, Blocks);
        return a;
    }();
    return *area;
}

std::size_t SearchWorld(const Diku::TextMatcher& matcher)
{
    Diku::AreFile& a = World();
    std::vector<Diku::SearchHit> hits;
    for (const Diku::DikuFileBase* f : {static_cast<Diku::DikuFileBase*>(&a.rooms),
                                        static_cast<Diku::DikuFileBase*>(&a.mobiles),
                                        static_cast<Diku::DikuFileBase*>(&a.objects),
                                        static_cast<Diku::DikuFileBase*>(&a.shops),
                                        static_cast<Diku::DikuFileBase*>(&a.zones)})
        if (Diku::SearchRecords(*f, matcher, hits, ListedRows) == 0 && hits.size() >= ListedRows)
            break;
    return hits.size();
}

// The keystrokes of typing a word the world does not hold: every record is read to the end.
void BM_FindTypingAnAbsentWord(benchmark::State& state)
{
    const std::string word = "quagmire";
    std::size_t k = 0;
    World();
    for (auto _ : state) {
        const std::size_t len = 3 + k++ % (word.size() - 2);
        Diku::PlainTextMatcher m(word.substr(0, len), false);
        benchmark::DoNotOptimize(SearchWorld(m));
    }
}
BENCHMARK(BM_FindTypingAnAbsentWord)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Typing a word letter by letter as the Find pane does: a keystroke that only lengthens the text
// searches the texts the last complete search found, the others search the world.
void BM_FindAsYouTypeAWord(benchmark::State& state)
{
    const std::string word = state.range(0) ? "quagmire" : "lantern shadow";
    Diku::AreFile& a = World();
    std::vector<Diku::SearchHit> last;
    bool narrowable = false;
    std::string before;
    std::size_t k = 0;
    for (auto _ : state) {
        const std::string now = word.substr(0, 1 + k++ % word.size());
        Diku::PlainTextMatcher m(now, false);
        std::vector<Diku::SearchHit> hits;
        if (narrowable && Diku::Narrows(before, now, false)) {
            Diku::SearchWithinHits(last, m, hits, ListedRows);
        } else {
            for (const Diku::DikuFileBase* f : {static_cast<Diku::DikuFileBase*>(&a.rooms),
                                                static_cast<Diku::DikuFileBase*>(&a.mobiles),
                                                static_cast<Diku::DikuFileBase*>(&a.objects),
                                                static_cast<Diku::DikuFileBase*>(&a.shops),
                                                static_cast<Diku::DikuFileBase*>(&a.zones)})
                if (Diku::SearchRecords(*f, m, hits, ListedRows) == 0 && hits.size() >= ListedRows)
                    break;
        }
        narrowable = hits.size() < ListedRows;
        before = now;
        last = std::move(hits);
    }
    state.SetLabel(word);
}
BENCHMARK(BM_FindAsYouTypeAWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A phrase that occurs in some records: most texts are read in full, a few are listed.
void BM_FindAPhrase(benchmark::State& state)
{
    Diku::PlainTextMatcher m(state.range(0) ? "Lantern Shadow" : "lantern shadow", state.range(0) != 0);
    World();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchWorld(m));
    state.SetLabel(state.range(0) ? "match case" : "any case");
}
BENCHMARK(BM_FindAPhrase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A number: every record's number is one of its texts.
void BM_FindANumber(benchmark::State& state)
{
    Diku::PlainTextMatcher m("34567", false);
    World();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchWorld(m));
}
BENCHMARK(BM_FindANumber)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The standard library's expressions, for comparison only: the editor matches expressions with the
// toolkit's engine.
void BM_FindStdRegex(benchmark::State& state)
{
    Diku::RegexMatcher m("lant(ern)?s? sha", false);
    World();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchWorld(m));
}
BENCHMARK(BM_FindStdRegex)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
