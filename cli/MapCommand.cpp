// map: the room map of a world, as the editor lays it out, a page per zone: as a PNG or SVG picture
// of one page, a PDF atlas of every page, or JSON.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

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

constexpr const char* Usage = "map <inputs...> (-o <map.png|map.svg|atlas.pdf> | --json) [--zone N] [--level N]";

// Prints the problem with the usage text and returns ExitUsage, so callers can write return
// UsageError(...).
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
                // Skips the continuation bytes just copied; the loop's ++i then moves past the
                // last one.
                i += length - 1;
            } else {
                out << "\\u00" << hex[c >> 4] << hex[c & 15];
            }
        }
    }
    out << '"';
}

const char* Bool(bool b) { return b ? "true" : "false"; }

// The rooms and exits of the pages, each page in its own coordinates.
void WriteJson(std::ostream& out, const std::vector<const Diku::RoomLayout*>& pages, int level)
{
    // The rooms array and the exits array each put an element on its own line. The first flag
    // decides whether a comma comes before the element.
    out << "{\"rooms\":[";
    bool first = true;
    for (const Diku::RoomLayout* layout : pages)
        for (const Diku::PlacedRoom& r : layout->Rooms()) {
            if (!Diku::RoomLayout::OnLevel(r, level))
                continue;
            out << (first ? "\n" : ",\n") << "{\"vnum\":" << r.room->GetVnum() << ",\"zone\":" << r.zone
                << ",\"name\":";
            WriteJsonString(out, r.room->NameRef());
            out << ",\"level\":" << r.level << ",\"left\":" << r.rect.left << ",\"top\":" << r.rect.top
                << ",\"right\":" << r.rect.right << ",\"bottom\":" << r.rect.bottom << ",\"placed\":\""
                << (r.stored ? "file" : "auto") << "\"}";
            first = false;
        }
    out << "],\n\"exits\":[";
    first = true;
    for (const Diku::RoomLayout* layout : pages)
        for (const Diku::PlacedExit& e : layout->Exits()) {
            // e.from indexes the Rooms() of the same layout, so each exit is looked up on its own
            // page. An exit is filtered by the level of its source room only.
            const Diku::PlacedRoom& from = layout->Rooms()[static_cast<std::size_t>(e.from)];
            if (!Diku::RoomLayout::OnLevel(from, level))
                continue;
            out << (first ? "\n" : ",\n") << "{\"from\":" << from.room->GetVnum() << ",\"dir\":" << e.direction
                << ",\"to\":" << e.toVnum << ",\"door\":" << Bool(e.door) << ",\"locked\":" << Bool(e.locked)
                << ",\"oneWay\":" << Bool(e.oneWay);
            // A stub exit has no route. Its toZone is written as null when it equals
            // Diku::AllZones.
            if (e.stub) {
                out << ",\"stub\":true,\"toZone\":";
                if (e.toZone == Diku::AllZones)
                    out << "null";
                else
                    out << e.toZone;
            } else {
                out << ",\"points\":[";
                // Route yields a begin and end pointer pair, and each point goes out as an [x,y]
                // array.
                const auto [a, b] = layout->Route(e);
                for (const Diku::MapPoint* q = a; q != b; ++q)
                    out << (q == a ? "" : ",") << '[' << q->x << ',' << q->y << ']';
                out << ']';
            }
            out << '}';
            first = false;
        }
    out << "]}\n";
}

// Searches the zones one by one for a matching vnum and returns an empty name when none matches;
// pageName then shows "zone N".
std::string ZoneName(const Diku::AreFile& area, int zone)
{
    for (int i = 0; i < area.zones.Count(); ++i)
        if (area.zones.Get(i)->GetVnum() == zone)
            return area.zones.Get(i)->NameRef();
    return {};
}

// strtol must use the whole text: empty text, trailing characters and ERANGE are all rejected. The
// test n <= INT_MIN rejects INT_MIN itself as well as anything below it.
bool ParseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || n <= INT_MIN || n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lowercases the text after the last dot, but only when that dot comes after the last slash or
// backslash. "out/Map.SVG" gives "svg"; "dir.v2/map" gives "", because the dot at 3 lies before
// the slash at 6.
std::string SuffixOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                  : Lower(path.substr(dot + 1));
}

#ifdef QUORVANE_MAP_IMAGES
// Text needs fonts, and fonts need a GUI application; the offscreen platform asks for no display.
std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    // Stays null when an application already exists, so the caller owns only an application
    // created here. argc and argv are static because QGuiApplication requires them to outlive it.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        // Offscreen is chosen only when the environment names no platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "quorvane-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    return app;
}
#endif

int Map(const Args& args, CliStreams& io)
{
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(args, {{"--level", "a level number"}, {"--zone", "a zone number"}}, {"--json"}, line,
                          problem))
        return UsageError(io, problem);
    if (line.inputs.empty())
        return UsageError(io, "no input files");
    const bool json = line.flags.count("--json") > 0;
    // json and -o are exclusive, and one of them is required; equal values mean both or neither
    // was given.
    if (json == line.haveOutput)
        return UsageError(io, json ? "give either -o or --json, not both" : "no output (-o FILE or --json)");

    int level = Diku::AllLevels;
    if (auto v = line.values.find("--level"); v != line.values.end() && !ParseInt(v->second, level))
        return UsageError(io, "the level must be an integer");
    int zone = Diku::AllZones;
    if (auto v = line.values.find("--zone"); v != line.values.end() && !ParseInt(v->second, zone))
        return UsageError(io, "the zone must be an integer");
    const std::string suffix = json ? std::string() : SuffixOf(line.output);
    const bool atlas = suffix == "pdf";
    if (!json && !atlas && suffix != "png" && suffix != "svg")
        return UsageError(io, "the output must end in .png, .svg or .pdf");
#ifndef QUORVANE_MAP_IMAGES
    // Without image support, any request other than --json is refused once the arguments have been
    // checked.
    if (!json) {
        io.err << "quorvane-cli map: this build writes no images (it was built without Qt); use --json\n";
        return ExitUsage;
    }
#endif

    World world;
    std::string failed;
    // The captured messages are printed before the failure check, so they also show for the input
    // that failed.
    const bool loaded = LoadWorld(line.inputs, world, failed);
    for (const InputReport& input : world.inputs)
        io.err << PrefixLines(input.messages, input.path);
    if (!loaded) {
        io.err << "quorvane-cli map: cannot open '" << failed << "'\n";
        return ExitFileError;
    }

    Diku::MapPages pages;
    pages.Build(world.area.rooms);
    // binary_search below relies on Zones() being in ascending order.
    std::vector<int> zones = pages.Zones();
    if (zone != Diku::AllZones) {
        if (!std::binary_search(zones.begin(), zones.end(), zone)) {
            io.err << "quorvane-cli map: no room lies in zone " << zone << "\n";
            return ExitFileError;
        }
        zones = {zone};
    }
    // A single PNG or SVG picture shows one page, so several zones need --zone or a PDF.
    if (!json && !atlas && zones.size() > 1)
        return UsageError(io, "the world has " + std::to_string(zones.size()) +
                                  " zones: choose one with --zone N, or write a .pdf atlas");

    const std::vector<int> atlasZones = zone == Diku::AllZones ? std::vector<int>{} : zones;
    if (zones.empty())
        zones.push_back(0);  // an empty world: one empty page
    // layouts owns the pages, while shown holds plain pointers for WriteJson and ExportMap; both
    // live until the function returns.
    std::vector<std::unique_ptr<Diku::RoomLayout>> layouts;
    std::vector<const Diku::RoomLayout*> shown;
    // onLevel starts true for all levels and otherwise becomes true once any page's sorted
    // Levels() holds the level. rooms counts the rooms on the level across all pages for the final
    // message.
    bool onLevel = level == Diku::AllLevels;
    int rooms = 0;
    for (int z : zones) {
        auto layout = std::make_unique<Diku::RoomLayout>();
        layout->BuildPage(world.area.rooms, pages, z);
        onLevel = onLevel || std::binary_search(layout->Levels().begin(), layout->Levels().end(), level);
        for (const Diku::PlacedRoom& r : layout->Rooms())
            rooms += Diku::RoomLayout::OnLevel(r, level);
        shown.push_back(layout.get());
        layouts.push_back(std::move(layout));
    }
    if (!onLevel) {
        io.err << "quorvane-cli map: no room lies on level " << level << "\n";
        return ExitFileError;
    }
    if (json) {
        WriteJson(io.out, shown, level);
        return ExitOk;
    }
#ifdef QUORVANE_MAP_IMAGES
    // Held until return, so an application created here outlives the export.
    auto app = EnsureGuiApplication();
    QString error;
    const QString output = QString::fromStdString(line.output);
    if (atlas) {
        int written = 0;
        if (!ExportAtlas(world.area.rooms, [&](int z) { return ZoneName(world.area, z); }, output, &error, atlasZones,
                         &written)) {
            io.err << "quorvane-cli map: " << error.toStdString() << "\n";
            return ExitFileError;
        }
        const std::size_t atlasCount = atlasZones.empty() ? pages.Zones().size() : atlasZones.size();
        io.out << "wrote an atlas of " << atlasCount << (atlasCount == 1 ? " zone" : " zones") << " on "
               << written << " pages to " << line.output << "\n";
        return ExitOk;
    }
    const auto pageName = [&](int z) {
        const std::string name = ZoneName(world.area, z);
        return name.empty() ? QStringLiteral("zone %1").arg(z) : QString::fromStdString(name);
    };
    // Exactly one page exists here: more than one zone was refused above, and an empty world got
    // one page.
    if (!ExportMap(*shown.front(), level, output, &error, pageName)) {
        io.err << "quorvane-cli map: " << error.toStdString() << "\n";
        return ExitFileError;
    }
    io.out << "wrote the map of " << rooms << (rooms == 1 ? " room" : " rooms") << " to " << line.output << "\n";
    return ExitOk;
#else
    // Reached by no path, since every non-JSON run returned earlier in this build; it only gives
    // the function a return value.
    return ExitUsage;
#endif
}

CommandRegistrar reg("map", Usage, Map);

} // namespace

} // namespace Quorvane
