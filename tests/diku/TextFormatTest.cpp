// Tokens, tilde texts and the description folding shared by every world format.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;

TEST(TextReaderNumbers, SignsDigitsAndFailures)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
        const char* left;  // what stays in the stream
    };
    // Reading skips blanks and line ends and stops at the first non-digit; a failure leaves v at
    // 99 and consumes nothing, except that an out-of-range number consumes its digits; -2147483647
    // - 1 keeps the lowest int an int expression.
    const Case cases[] = {
        {"-5", true, -5, ""},          {"+5", true, 5, ""},         {"5x", true, 5, "x"},
        {"  \n 42 7", true, 42, " 7"}, {"x", false, 99, "x"},       {"", false, 99, ""},
        {"- 5", false, 99, "- 5"},      {"2147483647", true, 2147483647, ""},
        {"-2147483648", true, -2147483647 - 1, ""}, {"2147483648", false, 99, ""},
    };
    for (const Case& c : cases) {
        TextReader in(c.text);
        int v = 99;
        EXPECT_EQ(in.ReadInt(v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(in.Failed(), !c.ok) << c.text;
        EXPECT_EQ(std::string(in.Rest()), c.left) << c.text;
    }
}

TEST(TextReaderNumbers, AFailedStreamStaysFailed)
{
    TextReader in("x 5");
    int v = 1;
    EXPECT_FALSE(in.ReadInt(v));
    // Get steps past the 'x', yet the reader stays failed, so the 5 is not read and v keeps 1.
    in.Get();
    EXPECT_FALSE(in.ReadInt(v));
    EXPECT_EQ(v, 1);
}

TEST(TextReaderFlags, MinusOneIsEveryBitAndWritesBackUnsigned)
{
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // Both -1 and 4294967295 read as every bit set, and values above INT_MAX are accepted here
    // though ReadInt rejects them.
    for (const Case& c : {Case{"-1", 4294967295u}, Case{"4294967295", 4294967295u}, Case{"2147483648", 2147483648u},
                          Case{"8", 8u}}) {
        TextReader in(c.text);
        std::uint32_t v = 0;
        ASSERT_TRUE(in.ReadFlags(v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    TextReader tooBig("4294967296");
    std::uint32_t v = 3;
    EXPECT_FALSE(tooBig.ReadFlags(v));
    EXPECT_EQ(v, 3u);

    Room room;
    TextReader in("-1");
    std::uint32_t all = 0;
    in.ReadFlags(all);
    room.flags = all & ~RoomFlagTunnel;
    // A room's flags are written back as an unsigned decimal rather than as -1 or a negative
    // number.
    EXPECT_NE(DikuTest::Written(room).find("\n0 4294967039 0\n"), std::string::npos);
}

TEST(TildeTexts, ReadingEndsAtALineWhoseLastCharacterIsATilde)
{
    struct Case {
        const char* disk;
        const char* memory;
        const char* left;
    };
    // Each line break inside the text becomes CR LF in memory; a closing lone tilde line leaves
    // the last CR LF in place, a mid-line tilde is kept, and a text with no tilde runs to the end
    // with CR LF added, without failing.
    const Case cases[] = {
        {"Temple~\nnext", "Temple", "next"},
        {"You stand here.\n~\nnext", "You stand here.\r\n", "next"},
        {"Line one\nline two~\n", "Line one\r\nline two", ""},
        {"~\n", "", ""},
        {"a ~ in the middle\nend~\n", "a ~ in the middle\r\nend", ""},
        // Real files carry blanks after the tilde; the game's own loader ends the text there too.
        {"Temple~ \nnext", "Temple", "next"},
        {"Temple~\t \nnext", "Temple", "next"},
        {"no end\nat all", "no end\r\nat all\r\n", ""},
    };
    for (const Case& c : cases) {
        TextReader in(c.disk);
        EXPECT_EQ(in.ReadTildeText(), c.memory) << c.disk;
        EXPECT_FALSE(in.Failed()) << c.disk;
        EXPECT_EQ(std::string(in.Rest()), c.left) << c.disk;
    }
}

TEST(TildeTexts, WritingTurnsLineEndsIntoLineFeedsAndReadsBack)
{
    struct Case {
        std::string memory;
        std::string disk;
    };
    // Writing turns each CR LF back into a line feed and appends the tilde and a line feed, so a
    // text ending in CR LF gets its tilde on a line of its own.
    const Case cases[] = {
        {"Temple", "Temple~\n"},
        {"You stand here.\r\n", "You stand here.\n~\n"},
        {"a\r\nb", "a\nb~\n"},
        {"", "~\n"},
        // A lone CR and a zero byte are kept: as a line end or a stop they lost what followed.
        {"lone\rcr", "lone\rcr~\n"},
        {std::string("cut\0here", 8), std::string("cut\0here~\n", 10)},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        WriteTildeText(c.memory, out);
        EXPECT_EQ(out.str(), c.disk);
    }
    for (const std::string text : {"Temple", "You stand here.\r\n", "a\r\n\r\nb\r\n", ""}) {
        std::ostringstream out;
        WriteTildeText(text, out);
        TextReader in(out.str());
        EXPECT_EQ(in.ReadTildeText(), text);
    }
}

TEST(TildeTexts, TheMercFormEndsAtTheFirstTildeAnywhere)
{
    TextReader in("short~ rest\nnext");
    // With true the text ends at the first tilde even mid-line, and the rest of that line is
    // dropped.
    EXPECT_EQ(in.ReadTildeText(true), "short");
    EXPECT_EQ(std::string(in.Rest()), "next");
}

TEST(TextFiles, CrLfAndCtrlZReadAsTheGameReadsThem)
{
    // Only CR LF pairs shrink to a line feed; a lone CR stays, and everything from the Ctrl-Z byte
    // on is dropped.
    EXPECT_EQ(TextReader::Normalize("a\r\nb\rc\r\n"), "a\nb\rc\n");
    EXPECT_EQ(TextReader::Normalize(std::string("kept\x1a" "dropped")), "kept");
}

TEST(Folding, WrapText)
{
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    };
    // A blank becomes CR LF once the next word would pass the width, so "ab cd ef" at width 5
    // keeps "ab cd"; a longer word stays whole, and an existing CR LF restarts the count.
    const Case cases[] = {
        {"ab cd ef", 5, "ab cd\r\nef"},
        {"abcdefgh ij", 5, "abcdefgh\r\nij"},
        {"abcdefgh", 5, "abcdefgh"},
        {"ab\r\ncd ef gh", 5, "ab\r\ncd ef\r\ngh"},
        // The candidate is the last blank: earlier blanks of the run stay at the line end.
        {"ab cd    ef", 5, "ab cd   \r\nef"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.text, c.width), c.wrapped) << c.text;
}

TEST(Folding, UnwrapText)
{
    struct Case {
        const char* text;
        int width;
        const char* unwrapped;
    };
    // The fold after "ab cd", which fills width 5, is joined into a blank, while the final CR LF
    // of "ab\r\ncd\r\n" is kept.
    const Case cases[] = {
        {"ab cd\r\nef gh", 5, "ab cd ef gh"},
        {"ab\r\ncd ef", 5, "ab\r\ncd ef"},
        {"ab\r\ncd", 5, "ab cd"},
        {"ab\r\ncd\r\n", 5, "ab\r\ncd\r\n"},
        {"no breaks", 5, "no breaks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnwrapText(c.text, c.width), c.unwrapped) << c.text;
}

TEST(Folding, UnwrapUndoesWrapAtTheSameWidth)
{
    const std::string text =
        "The hall is wide and cold; its pillars rise into a darkness that no torch has ever reached, "
        "and the floor is worn smooth by the feet of many pilgrims over the years.";
    // At width 72 each fold WrapText makes is one UnwrapText joins, so the sentence comes back
    // unchanged.
    EXPECT_EQ(UnwrapText(WrapText(text, 72), 72), text);
}

TEST(Folding, Suffixes)
{
    // EnsureSuffix appends only when the ending is missing, and RemoveSuffix strips only when
    // present, leaving an empty string empty.
    EXPECT_EQ(EnsureSuffix("a\r\n", "\r\n"), "a\r\n");
    EXPECT_EQ(EnsureSuffix("a", "\r\n"), "a\r\n");
    EXPECT_EQ(RemoveSuffix("a\r\n", "\r\n"), "a");
    EXPECT_EQ(RemoveSuffix("a", "\r\n"), "a");
    EXPECT_EQ(RemoveSuffix("", "\r\n"), "");
}

TEST(NameTables, BitNamesAndLists)
{
    FlagSet act(ActFlagNames, 34);
    EXPECT_EQ(act.NameList(true), "SENTINEL AGGRESSIVE");
    // A bit with no name shows as BIT and its number when asked, and as an empty string otherwise.
    EXPECT_EQ(act.BitName(31, true), "BIT31");
    EXPECT_EQ(act.BitName(31, false), "");
    EXPECT_EQ(act.BitName(1, false), "SENTINEL");
    EXPECT_EQ(FlagSet(ActFlagNames, 0x80000000u).NameList(true), "BIT31");
    EXPECT_EQ(FlagSet(ExtraFlagNames, 1u << 13).NameList(true), "BIT13");
    EXPECT_EQ(FlagSet(ExtraFlagNames, (1u << 13) | 1u).NameList(false), "GLOW");
    EXPECT_EQ(FlagSet(RoomFlagNames, 0).NameList(true), "");
    EXPECT_EQ(FlagSet(ExitFlagNames, 0xFFFFFFFFu).NameList(true).substr(0, 15), "IS-DOOR CLOSED ");
}

TEST(NameTables, EnumeratedNamesNeverReadPastTheirTable)
{
    struct Case {
        const NameTable* table;
        int value;
        const char* name;
    };
    // Values below 0 or past a table's last entry come out as Unnamed with the number instead;
    // position 7 is Fighting, between Sitting and Standing.
    const Case cases[] = {
        {&SectorNames, 0, "Inside"},        {&SectorNames, 10, "Desert"},        {&SectorNames, 11, "Unnamed 11"},
        {&SectorNames, -1, "Unnamed -1"},   {&WearPositionNames, 40, "Unnamed 40"}, {&RaceNames, 53, "MERFOLK"},
        {&ApplyNames, 66, "DAMAGE-REDUCTION"}, {&ItemTypeNames, 30, "Unnamed 30"}, {&PositionNames, 7, "Fighting"},
        {&PositionNames, 6, "Sitting"},     {&PositionNames, 8, "Standing"},     {&PositionNames, 9, "Unnamed 9"},
        {&PositionNames, 0, "Dead"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnumValue(*c.table, c.value).Name(), c.name) << c.value;
}

TEST(NameTables, FlagUpdaterTranslatesAndConsumesItsOwnGroup)
{
    // Each group ends in a null-named entry; SetMappings takes one group and returns the pointer
    // just past its terminator, so a second updater can take the next.
    const FlagMapping list[] = {{"first", 1, 1}, {"second", 2, 8}, {"third", 4, 0}, {nullptr, 0, 0},
                                {"other", 1, 2},  {nullptr, 0, 0}};
    FlagUpdater a;
    FlagUpdater b;
    const FlagMapping* next = a.SetMappings(list);
    EXPECT_EQ(next, list + 4);
    EXPECT_EQ(b.SetMappings(next), list + 6);
    // 7 holds bits 1, 2 and 4, mapped to 1, 8 and 0, which gives 9; 16 has no mapping and is
    // dropped.
    EXPECT_EQ(a.Translate(7), 9u);
    EXPECT_EQ(a.Translate(16), 0u);
    EXPECT_EQ(b.Translate(1), 2u);
}
