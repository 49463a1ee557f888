// map: the room map of a world, as the editor lays it out: as a PNG or SVG picture, or as JSON.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ostream>

#include "Diku/RoomLayout.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/WorldInputs.h"

#ifdef QUORVANE_MAP_IMAGES
#include <QGuiApplication>

#include <memory>

#include "map/MapPainter.h"
#endif

namespace Quorvane {

namespace {

constexpr const char* Usage = "map <inputs...> (-o <map.png|map.svg> | --json) [--level N]";

int UsageError(CliStreams& io, const std::string& problem)
{
    io.err << "quorvane-cli map: " << problem << " (usage: quorvane-cli " << Usage << ")\n";
    return ExitUsage;
}

// A JSON string. Texts of old world files are often not UTF-8: a byte that does not begin a
// well-formed UTF-8 sequence is taken as Latin-1, so the output is always valid JSON.
void WriteJsonString(std::ostream& out, const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    out << '"';
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out << '\\' << static_cast<char>(c);
        } else if (c == '\n') {
            out << "\\n";
        } else if (c == '\r') {
            out << "\\r";
        } else if (c == '\t') {
            out << "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out << "\\u00" << hex[c >> 4] << hex[c & 15];
        } else if (c < 0x80) {
            out << static_cast<char>(c);
        } else {
            std::size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
            bool wellFormed = length > 0 && i + length <= n;
            for (std::size_t k = 1; wellFormed && k < length; ++k)
                wellFormed = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
            if (wellFormed) {
                out.write(text.data() + i, static_cast<std::streamsize>(length));
                i += length - 1;
            } else {
                out << "\\u00" << hex[c >> 4] << hex[c & 15];
            }
        }
    }
    out << '"';
}

const char* Bool(bool b) { return b ? "true" : "false"; }

void WriteJson(std::ostream& out, const Diku::RoomLayout& layout, int level)
{
    out << "{\"rooms\":[";
    bool first = true;
    for (const Diku::PlacedRoom& r : layout.Rooms()) {
        if (!Diku::RoomLayout::OnLevel(r, level))
            continue;
        out << (first ? "\n" : ",\n") << "{\"vnum\":" << r.room->GetVnum() << ",\"name\":";
        WriteJsonString(out, r.room->NameRef());
        out << ",\"level\":" << r.level << ",\"left\":" << r.rect.left << ",\"top\":" << r.rect.top
            << ",\"right\":" << r.rect.right << ",\"bottom\":" << r.rect.bottom << ",\"placed\":\""
            << (r.stored ? "file" : "auto") << "\"}";
        first = false;
    }
    out << "],\n\"exits\":[";
    first = true;
    for (const Diku::PlacedExit& e : layout.Exits()) {
        const Diku::PlacedRoom& from = layout.Rooms()[static_cast<std::size_t>(e.from)];
        if (!Diku::RoomLayout::OnLevel(from, level))
            continue;
        out << (first ? "\n" : ",\n") << "{\"from\":" << from.room->GetVnum() << ",\"dir\":" << e.direction
            << ",\"to\":" << e.toVnum << ",\"door\":" << Bool(e.door) << ",\"locked\":" << Bool(e.locked)
            << ",\"oneWay\":" << Bool(e.oneWay) << "}";
        first = false;
    }
    out << "]}\n";
}

#ifdef QUORVANE_MAP_IMAGES
int WriteImage(const Diku::RoomLayout& layout, int level, const std::string& output, CliStreams& io)
{
    // Text needs fonts, and fonts need a GUI application; the offscreen platform asks for no display.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "quorvane-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QString error;
    if (!ExportMap(layout, level, QString::fromStdString(output), &error)) {
        io.err << "quorvane-cli map: " << error.toStdString() << "\n";
        return ExitFileError;
    }
    return ExitOk;
}
#endif

int Map(const Args& args, CliStreams& io)
{
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(args, {{"--level", "a level number"}}, {"--json"}, line, problem))
        return UsageError(io, problem);
    if (line.inputs.empty())
        return UsageError(io, "no input files");
    const bool json = line.flags.count("--json") > 0;
    if (json == line.haveOutput)
        return UsageError(io, json ? "give either -o or --json, not both" : "no output (-o FILE or --json)");

    int level = Diku::AllLevels;
    if (auto v = line.values.find("--level"); v != line.values.end()) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(v->second.c_str(), &end, 10);
        if (v->second.empty() || *end != '\0' || errno == ERANGE || n <= INT_MIN || n > INT_MAX)
            return UsageError(io, "the level must be an integer");
        level = static_cast<int>(n);
    }
#ifndef QUORVANE_MAP_IMAGES
    if (!json) {
        io.err << "quorvane-cli map: this build writes no images (it was built without Qt); use --json\n";
        return ExitUsage;
    }
#endif

    World world;
    std::string failed;
    const bool loaded = LoadWorld(line.inputs, world, failed);
    for (const InputReport& input : world.inputs)
        io.err << PrefixLines(input.messages, input.path);
    if (!loaded) {
        io.err << "quorvane-cli map: cannot open '" << failed << "'\n";
        return ExitFileError;
    }

    Diku::RoomLayout layout;
    layout.Build(world.area.rooms);
    if (level != Diku::AllLevels &&
        !std::binary_search(layout.Levels().begin(), layout.Levels().end(), level)) {
        io.err << "quorvane-cli map: no room lies on level " << level << "\n";
        return ExitFileError;
    }
    if (json) {
        WriteJson(io.out, layout, level);
        return ExitOk;
    }
#ifdef QUORVANE_MAP_IMAGES
    const int rc = WriteImage(layout, level, line.output, io);
    if (rc == ExitOk) {
        int shown = 0;
        for (const Diku::PlacedRoom& r : layout.Rooms())
            shown += Diku::RoomLayout::OnLevel(r, level);
        io.out << "wrote the map of " << shown << (shown == 1 ? " room" : " rooms") << " to " << line.output << "\n";
    }
    return rc;
#else
    return ExitUsage;
#endif
}

CommandRegistrar reg("map", Usage, Map);

} // namespace

} // namespace Quorvane
