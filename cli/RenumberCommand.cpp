// renumber: gives an area's records new virtual numbers from a base, as the area tree's Renumber
// dialog does, and writes the result.

#include <ostream>

#include "Diku/Renumber.h"
#include "cli/Cli.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

constexpr const char* Usage =
    "renumber <input> --base N [--no-mobiles] [--no-rooms] [--no-shops] [--no-objects] [--no-zones] -o <output>";

int UsageError(CliStreams& io, const std::string& problem)
{
    io.err << "quorvane-cli renumber: " << problem << " (usage: quorvane-cli " << Usage << ")\n";
    return ExitUsage;
}

// A whole decimal integer; anything else, or one beyond the range, gives false.
bool ParseBase(const std::string& text, int& base)
{
    std::size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    if (p == text.size())
        return false;
    long long v = 0;
    for (; p < text.size(); ++p) {
        if (text[p] < '0' || text[p] > '9')
            return false;
        v = v * 10 + (text[p] - '0');
        if (v > Diku::RenumberBaseMax)
            return false;
    }
    base = static_cast<int>(negative ? -v : v);
    return base >= Diku::RenumberBaseMin && base <= Diku::RenumberBaseMax;
}

int RenumberArea(const Args& args, CliStreams& io)
{
    std::string input, output, baseText;
    bool haveInput = false, haveOutput = false, haveBase = false, optionsEnded = false;
    Diku::RenumberSwitches switches;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && (a == "-o" || a == "--output")) {
            if (haveOutput)
                return UsageError(io, "more than one output given");
            if (i + 1 >= args.size() || args[i + 1].empty())
                return UsageError(io, "'" + a + "' needs an output file");
            output = args[++i];
            haveOutput = true;
        } else if (!optionsEnded && a == "--base") {
            if (i + 1 >= args.size())
                return UsageError(io, "'--base' needs a number");
            baseText = args[++i];
            haveBase = true;
        } else if (!optionsEnded && a == "--no-mobiles") {
            switches.doMobiles = false;
        } else if (!optionsEnded && a == "--no-rooms") {
            switches.doRooms = false;
        } else if (!optionsEnded && a == "--no-shops") {
            switches.doShops = false;
        } else if (!optionsEnded && a == "--no-objects") {
            switches.doThings = false;
        } else if (!optionsEnded && a == "--no-zones") {
            switches.doZone = false;
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            return UsageError(io, "unknown option '" + a + "'");
        } else if (a.empty()) {
            return UsageError(io, "empty input file name");
        } else if (haveInput) {
            return UsageError(io, "more than one input given");
        } else {
            input = a;
            haveInput = true;
        }
    }
    if (!haveInput)
        return UsageError(io, "no input file");
    if (!haveBase)
        return UsageError(io, "no base (--base N)");
    if (!haveOutput)
        return UsageError(io, "no output file (-o)");
    int base = 0;
    if (!ParseBase(baseText, base)) {
        io.err << "quorvane-cli renumber: the base must be an integer from " << Diku::RenumberBaseMin << " to "
               << Diku::RenumberBaseMax << ", not '" << baseText << "'\n";
        return ExitUsage;
    }

    World world;
    std::string failed;
    const bool loaded = LoadWorld({input}, world, failed);
    for (const InputReport& report : world.inputs)
        io.err << PrefixLines(report.messages, report.path);
    if (!loaded) {
        io.err << "quorvane-cli renumber: cannot open '" << failed << "'\n";
        return ExitFileError;
    }

    Diku::Renumber(world.area, base, switches);

    const OutputReport written = WriteWorld(world.area, output);
    if (!written.ok) {
        io.err << "quorvane-cli renumber: cannot write '" << output << "'\n";
        return ExitFileError;
    }
    const std::string leftOut = DescribeLeftOut(written, output);
    if (!leftOut.empty())
        io.err << "quorvane-cli renumber: " << leftOut << "\n";
    KindCounts counts = CountRecords(world.area);
    if (written.kind != WorldFileKind::Area) {
        const auto kind = static_cast<std::size_t>(written.kind);
        const int n = counts[kind];
        counts = KindCounts{};
        counts[kind] = n;
    }
    io.out << "renumbered from " << base << "; wrote " << DescribeCounts(counts) << " to " << output << "\n";
    return ExitOk;
}

CommandRegistrar reg("renumber", Usage, RenumberArea);

} // namespace

} // namespace Quorvane
