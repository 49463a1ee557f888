// convert: reads world files of any kind and writes their records as one file, chosen by extension,
// each in its canonical form, but for what the game relies on (damaged records as read, the zones'
// file order, the end record, the shop head's tilde).

#include <ostream>

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

constexpr const char* Usage = "convert <inputs...> -o <output>";

int UsageError(CliStreams& io, const std::string& problem)
{
    io.err << "quorvane-cli convert: " << problem << " (usage: quorvane-cli " << Usage << ")\n";
    return ExitUsage;
}

int Convert(const Args& args, CliStreams& io)
{
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(args, {}, {}, line, problem))
        return UsageError(io, problem);
    if (line.inputs.empty())
        return UsageError(io, "no input files");
    if (!line.haveOutput)
        return UsageError(io, "no output file (-o)");
    const std::vector<std::string>& inputs = line.inputs;
    const std::string& output = line.output;

    World world;
    std::string failed;
    const bool loaded = LoadWorld(inputs, world, failed);
    for (const InputReport& input : world.inputs)
        io.err << PrefixLines(input.messages, input.path);
    if (!loaded) {
        io.err << "quorvane-cli convert: cannot open '" << failed << "'\n";
        return ExitFileError;
    }

    // Converting is normalising: every record in the canonical form its writer gives, save what
    // the model's canonical writing keeps as read.
    return WriteAndReport(world.area, output, "convert", "", io, true);
}

CommandRegistrar reg("convert", Usage, Convert);

} // namespace

} // namespace Quorvane
