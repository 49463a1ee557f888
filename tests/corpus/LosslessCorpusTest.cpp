// A real world's files survive the editor: opened and saved they come back byte for byte, and a
// change to one record rewrites that record alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Diku/Diagnostics.h"
#include "../cli/CliTestSupport.h"
#include "cli/WorldInputs.h"

namespace fs = std::filesystem;

namespace {

class LosslessCorpus : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("QUORVANE_CORPUS");
        if (!root || !*root)
            GTEST_SKIP() << "QUORVANE_CORPUS is not set";
        source = fs::path(root) / "native" / GetParam();
        if (!fs::exists(source))
            GTEST_SKIP() << source << " is not in this corpus";
        original = CliTest::ReadAll(source);
        Diku::DiagnosticCapture capture;
        file = Quorvane::FileOfKind(area, Quorvane::KindOfPath(source.string()));
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->Load(source.string()), 0);
        problems = capture.Text();
    }
    std::string Saved() const
    {
        std::ostringstream out;
        file->WriteFile(out);
        return out.str();
    }

    fs::path source;
    std::string original;
    std::string problems;
    Diku::AreFile area;
    Diku::DikuFileBase* file = nullptr;
};

TEST_P(LosslessCorpus, OpenAndSaveGivesTheSameBytes)
{
    EXPECT_EQ(Saved(), original);
    // Comment lines are notes, not errors; end marks are no records.
    EXPECT_EQ(problems.find("Error: ;"), std::string::npos);
    for (int i = 0; i < file->Count(); ++i)
        ASSERT_NE(file->At(i)->GetName(), "$") << "record #" << file->At(i)->GetVnum();
}

TEST_P(LosslessCorpus, ChangingOneRecordGivesADiffOfThatRecordAlone)
{
    for (const int index : {0, file->Count() / 2, file->Count() - 1}) {
        Diku::DikuItem* record = file->At(index);
        const std::string before(record->SourceText());
        const std::size_t at = original.find(before);
        ASSERT_NE(at, std::string::npos);
        record->SetName(record->GetName() + " x");
        const std::string written = record->SavedText(file->crlf);
        const std::string saved = Saved();
        // Everything before and after the record is as it was.
        EXPECT_EQ(saved.substr(0, at), original.substr(0, at));
        const std::size_t after = original.size() - at - before.size();
        EXPECT_EQ(saved.substr(saved.size() - after), original.substr(at + before.size()));
        EXPECT_EQ(saved.substr(at, saved.size() - after - at), written);
        // Leave it as read for the next round.
        record->SetSourceText(before);
    }
}

INSTANTIATE_TEST_SUITE_P(Native, LosslessCorpus, ::testing::Values("world.wld", "world.mob", "world.zon", "world.shp"),
                         [](const auto& info) {
                             std::string n = info.param;
                             n[n.find('.')] = '_';
                             return n;
                         });

} // namespace
