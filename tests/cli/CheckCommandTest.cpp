#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CliTestSupport.h"
#include "cli/Cli.h"

namespace {

const std::string Fixtures = std::string(QUORVANE_FIXTURES) + "/sim/";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Result {
    int rc;
    std::string out;
    std::string err;
};

Result Check(const std::vector<std::string>& args)
{
    std::istringstream in;
    std::ostringstream out, err;
    Quorvane::CliStreams io{in, out, err};
    std::vector<std::string> argv{"check"};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = Quorvane::RunCommand(argv, io);
    return {rc, out.str(), err.str()};
}

TEST(CheckCommandTest, PrintsWhatAcheckPrints)
{
    const Result r = Check({Fixtures + "keep.are"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, ReadFile(Fixtures + "keep.check"));
    EXPECT_EQ(r.err, "");

    // The simulator's acheck from the area's first room gives the same lines.
    const std::string walk = ReadFile(Fixtures + "walk.expected");
    const std::size_t from = walk.find("Checking Rooms:\n");
    const std::size_t to = walk.find("Checking Shops: - NOT IMPLEMENTED\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(walk.substr(from, to - from), r.out.substr(0, to - from));
}

TEST(CheckCommandTest, VerboseAddsTheDoubtfulWarnings)
{
    const Result quiet = Check({Fixtures + "keep.are"});
    const Result verbose = Check({"--verbose", Fixtures + "keep.are"});
    EXPECT_EQ(verbose.rc, 0);
    std::string stripped = verbose.out;
    const std::string empty = "Warning: Empty Description\n";
    int count = 0;
    for (std::size_t p; (p = stripped.find(empty)) != std::string::npos; ++count)
        stripped.erase(p, empty.size());
    EXPECT_EQ(count, 3);  // the three exits without a description
    EXPECT_EQ(stripped, quiet.out);
}

TEST(CheckCommandTest, RunsOnTheExampleArea)
{
    const Result r = Check({std::string(QUORVANE_EXAMPLES) + "/midgaard-lane.are"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out.rfind("Checking Rooms:\nRoom: #", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Checking Mobs:\nMobile: #"), std::string::npos);
    EXPECT_NE(r.out.find("Checking Objects:\nObject: #"), std::string::npos);
    const std::string tail = "Checking Zones: - NOT IMPLEMENTED\nChecking Shops: - NOT IMPLEMENTED\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST(CheckCommandTest, ReadingProblemsGoToStandardErrorAndTheCheckStillRuns)
{
    // The damaged object is reported with the file's name on standard error; the findings about
    // what could be read stay on standard output, so that a script can keep the two apart.
    const std::string damaged = Fixtures + "../records/damaged.are";
    const Result r = Check({damaged});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err.rfind(damaged + ": Object #101 (line 11): damaged record", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("Checking"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("Checking Rooms:\n", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find(damaged), std::string::npos) << r.out;
}

TEST(CheckCommandTest, ArgumentAndFileErrors)
{
    const std::string keep = Fixtures + "keep.are";
    CliTest::ExpectRefusals({
        {{"check"}, 2, "no area file"},
        {{"check", "--verbose"}, 2, "no area file"},
        {{"check", keep, keep}, 2, "one area file at a time"},
        {{"check", "-v", keep}, 2, "unknown option '-v'"},
        {{"check", Fixtures + "annex.wld"}, 2, "stand-alone record file"},
        {{"check", Fixtures + "missing.are"}, 1, "cannot open '" + Fixtures + "missing.are'"},
        {{"check", Fixtures}, 1, "cannot open '" + Fixtures + "'"},
    });
}

} // namespace
