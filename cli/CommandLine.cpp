/*
 * Shared by the file commands. ParseCommandLine splits arguments in one pass into inputs, one
 * output and the options each command declares. WriteAndReport writes the finished area through
 * WriteWorld and reports failure, left-out parts and record counts with the command's name.
 */
#include "cli/CommandLine.h"

#include <ostream>

namespace Quorvane {

bool ParseCommandLine(const Args& args, const std::map<std::string, std::string>& valueOptions,
                      const std::set<std::string>& flagOptions, CommandLine& line, std::string& error)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An argument is an option only if it comes before "--", starts with '-', and is longer
        // than one character. A lone "-" and anything after "--" are inputs.
        const bool option = !optionsEnded && a.size() > 1 && a[0] == '-';
        // -o and --output are matched before valueOptions, so a command cannot redefine them. Only
        // one output is allowed, and an empty output name is refused. The next argument is taken
        // as the output even when it starts with '-'.
        if (option && (a == "-o" || a == "--output")) {
            if (line.haveOutput) {
                error = "more than one output given";
                return false;
            }
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "'" + a + "' needs an output file";
                return false;
            }
            line.output = args[++i];
            line.haveOutput = true;
        } else if (option && a == "--") {
            optionsEnded = true;
        } else if (auto v = option ? valueOptions.find(a) : valueOptions.end(); v != valueOptions.end()) {
            if (i + 1 >= args.size()) {
                error = "'" + a + "' needs " + v->second;
                return false;
            }
            line.values[a] = args[++i];
        } else if (option && flagOptions.count(a)) {
            line.flags.insert(a);
        } else if (option) {
            error = "unknown option '" + a + "'";
            return false;
        } else if (a.empty()) {
            error = "empty input file name";
            return false;
        } else {
            line.inputs.push_back(a);
        }
    }
    return true;
}

int WriteAndReport(const Diku::AreFile& area, const std::string& output, const std::string& command,
                   const std::string& done, CliStreams& io, bool canonical)
{
    const OutputReport written = WriteWorld(area, output, canonical);
    if (!written.ok) {
        io.err << "quorvane-cli " << command << ": cannot write '" << output << "'";
        if (!written.message.empty())
            io.err << " (" << written.message << ")";
        io.err << "\n";
        return ExitFileError;
    }
    const std::string leftOut = DescribeLeftOut(written, output);
    if (!leftOut.empty())
        io.err << "quorvane-cli " << command << ": " << leftOut << "\n";
    // When one record kind is written, only that kind is reported. For example, writing a rooms
    // file from an area with 10 rooms and 5 mobiles reports only the 10 rooms; the counts are
    // indexed by the kind's enum value.
    KindCounts counts = CountRecords(area);
    if (written.kind != WorldFileKind::Area) {
        const auto kind = static_cast<std::size_t>(written.kind);
        const int n = counts[kind];
        counts = KindCounts{};
        counts[kind] = n;
    }
    io.out << done << "wrote " << DescribeCounts(counts) << " to " << output << "\n";
    return ExitOk;
}

} // namespace Quorvane
