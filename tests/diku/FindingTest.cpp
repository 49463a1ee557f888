// Findings: the line each reader's complaint is reported at, the record it names, and the printed
// and JSON forms.

#include <gtest/gtest.h>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/Finding.h"
#include "Diku/SourceMap.h"
#include "Diku/TextReader.h"

namespace {

using Diku::Finding;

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
        {"stray line between records", "#ROOMS\n#5\nHall~\n~\n0 0 0\nS\nstray words\n#6\nYard~\n~\n0 0 0\nS\n", 7, "",
         0, "Error: stray words"},
        {"damaged layout line", "#ROOMS\n#5\nHall~\n~\n0 0 0\nS\n#LAYOUT\n5 0 x\n~\n", 8, "", 0, "Error: 5 0 x"},
        {"unknown section", "#ROOMS\n#5\nHall~\n~\n0 0 0\nS\n\n#HELPS\n", 8, "", 0, "Unknown File Section: #HELPS"},
        {"zone without its end", "#ZONE\n#3\nZ~\n0 30 2\nM 0 1 1 1\n", 5, "zone", 3, "Zone #3: No trailing 'S'"},
    };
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

TEST(FindingTest, TheTextOfTheMessagesStaysAsItWas)
{
    // Callers that show the text (the CLI's convert, standard error) see the readers' own words.
    Diku::DiagnosticCapture capture;
    {
        Diku::AreFile area;
        Diku::TextReader in("#ROOMS\n#5\nHall~\n~\n0 0 0\nX junk\nS\n");
        Diku::ReadingScope scope("t.are", in);
        area.ReadArea(in);
    }
    EXPECT_EQ(capture.Text(), "Room #5: Unknown optional arg 'X'\n");
    // Outside a scope, a message has no file and no line, but still names its record.
    Diku::Diagnose("Room #9: loose\n");
    ASSERT_EQ(capture.Findings().size(), 2u);
    EXPECT_EQ(capture.Findings()[1].file, "");
    EXPECT_EQ(capture.Findings()[1].line, 0);
    EXPECT_EQ(capture.Findings()[1].vnum, 9);
    // A reader that knows the line better says it.
    Diku::DiagnoseAt(42, "Zone #3: late\n");
    ASSERT_EQ(capture.Findings().size(), 3u);
    EXPECT_EQ(capture.Findings()[2].line, 42);
    EXPECT_EQ(capture.Text(), "Room #5: Unknown optional arg 'X'\nRoom #9: loose\nZone #3: late\n");
}

TEST(FindingTest, AReadersRemarkIsANoteNotAWarning)
{
    // Comment lines between records are kept; saying so must not count as a warning.
    Diku::DiagnosticCapture capture;
    Diku::Diagnose("Note: 3 comment lines kept as they stand\nRoom #5: Unknown optional arg 'X'\n");
    ASSERT_EQ(capture.Findings().size(), 2u);
    EXPECT_EQ(capture.Findings()[0].severity, Diku::Severity::Note);
    EXPECT_EQ(capture.Findings()[1].severity, Diku::Severity::Warning);
}

TEST(FindingTest, PrintedAndJsonForms)
{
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
