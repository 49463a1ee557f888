// check: the simulator's area checker over one area or record file, without walking to a room first; with
// --refs, the reference checker over any number of world files read as one world.

#include <filesystem>
#include <ostream>
#include <set>

#include "Diku/AreaChecker.h"
#include "Diku/Diagnostics.h"
#include "Diku/RefChecker.h"
#include "cli/Cli.h"
#include "cli/ConsoleOutput.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

// The two forms show the split between the modes: the text check takes exactly one file, while
// --refs takes any number of files. This string is both the registered usage line and the hint in
// every usage error.
constexpr const char* Usage =
    "check [--verbose] <file> | check --refs [--format text|json] [--one-way] [--unreachable] <files...>";

// Exit status of the reference check: errors found, as a compiler does.
constexpr int ExitFindings = 1;

// Every argument problem returns ExitUsage (2), so a caller can tell it apart from findings or an
// unreadable file (both 1).
int UsageError(CliStreams& io, const std::string& problem)
{
    io.err << "quorvane-cli check: " << problem << " (usage: quorvane-cli " << Usage << ")\n";
    return ExitUsage;
}

// Gives an empty label when InfoOf knows no entry for the kind; the label is only passed on to
// LoadWorldFile.
const char* KindName(WorldFileKind kind)
{
    const Diku::KindInfo* info = InfoOf(kind);
    return info ? info->singular : "";
}

// Adds "s" unless n is 1: Count(0, "error") is "0 errors", and Count(1, "note") is "1 note".
std::string Count(int n, const char* one)
{
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

int CheckRefs(const std::vector<std::string>& inputs, bool json, const Diku::RefCheckOptions& options,
              CliStreams& io)
{
    if (inputs.empty())
        return UsageError(io, "no world file");
    // Inputs are compared by their weakly canonical paths, so "a.wld" and "./a.wld" collide and
    // one file named two ways is refused. A path whose canonical form fails (ec set) is left out
    // of the comparison.
    std::set<std::filesystem::path> named;
    for (const std::string& path : inputs) {
        std::error_code ec;
        const auto canonical = std::filesystem::weakly_canonical(path, ec);
        if (!ec && !named.insert(canonical).second)
            return UsageError(io, "'" + path + "' is named more than once");
    }
    // Sized up front so each slot matches its input. All files are loaded before any check, and
    // the first that fails to load ends the command with ExitUsage.
    std::vector<Diku::LoadedWorldFile> loaded(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& path = inputs[i];
        std::error_code ec;
        // A directory opens as an empty stream; it is no world file.
        if (std::filesystem::is_directory(path, ec) ||
            !Diku::LoadWorldFile(path, KindName(KindOfPath(path)), loaded[i])) {
            io.err << "quorvane-cli check: cannot open '" << path << "'\n";
            return ExitUsage;
        }
    }
    // Only the checked part of each loaded file is moved on to the checker; the loaded entries are
    // not used after this.
    std::vector<Diku::CheckedFile> files;
    files.reserve(loaded.size());
    for (Diku::LoadedWorldFile& l : loaded)
        files.push_back(std::move(l.checked));
    const Diku::RefCheckResult result = Diku::CheckReferences(files, options);

    if (json) {
        io.out << Diku::FindingsToJson(result.findings);
    } else {
        for (const Diku::Finding& f : result.findings)
            io.out << Diku::FormatFinding(f) << '\n';
    }
    // For each kind with no records in the inputs, reports how many references to that kind went
    // unchecked. For example, kind "mobile" with 3 gives "no mobiles in the checked files; 3
    // numbers naming mobiles not checked".
    for (const auto& [kind, references] : result.notChecked)
        io.err << "quorvane-cli check: no " << kind << "s in the checked files; " << references << " "
               << (references == 1 ? "number" : "numbers") << " naming " << kind << "s not checked\n";
    // The summary goes to standard error, so standard output holds only findings, and a JSON array
    // stays alone there. For example, 2 errors, 1 warning and 0 notes over 3 inputs gives "2
    // errors, 1 warning in 3 files"; notes appear only when there is at least one.
    io.err << "quorvane-cli check: " << Count(result.errors, "error") << ", " << Count(result.warnings, "warning");
    if (result.notes > 0)
        io.err << ", " << Count(result.notes, "note");
    io.err << " in " << Count(static_cast<int>(inputs.size()), "file") << "\n";
    io.out.flush();
    // Only errors set exit status 1; warnings and notes alone still give ExitOk.
    return result.errors > 0 ? ExitFindings : ExitOk;
}

int Check(const Args& args, CliStreams& io)
{
    bool verbose = false;
    bool refs = false;
    bool json = false;
    bool formatGiven = false;
    Diku::RefCheckOptions options;
    bool optionsEnded = false;
    std::vector<std::string> inputs;
    // Options and inputs may be mixed in any order. After "--", every argument is an input, so a
    // file whose name starts with '-' can be named. A lone "-" is always an input because of the
    // size check.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "--verbose") {
            verbose = true;
        } else if (!optionsEnded && a == "--refs") {
            refs = true;
        } else if (!optionsEnded && a == "--one-way") {
            options.oneWay = true;
        } else if (!optionsEnded && a == "--unreachable") {
            options.unreachable = true;
        } else if (!optionsEnded && (a == "--format" || a.rfind("--format=", 0) == 0)) {
            std::string value;
            if (a == "--format") {
                if (i + 1 >= args.size())
                    return UsageError(io, "'--format' needs text or json");
                value = args[++i];
            } else {
                value = a.substr(9);
            }
            if (value != "text" && value != "json")
                return UsageError(io, "unknown format '" + value + "' (text or json)");
            json = value == "json";
            formatGiven = true;
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            return UsageError(io, "unknown option '" + a + "'");
        } else {
            inputs.push_back(a);
        }
    }
    // In ref mode an empty name is refused here. In text mode the same case is caught together
    // with the count check.
    if (refs) {
        if (verbose)
            return UsageError(io, "'--verbose' belongs to the text check, not to '--refs'");
        for (const std::string& in : inputs)
            if (in.empty())
                return UsageError(io, "empty file name");
        return CheckRefs(inputs, json, options, io);
    }
    // Options that only the reference checker reads are refused in text mode rather than silently
    // ignored.
    if (formatGiven || options.oneWay || options.unreachable)
        return UsageError(io, "'--format', '--one-way' and '--unreachable' go with '--refs'");

    if (inputs.size() != 1 || inputs[0].empty())
        return UsageError(io, inputs.empty() ? "no file to check" : "one file at a time");
    const std::string& path = inputs[0];
    const WorldFileKind kind = KindOfPath(path);

    // A stand-alone record file is read into its place in an area, and only its section is checked,
    // as the editor's console does in a room file's window.
    Diku::AreFile area;
    // Starts at -1, so a directory, which is never loaded, falls into the cannot-open branch. Any
    // non-zero result from Load counts as a failure.
    int rc = -1;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        // Gathers what the readers report while loading and prints it with each line prefixed by
        // the path. This happens even when the load then fails.
        Diku::DiagnosticCapture capture;
        switch (kind) {
        case WorldFileKind::Area: rc = area.Load(path); break;
        case WorldFileKind::Rooms: rc = area.rooms.Load(path); break;
        case WorldFileKind::Mobiles: rc = area.mobiles.Load(path); break;
        case WorldFileKind::Objects: rc = area.objects.Load(path); break;
        case WorldFileKind::Shops: rc = area.shops.Load(path); break;
        case WorldFileKind::Zones: rc = area.zones.Load(path); break;
        }
        io.err << PrefixLines(capture.Text(), path);
    }
    if (rc != 0) {
        io.err << "quorvane-cli check: cannot open '" << path << "'\n";
        // In text mode an unopenable file gives ExitFileError, whereas ref mode gives ExitUsage
        // for the same case.
        return ExitFileError;
    }

    // The checker's CR LF output goes through LineFeedWriter. The Flush after the switch is
    // needed, because it writes a final CR that was held back.
    LineFeedWriter writer(io.out);
    Diku::AreaChecker checker([&writer](const std::string& text) { writer.Write(text); });
    switch (kind) {
    // Only the whole-area case passes the area itself along with its rooms; record files get the
    // check of their own section alone.
    case WorldFileKind::Area: checker.CheckArea(area.rooms, area, verbose); break;
    case WorldFileKind::Rooms: checker.CheckRooms(area.rooms, verbose); break;
    case WorldFileKind::Mobiles: checker.CheckMobiles(area.mobiles, verbose); break;
    case WorldFileKind::Objects: checker.CheckObjects(area.objects, verbose); break;
    case WorldFileKind::Shops: checker.CheckShops(area.shops, verbose); break;
    case WorldFileKind::Zones: checker.CheckZones(area.zones, verbose); break;
    }
    writer.Flush();
    return ExitOk;
}

// This static object registers "check" during program start-up, before RunCli looks any command
// up.
CommandRegistrar reg("check", Usage, Check);

} // namespace

} // namespace Quorvane
