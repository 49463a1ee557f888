#include "cli/Cli.h"

#include <iostream>
#include <map>

namespace Quorvane {

namespace {
struct Command {
    const char* usage;
    CommandFn fn;
};
std::map<std::string, Command>& Commands()
{
    static std::map<std::string, Command> commands;
    return commands;
}
} // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, CommandFn fn)
{
    Commands()[name] = Command{usage, fn};
}

std::string Usage()
{
    std::string text = "usage: quorvane-cli <command> [arguments]\ncommands:\n";
    for (const auto& [name, c] : Commands())
        text += "  " + std::string(c.usage) + "\n";
    return text;
}

int RunCommand(const Args& argv, CliStreams& io)
{
    if (argv.empty() || argv[0] == "-h" || argv[0] == "--help" || argv[0] == "help") {
        io.err << Usage();
        return argv.empty() ? ExitUsage : ExitOk;
    }
    auto it = Commands().find(argv[0]);
    if (it == Commands().end()) {
        io.err << "quorvane-cli: unknown command '" << argv[0] << "'\n" << Usage();
        return ExitUsage;
    }
    return it->second.fn(Args(argv.begin() + 1, argv.end()), io);
}

int RunCli(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    Args args(argv + 1, argv + argc);
    CliStreams io{std::cin, std::cout, std::cerr};
    const int rc = RunCommand(args, io);
    std::cout.flush();
    return rc;
}

} // namespace Quorvane
