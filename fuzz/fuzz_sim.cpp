// The simulator on a loaded example area: each input line is one console command (zload and
// acheck included). Text before a line "%%" is read as a second area that the commands can
// walk into, and a line "%close" closes that second area while the console may stand in it,
// as closing another document does.


#include "FuzzSupport.h"

#include "Diku/AreFile.h"
#include "Diku/Simulator.h"

namespace {

std::string g_world;

class Console : public Diku::Simulator {
public:
    void Output(const std::string& text) override { written += text.size(); }
    std::size_t written = 0;
};

// A long enough run of commands reaches every state; more only slows the search.
constexpr int MaxCommands = 200;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    g_world = Fuzz::ExampleWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    std::string text = TextReader::Normalize(Fuzz::AsText(data, size));
    AreFile world;
    Fuzz::ReadInto(world, g_world);

    std::unique_ptr<AreFile> second;
    std::size_t commands = 0;
    if (text.rfind("%%\n", 0) == 0) {
        commands = 3;
    } else if (const std::size_t split = text.find("\n%%\n"); split != std::string::npos) {
        second = std::make_unique<AreFile>();
        Fuzz::ReadInto(*second, text.substr(0, split + 1));
        commands = split + 4;
    }

    Console console;
    console.ShowPrompt();
    int run = 0;
    while (commands < text.size() && run++ < MaxCommands) {
        const std::size_t nl = text.find('\n', commands);
        const std::string line = text.substr(commands, nl == std::string::npos ? std::string::npos : nl - commands);
        commands = nl == std::string::npos ? text.size() : nl + 1;
        if (line == "%close") {
            second.reset();
            continue;
        }
        console.Execute(line);
        console.ShowPrompt();
    }
    return 0;
}
