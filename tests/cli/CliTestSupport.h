#pragma once
// Runs quorvane-cli commands in the test process and checks the shape every refused command
// line shares.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace CliTest {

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

// Each case exits with its status and writes one line to standard error, naming the command and
// holding the message; nothing reaches standard output, and the output file, when one is named,
// is not created.
inline void ExpectRefusals(const std::vector<Refusal>& cases, const std::string& output = {})
{
    for (const Refusal& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Run r = RunCli(c.args, "look\n");
        EXPECT_EQ(r.rc, c.rc) << r.err;
        EXPECT_EQ(r.err.rfind("quorvane-cli " + c.args.at(0) + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.out, "");
        if (!output.empty()) {
            EXPECT_FALSE(std::filesystem::exists(output));
        }
    }
}

} // namespace CliTest
