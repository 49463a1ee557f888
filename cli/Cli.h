#pragma once
// quorvane-cli: one registered command per file.

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane {

using Args = std::vector<std::string>;
// Standard input, output and error of a command, replaceable by tests.
struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};
using CommandFn = int (*)(const Args& args, CliStreams& io);

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* usage, CommandFn fn);
};

// Exit codes shared by every command.
enum ExitCode : int { ExitOk = 0, ExitFileError = 1, ExitUsage = 2 };

int RunCli(int argc, char** argv);
int RunCommand(const Args& argv, CliStreams& io);  // argv[0] is the command name
std::string Usage();
// Every registered command's name and usage line, by name.
std::vector<std::pair<std::string, std::string>> CommandTable();

} // namespace Quorvane
