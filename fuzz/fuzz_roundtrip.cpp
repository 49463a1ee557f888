// The round-trip property for every record kind and for the area file: whatever a reader made of
// its input, saving it gives a text that reads back with the problems the input had and no new
// ones, and saves again to the same bytes.

#include "FuzzSupport.h"

#include <algorithm>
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

template <class Holder>
std::vector<std::string> ReadProblems(Holder& holder, const std::string& text)
{
    Diku::DiagnosticCapture capture;
    Fuzz::ReadInto(holder, text);
    std::vector<std::string> problems;
    for (const Diku::Finding& f : capture.Findings())
        // A saved area ends without "#EOF", so its reader meets the end where a section keyword
        // belongs and names the empty word; that says nothing about the records.
        if (f.message != "Unknown File Section:")
            problems.push_back(WithoutLines(f.message));
    std::sort(problems.begin(), problems.end());
    return problems;
}

template <class Holder>
void CheckRoundTrip(std::string_view input)
{
    Fuzz::CheckUntouchedComesBack<Holder>(input);
    Holder first;
    const std::vector<std::string> before = ReadProblems(first, Diku::TextReader::Normalize(input));
    const std::string saved = Fuzz::SaveText(first);
    Holder again;
    const std::vector<std::string> after = ReadProblems(again, saved);
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    if (!added.empty()) {
        std::string list;
        for (const std::string& p : added)
            list += p + "\n";
        Fuzz::Fail("reading a saved text reported problems its input did not have",
                   "input:\n" + std::string(input) + "\nsaved:\n" + saved + "\nnew problems:\n" + list);
    }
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
