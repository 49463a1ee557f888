// info: what a set of world files holds and what went wrong reading them.

#include <ostream>

#include "cli/Cli.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

constexpr const char* Usage = "info <inputs...>";

// Arguments are parsed by hand. A "--" ends the options, so later names beginning with '-' are
// read as files. A lone "-" is always a file name, because only arguments longer than one
// character count as options. Every usage error returns before any file is read.
int Info(const Args& args, CliStreams& io)
{
    std::vector<std::string> inputs;
    bool optionsEnded = false;
    for (const std::string& a : args) {
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            io.err << "quorvane-cli info: unknown option '" << a << "' (usage: quorvane-cli " << Usage << ")\n";
            return ExitUsage;
        } else if (a.empty()) {
            io.err << "quorvane-cli info: empty input file name (usage: quorvane-cli " << Usage << ")\n";
            return ExitUsage;
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty()) {
        io.err << "quorvane-cli info: no input files (usage: quorvane-cli " << Usage << ")\n";
        return ExitUsage;
    }

    World world;
    std::string failed;
    if (!LoadWorld(inputs, world, failed)) {
        io.err << "quorvane-cli info: cannot open '" << failed << "'\n";
        return ExitFileError;
    }

    // One line per input gives the records that input added; the total line appears only when
    // there are several inputs.
    for (const InputReport& input : world.inputs)
        io.out << input.path << ": " << DescribeCounts(input.read) << "\n";
    if (world.inputs.size() > 1)
        io.out << "total: " << DescribeCounts(CountRecords(world.area)) << "\n";

    std::string problems;
    for (const InputReport& input : world.inputs)
        problems += PrefixLines(input.messages, input.path);
    if (problems.empty()) {
        io.out << "no reading problems\n";
    } else {
        // Each problem line ends in a line feed from PrefixLines, so counting line feeds counts
        // the problem lines.
        std::size_t lines = 0;
        for (char c : problems)
            lines += c == '\n';
        io.out << "reading problems (" << lines << "):\n" << problems;
    }
    return ExitOk;
}

CommandRegistrar reg("info", Usage, Info);

} // namespace

} // namespace Quorvane
