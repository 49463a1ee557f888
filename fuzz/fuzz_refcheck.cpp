// The reference checker over whatever a reader made of its input: the input read as an area file
// and as a stand-alone file of one kind beside it, checked as one world with every note asked for.
// Each finding must stand at a line of its file and say its message on one line, and the JSON of
// the findings must stay one array.

#include "FuzzSupport.h"

#include "Diku/RefChecker.h"
#include "Diku/SourceMap.h"

namespace {

const char* const Kinds[] = {"room", "mobile", "object", "shop", "zone"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    const std::string text = TextReader::Normalize(Fuzz::AsText(data, size));
    const std::string kind = Kinds[size > 0 ? data[0] % 5 : 0];

    AreFile area, single;
    std::vector<Finding> areaProblems, singleProblems;
    {
        DiagnosticCapture capture;
        TextReader in(text);
        ReadingScope scope("fuzz.are", in);
        area.ReadArea(in);
        areaProblems = capture.Findings();
    }
    DikuFileBase* target = kind == "room" ? static_cast<DikuFileBase*>(&single.rooms)
                           : kind == "mobile" ? static_cast<DikuFileBase*>(&single.mobiles)
                           : kind == "object" ? static_cast<DikuFileBase*>(&single.objects)
                           : kind == "shop" ? static_cast<DikuFileBase*>(&single.shops)
                                            : static_cast<DikuFileBase*>(&single.zones);
    {
        DiagnosticCapture capture;
        TextReader in(text);
        ReadingScope scope("fuzz.x", in);
        target->ReadRecords(in);
        singleProblems = capture.Findings();
    }

    std::vector<CheckedFile> files{CheckedArea("fuzz.are", area, text), CheckedArea("fuzz.x", single, text)};
    files[0].readingProblems = areaProblems;
    files[1].kind = kind;
    files[1].readingProblems = singleProblems;
    const int lines = SourceMap(text, "").LineCount();
    const RefCheckResult result = CheckReferences(files, RefCheckOptions{true, true});
    for (const Finding& f : result.findings) {
        if (f.line < 0 || f.line > lines + 1)
            Fuzz::Fail("a finding stands outside its file", FormatFinding(f));
        if (f.message.empty() || f.message.find('\n') != std::string::npos)
            Fuzz::Fail("a finding's message is not one line", FormatFinding(f));
        if (f.rule.empty())
            Fuzz::Fail("a finding has no rule", FormatFinding(f));
    }
    const std::string json = FindingsToJson(result.findings);
    if (json.empty() || json.front() != '[' || json.substr(json.size() - 2) != "]\n")
        Fuzz::Fail("the findings' JSON is no array", json);

    // The scan of the text alone, for each kind of stand-alone file.
    for (const char* k : Kinds) {
        SourceMap map(text, k);
        for (const RecordSource& r : map.Records()) {
            if (r.headLine < 1 || r.endLine <= r.headLine)
                Fuzz::Fail("a record's lines are out of order", std::to_string(r.headLine));
            (void)map.ExitLines(r);
            (void)map.ZoneItemLines(r);
            (void)map.ShopFieldLines(r);
            if (map.At(r.headLine) != &r)
                Fuzz::Fail("a record's head line does not lead back to it", std::to_string(r.headLine));
        }
    }
    return 0;
}
