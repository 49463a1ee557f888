// convert: reads world files of any kind and writes their records as one file, chosen by extension.

#include <ostream>

#include "cli/Cli.h"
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
    std::vector<std::string> inputs;
    std::string output;
    bool haveOutput = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && (a == "-o" || a == "--output")) {
            if (haveOutput)
                return UsageError(io, "more than one output given");
            if (i + 1 >= args.size() || args[i + 1].empty())
                return UsageError(io, "'" + a + "' needs an output file");
            output = args[++i];
            haveOutput = true;
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            return UsageError(io, "unknown option '" + a + "'");
        } else if (a.empty()) {
            return UsageError(io, "empty input file name");
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty())
        return UsageError(io, "no input files");
    if (!haveOutput)
        return UsageError(io, "no output file (-o)");

    World world;
    std::string failed;
    const bool loaded = LoadWorld(inputs, world, failed);
    for (const InputReport& input : world.inputs)
        io.err << PrefixLines(input.messages, input.path);
    if (!loaded) {
        io.err << "quorvane-cli convert: cannot open '" << failed << "'\n";
        return ExitFileError;
    }

    const OutputReport written = WriteWorld(world.area, output);
    if (!written.ok) {
        io.err << "quorvane-cli convert: cannot write '" << output << "'\n";
        return ExitFileError;
    }
    const std::string leftOut = DescribeLeftOut(written, output);
    if (!leftOut.empty())
        io.err << "quorvane-cli convert: " << leftOut << "\n";
    KindCounts counts = CountRecords(world.area);
    if (written.kind != WorldFileKind::Area) {
        const auto kind = static_cast<std::size_t>(written.kind);
        const int n = counts[kind];
        counts = KindCounts{};
        counts[kind] = n;
    }
    io.out << "wrote " << DescribeCounts(counts) << " to " << output << "\n";
    return ExitOk;
}

CommandRegistrar reg("convert", Usage, Convert);

} // namespace

} // namespace Quorvane
