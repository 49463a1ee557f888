// --version and `help <command>`: what goes to which stream and with which exit code.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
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

namespace {

// The options a usage line names: "-o", "--base", "--no-zones" ("<file...>" and "N" are no options).
std::set<std::string> OptionsOf(const std::string& usage)
{
    static const std::regex option(R"((?:^|[\s\[(|])(--?[A-Za-z][A-Za-z-]*))");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[1]);
    return options;
}

// The man page's text as a reader sees it: font changes dropped, "\-" as a plain minus.
std::string ManPageText(const char* name)
{
    std::ifstream in(std::string(QUORVANE_DOCS) + "/" + name);
    std::ostringstream raw;
    raw << in.rdbuf();
    std::string text = std::regex_replace(raw.str(), std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The word stands on its own: "-o" inside "--one-way" does not count.
bool NamesWord(const std::string& text, const std::string& word)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
        const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
        const std::size_t end = at + word.size();
        if (startsWord && (end == text.size() || !isWordChar(text[end])))
            return true;
    }
    return false;
}

} // namespace

TEST(CliHelp, HelpAndTheManPageCoverEveryCommandAndOption)
{
    const std::string man = ManPageText("quorvane-cli.1");
    ASSERT_FALSE(man.empty());
    const auto table = Quorvane::CommandTable();
    ASSERT_FALSE(table.empty());
    for (const auto& [command, usage] : table) {
        const CliRun help = Cli({"help", command});
        // What follows the usage line explains the command and each option, not only lists it.
        const std::size_t usageEnd = help.out.find('\n');
        ASSERT_NE(usageEnd, std::string::npos) << command;
        const std::string explanation = help.out.substr(usageEnd + 1);
        EXPECT_GT(std::count(explanation.begin(), explanation.end(), '\n'), 1) << "help " << command;
        // Each command has its own entry in the man page's list.
        EXPECT_THAT(man, HasSubstr("\n.TP\n" + command)) << "the man page has no entry for " << command;
        for (const std::string& option : OptionsOf(usage)) {
            EXPECT_TRUE(NamesWord(explanation, option)) << "help " << command << " does not explain " << option;
            EXPECT_TRUE(NamesWord(man, option)) << "the man page does not name " << command << " " << option;
        }
    }
    // The usage lines name the options this test looks for.
    EXPECT_EQ(OptionsOf("renumber <input> --base N [--no-zones] -o <output>"),
              (std::set<std::string>{"--base", "--no-zones", "-o"}));
    EXPECT_EQ(OptionsOf("check [--verbose] <area.are> | check --refs [--format text|json]"),
              (std::set<std::string>{"--verbose", "--refs", "--format"}));
}
