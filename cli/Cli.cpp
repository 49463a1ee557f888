/*
 * Keeps the table of commands and dispatches to them. Each command file's static CommandRegistrar
 * adds its name, usage line and function to one map. The map lives in a function-local static, so
 * it exists before any registrar uses it, whatever order the files are initialised in. RunCli
 * turns argv into Args and wraps the standard streams. RunCommand answers --version, help, -h and
 * --help itself, and otherwise passes the remaining arguments to the named command. Usage,
 * CommandTable and Help read the same map, so they list commands sorted by name.
 */
#include "cli/Cli.h"

#include <iostream>
#include <map>

namespace Quorvane {

namespace {
// One registry entry: the usage line shown in listings and help, and the function RunCommand
// calls.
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
    // operator[] replaces an existing entry, so a second registration under the same name
    // overrides the first.
    Commands()[name] = Command{usage, fn};
}

// The fixed header lines come first, then one usage line per command, in the map's name order.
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

// Pairs each name with its usage line, in the same sorted order that Usage prints.
std::vector<std::pair<std::string, std::string>> CommandTable()
{
    std::vector<std::pair<std::string, std::string>> table;
    for (const auto& [name, c] : Commands())
        table.emplace_back(name, c.usage);
    return table;
}

namespace {

// What `help <command>` says beyond the usage line.
const std::map<std::string, const char*>& Explanations()
{
    // Keyed by command name. A registered command with no entry here gets only its usage line from
    // Help.
    static const std::map<std::string, const char*> texts{
        {"check",
         "Without --refs: reads one area file and checks the texts of its rooms, mobiles, objects,\n"
         "zones and shops for typing mistakes, as the simulator's acheck does, without walking to a\n"
         "room first; a record file (.wld .mob .obj .shp .zon) has its own kind checked. Only\n"
         "records with findings are named, each finding on one line.\n"
         "  --verbose        also report empty texts and doubtful capitals in mid-sentence.\n"
         "\n"
         "With --refs: reads any number of world files (.are .wld .mob .obj .shp .zon) as one world\n"
         "and checks the numbers they name: exits, teleports, resets and shops that lead to records\n"
         "the files do not hold (errors), numbers used twice (errors), door keys that are no object,\n"
         "resets in a doubtful order or position (warnings). Each finding is one line,\n"
         "file:line: severity: message [rule]; the counts go to standard error. The exit status is 1\n"
         "when errors were found.\n"
         "  --format text|json  print the findings as lines (the default) or as one JSON array.\n"
         "  --one-way        add a note for each exit whose room has no exit back.\n"
         "  --unreachable    add a note for each room that no exit or teleport leads to.\n"
         "\n"
         "Findings go to standard output; reading problems of the files go to standard error.\n"},
        {"convert",
         "Reads world files of any kind (.are .wld .mob .obj .shp .zon) and writes all their records\n"
         "as one file in canonical form, but keeps what a game server relies on: damaged records as\n"
         "read, zones in their file order, a file's end record (#99999, #9999), shop heads with their\n"
         "tilde, and no zone line longer than 79 characters.\n"
         "  -o, --output <output>  the file to write; its extension chooses its kind (.are for a\n"
         "                   whole area, or the extension of one record kind).\n"},
        {"import-merc",
         "Reads an area file of the Merc 2.2 family and writes it as a Gloamweald file, as the\n"
         "editor's Import does. Merc sections that have no Gloamweald counterpart (help entries) are\n"
         "left out.\n"
         "  -o, --output <output>  the file to write; its extension chooses its kind.\n"},
        {"info",
         "Reads world files and prints, for each and in total, how many records of each kind they\n"
         "hold, then what the readers reported (or \"no reading problems\"). It has no options.\n"},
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
         "Moves the numbers of an area's records to a new range, keeping every reference between\n"
         "them (exits, resets, shops, keys). A reference from the area to a number outside it that\n"
         "the new range would take over is named and nothing is written (exit status 1).\n"
         "  --base N         the first number of the new range, from 1 to 60000.\n"
         "  --no-mobiles, --no-objects, --no-rooms, --no-shops, --no-zones\n"
         "                   leave the numbers of that kind as they are.\n"
         "  --force          renumber all the same, printing those references as warnings.\n"
         "  -o, --output <output>  the file to write; its extension chooses its kind.\n"},
        {"sim",
         "Runs the simulator console in a terminal over the given world files: commands come from\n"
         "standard input, one per line (goto, look, n/e/s/w/u/d, exits, dig, delete, teleport,\n"
         "zload, acheck, help), and the console's answers go to standard output.\n"
         "  --echo           also write each command after its prompt, as the editor's console\n"
         "                   shows it.\n"},
    };
    return texts;
}

// argv[0] is "help" and argv[1] is the command; any further arguments are ignored. A bare "help"
// prints the general usage to standard error and exits 0, while an unknown name exits 2.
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
    // Help for a known command goes to standard output, unlike the general usage, which goes to
    // standard error.
    io.out << "usage: quorvane-cli " << it->second.usage << "\n";
    auto text = Explanations().find(argv[1]);
    if (text != Explanations().end())
        io.out << "\n" << text->second;
    return ExitOk;
}

} // namespace

int RunCommand(const Args& argv, CliStreams& io)
{
    // The checks run in this order: --version, then help, then empty, -h or --help. Empty
    // arguments print the usage and exit 2, while an explicit -h or --help exits 0.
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
    // The command receives its arguments without its own name.
    return it->second.fn(Args(argv.begin() + 1, argv.end()), io);
}

int RunCli(int argc, char** argv)
{
    // Unties the C++ streams from C stdio. The explicit flush of std::cout before returning makes
    // sure buffered output is written.
    std::ios::sync_with_stdio(false);
    // Skips argv[0], the program name.
    Args args(argv + 1, argv + argc);
    CliStreams io{std::cin, std::cout, std::cerr};
    const int rc = RunCommand(args, io);
    std::cout.flush();
    return rc;
}

} // namespace Quorvane
