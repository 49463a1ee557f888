// The round-trip property for every record kind and for the area file: whatever a reader made of
// its input, saving it gives a text that reads back with no problem its input did not have, and
// that saves again to the same bytes.

#include "FuzzSupport.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Diku/AreFile.h"

namespace {

// A problem as reading reports it, without its line numbers: a save moves records to other lines.
std::string WithoutLines(const std::string& message)
{
    std::string out;
    for (std::size_t i = 0; i < message.size();) {
        if (message.compare(i, 5, "line ") == 0) {
            out += "line ";
            i += 5;
            while (i < message.size() && message[i] >= '0' && message[i] <= '9')
                ++i;
            continue;
        }
        out += message[i++];
    }
    return out;
}

struct Problems {
    std::vector<std::string> messages;  // sorted, without their line numbers
    std::set<std::pair<std::string, int>> records;  // the records they name
    std::map<std::string, std::pair<std::string, int>> recordOf;  // by message, where it names one
};

template <class Holder>
Problems ReadProblems(Holder& holder, const std::string& text)
{
    Diku::DiagnosticCapture capture;
    Fuzz::ReadInto(holder, text);
    Problems problems;
    for (const Diku::Finding& f : capture.Findings()) {
        // A saved area ends without "#EOF", so its reader meets the end where a section keyword
        // belongs and names the empty word; that says nothing about the records.
        if (f.message == "Unknown File Section:")
            continue;
        problems.messages.push_back(WithoutLines(f.message));
        if (!f.kind.empty()) {
            problems.records.insert({f.kind, f.vnum});
            problems.recordOf[problems.messages.back()] = {f.kind, f.vnum};
        }
    }
    std::sort(problems.messages.begin(), problems.messages.end());
    return problems;
}

template <class Holder>
void CheckRoundTrip(std::string_view input)
{
    Fuzz::CheckUntouchedComesBack<Holder>(input);
    Holder first;
    const Problems before = ReadProblems(first, Diku::TextReader::Normalize(input));
    const std::string saved = Fuzz::SaveText(first);
    Holder again;
    const Problems after = ReadProblems(again, saved);
    std::vector<std::string> added;
    std::set_difference(after.messages.begin(), after.messages.end(), before.messages.begin(),
                        before.messages.end(), std::back_inserter(added));
    // A record its input already reported may be reported otherwise after a save: a writer that
    // rewrites it from what could be read cannot give the same damage back. A record that read
    // cleanly must read cleanly, and problems outside records must not grow.
    std::string list;
    for (const std::string& p : added) {
        auto record = after.recordOf.find(p);
        if (record != after.recordOf.end() && before.records.count(record->second))
            continue;
        list += p + "\n";
    }
    if (!list.empty())
        Fuzz::Fail("reading a saved text reported problems its input did not have",
                   "input:\n" + std::string(input) + "\nsaved:\n" + saved + "\nnew problems:\n" + list);
    const std::string resaved = Fuzz::SaveText(again);
    if (resaved != saved)
        Fuzz::Fail("saving what was read from a save changed the text",
                   "first save:\n" + saved + "\nsecond save:\n" + resaved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    const std::string_view input = Fuzz::AsText(data, size);
    CheckRoundTrip<DikuFile<Room>>(input);
    CheckRoundTrip<DikuFile<Mobile>>(input);
    CheckRoundTrip<DikuFile<Thing>>(input);
    CheckRoundTrip<DikuFile<Shop>>(input);
    CheckRoundTrip<DikuFile<Zone>>(input);
    CheckRoundTrip<AreFile>(input);
    return 0;
}
