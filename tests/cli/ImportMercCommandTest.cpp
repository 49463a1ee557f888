// import-merc end to end: exit codes, messages and what lands in the output file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "CliTestSupport.h"
#include "cli/Cli.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// A Merc-format area; importing it reports one stray "Z" line but still succeeds.
const std::string Hollow = std::string(QUORVANE_FIXTURES) + "/merc/hollow.are";

using CliRun = CliTest::Run;

// The import-merc command with these arguments.
CliRun ImportMerc(const Quorvane::Args& args)
{
    // Puts the command word in front so tests pass only the arguments.
    Quorvane::Args argv{"import-merc"};
    argv.insert(argv.end(), args.begin(), args.end());
    return CliTest::RunCli(argv);
}

class ImportMercCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory is named by process id only, so tests in one process share it; TearDown
        // removes it after each test.
        dir = fs::temp_directory_path() / ("quorvane-import-merc-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

} // namespace

TEST_F(ImportMercCommand, WritesTheImportedAreaAndItsMessages)
{
    const CliRun run = ImportMerc({Hollow, "-o", File("hollow.are")});
    ASSERT_EQ(run.rc, 0) << run.err;
    const std::string counts = "3 rooms, 3 mobiles, 5 objects, 1 shop, 1 zone";
    // Standard output has two lines with the same counts: what was imported and what was written.
    EXPECT_EQ(run.out, "imported " + counts + " from " + Hollow + "\nwrote " + counts + " to " + File("hollow.are") + "\n");
    // The stray line is passed on with the source file's name, and the command still exits 0.
    EXPECT_EQ(run.err, Hollow + ": Error: Z stray line\n");

    Diku::AreFile area;
    // Collects whatever loading reports; the written area must load with nothing reported.
    Diku::DiagnosticCapture quiet;
    ASSERT_EQ(area.Load(File("hollow.are")), 0);
    EXPECT_EQ(area.rooms.Count(), 3);
    EXPECT_EQ(area.mobiles.Count(), 3);
    EXPECT_EQ(area.objects.Count(), 5);
    EXPECT_EQ(area.shops.Count(), 1);
    ASSERT_EQ(area.zones.Count(), 1);
    EXPECT_EQ(area.zones.Get(0)->GetName(), "{ 1 10} Quill   Willow Hollow");
    EXPECT_EQ(quiet.Text(), "");
}

TEST_F(ImportMercCommand, WritesOneKindToAStandAloneFile)
{
    const CliRun run = ImportMerc({Hollow, "-o", File("hollow.wld")});
    ASSERT_EQ(run.rc, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("wrote 3 rooms to " + File("hollow.wld")));
    const std::string text = CliTest::ReadAll(File("hollow.wld"));
    EXPECT_THAT(text, HasSubstr("#7120\nWillow Hollow~\n"));
    // The stand-alone file must end with its end mark.
    EXPECT_EQ(text.substr(text.size() - 3), "$~\n");
}

TEST_F(ImportMercCommand, FileErrorsExitOneAndNameTheFile)
{
    const std::string out = File("out.are"), missing = File("missing.are");
    CliTest::ExpectRefusals({
        {{"import-merc", missing, "-o", out}, 1, "cannot open '" + missing + "'"},
        {{"import-merc", dir.string(), "-o", out}, 1, "cannot open '" + dir.string() + "'"},
    }, out);
    // The output's folder does not exist, so the write fails; the helper also checks that no file
    // appears at that path.
    const std::string unwritable = File("no-such-dir/out.are");
    CliTest::ExpectRefusals({{{"import-merc", Hollow, "-o", unwritable}, 1, "cannot write '" + unwritable + "'"}},
                            unwritable);
}

TEST_F(ImportMercCommand, UsageErrorsExitTwoAndWriteNothing)
{
    const std::string out = File("out.are");
    const std::string usage = "usage: quorvane-cli import-merc <merc.are> -o <output>";
    // Refused forms: no input, no output, no input before -o, two inputs, -o without a name, -o
    // given twice, and an option import-merc does not take.
    CliTest::ExpectRefusals({
        {{"import-merc"}, 2, usage},
        {{"import-merc", Hollow}, 2, usage},
        {{"import-merc", "-o", out}, 2, usage},
        {{"import-merc", Hollow, Hollow, "-o", out}, 2, usage},
        {{"import-merc", Hollow, "-o"}, 2, usage},
        {{"import-merc", Hollow, "-o", out, "-o", out}, 2, usage},
        {{"import-merc", Hollow, "--base", "3", "-o", out}, 2, usage},
    }, out);
}
