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
    std::string text = "usage: quorvane-cli <command> [arguments]\n"
                       "       quorvane-cli help <command>\n"
                       "       quorvane-cli --version\n"
                       "commands:\n";
    for (const auto& [name, c] : Commands())
        text += "  " + std::string(c.usage) + "\n";
    return text;
}

namespace {

// What `help <command>` says beyond the usage line.
const std::map<std::string, const char*>& Explanations()
{
    static const std::map<std::string, const char*> texts{
        {"check",
         "Reads one area file and checks its texts for typing mistakes, as the simulator's acheck\n"
         "does, without walking to a room first. --verbose also names every text that was checked.\n"
         "Findings go to standard output; reading problems of the file go to standard error.\n"},
        {"convert",
         "Reads world files of any kind (.are .wld .mob .obj .shp .zon) and writes all their records\n"
         "as one file in canonical form; the output's extension chooses its kind (.are for a whole\n"
         "area, or the extension of one record kind).\n"},
        {"import-merc",
         "Reads an area file of the Merc 2.2 family and writes it as a Gloamweald file, as the\n"
         "editor's Import does; the output's extension chooses its kind. Merc sections that have no\n"
         "Gloamweald counterpart (help entries) are left out.\n"},
        {"info",
         "Reads world files and prints how many records of each kind they hold, with the range of\n"
         "their numbers, and what the readers reported.\n"},
        {"map",
         "Draws the room map as the editor lays it out, one page per zone (a room's zone is the zone\n"
         "number on its room line). -o chooses the output by its extension: .png or .svg writes one\n"
         "page at full size, every room's number and name legible (a world of several zones needs\n"
         "--zone); .pdf writes an atlas: an index of the zones with their page numbers, then a page for\n"
         "each level of each zone, whose stubs name the page they lead to. Any other extension is a\n"
         "usage error. --json prints the layout instead: each room with its zone and rectangle, each\n"
         "exit with its drawn line (\"points\": [[x,y],...] in page coordinates) or \"stub\": true and\n"
         "the zone of its destination (\"toZone\", null for a room no file holds).\n"
         "  --zone N   only the page of zone N, for every kind of output\n"
         "  --level N  only the rooms of level N\n"},
        {"renumber",
         "Moves the numbers of an area's records to a new range starting at --base, keeping every\n"
         "reference between them; --no-<kind> leaves that kind's numbers as they are.\n"},
        {"sim",
         "Runs the simulator console in a terminal over the given world files: commands come from\n"
         "standard input, one per line (goto, look, n/e/s/w/u/d, exits, dig, zload, acheck, help);\n"
         "--echo also writes each command after its prompt, as the editor's console shows it.\n"},
    };
    return texts;
}

int Help(const Args& argv, CliStreams& io)
{
    if (argv.size() < 2) {
        io.err << Usage();
        return ExitOk;
    }
    auto it = Commands().find(argv[1]);
    if (it == Commands().end()) {
        io.err << "quorvane-cli help: unknown command '" << argv[1] << "'\n" << Usage();
        return ExitUsage;
    }
    io.out << "usage: quorvane-cli " << it->second.usage << "\n";
    auto text = Explanations().find(argv[1]);
    if (text != Explanations().end())
        io.out << "\n" << text->second;
    return ExitOk;
}

} // namespace

int RunCommand(const Args& argv, CliStreams& io)
{
    if (!argv.empty() && argv[0] == "--version") {
        io.out << "quorvane-cli " << QUORVANE_VERSION << "\n";
        return ExitOk;
    }
    if (!argv.empty() && argv[0] == "help")
        return Help(argv, io);
    if (argv.empty() || argv[0] == "-h" || argv[0] == "--help") {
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
