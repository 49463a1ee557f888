// The reference checker on a real world: every finding stands at a line of its file, and the
// records a finding names are the ones at that line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Diku/RefChecker.h"
#include "Diku/SourceMap.h"

namespace fs = std::filesystem;

TEST(RefCheckCorpusTest, EveryFindingStandsInItsRecord)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root)
        GTEST_SKIP() << "QUORVANE_CORPUS is not set";
    const fs::path native = fs::path(root) / "native";
    const std::pair<const char*, const char*> inputs[] = {
        {"world.wld", "room"}, {"world.mob", "mobile"}, {"world.shp", "shop"}, {"world.zon", "zone"}};
    std::vector<Diku::LoadedWorldFile> loaded;
    // The first missing file skips the whole test, so the references are checked only over all
    // four kinds together.
    for (const auto& [name, kind] : inputs) {
        if (!fs::exists(native / name))
            GTEST_SKIP() << (native / name) << " is not in this corpus";
        // The record is added first and then filled in place through back().
        loaded.emplace_back();
        ASSERT_TRUE(Diku::LoadWorldFile((native / name).string(), kind, loaded.back()));
    }
    std::vector<Diku::CheckedFile> files;
    for (const auto& l : loaded)
        files.push_back(l.checked);
    const Diku::RefCheckResult result = Diku::CheckReferences(files, {true, true});
    ASSERT_FALSE(result.findings.empty());
    // The maps are built in the same order as files, so index k pairs each file with its own map.
    std::vector<Diku::SourceMap> maps;
    for (const Diku::CheckedFile& f : files)
        maps.emplace_back(f.text, f.kind);
    for (const Diku::Finding& f : result.findings) {
        // Every finding must carry a positive line, even one with no record.
        EXPECT_GT(f.line, 0) << Diku::FormatFinding(f);
        // Findings without a record, and those from the "reading" rule, have no record to compare
        // against.
        if (!f.HasRecord() || f.rule == "reading")
            continue;
        for (std::size_t k = 0; k < files.size(); ++k) {
            // A finding is compared only with the map of the file whose path it names.
            if (files[k].path != f.file)
                continue;
            // At returns the record that covers this line; the finding's kind and vnum must be
            // that record's.
            const Diku::RecordSource* at = maps[k].At(f.line);
            ASSERT_TRUE(at) << Diku::FormatFinding(f);
            EXPECT_EQ(at->kind, f.kind) << Diku::FormatFinding(f);
            EXPECT_EQ(at->vnum, f.vnum) << Diku::FormatFinding(f);
        }
    }
}
