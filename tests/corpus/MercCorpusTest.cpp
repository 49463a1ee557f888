// Real Merc 2.2 area files: every record of their sections is imported, the import reports
// nothing, the written area reads back to the same records and saves to the same bytes, and
// renumbering the imported area keeps its references.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <cctype>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/MercImporter.h"
#include "Diku/Renumber.h"
#include "Diku/TextReader.h"
#include "cli/Cli.h"

namespace fs = std::filesystem;

namespace {

// Record counts taken from the raw text, compared with what the importer produced.
struct SourceCounts {
    int mobiles = 0, objects = 0, rooms = 0, shops = 0;
};

// Counted from the lines alone, apart from the importer: record heads "#" and a number other
// than 0 in the three record sections, and lines with a keeper number in "#SHOPS".
SourceCounts CountSource(const std::string& text)
{
    // A line of '#' and a non-digit opens a section, named by its text up to the first space or
    // tab, so "#AREA x" gives "#AREA". Inside a record section "#3001" counts one record; "#0"
    // reads as 0 and is not counted. In "#SHOPS" each line whose leading number is not 0 counts as
    // a shop, so the closing "0" does not.
    SourceCounts counts;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.size() > 1 && line[0] == '#' && !std::isdigit(static_cast<unsigned char>(line[1]))) {
            section = line.substr(0, line.find_first_of(" \t"));
            continue;
        }
        if (section == "#SHOPS") {
            const int keeper = std::atoi(line.c_str());
            counts.shops += keeper != 0;
            continue;
        }
        if (line.size() > 1 && line[0] == '#' && std::atoi(line.c_str() + 1) != 0) {
            if (section == "#MOBILES")
                ++counts.mobiles;
            else if (section == "#OBJECTS")
                ++counts.objects;
            else if (section == "#ROOMS")
                ++counts.rooms;
        }
    }
    return counts;
}

// Records are paired by position, so both files must keep the same order. Vnum and written text
// must match for each pair.
template <class T>
void ExpectSameRecords(const Diku::DikuFile<T>& imported, const Diku::DikuFile<T>& readBack)
{
    ASSERT_EQ(imported.Count(), readBack.Count()) << T::KindName;
    for (int i = 0; i < imported.Count(); ++i) {
        std::ostringstream a, b;
        imported.At(i)->Write(a);
        readBack.At(i)->Write(b);
        ASSERT_EQ(imported.At(i)->GetVnum(), readBack.At(i)->GetVnum()) << T::KindName << " at " << i;
        ASSERT_EQ(a.str(), b.str()) << T::KindName << " #" << imported.At(i)->GetVnum();
    }
}

} // namespace

TEST(MercCorpus, EveryFileImportsWholeAndRoundTrips)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root || !*root)
        GTEST_SKIP() << "QUORVANE_CORPUS is not set";
    const fs::path folder = fs::path(root) / "merc";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Sorting fixes the order of files, since directory iteration order is unspecified.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder;

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string text;
        ASSERT_TRUE(Diku::TextReader::ReadFile(file.string(), text));
        const SourceCounts source = CountSource(text);

        Diku::AreFile area;
        std::string messages;
        {
            Diku::DiagnosticCapture capture;
            // Import messages are captured so that the test can require there are none.
            Diku::MercImporter::Instance().Import(file.string(), area);
            messages = capture.Text();
        }
        std::cout << file.filename().string() << ": mobiles " << area.mobiles.Count() << "/" << source.mobiles
                  << ", objects " << area.objects.Count() << "/" << source.objects << ", rooms "
                  << area.rooms.Count() << "/" << source.rooms << ", shops " << area.shops.Count() << "/"
                  << source.shops << ", zones " << area.zones.Count() << ", messages: "
                  << (messages.empty() ? "none" : messages) << "\n";
        EXPECT_EQ(area.mobiles.Count(), source.mobiles);
        EXPECT_EQ(area.objects.Count(), source.objects);
        EXPECT_EQ(area.rooms.Count(), source.rooms);
        EXPECT_EQ(area.shops.Count(), source.shops);
        EXPECT_EQ(messages, "");

        std::ostringstream first;
        // The area is written, read back with no diagnostics, compared record by record, then
        // written again; the two writes must be equal byte for byte.
        area.WriteArea(first);
        Diku::AreFile readBack;
        {
            Diku::DiagnosticCapture capture;
            Diku::TextReader in(first.str());
            readBack.ReadArea(in);
            EXPECT_EQ(capture.Text(), "");
        }
        ExpectSameRecords(area.mobiles, readBack.mobiles);
        ExpectSameRecords(area.objects, readBack.objects);
        ExpectSameRecords(area.rooms, readBack.rooms);
        ExpectSameRecords(area.shops, readBack.shops);
        ExpectSameRecords(area.zones, readBack.zones);
        std::ostringstream second;
        readBack.WriteArea(second);
        EXPECT_EQ(first.str(), second.str());
    }
}

TEST(MercCorpus, CommandLineImportWritesWhatConvertKeeps)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root || !*root)
        GTEST_SKIP() << "QUORVANE_CORPUS is not set";
    // The process id keeps concurrent runs out of each other's temp folder.
    const fs::path dir = fs::temp_directory_path() / ("quorvane-merc-corpus-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string merc = (fs::path(root) / "merc" / "midgaard.are").string();
    const std::string imported = (dir / "midgaard.are").string();
    const std::string converted = (dir / "again.are").string();

    std::istringstream in;
    std::ostringstream out, err;
    Quorvane::CliStreams io{in, out, err};
    EXPECT_EQ(Quorvane::RunCommand({"import-merc", merc, "-o", imported}, io), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // Converting the imported file must reproduce it exactly, so import writes only what convert
    // keeps.
    EXPECT_EQ(Quorvane::RunCommand({"convert", imported, "-o", converted}, io), 0) << err.str();
    std::string a, b;
    ASSERT_TRUE(Diku::TextReader::ReadFile(imported, a));
    ASSERT_TRUE(Diku::TextReader::ReadFile(converted, b));
    EXPECT_EQ(a, b);
    fs::remove_all(dir);
}

// Renumbering real areas: every exit and every reset command that named a record of the area
// names the same record afterwards; everything else keeps its number.
TEST(MercCorpus, RenumberingKeepsEveryReferenceOnItsRecord)
{
    const char* root = std::getenv("QUORVANE_CORPUS");
    if (!root || !*root)
        GTEST_SKIP() << "QUORVANE_CORPUS is not set";
    // Counts resets checked per letter across all files.
    std::unordered_map<char, int> totals;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "merc")) {
        SCOPED_TRACE(entry.path().filename().string());
        Diku::AreFile area;
        {
            Diku::DiagnosticCapture quiet;
            Diku::MercImporter::Instance().Import(entry.path().string(), area);
        }
        // Where each old number was, so that the record can be found again after renumbering.
        auto positions = [](const Diku::DikuFileBase& file) {
            std::unordered_map<int, int> at;
            for (int i = 0; i < file.Count(); ++i)
                at.emplace(file.At(i)->GetVnum(), i);
            return at;
        };
        const auto roomAt = positions(area.rooms), mobileAt = positions(area.mobiles),
                   objectAt = positions(area.objects);
        // A number not found among the area's records stays as it was. A found one becomes the new
        // vnum of the record at its old index, which holds only if renumbering keeps record order.
        auto expected = [](const std::unordered_map<int, int>& at, const Diku::DikuFileBase& file, int old) {
            auto it = at.find(old);
            return it == at.end() ? old : file.At(it->second)->GetVnum();
        };

        // Exit targets are flattened in room and exit order and read back in the same order
        // through e below.
        std::vector<int> exitTargets;
        for (int i = 0; i < area.rooms.Count(); ++i)
            for (const Diku::Exit& exit : area.rooms.Get(i)->exits)
                exitTargets.push_back(exit.toRoom);
        std::vector<Diku::ZoneItem> items;
        // Only the first zone's resets are checked.
        if (area.zones.Count() > 0)
            items = area.zones.Get(0)->items;

        // Renumbers from 1; the loop below expects the room at index i to get vnum i + 1.
        ASSERT_TRUE(Diku::Renumber(area, 1));

        std::size_t e = 0;
        for (int i = 0; i < area.rooms.Count(); ++i) {
            ASSERT_EQ(area.rooms.At(i)->GetVnum(), i + 1);
            for (const Diku::Exit& exit : area.rooms.Get(i)->exits)
                EXPECT_EQ(exit.toRoom, expected(roomAt, area.rooms, exitTargets[e++]));
        }
        // Which record kind each of arguments 1 to 3 names, per reset letter.
        struct Named {
            const std::unordered_map<int, int>* at;
            const Diku::DikuFileBase* file;
        };
        // For each reset letter, the record kind named by arguments 1 to 3. For example 'M' names
        // a mobile and a room, 'P' two objects and 'X' an object and a room. Letters not listed
        // must keep every argument.
        const Named none{nullptr, nullptr}, mobile{&mobileAt, &area.mobiles}, object{&objectAt, &area.objects},
            room{&roomAt, &area.rooms};
        const std::unordered_map<char, std::array<Named, 3>> named = {
            {'M', {mobile, none, room}}, {'C', {mobile, none, none}},   {'O', {object, none, room}},
            {'G', {object, none, none}}, {'E', {object, none, none}},   {'L', {object, none, none}},
            {'P', {object, none, object}}, {'X', {object, room, none}}, {'D', {room, none, none}},
            {'T', {room, none, none}},
        };
        for (std::size_t k = 0; k < items.size(); ++k) {
            const Diku::ZoneItem& before = items[k];
            const Diku::ZoneItem& after = area.zones.Get(0)->items[k];
            SCOPED_TRACE(before.Text());
            const auto it = named.find(before.letter);
            for (std::size_t a = 0; a < 3; ++a) {
                const Named n = it == named.end() ? none : it->second[a];
                // Arguments start at index 1, so args[0] is never compared.
                const int old = before.args[a + 1];
                EXPECT_EQ(after.args[a + 1], n.at ? expected(*n.at, *n.file, old) : old) << "argument " << a + 1;
            }
            ++totals[before.letter];
        }
    }
    // The corpus holds twirl resets (Merc 'R', kept as 'T'): the check must have met each kind.
    for (char letter : {'M', 'O', 'D', 'T'})
        EXPECT_GT(totals[letter], 0) << "no '" << letter << "' reset in the corpus";
}
