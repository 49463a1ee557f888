// import-merc: turns an area file of the Merc 2.2 family into a new area and writes it as
// convert writes, chosen by the output's extension.

#include <filesystem>
#include <ostream>

#include "Diku/Diagnostics.h"
#include "Diku/MercImporter.h"
#include "Diku/TextReader.h"
#include "cli/Cli.h"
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
    std::string input, output;
    bool haveInput = false, haveOutput = false, optionsEnded = false;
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
        } else if (haveInput) {
            return UsageError(io, "more than one Merc file given");
        } else {
            input = a;
            haveInput = true;
        }
    }
    if (!haveInput)
        return UsageError(io, "no Merc file");
    if (!haveOutput)
        return UsageError(io, "no output file (-o)");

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

    const OutputReport written = WriteWorld(area, output);
    if (!written.ok) {
        io.err << "quorvane-cli import-merc: cannot write '" << output << "'\n";
        return ExitFileError;
    }
    const std::string leftOut = DescribeLeftOut(written, output);
    if (!leftOut.empty())
        io.err << "quorvane-cli import-merc: " << leftOut << "\n";
    KindCounts counts = CountRecords(area);
    io.out << "imported " << DescribeCounts(counts) << " from " << input << "\n";
    if (written.kind != WorldFileKind::Area) {
        const auto kind = static_cast<std::size_t>(written.kind);
        const int n = counts[kind];
        counts = KindCounts{};
        counts[kind] = n;
    }
    io.out << "wrote " << DescribeCounts(counts) << " to " << output << "\n";
    return ExitOk;
}

CommandRegistrar reg("import-merc", Usage, ImportMerc);

} // namespace

} // namespace Quorvane
