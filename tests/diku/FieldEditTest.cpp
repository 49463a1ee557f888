// An edit changes only the lines of the fields it touched: every other line, spelling, blank and
// comment of the record stays as read, damaged records keep what could not be read, and the
// spellings the game relies on (a shop head's tilde, the zones' file order, the end record) stay.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "Diku/Diku.h"
#include "Diku/RecordMerge.h"
#include "TestSupport.h"

namespace {

using namespace Diku;

// Loads a text once into a DikuFile of one record kind and gives back what saving that file
// writes, so each test can compare the saved text with the text it read, changed only where
// expected.
template <class T>
struct Loaded {
    // Reading happens in the constructor, so a test edits records that are already read, and its
    // only other step is Saved.
    explicit Loaded(const std::string& text)
    {
        // The capture lives only across LoadBytes, so findings about damaged input are gathered
        // into it and dropped with it.
        DiagnosticCapture quiet;
        file.LoadBytes(text);
    }
    // Writes the whole file on every call, so a test may save, edit and save again, as the
    // damaged-record test does to compare the text before and after an edit.
    std::string Saved() const
    {
        std::ostringstream out;
        file.WriteFile(out);
        return out.str();
    }
    DikuFile<T> file;
};

// The room line "30  8 0" and the exit line "0 -1  3002" carry double blanks, so the cases can
// check that an edit to one number leaves that spacing as read.
const std::string RoomText = "#3001\n"
                             "The Temple~\n"
                             "   You are in the temple.\n"
                             "It is quiet here.\n"
                             "~\n"
                             "30  8 0\n"
                             "D0\n"
                             "~\n"
                             "~\n"
                             "0 -1  3002\n"
                             "S\n"
                             "$~\n";

// The "1 0  1000 S" line has two blanks before the alignment, and "#99999" stands before "$~"; the
// alignment case and the end-record test rely on these two spellings.
const std::string MobileText = "#1\n"
                               "Puff~\n"
                               "Puff~\n"
                               "Puff the Magic Dragon is here.\n"
                               "~\n"
                               "You see nothing special\n"
                               "~\n"
                               "1 0  1000 S\n"
                               "26 1 -10 5d10+550 4d6+3\n"
                               "-1 5000 155 9\n"
                               "8 8 5 0 1 0\n"
                               "#99999\n"
                               "$~\n";

// The weight line is split by a tab, and the look line ends in its own tilde rather than on a
// tilde line; the weight and look cases check that both stay.
const std::string ThingText = "#3010\n"
                              "key brass~\n"
                              "a brass key~\n"
                              "A brass key lies here.~\n"
                              "~\n"
                              "18 0 1 0\n"
                              "3002  0 0 0\n"
                              "1\t10 0\n"
                              "$~\n";

// The head "#1~" carries a tilde and the profits are spelled "1.1" and ".001"; each expected text
// is the input with one line swapped, so every other spelling must survive the save.
const std::string ShopText = "#1~\n"
                             "-1\n3013\n3012\n3010\n3011\n"
                             "1.1\n"
                             ".001\n"
                             "0\n0\n0\n0\n0\n"
                             "%s Sorry~\n%s None~\n%s No~\n%s Broke~\n%s Poor~\n%s Sold~\n%s Bought~\n"
                             "0\n1\n3000\n0\n3018\n8\n21\n0\n0\n"
                             "$~\n";

// The M line holds tabs and a ";rock" comment, and a "*" comment line and a blank line sit between
// commands, so the command cases can see that only the touched line changes; "#9999" is the end
// record.
const std::string ZoneText = "#42\n"
                             "The Lane~\n"
                             "4299 15 2\n"
                             "M 0   4200   1   4201\t\t;rock\n"
                             "O -5 1 999 99\n"
                             "*  the baker's bread\n"
                             "\n"
                             "G 1 4210 5\n"
                             "S\n"
                             "#9999\n"
                             "$~\n";

// Replaces only the first occurrence. A missing from fails the running test and returns the text
// unchanged, so a mistyped expectation fails here rather than leaving the input unedited.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// saveAfterEdit runs only inside the test body, so each case loads, edits and saves when it runs,
// not when the suite is built.
struct EditCase {
    const char* what;
    std::function<std::string()> saveAfterEdit;
    std::string expected;
};

// gtest calls this to describe a parameter in failure messages, so a failing case prints its what
// text instead of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.what;
}

// Captures text and change by value, so the returned function loads a fresh copy on every call and
// no two cases share a file; the change goes to the first record read, which in every sample text
// is the record under test.
template <class T>
std::function<std::string()> Edit(const std::string& text, std::function<void(T&)> change)
{
    return [text, change] {
        Loaded<T> loaded(text);
        T& record = *loaded.file.Get(0);
        change(record);
        return loaded.Saved();
    };
}

class OneFieldEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(OneFieldEdit, RewritesThatFieldsLinesOnly)
{
    EXPECT_EQ(GetParam().saveAfterEdit(), GetParam().expected);
}

// The name generator numbers the cases case0, case1 and so on, because gtest test names take only
// letters, digits and underscores, and the what texts hold spaces and colons.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, OneFieldEdit,
    ::testing::Values(
        EditCase{"room name", Edit<Room>(RoomText, [](Room& r) { r.SetName("The Great Temple"); }),
                 Replace(RoomText, "The Temple~", "The Great Temple~")},
        EditCase{"room sector keeps the double blank",
                 Edit<Room>(RoomText,
                            [](Room& r) {
                                // Assigning a field marks nothing by itself; Changed with that
                                // field's hint marks it edited, while the cases that use setters
                                // such as SetName or SetExit make no such call.
                                r.sector = 1;
                                r.Changed(RoomHintSector);
                            }),
                 Replace(RoomText, "30  8 0", "30  8 1")},
        EditCase{"room exit destination",
                 Edit<Room>(RoomText, [](Room& r) { r.SetExit(0, 3005); }),
                 Replace(RoomText, "0 -1  3002", "0 -1  3005")},
        EditCase{"room description: a typed line is the only new line",
                 Edit<Room>(RoomText,
                            [](Room& r) {
                                // The new description line is typed with a CRLF end, but the file
                                // was read with LF ends and the expected text gets the new line
                                // with "\n" only.
                                r.description += "A bell hangs above.\r\n";
                                r.Changed(RoomHintDescription);
                            }),
                 Replace(RoomText, "It is quiet here.\n", "It is quiet here.\nA bell hangs above.\n")},
        EditCase{"mobile level",
                 Edit<Mobile>(MobileText,
                              [](Mobile& m) {
                                  m.level = 27;
                                  m.Changed(MobHintLevel);
                              }),
                 Replace(MobileText, "26 1 -10", "27 1 -10")},
        EditCase{"mobile alignment keeps the padding before it",
                 Edit<Mobile>(MobileText,
                              [](Mobile& m) {
                                  // -500 takes the place of 1000 in "1 0  1000 S", and the two
                                  // blanks before it stay.
                                  m.alignment = -500;
                                  m.Changed(MobHintAlignment);
                              }),
                 Replace(MobileText, "1 0  1000 S", "1 0  -500 S")},
        EditCase{"object weight keeps the tab",
                 Edit<Thing>(ThingText,
                             [](Thing& t) {
                                 t.weight = 2;
                                 t.Changed(ThingHintWeight);
                             }),
                 Replace(ThingText, "1\t10 0", "2\t10 0")},
        EditCase{"object look line keeps its tilde on the line",
                 Edit<Thing>(ThingText, [](Thing& t) { t.SetView("A small brass key lies here."); }),
                 Replace(ThingText, "A brass key lies here.~", "A small brass key lies here.~")},
        EditCase{"shop room keeps the tilde head and the profit spellings",
                 Edit<Shop>(ShopText,
                            [](Shop& s) {
                                // The expected text swaps only the first "3018\n", which is this
                                // room line; the tilde head and the profit lines are compared
                                // unchanged.
                                s.room = 3019;
                                s.Changed(ShopHintRoom);
                            }),
                 Replace(ShopText, "3018\n", "3019\n")},
        EditCase{"shop profit",
                 Edit<Shop>(ShopText,
                            [](Shop& s) {
                                // 1.5 is written in place of "1.1", while ".001" on the next line
                                // keeps its missing leading zero.
                                s.buyProfit = 1.5;
                                s.Changed(ShopHintBuyProfit);
                            }),
                 Replace(ShopText, "1.1\n", "1.5\n")},
        EditCase{"zone lifespan",
                 Edit<Zone>(ZoneText,
                            [](Zone& z) {
                                z.lifespan = 20;
                                z.Changed(ZoneHintLifespan);
                            }),
                 Replace(ZoneText, "4299 15 2", "4299 20 2")},
        EditCase{"zone command: one line, its comment and tabs kept",
                 Edit<Zone>(ZoneText,
                            [](Zone& z) {
                                // items[0] is the M command and args[2] is its third number, the 1
                                // in "M 0   4200   1   4201"; the result keeps the triple blanks,
                                // the tabs and ";rock".
                                z.items[0].args[2] = 2;
                                z.Changed(ZoneHintItems);
                            }),
                 Replace(ZoneText, "M 0   4200   1   4201", "M 0   4200   2   4201")},
        EditCase{"zone command added: one new line before the S",
                 Edit<Zone>(ZoneText,
                            [](Zone& z) {
                                // With argCount 3 only the first three args are written, so the
                                // trailing 0 does not appear; the new line takes five blanks
                                // between numbers, goes after the last G and before S, and the "*"
                                // and blank lines above it stay.
                                ZoneItem item;
                                item.letter = 'G';
                                item.argCount = 3;
                                item.args = {1, 4211, 5, 0};
                                z.items.push_back(item);
                                z.Changed(ZoneHintItems);
                            }),
                 Replace(ZoneText, "G 1 4210 5\nS\n", "G 1 4210 5\nG 1     4211     5\nS\n")}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return "case" + std::to_string(info.index); });

TEST(FieldEdit, CrLfFileGetsCrLfOnTheChangedLineAndKeepsTheRest)
{
    std::string crlf;
    // Builds a CRLF copy by putting "\r" before each "\n" of RoomText; the expected text is that
    // copy with only the name replaced, so the rewritten name line must end in CRLF like its
    // neighbours.
    for (char c : RoomText) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    Loaded<Room> loaded(crlf);
    loaded.file.Get(0)->SetName("Hall");
    EXPECT_EQ(loaded.Saved(), Replace(crlf, "The Temple~", "Hall~"));
}

// The record still reports TextEdited after the level goes back to 26, yet the saved file equals
// MobileText byte for byte, since the rewritten level line reads as it did.
TEST(FieldEdit, EditingAFieldBackGivesTheReadTextAgain)
{
    Loaded<Mobile> loaded(MobileText);
    Mobile& m = *loaded.file.Get(0);
    m.level = 30;
    m.Changed(MobHintLevel);
    m.level = 26;
    m.Changed(MobHintLevel);
    EXPECT_TRUE(m.TextEdited());
    EXPECT_EQ(loaded.Saved(), MobileText);
}

// A cut-short exit line: the reader takes the next line's "S" as a number and stops there.
const std::string DamagedRoomText = "#1703\n"
                                    "Dark Corridor~\n"
                                    "A corridor.\n"
                                    "~\n"
                                    "17 0 0\n"
                                    "D1\n"
                                    "~\n"
                                    "~\n"
                                    "1702\n"
                                    "S\n"
                                    "#1704\n"
                                    "Hall~\n"
                                    "A hall.\n"
                                    "~\n"
                                    "17 0 0\n"
                                    "S\n"
                                    "$~\n";

// DamagedLine is nonzero for 1703, the record the reader stopped in; the save before any edit
// already matches the input, and the rename changes only the name line while the unread rest of
// 1703 stays.
TEST(DamagedRecord, EditingItsNameKeepsWhatCouldNotBeRead)
{
    Loaded<Room> loaded(DamagedRoomText);
    Room& damaged = *loaded.file.Find(1703);
    ASSERT_NE(damaged.DamagedLine(), 0);
    EXPECT_EQ(loaded.Saved(), DamagedRoomText);
    damaged.SetName("Darker Corridor");
    EXPECT_EQ(loaded.Saved(), Replace(DamagedRoomText, "Dark Corridor~", "Darker Corridor~"));
}

// WriteCanonicalRecords writes the damaged 1703 exactly as read, up to where "#1704" begins, and
// everything after that point matches what DikuTest::Written gives for 1704 alone.
TEST(DamagedRecord, ConvertKeepsItByteForByteAndTheRestCanonical)
{
    Loaded<Room> loaded(DamagedRoomText);
    std::ostringstream out;
    loaded.file.WriteCanonicalRecords(out);
    const std::string written = out.str();
    const std::string damagedPart = DamagedRoomText.substr(0, DamagedRoomText.find("#1704"));
    EXPECT_EQ(written.substr(0, damagedPart.size()), damagedPart);
    EXPECT_EQ(written.substr(damagedPart.size()), DikuTest::Written(*loaded.file.Find(1704)));
}

// UnreadLinesDroppedBy lists the read lines that an edited copy would lose when written; three of
// the edits below drop nothing and one drops the cut-short room line.
TEST(DamagedRecord, TheEditorIsToldWhichUnreadLinesAnEditWouldDrop)
{
    Loaded<Room> loaded(DamagedRoomText);
    const Room& damaged = *loaded.file.Find(1703);
    // Edits go to copies, so damaged stays as read and serves as the before record.
    Room renamed(damaged);
    renamed.SetName("Renamed");
    EXPECT_TRUE(UnreadLinesDroppedBy(damaged, renamed).empty());
    // The cut-short exit line is read through to its room's end, so even a new block after it
    // keeps the line as it stands.
    Room described(damaged);
    described.extraDescs.emplace_back("torch", "A torch.\r\n");
    described.Changed(RoomHintExtraDescs);
    EXPECT_TRUE(UnreadLinesDroppedBy(damaged, described).empty());
    // merged true means the edit was folded into the record's source text instead of being written
    // afresh; finding "\n1702\n" in the result shows the unread exit line was carried over.
    const MergedRecord kept = MergeEditedRecord(described, damaged.SourceText(), false);
    EXPECT_TRUE(kept.merged);
    EXPECT_NE(kept.text.find("\n1702\n"), std::string::npos) << kept.text;
    // A room line cut short stops the reading there: an extra description has no place after
    // it, and only the writer's form holds it, without the line as read.
    Loaded<Room> cut("#1703\nCorridor~\nDark.\n~\n17 0\nS\n$~\n");
    const Room& stopped = *cut.file.Find(1703);
    ASSERT_NE(stopped.DamagedLine(), 0);
    Room stoppedDescribed(stopped);
    stoppedDescribed.extraDescs.emplace_back("torch", "A torch.\r\n");
    stoppedDescribed.Changed(RoomHintExtraDescs);
    EXPECT_EQ(UnreadLinesDroppedBy(stopped, stoppedDescribed), std::vector<std::string>{"17 0"});
    const MergedRecord written = MergeEditedRecord(stoppedDescribed, stopped.SourceText(), false);
    // merged false: the text is the writer's form of the edited copy, as DikuTest::Written gives
    // it.
    EXPECT_FALSE(written.merged);
    EXPECT_EQ(written.text, DikuTest::Written(stoppedDescribed));
    // A record read whole has nothing unread to lose.
    const Room& whole = *loaded.file.Find(1704);
    Room wholeEdited(whole);
    // Clearing every exit of 1704 is a large change, yet with nothing unread it drops nothing.
    wholeEdited.exits.clear();
    wholeEdited.Changed(RoomHintExits);
    EXPECT_TRUE(UnreadLinesDroppedBy(whole, wholeEdited).empty());
}

// A new shop's head copies the form of the shops already in the file: "#1~" gives "#1001~" and a
// head without the tilde gives "#1001"; the first four bytes of the input tell the two runs apart
// in a failure.
TEST(ShopHead, NewShopTakesTheFormOfTheFilesShops)
{
    for (const auto& [text, head] : {std::pair<std::string, std::string>{ShopText, "#1001~\n"},
                                     {Replace(ShopText, "#1~\n", "#1\n"), "#1001\n"}}) {
        Loaded<Shop> loaded(text);
        DikuItem* added = loaded.file.NewItem();
        added->SetVnum(1001);
        EXPECT_EQ(DikuTest::Written(*added).substr(0, head.size()), head) << text.substr(0, 4);
    }
}

// The new zone is placed by its top room: 2500 lies above 2099 and below 3099, so it goes after
// #30 and before #20 although #20 is out of number order, and raising the top to 5000 moves it to
// the end. The normal save and WriteCanonicalRecords both keep this order.
TEST(ZoneOrder, SavesAndConvertKeepFileOrderAndANewZoneGoesByItsTop)
{
    // The game gives each zone the rooms above the top of the zone before it in the file.
    const std::string text = "#10\nLow~\n1099 15 2\nS\n"
                             "#30\nMiddle~\n2099 15 2\nS\n"
                             "#20\nHigh~\n3099 15 2\nS\n"
                             "$~\n";
    Loaded<Zone> loaded(text);
    auto* added = static_cast<Zone*>(loaded.file.NewItem());
    added->SetName("New");
    added->topRoom = 2500;
    added->Changed(ZoneHintTopRoom);
    // Collects each line that begins with '#', in order, each followed by a blank; "$~" is not
    // counted.
    auto heads = [](const std::string& saved) {
        std::string order;
        std::istringstream in(saved);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '#')
                order += line + " ";
        return order;
    };
    // NewItem picks the new zone's number, so the expected head is built from GetVnum instead of a
    // fixed number.
    const std::string newHead = "#" + std::to_string(added->GetVnum()) + " ";
    EXPECT_EQ(heads(loaded.Saved()), "#10 #30 " + newHead + "#20 ");
    std::ostringstream canonical;
    loaded.file.WriteCanonicalRecords(canonical);
    EXPECT_EQ(heads(canonical.str()), "#10 #30 " + newHead + "#20 ");
    added->topRoom = 5000;
    added->Changed(ZoneHintTopRoom);
    EXPECT_EQ(heads(loaded.Saved()), "#10 #30 #20 " + newHead);
}

// Each text is loaded as mobiles, zones and rooms; only the loads that read at least one record
// are checked, and those must keep the end mark as the text spells it: "#99999" or "#9999" before
// "$~", or "$~" alone.
TEST(EndRecord, CanonicalSaveKeepsTheEndRecordsHead)
{
    const struct {
        std::string text;
        std::string end;
    } cases[] = {
        {MobileText, "#99999\n$~\n"},
        {ZoneText, "#9999\n$~\n"},
        {RoomText, "$~\n"},
    };
    for (const auto& c : cases) {
        Loaded<Mobile> mobiles(c.text);
        Loaded<Zone> zones(c.text);
        Loaded<Room> rooms(c.text);
        for (const DikuFileBase* f : {static_cast<const DikuFileBase*>(&mobiles.file),
                                      static_cast<const DikuFileBase*>(&zones.file),
                                      static_cast<const DikuFileBase*>(&rooms.file)})
            if (f->Count() > 0)
                EXPECT_EQ(f->EndMark(), c.end);
    }
}

// With a long comment the padding gives way: the written line fits within MaxZoneLine and still
// holds the whole comment, while a short comment leaves five blanks between the numbers and four
// before the semicolon.
TEST(ZoneLine, AWrittenLineStaysWithinWhatTheGameReads)
{
    ZoneItem item;
    item.letter = 'M';
    item.argCount = 4;
    item.args = {0, 27428, 16, 27499};
    item.comment = "; A Koala Bear who climbs the tallest eucalyptus";
    std::ostringstream out;
    item.WriteItem(out);
    EXPECT_LE(out.str().size(), ZoneItem::MaxZoneLine);
    EXPECT_NE(out.str().find(item.comment), std::string::npos);
    item.comment = "; short";
    std::ostringstream padded;
    item.WriteItem(padded);
    EXPECT_EQ(padded.str(), "M 0     27428     16     27499    ; short");
}

// MatchSequences returns pairs of an index in a and an index in b whose values are equal, in order
// in both, as many as possible; for {5,1,2,6,3} against {1,2,3,8} it pairs the 1, 2 and 3 at
// (1,0), (2,1) and (4,2), skipping 5, 6 and 8.
TEST(MatchSequences, PairsTheLongestCommonRun)
{
    const struct {
        std::vector<std::size_t> a, b;
        std::vector<std::pair<int, int>> pairs;
    } cases[] = {
        {{}, {}, {}},
        {{1, 2, 3}, {1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{1, 2, 3}, {1, 9, 3}, {{0, 0}, {2, 2}}},
        {{1, 2, 3}, {1, 7, 2, 3}, {{0, 0}, {1, 2}, {2, 3}}},
        {{5, 1, 2, 6, 3}, {1, 2, 3, 8}, {{1, 0}, {2, 1}, {4, 2}}},
        {{1, 2}, {3, 4}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchSequences(c.a, c.b), c.pairs);
}

} // namespace
