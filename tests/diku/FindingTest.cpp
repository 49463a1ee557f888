// Findings: the line each reader's complaint is reported at, the record it names, and the printed
// and JSON forms.

#include <gtest/gtest.h>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/Finding.h"
#include "Diku/RecordKinds.h"
#include "Diku/RecordPlace.h"
#include "Diku/RefChecker.h"
#include "Diku/SourceMap.h"
#include "Diku/TextReader.h"

namespace {

using Diku::Finding;

// Reads text as an area file; the ReadingScope gives each finding the file name "t.are", and the
// findings returned are those captured while ReadArea ran.
std::vector<Finding> ReadArea(const std::string& text)
{
    Diku::AreFile area;
    Diku::DiagnosticCapture capture;
    Diku::TextReader in(text);
    Diku::ReadingScope scope("t.are", in);
    area.ReadArea(in);
    return capture.Findings();
}

TEST(FindingTest, ReadingProblemsCarryTheLineOfTheirCause)
{
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* kind;
        int vnum;
        const char* message;
    } cases[] = {
        {"unknown optional block of a room", "#ROOMS\n#5\nHall~\n~\n0 0 0\nX junk\nS\n", 6, "room", 5,
         "Room #5: Unknown optional arg 'X'"},
        {"room line too short", "#ROOMS\n#5\nHall~\n~\n0 0 -1 10\nS\n", 5, "room", 5,
         "Room #5 (line 5): room line ends before its teleport room; the record is kept as read"},
        {"room cut short by the next record", "#ROOMS\n#5\nHall~\n~\n0 0 0\n#6\nYard~\n~\n0 0 0\nS\n", 6, "room", 5,
         "Room #5: No trailing 'S'"},
        // The line is kept with the text of the record before it, and so is its report.
        {"stray line between records", "#ROOMS\n#5\nHall~\n~\n0 0 0\nS\nstray words\n#6\nYard~\n~\n0 0 0\nS\n", 7,
         "room", 5, "Error: stray words"},
        {"stray line before the first record", "#ROOMS\nstray words\n#6\nYard~\n~\n0 0 0\nS\n", 2, "", 0,
         "Error: stray words"},
        {"damaged layout line", "#ROOMS\n#5\nHall~\n~\n0 0 0\nS\n#LAYOUT\n5 0 x\n~\n", 8, "", 0, "Error: 5 0 x"},
        {"unknown section", "#ROOMS\n#5\nHall~\n~\n0 0 0\nS\n\n#HELPS\n", 8, "", 0, "Unknown File Section: #HELPS"},
        {"zone without its end", "#ZONE\n#3\nZ~\n0 30 2\nM 0 1 1 1\n", 5, "zone", 3, "Zone #3: No trailing 'S'"},
    };
    // Only the first finding of each text is checked, and each must be a Warning under the rule
    // "reading".
    for (const Case& c : cases) {
        const std::vector<Finding> found = ReadArea(c.text);
        ASSERT_FALSE(found.empty()) << c.what;
        const Finding& f = found.front();
        EXPECT_EQ(f.message, c.message) << c.what;
        EXPECT_EQ(f.line, c.line) << c.what;
        EXPECT_EQ(f.file, "t.are") << c.what;
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.vnum, c.vnum) << c.what;
        EXPECT_EQ(f.rule, "reading") << c.what;
        EXPECT_EQ(f.severity, Diku::Severity::Warning) << c.what;
    }
}

// Each kind of record file, damaged: the finding names the record the reader was reading, also
// where the message does not begin with it, and which of the records of that number it is.
TEST(FindingTest, AReaderFindingCarriesItsRecord)
{
    struct Case {
        const char* what;
        Diku::RecordKind kind;
        std::string text;
        int line;
        int vnum;
        int nth;
        const char* message;
    } cases[] = {
        {"the second of two rooms of one number", Diku::RecordKind::Rooms,
         "#600\nFirst~\n~\n6 0 0\nS\n#600\nSecond~\n~\n6 0 0\nX junk\nS\n$~\n", 10, 600, 1,
         "Room #600: Unknown optional arg 'X'"},
        {"a mobile's unknown type letter", Diku::RecordKind::Mobiles,
         "#1\na~\nb~\nc~\nd~\n0 0 0 Q\n5 5 5 xdx ydy\nS\nnoise~\n$~\n", 6, 1, 0,
         "Mobile #1 (line 6): type letter 'Q' is not one the format knows (a line missing?); the record is kept as "
         "read"},
        {"an unknown line in an object", Diku::RecordKind::Objects,
         "#7\nlamp~\na lamp~\nA lamp.~\n~\n1 0 16385 0\n0 0 24 0\n3 40 10\nQ odd\n$~\n", 9, 7, 0, "Error: Q odd"},
        {"a zone without its end", Diku::RecordKind::Zones, "#3\nZ~\n0 30 2\nM 0 1 1 1\n", 4, 3, 0,
         "Zone #3: No trailing 'S'"},
        {"a shop cut short", Diku::RecordKind::Shops, "#4200\n4200\n0\n", 3, 4200, 0,
         "Shop #4200 (line 1): the file ends inside this record"},
    };
    for (const Case& c : cases) {
        Diku::AreFile area;
        Diku::DiagnosticCapture capture;
        // LoadBytes is given the name "x" plus the kind's extension, which the finding's file must
        // then equal.
        Diku::FileOfKind(area, c.kind).LoadBytes(c.text, "x" + std::string(Diku::InfoOf(c.kind).extension));
        ASSERT_FALSE(capture.Findings().empty()) << c.what;
        const Finding& f = capture.Findings().front();
        EXPECT_EQ(f.message, c.message) << c.what;
        // The first line of the printed text is the same message, so the printed and structured
        // forms agree.
        EXPECT_EQ(capture.Text().substr(0, capture.Text().find('\n')), c.message) << c.what;
        EXPECT_EQ(f.file, "x" + std::string(Diku::InfoOf(c.kind).extension)) << c.what;
        EXPECT_EQ(f.line, c.line) << c.what;
        EXPECT_EQ(f.kind, Diku::InfoOf(c.kind).singular) << c.what;
        EXPECT_EQ(f.vnum, c.vnum) << c.what;
        EXPECT_EQ(f.nth, c.nth) << c.what;
    }
}

TEST(FindingTest, AReadersRemarkIsANoteNotAWarning)
{
    // Comment lines kept between records are remarked on, once, and not warned about.
    Diku::DikuFile<Diku::Room> rooms;
    Diku::DiagnosticCapture capture;
    // Exactly two findings: the warning for "X" in room #6 comes first, and the note for the ";
    // the builder's note" line after it, even though that line comes earlier in the file.
    rooms.LoadBytes("#5\nHall~\n~\n0 0 0\nS\n; the builder's note\n#6\nYard~\n~\n0 0 0\nX\nS\n$~\n", "n.wld");
    ASSERT_EQ(capture.Findings().size(), 2u);
    EXPECT_EQ(capture.Findings()[0].severity, Diku::Severity::Warning);
    EXPECT_EQ(capture.Findings()[1].message, "Note: 1 comment line kept as they stand");
    EXPECT_EQ(capture.Findings()[1].severity, Diku::Severity::Note);
    // The note counts comment lines over the whole file and names no record.
    EXPECT_FALSE(capture.Findings()[1].HasRecord());
}

// A reference finding about an exit or a zone command leads into that part of its record.
TEST(FindingTest, ACheckFindingNamesThePartOfItsRecord)
{
    // Exit D2 of room #1 leads to #99, and the zone's second command, M, to room #77; only
    // exit-target and reset-target findings are turned into places, and there must be two.
    const std::string text = "#ROOMS\n#1\nHall~\n~\n0 0 0\nD0\n~\n~\n0 -1 1\nD2\n~\n~\n0 -1 99\nS\n"
                             "#ZONE\n#1\nZ~\n1 30 2\nO 0 1 1 1\nM 0 98 1 77\nS\n";
    Diku::AreFile area;
    Diku::DiagnosticCapture quiet;
    area.LoadBytes(text, "p.are");
    // CheckReferences takes a list of areas, each given with its name, the loaded area and the
    // text it was loaded from.
    const Diku::RefCheckResult result = Diku::CheckReferences({Diku::CheckedArea("p.are", area, text)});
    std::vector<Diku::RecordPlace> places;
    for (const Finding& f : result.findings)
        if (f.rule == "exit-target" || f.rule == "reset-target")
            places.push_back(Diku::PlaceOfFinding(f));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].kind, "room");
    EXPECT_EQ(places[0].part, Diku::RecordPlace::Part::Exit);
    EXPECT_EQ(places[0].index, 1);  // the second exit, south
    EXPECT_EQ(places[1].kind, "zone");
    EXPECT_EQ(places[1].part, Diku::RecordPlace::Part::ZoneCommand);
    EXPECT_EQ(places[1].index, 1);  // the M command, into room #77
}

TEST(FindingTest, PrintedAndJsonForms)
{
    // FormatFinding gives "file:line: severity: message [rule]".
    Finding f;
    f.file = "w.wld";
    f.line = 12;
    f.severity = Diku::Severity::Error;
    f.rule = "exit-target";
    f.kind = "room";
    f.vnum = 3001;
    f.message = "exit east of Room #3001 leads to #3099";
    EXPECT_EQ(Diku::FormatFinding(f), "w.wld:12: error: exit east of Room #3001 leads to #3099 [exit-target]");
    f.line = 0;
    f.severity = Diku::Severity::Note;
    EXPECT_EQ(Diku::FormatFinding(f), "w.wld: note: exit east of Room #3001 leads to #3099 [exit-target]");

    // An empty list is "[]" and a newline; each finding is one object on its own line, indented
    // two blanks.
    EXPECT_EQ(Diku::FindingsToJson({}), "[]\n");
    EXPECT_EQ(Diku::FindingsToJson({f}),
              "[\n  {\"file\": \"w.wld\", \"line\": null, \"severity\": \"note\", \"rule\": \"exit-target\", "
              "\"kind\": \"room\", \"vnum\": 3001, \"message\": \"exit east of Room #3001 leads to #3099\"}\n]\n");
    // Quotes, control characters and the single-byte texts of old files still give valid JSON.
    EXPECT_EQ(Diku::JsonString("a\"b\\c\td\x01"), "\"a\\\"b\\\\c\\td\\u0001\"");
    EXPECT_EQ(Diku::JsonString("caf\xe9!"), "\"caf\\ufffd!\"");
    EXPECT_EQ(Diku::JsonString("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
}

TEST(FindingTest, SourceMapPlacesRecordsAndFields)
{
    const std::string text = "#MOBILES\n#1\nm~\n"
                             "#ROOMS\n#1\nRoom\n#1 in the land~\n  Text.\n~\n0 0 -1 5 2 0 0\n"
                             "D0\nDoor line~\n~\n0 -1 2\nE\nD2~\nx\n~\nD2\n~\n~\n0 -1 3\nS\n"
                             "#ZONE\n#7\nZ~\n0 30 2\n* AUTHOR: me\nM 0 1 1 1\n* note\nD 0 1 0 1\nS\n";
    Diku::SourceMap map(text, "");
    ASSERT_EQ(map.Records().size(), 3u);
    EXPECT_EQ(map.Records()[0].kind, "mobile");
    const Diku::RecordSource* room = map.Find("room", 1, 0);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->headLine, 5);  // "#1 in the land" inside the title is no head
    EXPECT_EQ(map.RoomLine(*room), 10);
    EXPECT_EQ(map.ExitLines(*room), (std::vector<std::pair<int, int>>{{11, 0}, {19, 2}}));
    EXPECT_EQ(map.At(14), room);
    const Diku::RecordSource* zone = map.Find("zone", 7, 0);
    ASSERT_TRUE(zone);
    EXPECT_EQ(map.ZoneItemLines(*zone), (std::vector<std::pair<int, char>>{{29, 'M'}, {30, '*'}, {31, 'D'}}));
    EXPECT_EQ(map.At(4), nullptr);  // the section keyword belongs to no record
}

} // namespace
