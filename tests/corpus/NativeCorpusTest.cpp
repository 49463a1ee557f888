// The stand-alone record files of a real world: every record is read, and convert's output
// converts to itself byte for byte.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../cli/CliTestSupport.h"
#include "cli/Cli.h"
#include "cli/WorldInputs.h"

namespace fs = std::filesystem;

namespace {

// Record heads as the game sees them: a line that starts with "#" and a digit.
int CountHeads(const std::string& text)
{
    int n = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text[start] == '#' && start + 1 < text.size() && text[start + 1] >= '0' && text[start + 1] <= '9')
            ++n;
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return n;
}

// End marks: a record head whose next line begins with "$" ("#99999" then "$~") closes the file
// and is no record.
int CountEndMarks(const std::string& text)
{
    int n = 0;
    for (std::size_t at = text.find("\n$"); at != std::string::npos; at = text.find("\n$", at + 1)) {
        const std::size_t lineStart = text.rfind('\n', at - 1);
        const std::size_t start = lineStart == std::string::npos ? 0 : lineStart + 1;
        if (text[start] == '#' && start + 1 < at && text[start + 1] >= '0' && text[start + 1] <= '9')
            ++n;
    }
    return n;
}

int Convert(const std::string& in, const std::string& out, std::string& err)
{
    std::istringstream input;
    std::ostringstream o, e;
    Quorvane::CliStreams io{input, o, e};
    const int rc = Quorvane::RunCommand({"convert", in, "-o", out}, io);
    err = e.str();
    return rc;
}

class NativeCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(NativeCorpus, ReadsEveryRecordAndConvertsToItself)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root || !*root)
        GTEST_SKIP() << "QUORVANE_CORPUS is not set";
    const fs::path source = fs::path(root) / "native" / GetParam();
    if (!fs::exists(source))
        GTEST_SKIP() << source << " is not in this corpus";

    const fs::path dir = fs::temp_directory_path() / ("quorvane-corpus-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string first = (dir / ("first-" + GetParam())).string();
    const std::string second = (dir / ("second-" + GetParam())).string();

    Quorvane::World world;
    std::string failed;
    ASSERT_TRUE(Quorvane::LoadWorld({source.string()}, world, failed));
    const Quorvane::InputReport& report = world.inputs.at(0);
    const auto kind = static_cast<std::size_t>(report.kind);
    ASSERT_LT(kind, std::size_t(Quorvane::RecordKindCount));
    const std::string text = CliTest::ReadAll(source);
    EXPECT_EQ(report.read[kind], CountHeads(text) - CountEndMarks(text));
    // The problems are part of what this test documents.
    std::cout << GetParam() << ": " << Quorvane::DescribeCounts(report.read) << "\n"
              << Quorvane::PrefixLines(report.messages, GetParam());

    std::string err;
    ASSERT_EQ(Convert(source.string(), first, err), Quorvane::ExitOk) << err;
    ASSERT_EQ(Convert(first, second, err), Quorvane::ExitOk) << err;
    const std::string a = CliTest::ReadAll(first), b = CliTest::ReadAll(second);
    // Every record, and the end record the file closed with (the game's loader counts on it).
    EXPECT_EQ(CountHeads(a) - CountEndMarks(a), report.read[kind]);
    EXPECT_EQ(CountEndMarks(a), CountEndMarks(text));
    EXPECT_TRUE(a == b) << "second conversion differs from the first (" << a.size() << " and " << b.size()
                        << " bytes)";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, NativeCorpus, ::testing::Values("world.wld", "world.mob", "world.zon", "world.shp"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '.')
                                     c = '_';
                             return n;
                         });

} // namespace
