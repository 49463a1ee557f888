/*
 * Runs the plain "check" command through Quorvane::RunCommand with in-memory streams and compares
 * its return code, standard output and standard error against fixture files or literal text. Check
 * puts "check" in front of the given arguments, supplies an empty standard input and hands back
 * all three results in a Result. ReadFile loads expected output saved beside the fixtures. The
 * tests cover quiet and verbose runs, agreement with the simulator's own listing, damaged records,
 * zones and shops, files holding one kind of record, and refused arguments.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CliTestSupport.h"
#include "cli/Cli.h"

namespace {

// Built from the QUORVANE_FIXTURES macro, which the build must define; the trailing slash lets
// file names be appended directly.
const std::string Fixtures = std::string(QUORVANE_FIXTURES) + "/sim/";

// Reads in binary so line endings are compared byte for byte; a file that cannot be opened yields
// an empty string, so a missing expectation shows up as a mismatch.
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

// Standard input is left empty.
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
    // Takes the simulator listing from "Checking Rooms:" up to, but not including, "Checking
    // Shops:"; with from at 10 and to at 90, 80 characters are compared against the first 80 of
    // the command's output, which must therefore start with the rooms header.
    const std::size_t from = walk.find("Checking Rooms:\n");
    const std::size_t to = walk.find("Checking Shops:\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(walk.substr(from, to - from), r.out.substr(0, to - from));
}

TEST(CheckCommandTest, VerboseAddsTheDoubtfulWarnings)
{
    const Result quiet = Check({Fixtures + "keep.are"});
    const Result verbose = Check({"--verbose", Fixtures + "keep.are"});
    EXPECT_EQ(verbose.rc, 0);
    // The three exits without a description are named with their finding; the rest is as quiet.
    std::string expected = quiet.out;
    // Each call inserts after the first match in the text already changed by earlier calls; the
    // ASSERT leaves only the lambda, so a missing anchor fails the test while the later inserts
    // still run.
    auto insert = [&expected](const std::string& after, const std::string& lines) {
        const std::size_t at = expected.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        expected.insert(at + after.size(), lines);
    };
    const std::string empty = "Warning: Empty Description\n";
    insert("Checking Rooms:\n", "Room: #100\nDoor: Unnamed 7\t\n" + empty);
    insert("'A cellar ' after sentence terminator\n", "Door: south\t\n" + empty);
    insert("'The cella' at first paragraph\n", "Room: #102\nDoor: west\tdoor oak\n" + empty);
    EXPECT_EQ(verbose.out, expected);
}

TEST(CheckCommandTest, RunsOnTheExampleArea)
{
    const Result r = Check({std::string(QUORVANE_EXAMPLES) + "/midgaard-lane.are"});
    EXPECT_EQ(r.rc, 0);
    // The example is written to the conventions: every section, and no record named.
    EXPECT_EQ(r.out, "Checking Rooms:\nChecking Mobs:\nChecking Objects:\nChecking Zones:\nChecking Shops:\n");
    // Output must use bare newlines, with no carriage returns.
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST(CheckCommandTest, ReadingProblemsGoToStandardErrorAndTheCheckStillRuns)
{
    // The damaged object is reported with the file's name on standard error; the findings about
    // what could be read stay on standard output, so that a script can keep the two apart.
    const std::string damaged = Fixtures + "../records/damaged.are";
    const Result r = Check({damaged});
    EXPECT_EQ(r.rc, 0);
    // rfind with position 0 is a starts-with test: the first error line must begin with the path
    // as given.
    EXPECT_EQ(r.err.rfind(damaged + ": Object #101 (line 11): damaged record", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("Checking"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("Checking Rooms:\n", 0), 0u) << r.out;
    // The file's name appears on standard error only.
    EXPECT_EQ(r.out.find(damaged), std::string::npos) << r.out;
}

TEST(CheckCommandTest, ZonesAndShopsAreCheckedAndCleanRecordsNotNamed)
{
    const Result r = Check({Fixtures + "market.are"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "Checking Rooms:\n"
                     "Checking Mobs:\n"
                     "Checking Objects:\n"
                     "Checking Zones:\n"
                     "Zone: #6\n"
                     "Warning-Title: 2 spaces before 'Market'\n"
                     "Command 3: *  restock ,then open\n"
                     "Warning: 1 spaces before punctuation at ',then ope'\n"
                     "Checking Shops:\n"
                     "Shop: #6\n"
                     "Message: Seller Broke\n"
                     "Warning: 1 spaces before punctuation at ', but I j'\n"
                     "Warning 2 spaces before 'but I jus'\n"
                     "Message: Tell Sell\n"
                     "Warning: 1 spaces before 'Thanks' after sentence terminator\n"
                     "Warning: 2 consecutive terminators at 'Thanks'\n");
    EXPECT_EQ(r.err, "");
}

TEST(CheckCommandTest, ARecordFileIsCheckedForItsOwnKind)
{
    // The annex's only exit has no description: a finding only when verbose.
    const Result rooms = Check({"--verbose", Fixtures + "annex.wld"});
    EXPECT_EQ(rooms.rc, 0);
    EXPECT_EQ(rooms.out, "Checking Rooms:\nRoom: #200\nDoor: east\t\nWarning: Empty Description\n");
    // Without --verbose the empty exit description is not reported, so only the section header
    // remains.
    EXPECT_EQ(Check({Fixtures + "annex.wld"}).out, "Checking Rooms:\n");

    // A .zon file produces only the zones section.
    EXPECT_EQ(Check({Fixtures + "hall.zon"}).out, "Checking Zones:\nZone: #7\nWarning-Title: 2 spaces before 'Hall'\n");
}

TEST(CheckCommandTest, ArgumentAndFileErrors)
{
    const std::string keep = Fixtures + "keep.are";
    // Each entry holds the full argument list, the expected return code and text the refusal must
    // contain; usage errors return 2, while files that cannot be opened, a directory included,
    // return 1.
    CliTest::ExpectRefusals({
        {{"check"}, 2, "no file to check"},
        {{"check", "--verbose"}, 2, "no file to check"},
        {{"check", keep, keep}, 2, "one file at a time"},
        {{"check", "-v", keep}, 2, "unknown option '-v'"},
        {{"check", Fixtures + "missing.are"}, 1, "cannot open '" + Fixtures + "missing.are'"},
        {{"check", Fixtures}, 1, "cannot open '" + Fixtures + "'"},
    });
}

} // namespace
