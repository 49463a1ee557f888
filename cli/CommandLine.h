#pragma once
// What the file commands share: splitting their arguments, and writing the world they made
// with the same messages.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

struct CommandLine {
    std::vector<std::string> inputs;
    std::string output;
    bool haveOutput = false;
    std::map<std::string, std::string> values;  // options that take the next argument
    std::set<std::string> flags;                // options given alone
};

// Splits args into inputs, "-o"/"--output" and the known options; "--" ends the options.
// valueOptions maps each option that takes a value to what the value is ("a number").
// Returns false with the problem in error.
bool ParseCommandLine(const Args& args, const std::map<std::string, std::string>& valueOptions,
                      const std::set<std::string>& flagOptions, CommandLine& line, std::string& error);

// Writes the area to output by its extension and reports it as "quorvane-cli <command>" does:
// a failed write on standard error (exit 1), what a stand-alone output left out, and
// "<done>wrote <counts> to <output>" on standard output.
// canonical: every record through its writer (convert); otherwise records nobody changed are
// written as they were read.
int WriteAndReport(const Diku::AreFile& area, const std::string& output, const std::string& command,
                   const std::string& done, CliStreams& io, bool canonical = false);

} // namespace Quorvane
