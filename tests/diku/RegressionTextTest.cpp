// Inputs found by fuzzing that once made a save lose or shift what was read.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Diku/Diagnostics.h"
#include "Diku/DikuFile.h"
#include "Diku/Room.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

using namespace Diku;

namespace {

std::string Written(const std::string& text)
{
    std::ostringstream out;
    WriteTildeText(text, out);
    return out.str();
}

std::string ReadBack(const std::string& disk)
{
    TextReader in(TextReader::Normalize(disk));
    return in.ReadTildeText();
}

std::string SaveRooms(const std::string& text, std::string* problems = nullptr)
{
    DikuFile<Room> file;
    DiagnosticCapture capture;
    TextReader in(TextReader::Normalize(text));
    file.ReadRecords(in);
    if (problems)
        *problems = capture.Text();
    std::ostringstream out;
    file.WriteCanonicalRecords(out);
    out << "$~\n";
    return out.str();
}

} // namespace

TEST(RegressionText, TildeTextsSurviveWritingAndReading)
{
    using namespace std::string_literals;
    struct Case {
        std::string memory;  // the text as read
        std::string disk;    // what the writer must produce
        std::string back;    // what reading that gives
    } cases[] = {
        // A CR written as a line end made the "~" before it end the text.
        {"~\rb", "~\rb~\n", "~\rb"},
        {"a\r", "a\r~\n", "a\r"},
        // A zero byte stopped the writer and lost the rest, keywords and all.
        {"\0x"s, "\0x~\n"s, "\0x"s},
        {"a\0b\r\nc"s, "a\0b\nc~\n"s, "a\0b\r\nc"s},
        // CRs before a line end belong to it: on disk they could only read as part of it.
        {"ab\r\r\ncd", "ab\ncd~\n", "ab\r\ncd"},
        {"ab\r\n", "ab\n~\n", "ab\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(c.memory), c.disk);
        EXPECT_EQ(ReadBack(c.disk), c.back);
    }
}

TEST(RegressionText, CarriageReturnsPiledBeforeALineEndReadAsTheLineEnd)
{
    EXPECT_EQ(TextReader::Normalize("x\r\r\ny\r\nz\rw\r"), "x\ny\nz\rw\r");
}

TEST(RegressionText, RoomFilesWithStrayBytesSaveTheSameTwice)
{
    using namespace std::string_literals;
    const std::string inputs[] = {
        "#0\n~\r\0\n"s,
        "#3002\nGate~\n~\n30 0 0\nE\n\0x~\nIt is dark.\n~\nS\n$~\n"s,
        "#3002\nGate~\nproc\r\r\n~\n30 0 0\nP\nname\r\r\nS\n$~\n"s,
    };
    for (const std::string& input : inputs) {
        std::string readingProblems;
        const std::string first = SaveRooms(input, &readingProblems);
        std::string problems;
        const std::string second = SaveRooms(first, &problems);
        if (!readingProblems.empty()) {
            // A damaged record is written as read: reading it again finds the same damage, and
            // nothing new.
            EXPECT_EQ(problems, readingProblems) << input;
            continue;
        }
        EXPECT_EQ(second, first) << input;
        EXPECT_EQ(problems, "") << input;
    }
}

TEST(RegressionText, ARoomWhoseTeleportPartIsCutShortIsKeptAsRead)
{
    std::string problems;
    const std::string input = "#3002\nGate~\n~\n30 264 -1 6river_proc\nS\n";
    const std::string first = SaveRooms(input, &problems);
    EXPECT_NE(problems, "");
    // Rewriting the record from what could be read would change what the game reads: it goes
    // out as read, and reading it again finds the same damage.
    EXPECT_EQ(first, input + "$~\n");
    std::string again;
    EXPECT_EQ(SaveRooms(first, &again), first);
    EXPECT_EQ(again, problems);
}

TEST(RegressionText, ATextLineThatLooksLikeARecordHeadStaysInTheText)
{
    // A Merc area named "#8" once saved as a zone whose name line read as the next record's head.
    EXPECT_EQ(Written("#8\r\n"), " #8\n~\n");
    EXPECT_EQ(ReadBack(" #8\n~\n"), " #8\r\n");
    EXPECT_EQ(Written("a\r\n#3001 \r\nb"), "a\n #3001 \nb~\n");
    EXPECT_EQ(Written("a\r\n#3001\t\r\nb"), "a\n #3001\t\nb~\n");
    // Only whole head lines: the last line carries the tilde, and other "#" lines are text.
    EXPECT_EQ(Written("#8"), "#8~\n");
    EXPECT_EQ(Written("#8a\r\n# 8\r\n"), "#8a\n# 8\n~\n");
}

TEST(RegressionText, AHeadLineEndingInATabStopsATextThatLostItsTilde)
{
    // Editors that pad with tabs leave "#3002<tab>"; it is still the next record's head.
    std::string problems;
    const std::string saved = SaveRooms("#3001\nA~\nno tilde here\n#3002\t\nB~\n~\n0 0 0\nS\n$~\n", &problems);
    EXPECT_NE(problems, "");
    EXPECT_NE(saved.find("#3002\nB~\n"), std::string::npos) << saved;
}
