// renumber: gives an area's records new virtual numbers from a base, as the area tree's Renumber
// dialog does, and writes the result.

#include <ostream>

#include "Diku/Renumber.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

constexpr const char* Usage =
    "renumber <input> --base N [--no-mobiles] [--no-rooms] [--no-shops] [--no-objects] [--no-zones] [--force] "
    "-o <output>";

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
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(args, {{"--base", "a number"}},
                          {"--no-mobiles", "--no-rooms", "--no-shops", "--no-objects", "--no-zones", "--force"}, line,
                          problem))
        return UsageError(io, problem);
    // The argument checks run in this order, and all of them run before the base is parsed or any
    // file is read.
    if (line.inputs.size() > 1)
        return UsageError(io, "more than one input given");
    if (line.inputs.empty())
        return UsageError(io, "no input file");
    if (!line.values.count("--base"))
        return UsageError(io, "no base (--base N)");
    if (!line.haveOutput)
        return UsageError(io, "no output file (-o)");
    const std::string& input = line.inputs.front();
    const std::string& output = line.output;
    // "--base" is present, as checked above, so operator[] inserts nothing here.
    const std::string& baseText = line.values["--base"];
    Diku::RenumberSwitches switches;
    // Each --no- flag turns off renumbering for one kind; --no-objects clears doThings.
    switches.doMobiles = !line.flags.count("--no-mobiles");
    switches.doRooms = !line.flags.count("--no-rooms");
    switches.doShops = !line.flags.count("--no-shops");
    switches.doThings = !line.flags.count("--no-objects");
    switches.doZone = !line.flags.count("--no-zones");
    int base = 0;
    if (!ParseBase(baseText, base)) {
        io.err << "quorvane-cli renumber: the base must be an integer from " << Diku::RenumberBaseMin << " to "
               << Diku::RenumberBaseMax << ", not '" << baseText << "'\n";
        return ExitUsage;
    }

    World world;
    std::string failed;
    const bool loaded = LoadWorld({input}, world, failed);
    // Reading messages are printed before the failure check, so they show even when loading
    // failed.
    for (const InputReport& report : world.inputs)
        io.err << PrefixLines(report.messages, report.path);
    if (!loaded) {
        io.err << "quorvane-cli renumber: cannot open '" << failed << "'\n";
        return ExitFileError;
    }

    // A reference to another area that the new numbers would take over silently leads somewhere
    // else afterwards: refused unless the builder says so.
    const std::vector<Diku::CapturedReference> captured = Diku::FindCapturedReferences(world.area, base, switches);
    // With --force the same references are printed as warnings, and the renumbering goes ahead.
    const bool force = line.flags.count("--force") > 0;
    for (const Diku::CapturedReference& c : captured)
        io.err << input << ": " << (force ? "warning" : "error") << ": " << c.Text() << "\n";
    // Without --force, any captured reference stops the command before anything is written.
    if (!captured.empty() && !force) {
        io.err << "quorvane-cli renumber: " << captured.size()
               << " reference(s) to other areas would lead into the renumbered area; nothing was written "
                  "(--force renumbers all the same)\n";
        return ExitFileError;
    }

    // Changes world.area in place; WriteAndReport then writes the changed area to the output path.
    Diku::Renumber(world.area, base, switches);

    return WriteAndReport(world.area, output, "renumber", "renumbered from " + std::to_string(base) + "; ", io);
}

CommandRegistrar reg("renumber", Usage, RenumberArea);

} // namespace

} // namespace Quorvane
