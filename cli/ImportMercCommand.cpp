// import-merc: turns an area file of the Merc 2.2 family into a new area and writes it as
// convert writes, chosen by the output's extension.

#include <filesystem>
#include <ostream>

#include "Diku/Diagnostics.h"
#include "Diku/MercImporter.h"
#include "Diku/TextReader.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

constexpr const char* Usage = "import-merc <merc.are> -o <output>";

int UsageError(CliStreams& io, const std::string& problem)
{
    io.err << "quorvane-cli import-merc: " << problem << " (usage: quorvane-cli " << Usage << ")\n";
    return ExitUsage;
}

int ImportMerc(const Args& args, CliStreams& io)
{
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(args, {}, {}, line, problem))
        return UsageError(io, problem);
    if (line.inputs.size() > 1)
        return UsageError(io, "more than one Merc file given");
    if (line.inputs.empty())
        return UsageError(io, "no Merc file");
    if (!line.haveOutput)
        return UsageError(io, "no output file (-o)");
    const std::string& input = line.inputs.front();
    const std::string& output = line.output;

    // The importer says nothing of a file it cannot open; the command does.
    std::string text;
    std::error_code ec;
    if (std::filesystem::is_directory(input, ec) || !Diku::TextReader::ReadFile(input, text)) {
        io.err << "quorvane-cli import-merc: cannot open '" << input << "'\n";
        return ExitFileError;
    }

    Diku::AreFile area;
    {
        Diku::DiagnosticCapture capture;
        Diku::TextReader in(std::move(text));
        Diku::MercImporter::Instance().Import(in, area);
        io.err << PrefixLines(capture.Text(), input);
    }

    return WriteAndReport(area, output, "import-merc",
                          "imported " + DescribeCounts(CountRecords(area)) + " from " + input + "\n", io);
}

CommandRegistrar reg("import-merc", Usage, ImportMerc);

} // namespace

} // namespace Quorvane
