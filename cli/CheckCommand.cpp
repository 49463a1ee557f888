// check: the simulator's area checker over one area file, without walking to a room first.

#include <filesystem>
#include <ostream>

#include "Diku/AreaChecker.h"
#include "Diku/Diagnostics.h"
#include "cli/Cli.h"
#include "cli/ConsoleOutput.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

constexpr const char* Usage = "check [--verbose] <area.are>";

int UsageError(CliStreams& io, const std::string& problem)
{
    io.err << "quorvane-cli check: " << problem << " (usage: quorvane-cli " << Usage << ")\n";
    return ExitUsage;
}

int Check(const Args& args, CliStreams& io)
{
    bool verbose = false;
    bool optionsEnded = false;
    std::vector<std::string> inputs;
    for (const std::string& a : args) {
        if (!optionsEnded && a == "--verbose")
            verbose = true;
        else if (!optionsEnded && a == "--")
            optionsEnded = true;
        else if (!optionsEnded && a.size() > 1 && a[0] == '-')
            return UsageError(io, "unknown option '" + a + "'");
        else
            inputs.push_back(a);
    }
    if (inputs.size() != 1 || inputs[0].empty())
        return UsageError(io, inputs.empty() ? "no area file" : "one area file at a time");
    const std::string& path = inputs[0];
    if (KindOfPath(path) != WorldFileKind::Area)
        return UsageError(io, "'" + path + "' is a stand-alone record file; the checker reads an area file");

    Diku::AreFile area;
    int rc = -1;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        Diku::DiagnosticCapture capture;
        rc = area.Load(path);
        io.err << PrefixLines(capture.Text(), path);
    }
    if (rc != 0) {
        io.err << "quorvane-cli check: cannot open '" << path << "'\n";
        return ExitFileError;
    }

    LineFeedWriter writer(io.out);
    Diku::AreaChecker checker([&writer](const std::string& text) { writer.Write(text); });
    checker.CheckArea(area.rooms, area, verbose);
    writer.Flush();
    return ExitOk;
}

CommandRegistrar reg("check", Usage, Check);

} // namespace

} // namespace Quorvane
