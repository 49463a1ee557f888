// The zone record: item lines, the author line, list texts and the end of a zone.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;

namespace {

// Reads one item line into a fresh ZoneItem; the reader's failure state is not checked here, so
// callers get whatever was filled in.
ZoneItem ItemFrom(const std::string& line)
{
    TextReader in(line);
    ZoneItem item;
    item.ReadItem(in);
    return item;
}

// Writes one item with no line end, so tests that read the output back append "\n" themselves.
std::string ItemLine(const ZoneItem& item)
{
    std::ostringstream out;
    item.WriteItem(out);
    return out.str();
}

// Builds a whole Zone from record text through DikuTest::ReadRecord, starting from a
// default-constructed zone.
Zone ZoneFrom(const std::string& text)
{
    Zone z;
    DikuTest::ReadRecord(z, text);
    return z;
}

} // namespace

TEST(ZoneItems, ReadingItemLines)
{
    struct Case {
        const char* line;
        char letter;
        int argCount;
        std::array<int, 4> args;
        const char* comment;
    };
    // The table shows where the numbers stop and the comment begins. A number ends at the first
    // non-digit: "5x6" gives 5, and "x6" starts the comment. Only the first argument may be
    // negative, so "-1" in the second slot starts the comment. A value too large for an int, such
    // as 99999999999, also starts it, leaving argCount at 1. At most four numbers are taken, so "O
    // 0 1 2 3 4 5" leaves "4 5" as the comment. Leading blank lines and spaces are skipped, and a
    // bare "S" with no line end still reads.
    const Case cases[] = {
        {"D 0 3001 2 1\n", 'D', 4, {0, 3001, 2, 1}, ""},
        {"M 0 -1 5 comment\n", 'M', 1, {0, 0, 0, 0}, "-1 5 comment"},
        {"G 1 3010 5 a fine sword\n", 'G', 3, {1, 3010, 5, 0}, "a fine sword"},
        {"M 0 3 1 2\t\tTormentor\n", 'M', 4, {0, 3, 1, 2}, "Tormentor"},
        {"O 0 1 2 3 4 5\n", 'O', 4, {0, 1, 2, 3}, "4 5"},
        {"\n\n  * just words\n", '*', 0, {0, 0, 0, 0}, "just words"},
        {"Q 7\n", 'Q', 1, {7, 0, 0, 0}, ""},
        {"S", 'S', 0, {0, 0, 0, 0}, ""},
        {"E 0 99999999999 1\n", 'E', 1, {0, 0, 0, 0}, "99999999999 1"},
        {"P 0 5x6\n", 'P', 2, {0, 5, 0, 0}, "x6"},
    };
    for (const Case& c : cases) {
        TextReader in(c.line);
        ZoneItem item;
        item.ReadItem(in);
        EXPECT_FALSE(in.Failed()) << c.line;
        EXPECT_EQ(item.letter, c.letter) << c.line;
        EXPECT_EQ(item.argCount, c.argCount) << c.line;
        // Only the first argCount slots are compared, since the remaining slots are not part of
        // the expected result.
        for (int i = 0; i < c.argCount; ++i)
            EXPECT_EQ(item.args[std::size_t(i)], c.args[std::size_t(i)]) << c.line;
        EXPECT_EQ(item.comment, c.comment) << c.line;
    }
    // Input holding nothing but whitespace has no letter to read, so the reader must report
    // failure.
    TextReader empty("  \n");
    ZoneItem item;
    item.ReadItem(empty);
    EXPECT_TRUE(empty.Failed());
}

TEST(ZoneItems, WritingItemLines)
{
    struct Case {
        ZoneItem item;
        std::string line;
    };
    auto make = [](char letter, int count, std::array<int, 4> args, std::string comment) {
        ZoneItem i;
        i.letter = letter;
        i.argCount = count;
        i.args = args;
        i.comment = std::move(comment);
        return i;
    };
    // When there is a comment, each missing second, third or fourth argument is padded with six
    // spaces, and four more spaces come before the comment. For '*' with no arguments this gives
    // "*" followed by 18 + 4 = 22 spaces. With no comment nothing is padded, and a count above 4
    // still writes only four arguments.
    const std::string six(6, ' ');
    const Case cases[] = {
        {make('M', 4, {0, 3001, 1, 3005}, "Puff"), "M 0     3001     1     3005    Puff"},
        {make('D', 4, {0, 3001, 2, 1}, ""), "D 0     3001     2     1"},
        {make('*', 0, {}, "note"), "*" + six + six + six + "    note"},
        {make('M', 1, {0}, "-1 5 x"), "M 0" + six + six + six + "    -1 5 x"},
        {make('G', 3, {1, 2, 3}, "w"), "G 1     2     3" + six + "    w"},
        {make('T', 2, {-4, 7}, ""), "T -4     7"},
        {make('X', 9, {1, 2, 3, 4}, ""), "X 1     2     3     4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemLine(c.item), c.line);
    // What the writer produces reads back as the same item, a negative if-flag included, unless
    // the count lies outside 0..4.
    for (const Case& c : cases) {
        if (c.item.argCount > 4)
            continue;
        // The appended newline makes the written text look like a line from a file, and equality
        // here ignores the unused argument slots.
        EXPECT_EQ(ItemFrom(ItemLine(c.item) + "\n"), c.item) << c.line;
    }
}

TEST(ZoneItems, ANegativeIfFlagIsANumberAndOnlyTheIfFlagMayBeNegative)
{
    struct Case {
        const char* line;
        int argCount;
        std::array<int, 4> args;
        const char* comment;
    };
    // The first argument keeps its minus sign through reading, even when a tab and a comment
    // follow the numbers.
    const Case cases[] = {
        {"O -5 1 999 99\n", 4, {-5, 1, 999, 99}, ""},
        {"O -39 17003 1 17053\tput 27 false keys\n", 4, {-39, 17003, 1, 17053}, "put 27 false keys"},
        {"T -4     7\n", 2, {-4, 7, 0, 0}, ""},
        {"M 0 -1 5 comment\n", 1, {0, 0, 0, 0}, "-1 5 comment"},  // a later argument: the comment starts
        {"O - 5 1\n", 0, {0, 0, 0, 0}, "- 5 1"},                  // a lone minus is no number
    };
    for (const Case& c : cases) {
        const ZoneItem item = ItemFrom(c.line);
        EXPECT_EQ(item.argCount, c.argCount) << c.line;
        for (int i = 0; i < c.argCount; ++i)
            EXPECT_EQ(item.args[i], c.args[i]) << c.line << " arg " << i;
        EXPECT_EQ(item.comment, c.comment) << c.line;
    }
    // Written back as it was read: the number keeps its sign.
    EXPECT_EQ(ItemLine(ItemFrom("O -5 1 999 99\n")), "O -5     1     999     99");
}

// Text() joins the arguments with single spaces and pads them to 40 characters before the comment.
// "G 1 3010 5" is 10 characters, so 30 spaces follow it. A line with no comment gets no padding. A
// 41-character prefix gets no space at all before its comment.
TEST(ZoneItems, ListTextPutsTheCommentAtColumnForty)
{
    ZoneItem g = ItemFrom("G 1 3010 5 a fine sword\n");
    EXPECT_EQ(g.Text(), "G 1 3010 5" + std::string(30, ' ') + "a fine sword");
    EXPECT_EQ(ItemFrom("D 0 3001 2 1\n").Text(), "D 0 3001 2 1");
    ZoneItem longOne = ItemFrom("C 123456789 123456789 123456789 123456789 x\n");
    EXPECT_EQ(longOne.Text(), "C 123456789 123456789 123456789 123456789x");
}

TEST(ZoneItems, EqualityIgnoresUnusedArgumentsAndRunTimeState)
{
    // Equality ignores slots past argCount and the run-time m_succeeded flag, but the comment
    // counts.
    ZoneItem a = ItemFrom("M 0 1\n");
    ZoneItem b = a;
    b.args[3] = 77;
    b.m_succeeded = true;
    EXPECT_EQ(a, b);
    b.comment = "x";
    EXPECT_FALSE(a == b);
}

TEST(ZoneFormat, ANewZoneWritesItsDefaults)
{
    // A default zone has vnum 0, the name "unnamed", a top room of 0, a lifespan of 30 and reset
    // mode 2, and it ends with an S line.
    EXPECT_EQ(DikuTest::Written(Zone()), "#0\nunnamed~\n0 30 2\nS\n");
}

TEST(ZoneFormat, AuthorLineAndItemsReadBack)
{
    // Only the first "* AUTHOR: " line, with its space, becomes the author and is left out of
    // items. "AUTHOR:nospace" stays an ordinary item. Text after the S is dropped, and the "#31"
    // that follows is not consumed.
    const std::string text = "#30\nMidgaard~\n3099 15 2\n* AUTHOR: Someone Else\n* AUTHOR:nospace\n"
                             "M 0 3001 1 3005\nG 1 3010 5\nS and trailing text\n#31\n";
    Zone z = ZoneFrom(text);
    EXPECT_EQ(z.GetVnum(), 30);
    EXPECT_EQ(z.topRoom, 3099);
    EXPECT_EQ(z.lifespan, 15);
    EXPECT_EQ(z.resetMode, 2);
    EXPECT_EQ(z.Author(), "Someone Else");
    // ASSERT ends the test before items[2] is indexed if the count differs.
    ASSERT_EQ(z.items.size(), 3u);
    EXPECT_EQ(z.items[0].comment, "AUTHOR:nospace");
    EXPECT_EQ(z.items[2].letter, 'G');

    const std::string written = DikuTest::Written(z);
    // The author is written back as its own line right after the header, ahead of the items.
    EXPECT_EQ(written, "#30\nMidgaard~\n3099 15 2\n* AUTHOR: Someone Else\n*" + std::string(22, ' ') +
                           "AUTHOR:nospace\nM 0     3001     1     3005\nG 1     3010     5\nS\n");
    Zone back = ZoneFrom(written);
    EXPECT_EQ(back.items, z.items);
    EXPECT_EQ(back.Author(), z.Author());
}

TEST(ZoneFormat, AZoneWithoutItsSLineIsReportedOnceAndKeepsItsItems)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> names;
        std::vector<std::size_t> items;  // per zone read
    };
    // In the first case the missing S is noticed when "#2" starts the next record, and the second
    // zone is still read in full.
    const Case cases[] = {
        {"ends at the next record", "#1\nFirst~\n100 30 2\nM 0 10 1 100\n#2\nSecond~\n200 30 2\nO 0 20 1 200\nS\n$~\n",
         {"First", "Second"}, {1, 1}},
        {"ends at the end of the file", "#1\nFirst~\n100 30 2\nM 0 10 1 100\n", {"First"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagnosticCapture capture;
        DikuFile<Zone> file;
        DikuTest::ReadInto(file, c.text);
        std::vector<std::string> names;
        std::vector<std::size_t> items;
        for (int i = 0; i < file.Count(); ++i) {
            names.push_back(file.Get(i)->GetName());
            items.push_back(file.Get(i)->items.size());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(items, c.items);
        // Exactly one message is expected, naming only zone #1, because the second zone has its S.
        EXPECT_EQ(capture.Text(), "Zone #1: No trailing 'S'\n");
    }
}

TEST(ZoneCopies, AssignmentSendsOneNotificationPerMemberAndLeavesTheAuthor)
{
    Zone a;
    Zone b;
    b.SetName("b");
    b.lifespan = 5;
    b.items.push_back(ItemFrom("M 0 1\n"));
    b.SetAuthor("someone");
    DikuTest::Recorder rec(&a);
    // Only name, items and lifespan differ between the two zones, and each of them gives one
    // Changed note, in that order. The author is not copied, so a keeps an empty author.
    a = b;
    EXPECT_EQ(rec.notes, (std::vector<DikuTest::Recorder::Note>{
                             {NotifyCode::Changed, HintName}, {NotifyCode::Changed, ZoneHintItems},
                             {NotifyCode::Changed, ZoneHintLifespan}}));
    EXPECT_EQ(a.Author(), "");
    rec.notes.clear();
    a.SetAuthor("someone");
    // Setting the same author a second time adds no further note.
    a.SetAuthor("someone");
    EXPECT_EQ(rec.notes.size(), 1u);
    EXPECT_EQ(rec.notes[0].hint, ZoneHintAuthor);
}
