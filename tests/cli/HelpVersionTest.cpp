// --version and `help <command>`: what goes to which stream and with which exit code.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "CliTestSupport.h"
#include "cli/Cli.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using CliRun = CliTest::Run;

CliRun Cli(const Quorvane::Args& args)
{
    return CliTest::RunCli(args);
}

} // namespace

TEST(CliHelp, VersionGoesToStandardOutput)
{
    const CliRun r = Cli({"--version"});
    EXPECT_EQ(r.rc, Quorvane::ExitOk);
    EXPECT_EQ(r.out, std::string("quorvane-cli ") + QUORVANE_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CliHelp, EveryCommandIsExplained)
{
    for (const char* command : {"check", "convert", "import-merc", "info", "renumber", "sim"}) {
        const CliRun r = Cli({"help", command});
        EXPECT_EQ(r.rc, Quorvane::ExitOk) << command;
        EXPECT_THAT(r.out, StartsWith(std::string("usage: quorvane-cli ") + command)) << command;
        // More than the usage line: a sentence of what it does.
        EXPECT_GT(std::count(r.out.begin(), r.out.end(), '\n'), 2) << command;
        EXPECT_EQ(r.err, "") << command;
    }
    EXPECT_THAT(Cli({"help", "renumber"}).out, HasSubstr("--base"));
}

TEST(CliHelp, HelpWithoutACommandListsThemAndAnUnknownOneIsAUsageError)
{
    const CliRun list = Cli({"help"});
    EXPECT_EQ(list.rc, Quorvane::ExitOk);
    EXPECT_THAT(list.err, HasSubstr("quorvane-cli help <command>"));
    EXPECT_THAT(list.err, HasSubstr("import-merc <merc.are> -o <output>"));

    const CliRun unknown = Cli({"help", "frobnicate"});
    EXPECT_EQ(unknown.rc, Quorvane::ExitUsage);
    EXPECT_THAT(unknown.err, HasSubstr("unknown command 'frobnicate'"));
    EXPECT_EQ(unknown.out, "");
}
