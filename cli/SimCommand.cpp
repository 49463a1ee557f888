// sim: the simulator console in a terminal. Command lines come from standard input; prompts and
// answers go to standard output as the desktop console shows them.

#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>

#include "Diku/Diagnostics.h"
#include "Diku/RecordKinds.h"
#include "Diku/Simulator.h"
#include "cli/Cli.h"
#include "cli/ConsoleOutput.h"
#include "cli/WorldInputs.h"

namespace Quorvane {

namespace {

constexpr const char* Usage = "sim [--echo] <inputs...>";

int UsageError(CliStreams& io, const std::string& problem)
{
    io.err << "quorvane-cli sim: " << problem << " (usage: quorvane-cli " << Usage << ")\n";
    return ExitUsage;
}

class TerminalSimulator : public Diku::Simulator {
public:
    explicit TerminalSimulator(std::ostream& out) : writer(out) {}
    void Output(const std::string& text) override { writer.Write(text); }
    void Flush() { writer.Flush(); }

private:
    LineFeedWriter writer;
};

// Every input stays the open file it is, so that the simulator sees the same world the editor
// would: a stand-alone room file has no area, and each area keeps its own files.
struct OpenWorld {
    std::vector<std::unique_ptr<Diku::AreFile>> areas;
    std::vector<std::unique_ptr<Diku::DikuFileBase>> files;

    // Returns false when the input cannot be opened.
    bool Open(const std::string& path, std::string& messages)
    {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            return false;
        Diku::DiagnosticCapture capture;
        int rc;
        if (const Diku::KindInfo* kind = InfoOf(KindOfPath(path))) {
            auto file = kind->newFile();
            rc = file->Load(path);
            files.push_back(std::move(file));
        } else {
            auto area = std::make_unique<Diku::AreFile>();
            rc = area->Load(path);
            areas.push_back(std::move(area));
        }
        messages = capture.Text();
        return rc == 0;
    }
};

int Sim(const Args& args, CliStreams& io)
{
    bool echo = false;
    bool optionsEnded = false;
    std::vector<std::string> inputs;
    for (const std::string& a : args) {
        if (!optionsEnded && a == "--echo")
            echo = true;
        else if (!optionsEnded && a == "--")
            optionsEnded = true;
        else if (!optionsEnded && a.size() > 1 && a[0] == '-')
            return UsageError(io, "unknown option '" + a + "'");
        else if (a.empty())
            return UsageError(io, "empty input file name");
        else
            inputs.push_back(a);
    }
    if (inputs.empty())
        return UsageError(io, "no input files");

    OpenWorld world;
    for (const std::string& path : inputs) {
        std::string messages;
        const bool opened = world.Open(path, messages);
        io.err << PrefixLines(messages, path);
        if (!opened) {
            io.err << "quorvane-cli sim: cannot open '" << path << "'\n";
            return ExitFileError;
        }
    }

    // Declared after the world, so it goes first and reports nothing while the files close.
    TerminalSimulator sim(io.out);
    sim.ShowPrompt();
    sim.Flush();
    std::string line;
    while (std::getline(io.in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (echo)
            io.out << line << '\n';
        sim.Execute(line);
        sim.ShowPrompt();
        sim.Flush();
    }
    io.out << '\n';
    io.out.flush();
    return ExitOk;
}

CommandRegistrar reg("sim", Usage, Sim);

} // namespace

} // namespace Quorvane
