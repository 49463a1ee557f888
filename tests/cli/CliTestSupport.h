#pragma once
// Runs quorvane-cli commands in the test process and checks the shape every refused command
// line shares.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace CliTest {

// A file's bytes as they are on disk (empty when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Run {
    int rc;
    std::string out;
    std::string err;
};

inline Run RunCli(const Quorvane::Args& args, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    Quorvane::CliStreams io{in, out, err};
    const int rc = Quorvane::RunCommand(args, io);
    return {rc, out.str(), err.str()};
}

// A command line the command must refuse; args start with the command word.
struct Refusal {
    Quorvane::Args args;
    int rc;
    std::string message;  // a part of the one line on standard error
};

// Each case exits with its status and ends standard error with one line that names the command
// and holds the message; a usage error writes only that line (the reading problems of an input
// may come before a file error). Nothing reaches standard output, and the output file, when one
// is named, is not created.
inline void ExpectRefusals(const std::vector<Refusal>& cases, const std::string& output = {})
{
    for (const Refusal& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Run r = RunCli(c.args, "look\n");
        EXPECT_EQ(r.rc, c.rc) << r.err;
        ASSERT_FALSE(r.err.empty());
        ASSERT_EQ(r.err.back(), '\n') << r.err;
        const std::size_t start = r.err.rfind('\n', r.err.size() - 2);
        const std::string last = r.err.substr(start == std::string::npos ? 0 : start + 1);
        EXPECT_EQ(last.rfind("quorvane-cli " + c.args.at(0) + ": ", 0), 0u) << r.err;
        EXPECT_NE(last.find(c.message), std::string::npos) << r.err;
        if (c.rc == Quorvane::ExitUsage) {
            EXPECT_EQ(last, r.err);
        }
        EXPECT_EQ(r.out, "");
        if (!output.empty()) {
            EXPECT_FALSE(std::filesystem::exists(output));
        }
    }
}

} // namespace CliTest
