// Every record of a real world edited one field at a time: the save differs from the file in that
// field's line alone, and reads back as the edited record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Diku/Diagnostics.h"
#include "Diku/Diku.h"
#include "cli/WorldInputs.h"

namespace fs = std::filesystem;

namespace {

using namespace Diku;

// Splits on LF only, so a CR stays at the end of its line. A final newline adds no empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Rendering through Write compares two records by content, not by the source text they keep.
std::string Written(const DikuItem& record)
{
    std::ostringstream out;
    record.Write(out);
    return out.str();
}

// file names a file under the corpus's native folder; field labels the case in messages and test
// names.
struct FieldCase {
    std::string file;
    const char* field;
    // Changes one field of the record; returns text the changed line must hold.
    std::function<std::string(DikuItem&)> edit;
};

// Lets gtest print a case as its file and field instead of raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.file << " " << c.field;
}

class FieldEditCorpus : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldEditCorpus, EveryRecordGivesAOneLineDiff)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root || !*root)
        GTEST_SKIP() << "QUORVANE_CORPUS is not set";
    const fs::path source = fs::path(root) / "native" / GetParam().file;
    if (!fs::exists(source))
        GTEST_SKIP() << source << " is not in this corpus";
    AreFile area;
    // FileOfKind picks the record file inside area that matches the file's extension.
    DikuFileBase* file = Quorvane::FileOfKind(area, Quorvane::KindOfPath(source.string()));
    {
        // Keeps load diagnostics out of the test output; only the return code matters here.
        DiagnosticCapture quiet;
        ASSERT_EQ(file->Load(source.string()), 0);
    }
    int failures = 0;
    // Stops after 10 failing records so that a broken edit does not flood the log.
    for (int i = 0; i < file->Count() && failures < 10; ++i) {
        DikuItem& record = *file->At(i);
        ASSERT_TRUE(record.HasSourceText());
        // The source text is copied before the edit, which may change what SourceText returns.
        const std::vector<std::string> before = Lines(std::string(record.SourceText()));
        const std::string mark = GetParam().edit(record);
        const std::string saved = record.SavedText(file->crlf);
        const std::vector<std::string> after = Lines(saved);
        int differing = 0;
        bool marked = false;
        // Different line counts leave differing at 0, and that counts as a failure below.
        if (before.size() == after.size()) {
            for (std::size_t l = 0; l < before.size(); ++l) {
                if (before[l] != after[l]) {
                    ++differing;
                    // Only the last differing line's mark is kept; it matters only when exactly
                    // one line differs.
                    marked = after[l].find(mark) != std::string::npos;
                }
            }
        }
        // What is saved reads back as the record the edit made.
        AreFile fresh;
        DikuFileBase* reread = Quorvane::FileOfKind(fresh, Quorvane::KindOfPath(source.string()));
        {
            DiagnosticCapture quiet;
            // What followed the record in the file, then an end record: a damaged record whose text
            // runs on stops where it stopped when read.
            reread->LoadBytes(saved + record.TrailingText() + "#99999\n$~\n");
        }
        // The reread must hold exactly one record; the appended "#99999" end record must not count
        // as one.
        const bool readsBack = reread->Count() == 1 && Written(*reread->At(0)) == Written(record);
        if (before.size() != after.size() || differing != 1 || !marked || !readsBack) {
            ++failures;
            ADD_FAILURE() << file->KindName() << " #" << record.GetVnum() << " " << GetParam().field
                          << ": lines before " << before.size() << ", after " << after.size() << ", differing "
                          << differing << (readsBack ? "" : ", reads back differently") << "\n"
                          << saved;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Native, FieldEditCorpus,
    ::testing::Values(FieldCase{"world.wld", "name",
                                [](DikuItem& r) {
                                    r.SetName(r.GetName() + " renamed");
                                    return std::string(" renamed~");
                                }},
                      FieldCase{"world.mob", "keywords",
                                [](DikuItem& r) {
                                    // A mobile's keywords are held as its name, so the same edit
                                    // serves both cases.
                                    r.SetName(r.GetName() + " renamed");
                                    return std::string(" renamed~");
                                }},
                      FieldCase{"world.mob", "level",
                                [](DikuItem& r) {
                                    // The cast is valid because world.mob holds only mobiles.
                                    auto& m = static_cast<Mobile&>(r);
                                    m.level = 777;
                                    // The hint tells the record which field changed, so that
                                    // saving rewrites that field's line alone.
                                    m.Changed(MobHintLevel);
                                    return std::string("777");
                                }},
                      FieldCase{"world.zon", "lifespan",
                                [](DikuItem& r) {
                                    auto& z = static_cast<Zone&>(r);
                                    z.lifespan = 4321;
                                    z.Changed(ZoneHintLifespan);
                                    return std::string("4321");
                                }},
                      FieldCase{"world.shp", "buying profit",
                                [](DikuItem& r) {
                                    auto& s = static_cast<Shop&>(r);
                                    s.buyProfit = 2.75;
                                    s.Changed(ShopHintBuyProfit);
                                    return std::string("2.75");
                                }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
        // For example "world.shp" and "buying profit" become "world_shp_buying_profit", since
        // gtest names allow no dots or spaces.
        std::string n = info.param.file + "_" + info.param.field;
        for (char& c : n)
            if (c == '.' || c == ' ')
                c = '_';
        return n;
    });

} // namespace
