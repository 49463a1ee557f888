/*
 * Checks the Merc importer against a fixture area and against small Merc texts built in strings.
 * It covers flag, sector, apply and spell translation, the conversion of each section, and
 * recovery from damaged or cut-short input. MercMobile, MercObject and MercRoom each assemble one
 * record, and ImportText runs the importer's single instance over normalized text while a
 * DiagnosticCapture collects what it reports. HollowImport imports the fixture file anew for each
 * test in SetUp, and its tests read the resulting area. Several tests write the imported area,
 * read it back as a native area and write it again, and require the two texts to match.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "Diku/Diku.h"
#include "Diku/MercImporter.h"
#include "TestSupport.h"

using namespace Diku;

namespace {

// Joins the QUORVANE_FIXTURES directory, which must be defined at build time, with the merc
// subdirectory and the file name.
std::string MercFixture(const std::string& name)
{
    return std::string(QUORVANE_FIXTURES) + "/merc/" + name;
}

// Imports Merc text held in a string; returns what the importer reported.
std::string ImportText(AreFile& area, const std::string& text)
{
    // Declared before the reader and the import so that it exists for the whole import; its text
    // is taken at the end, while it is still alive.
    DiagnosticCapture capture;
    // The raw text is normalized before reading, and ReadsCrLfFilesAsLf relies on this to make
    // CRLF input import like LF input.
    TextReader in(TextReader::Normalize(text));
    MercImporter::Instance().Import(in, area);
    return capture.Text();
}

// A mobile record with the given flag fields and otherwise plain values.
std::string MercMobile(int vnum, const std::string& act, const std::string& affect)
{
    // The record holds the vnum header, four tilde-ended texts (the third ended by a lone tilde on
    // its own line), then the act and affect fields followed by 0 and S, and three fixed number
    // lines. Only the two flag fields vary, so a test can probe flag parsing on its own.
    return "#" + std::to_string(vnum) + "\nrat~\na rat~\nA rat is here.\n~\n~\n" + act + " " + affect +
           " 0 S\n2 0 8 1d4+2 1d3+0\n5 0\n8 8 0\n";
}

// The last fixed field on the type line is 1 and the fixed line after the values is 1 10 0. The
// trailing text is appended unchanged, so a test can add A, E or unknown item lines after the
// fixed part.
std::string MercObject(int vnum, int type, const std::string& extra, const std::string& values,
                       const std::string& trailing = "")
{
    return "#" + std::to_string(vnum) + "\nthing~\na thing~\nA thing is here.~\n~\n" + std::to_string(type) + " " +
           extra + " 1\n" + values + "\n1 10 0\n" + trailing;
}

// A leading 0 comes before the given flag text and sector. The trailing text defaults to S, which
// ends the room, and a test can replace it with exit lines or drop the S altogether.
std::string MercRoom(int vnum, const std::string& flags, int sector, const std::string& trailing = "S\n")
{
    return "#" + std::to_string(vnum) + "\nA room~\nA plain room.\n~\n0 " + flags + " " + std::to_string(sector) +
           "\n" + trailing;
}

class HollowImport : public ::testing::Test {
protected:
    // Runs before each test, so every test sees a freshly imported area and only the messages from
    // that one import.
    void SetUp() override
    {
        DiagnosticCapture capture;
        MercImporter::Instance().Import(MercFixture("hollow.are"), area);
        messages = capture.Text();
    }
    AreFile area;
    std::string messages;
};

} // namespace

TEST(MercImporter, IsNamedAndFillsItsUpdatersGroupByGroup)
{
    MercImporter& importer = MercImporter::Instance();
    // Each flag group is checked through its own translator, with bits that would give a different
    // result if a group were read into another group's updater.
    EXPECT_EQ(importer.name, "Merc 2.2");
    // One bit from each group, chosen where a group read into the wrong updater would differ.
    EXPECT_EQ(importer.actFlags.Translate(1 | 64 | 256), 72u);
    // Bit 0x80000 maps to 2048 while 16 maps to nothing, so an affect bit without a native
    // counterpart is dropped rather than passed through.
    EXPECT_EQ(importer.affectFlags.Translate(0x80000), 2048u);
    EXPECT_EQ(importer.affectFlags.Translate(16), 0u);
    EXPECT_EQ(importer.extraFlags.Translate(64 | 4 | 8192), 64u);
    // 512|1 becomes 0x4001, which has a bit the input lacks, so wear bits are remapped rather than
    // copied.
    EXPECT_EQ(importer.wearFlags.Translate(512 | 1), 0x4001u);
    // One Merc room bit, 1024, becomes two native bits, 32 and 16.
    EXPECT_EQ(importer.roomFlags.Translate(1024), 48u);
    EXPECT_EQ(importer.roomFlags.Translate(8192 | 8), 0x4008u);
    // All three of these bits translate to nothing at the flag level.
    EXPECT_EQ(importer.roomFlags.Translate(512 | 2048 | 4096), 0u);
}

TEST(MercImporter, TranslatesSectorsAppliesAndSpells)
{
    struct Case {
        int merc, sector;
    } sectors[] = {{0, 0}, {7, 7}, {8, 2}, {9, 8}, {10, 10}, {11, 2}, {-1, 2}, {INT_MAX, 2}};
    for (const Case& c : sectors)
        EXPECT_EQ(MercImporter::TranslateSector(c.merc), c.sector) << "sector " << c.merc;

    struct ApplyCase {
        int merc, native;
    } applies[] = {{0, 0}, {9, 9}, {10, 11}, {11, 10}, {24, 24}, {25, 0}, {30, 0}, {-3, 0}};
    for (const ApplyCase& c : applies)
        EXPECT_EQ(MercImporter::TranslateApply(c.merc), c.native) << "location " << c.merc;

    struct SpellCase {
        int merc, native;
    } spells[] = {{72, 96}, {6, 6}, {-1, 0}, {0, 0}, {32, 0}, {200, 313}, {204, 314}, {999, 0}};
    for (const SpellCase& c : spells)
        EXPECT_EQ(MercImporter::TranslateSpell(c.merc), c.native) << "spell " << c.merc;
}

TEST_F(HollowImport, ImportsEverySectionOfTheFixture)
{
    EXPECT_EQ(area.mobiles.Count(), 3);
    EXPECT_EQ(area.objects.Count(), 5);
    EXPECT_EQ(area.rooms.Count(), 3);
    EXPECT_EQ(area.shops.Count(), 1);
    ASSERT_EQ(area.zones.Count(), 1);
    // The one object line with an unknown letter is the only message.
    EXPECT_EQ(messages, "Error: Z stray line\n");
}

TEST_F(HollowImport, ConvertsMobiles)
{
    Mobile* hermit = area.mobiles.Find(7100);
    ASSERT_NE(hermit, nullptr);
    EXPECT_EQ(hermit->GetName(), "hermit old");
    EXPECT_EQ(hermit->action, "the old hermit");
    // Texts read from Merc files come out with each line ended by \r\n.
    EXPECT_EQ(hermit->view, "An old hermit mutters to himself by the fire.\r\n");
    EXPECT_EQ(hermit->description, "He has lived in the hollow longer than the willows.\r\n");
    // 72 matches the translator test for act bits 1|64|256.
    EXPECT_EQ(hermit->actFlags.Value(), 72u);        // IS_NPC and STAY_ZONE
    EXPECT_EQ(hermit->affectFlags.Value(), 2048u);   // flying
    EXPECT_EQ(hermit->alignment, 350);
    EXPECT_EQ(hermit->type, 'A');
    EXPECT_EQ(hermit->speed, 1);
    EXPECT_EQ(hermit->level, 4);
    EXPECT_EQ(hermit->thac0, 1);
    EXPECT_EQ(hermit->armorClass, 6);
    EXPECT_EQ(hermit->hitPoints, "2d8+10");
    EXPECT_EQ(hermit->damage, "1d4+1");
    EXPECT_EQ(hermit->gold, 25);
    EXPECT_EQ(hermit->experience, 0);
    EXPECT_EQ(hermit->position.Value(), 8);
    EXPECT_EQ(hermit->sex.Value(), 1);
    ASSERT_EQ(hermit->procs.size(), 1u);
    EXPECT_EQ(hermit->procs[0], "spec_cast_mage");

    Mobile* toad = area.mobiles.Find(7101);
    ASSERT_NE(toad, nullptr);
    EXPECT_EQ(toad->actFlags.Value(), 34u);   // a bar before the first number is skipped
    EXPECT_EQ(toad->affectFlags.Value(), 0u); // detect magic has no counterpart
    EXPECT_EQ(toad->gold, 12);
    EXPECT_EQ(toad->experience, 300);
    EXPECT_EQ(toad->race.Value(), 11);

    // The second mobile numbered 7101 goes behind the last one.
    Mobile* twin = area.mobiles.Find(7102);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetName(), "toad twin");
}

TEST_F(HollowImport, ConvertsObjects)
{
    Thing* lantern = area.objects.Find(7110);
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->extraFlags.Value(), 64u);
    EXPECT_EQ(lantern->restrictionFlags.Value(), 1u << 31);
    EXPECT_EQ(lantern->wearFlags.Value(), 16385u);
    ASSERT_EQ(lantern->affects.size(), 1u); // location 30 has no counterpart
    // Only the affect whose location translates to a nonzero value survives, which is why one of
    // the fixture's affects is missing.
    EXPECT_EQ(lantern->affects[0], (ThingAffect{11, 2}));
    ASSERT_EQ(lantern->extraDescs.size(), 1u);
    EXPECT_EQ(lantern->extraDescs[0].keywords, "lantern brass");
    EXPECT_EQ(lantern->extraDescs[0].description, "Soot blackens the glass.\r\n");
    EXPECT_EQ(lantern->weight, 4);
    EXPECT_EQ(lantern->cost, 30);
    EXPECT_EQ(lantern->rent, 3);

    Thing* spring = area.objects.Find(7111);
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->GetType(), 17);
    // Type 17 is what Merc type 25 becomes in ObjectTypesAndSpellValues.
    EXPECT_EQ(spring->procs, std::vector<String>{"fountain"});

    Thing* potion = area.objects.Find(7112);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->GetType(), 10);
    // The same result as the potion case in ObjectTypesAndSpellValues: value 1 went through the
    // spell table, while values 0 and 2 are unchanged.
    EXPECT_EQ(potion->values, (std::array<int, 4>{12, 96, 6, 0}));

    Thing* corpse = area.objects.Find(7113);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->GetType(), 15);
    // The 23 and 24 cases below show that value 3 of this type is forced to -1 whatever was read.
    EXPECT_EQ(corpse->values[3], -1);

    EXPECT_EQ(area.objects.Find(7114)->GetType(), 13);
}

TEST_F(HollowImport, ConvertsRooms)
{
    Room* hollow = area.rooms.Find(7120);
    ASSERT_NE(hollow, nullptr);
    EXPECT_EQ(hollow->GetName(), "Willow Hollow");
    EXPECT_EQ(hollow->description, "Willows lean over a still pool.\r\n");
    EXPECT_EQ(hollow->zone, 71);
    // 48 is what room bit 1024 becomes in the translator test, while 1 and 8 keep their value.
    EXPECT_EQ(hollow->flags.Value(), 1u | 8u | 48u);
    EXPECT_EQ(hollow->sector.Value(), 8);
    ASSERT_EQ(hollow->exits.size(), 2u);
    EXPECT_EQ(hollow->exits[0].direction, 1);
    EXPECT_EQ(hollow->exits[0].description, "The path goes east.\r\n");
    EXPECT_EQ(hollow->exits[0].key, -1);
    EXPECT_EQ(hollow->exits[0].toRoom, 7121);
    EXPECT_EQ(hollow->exits[1].keywords, "door branches");
    EXPECT_EQ(hollow->exits[1].flags.Value(), 1u);
    EXPECT_EQ(hollow->exits[1].key, 7110);
    EXPECT_EQ(hollow->exits[1].toRoom, 3001);
    ASSERT_EQ(hollow->extraDescs.size(), 1u);
    EXPECT_EQ(hollow->extraDescs[0].keywords, "pool still");
    // Unlike the other texts, this extra description keeps no trailing line end.
    EXPECT_EQ(hollow->extraDescs[0].description, "Nothing moves beneath the surface.");

    // Private: a tunnel for two that stays indoors.
    Room* hut = area.rooms.Find(7121);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->flags.Value(), RoomFlagTunnel | 8u);
    // The mob limit holds the two the existing comment names, and pen below has one.
    EXPECT_EQ(hut->mobLimit, 2);
    EXPECT_EQ(hut->sector.Value(), 2);

    // Solitary pet shop: a dark tunnel for one with the pet-shop procedure.
    Room* pen = area.rooms.Find(7122);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->flags.Value(), RoomFlagTunnel | 1u);
    EXPECT_EQ(pen->mobLimit, 1);
    EXPECT_EQ(pen->procs, std::vector<String>{"petshop"});
}

TEST_F(HollowImport, ConvertsResetsShopsAndTheAreaName)
{
    Zone* zone = area.zones.Get(0);
    // A plain "#AREA Tiny~" yields just Tiny (see ReadsCrLfFilesAsLf), so this longer name comes
    // from the fixture's own header text.
    EXPECT_EQ(zone->GetName(), "{ 1 10} Quill   Willow Hollow");
    ASSERT_EQ(zone->items.size(), 6u);
    // Each zone opened by #AREA starts with this comment item, so the fixture's resets begin at
    // index 1.
    EXPECT_EQ(zone->items[0].letter, '*');
    EXPECT_EQ(zone->items[0].comment, "Converted by Quorvane");
    EXPECT_EQ(zone->items[1].comment, "the hermit");
    EXPECT_EQ(zone->items[2].letter, 'M');
    EXPECT_EQ(zone->items[2].argCount, 4);
    EXPECT_EQ(zone->items[2].args, (std::array<int, 4>{0, 7100, 1, 7121}));
    // The importer comments the M reset with the action text of mobile 7100, the same text checked
    // as hermit->action.
    EXPECT_EQ(zone->items[2].comment, "the old hermit");
    EXPECT_EQ(zone->items[4].letter, 'T');
    EXPECT_EQ(zone->items[4].argCount, 3);
    EXPECT_EQ(zone->items[4].args[1], 7120);
    EXPECT_EQ(zone->items[4].args[2], 4);

    Shop* shop = area.shops.Find(7100);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->keeper, 7100);
    // The profits are doubles, so EXPECT_DOUBLE_EQ allows for rounding in 1.5 and 0.8.
    EXPECT_DOUBLE_EQ(shop->buyProfit, 1.5);
    EXPECT_DOUBLE_EQ(shop->sellProfit, 0.8);
    EXPECT_EQ(shop->trades[0].Value(), 10);
    EXPECT_EQ(shop->trades[1].Value(), 1);
    EXPECT_EQ(shop->open1, 6);
    EXPECT_EQ(shop->close1, 20);
    EXPECT_EQ(shop->room, 0);
}

TEST_F(HollowImport, WrittenAreaReadsBackAndSavesTheSame)
{
    std::ostringstream first;
    // The imported area must already be in native form: it has to read back with no message at all
    // and then write out the same bytes again.
    area.WriteArea(first);
    AreFile again;
    {
        DiagnosticCapture capture;
        TextReader in(first.str());
        again.ReadArea(in);
        EXPECT_EQ(capture.Text(), "");
    }
    std::ostringstream second;
    again.WriteArea(second);
    EXPECT_EQ(first.str(), second.str());
}

TEST(MercImport, FileThatCannotBeOpenedLeavesTheAreaAloneSilently)
{
    AreFile area;
    // The room added first must survive, so an import whose file cannot be opened neither clears
    // the area nor adds a zone, and it reports nothing.
    area.rooms.NewItem();
    DiagnosticCapture capture;
    MercImporter::Instance().Import(MercFixture("no-such-file.are"), area);
    EXPECT_EQ(area.rooms.Count(), 1);
    EXPECT_EQ(area.zones.Count(), 0);
    EXPECT_EQ(capture.Text(), "");
}

TEST(MercImport, ReadsCrLfFilesAsLf)
{
    std::string text = "#AREA Tiny~\n#ROOMS\n" + MercRoom(10, "8", 1) + "#0\n#$\n";
    std::string crlf;
    // Inserts \r before each \n, giving the same text in CRLF form.
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    AreFile lf, dos;
    ImportText(lf, text);
    ImportText(dos, crlf);
    ASSERT_EQ(dos.rooms.Count(), 1);
    // The written native forms are compared, so a stray \r left in any name or text would show up
    // as a difference.
    EXPECT_EQ(DikuTest::Written(*dos.rooms.At(0)), DikuTest::Written(*lf.rooms.At(0)));
    EXPECT_EQ(dos.zones.Get(0)->GetName(), "Tiny");
}

TEST(MercImport, FlagFieldsJoinNumbersWithBars)
{
    // Numbers joined by bars are ORed (4|2|4 gives 6), and a leading bar is skipped. Bars with no
    // number after them, or a number too big for 32 bits (4294967296 is 2^32), make the field
    // unreadable: the value stays 0 and a message is expected.
    struct Case {
        std::string act;
        std::uint32_t expected;
        bool readable;
    } cases[] = {
        {"2|32", 34, true},       {"|4", 4, true},           {"4|2|4", 6, true},
        {"|||", 0, false},        {"|", 0, false},           {"2|", 0, false},
        {"4294967296", 0, false}, {"99999999999999999999", 0, false},
    };
    for (const Case& c : cases) {
        AreFile area;
        const std::string messages =
            ImportText(area, "#MOBILES\n" + MercMobile(500, c.act, "0") + MercMobile(501, "2", "0") + "#0\n#$\n");
        ASSERT_EQ(area.mobiles.Count(), 2) << c.act;
        EXPECT_EQ(area.mobiles.Get(0)->actFlags.Value(), c.expected) << c.act;
        // A damaged record is reported and the record after it still read.
        EXPECT_EQ(messages.empty(), c.readable) << c.act << ": " << messages;
        EXPECT_EQ(area.mobiles.Get(1)->actFlags.Value(), 2u) << c.act;
    }
}

TEST(MercImport, ObjectItemsSkipBlankLinesAndReportOnlyStrayLetters)
{
    AreFile area;
    // Blank and whitespace-only lines between items are passed over, and an E after leading spaces
    // is still read as an item. Only Q, an unknown letter, is reported, and its whole line is
    // quoted.
    const std::string messages = ImportText(
        area, "#OBJECTS\n" +
                  MercObject(600, 9, "0", "1 0 0 0", "A\n1 2\n\n   \nA\n2 3\n  E\nring~\nA ring.\n~\n\t\nQ what\n") +
                  MercObject(601, 9, "0", "0 0 0 0") + "#0\n#$\n");
    ASSERT_EQ(area.objects.Count(), 2);
    Thing* obj = area.objects.Find(600);
    EXPECT_EQ(obj->affects.size(), 2u);
    EXPECT_EQ(obj->extraDescs.size(), 1u);
    EXPECT_EQ(messages, "Error: Q what\n");
}

TEST(MercImport, ObjectTypesAndSpellValues)
{
    // Merc types 23 and 24 both become 15, with value 3 set to -1, and 25 becomes 17. Types 12, 0,
    // 27 and -5 all fall to 13, while 2, 3, 4, 5, 10 and 26 keep their number; the spell values
    // run through the table only at the listed positions.
    struct Case {
        int mercType;
        std::string values;
        int type;
        std::array<int, 4> expected;
    } cases[] = {
        {10, "12 72 6 -1", 10, {12, 96, 6, 0}},  // potion: values 1 to 3
        {2, "5 36 1 32", 2, {5, 36, 1, 0}},      // scroll
        {26, "20 3 4 5", 26, {20, 3, 4, 5}},     // pill
        {3, "10 5 5 72", 3, {10, 5, 5, 96}},     // wand: value 3 only
        {4, "10 72 72 72", 4, {10, 72, 72, 96}}, // staff
        {5, "0 72 72 72", 5, {0, 72, 72, 72}},   // weapon: nothing translated
        {23, "0 0 0 0", 15, {0, 0, 0, -1}},
        {24, "0 0 0 5", 15, {0, 0, 0, -1}},
        {25, "0 0 0 0", 17, {0, 0, 0, 0}},
        {12, "1 2 3 4", 13, {1, 2, 3, 4}},
        {0, "0 0 0 0", 13, {0, 0, 0, 0}},
        {27, "0 0 0 0", 13, {0, 0, 0, 0}},
        {-5, "0 0 0 0", 13, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        AreFile area;
        ImportText(area, "#OBJECTS\n" + MercObject(700, c.mercType, "0", c.values) + "#0\n#$\n");
        ASSERT_EQ(area.objects.Count(), 1) << c.mercType;
        EXPECT_EQ(area.objects.Get(0)->GetType(), c.type) << c.mercType;
        EXPECT_EQ(area.objects.Get(0)->values, c.expected) << c.mercType;
    }
}

TEST(MercImport, AlignmentBitsBecomeRestrictions)
{
    AreFile area;
    ImportText(area, "#OBJECTS\n" + MercObject(800, 9, "512|1024|2048|1", "0 0 0 0") + "#0\n#$\n");
    ASSERT_EQ(area.objects.Count(), 1);
    // Bits 512, 1024 and 2048 leave the extra flags and become the three top restriction bits,
    // 0xE0000000, while bit 1 stays an extra flag.
    EXPECT_EQ(area.objects.Get(0)->restrictionFlags.Value(), 0xE0000000u);
    EXPECT_EQ(area.objects.Get(0)->extraFlags.Value(), 1u);
}

TEST(MercImport, RoomItemsEndAtSOrTheNextHead)
{
    AreFile area;
    // X is no exit letter and produces no message, and D0 adds an exit. The tab-led D1 line is not
    // taken as an exit, and S ends room 900 despite the words after it. Room 901 has no S and ends
    // at #0.
    const std::string messages =
        ImportText(area, "#ROOMS\n" +
                             MercRoom(900, "0", 1,
                                      "X ignored line\nD0\n~\n~\n0 0 901\n\tD1 after a tab the line goes\nS trailing\n") +
                             MercRoom(901, "0", 1, "D2\n~\n~\n0 0 900\n") + "#0\n#$\n");
    ASSERT_EQ(area.rooms.Count(), 2);
    EXPECT_EQ(area.rooms.Find(900)->exits.size(), 1u);
    EXPECT_EQ(area.rooms.Find(901)->exits.size(), 1u);
    EXPECT_EQ(messages, "");
}

TEST(MercImport, HelpsAreSkippedUpToTheNextSection)
{
    AreFile area;
    // The help text mentions #ROOMS in the middle of a line, which is not taken as a section head,
    // so the single room after the real #ROOMS is read.
    ImportText(area, "#HELPS\n0 ROOMS~\nThe rooms are many. #ROOMS in a line\n~\n0 $~\n#ROOMS\n" + MercRoom(950, "0", 1) +
                         "#0\n#$\n");
    EXPECT_EQ(area.rooms.Count(), 1);
}

TEST(MercImport, ResetsGoToTheLastZoneAndAreDroppedWithoutOne)
{
    AreFile none;
    // With no #AREA before it there is no zone, so the reset is discarded.
    ImportText(none, "#RESETS\nM 0 1 1 2\nS\n#$\n");
    EXPECT_EQ(none.zones.Count(), 0);

    AreFile two;
    // Each #AREA opens a zone with its own comment item. Resets go to the last zone opened, so
    // zone 1 holds its comment plus the D reset.
    ImportText(two, "#AREA First~\n#AREA Second~\n#RESETS\nD 0 3001 2 1\nS\n#$\n");
    ASSERT_EQ(two.zones.Count(), 2);
    EXPECT_EQ(two.zones.Get(0)->items.size(), 1u);
    ASSERT_EQ(two.zones.Get(1)->items.size(), 2u);
    EXPECT_EQ(two.zones.Get(1)->GetName(), "Second");
    EXPECT_EQ(two.zones.Get(1)->items[1].args, (std::array<int, 4>{0, 3001, 2, 1}));
}

TEST(MercImport, SpecialsAttachToTheFirstMobileOfTheNumber)
{
    AreFile area;
    ImportText(area, "#MOBILES\n" + MercMobile(10, "2", "0") +
                         "#0\n#SPECIALS\n* a comment M 10 spec_no\nM 10 spec_guard  * guard\nM 11 spec_lost\nS\n#$\n");
    ASSERT_EQ(area.mobiles.Count(), 1);
    EXPECT_EQ(area.mobiles.Get(0)->procs, std::vector<String>{"spec_guard"});
}

TEST(MercImport, MobilePrograms)
{
    AreFile area;
    EXPECT_EQ(ImportText(area, "#MOBILES\n" + MercMobile(20, "2", "0") +
                                   ">greet_prog 100~\nsay Hello.~\n>speech_prog hi~\nsay Hi.~\n|\n" +
                                   MercMobile(21, "2", "0") + "#0\n#$\n"),
              "");
    // The programs have no place in a native mobile: they are passed over, and neither they nor
    // the mobile after them are harmed.
    AreFile plain;
    ImportText(plain, "#MOBILES\n" + MercMobile(20, "2", "0") + MercMobile(21, "2", "0") + "#0\n#$\n");
    ASSERT_EQ(area.mobiles.Count(), 2);
    ASSERT_EQ(plain.mobiles.Count(), 2);
    // Comparing the full written text of each mobile shows that the programs leave no trace in any
    // field.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(DikuTest::Written(*area.mobiles.Get(i)), DikuTest::Written(*plain.mobiles.Get(i))) << i;
    EXPECT_EQ(area.mobiles.Get(1)->GetVnum(), 21);
}

// Damaged and cut-short input: nothing crashes, what could be read is kept, later records and
// sections are still read, and each damaged record is reported once.
TEST(MercImport, DamagedInputIsReportedAndReadingResumes)
{
    // When the file ends inside a record, that record is kept and named by the line of its header.
    // A huge record number leaves the record out, while a huge number inside a record keeps the
    // record as read. A lone # ends the mobile section before the mobile after it. A second
    // INT_MAX mobile cannot be moved to a higher number, so it is left out.
    struct Case {
        const char* what;
        std::string text;
        int mobiles, objects, rooms, shops;
        std::string messages;
    } cases[] = {
        {"missing #0 before the next section",
         "#MOBILES\n" + MercMobile(1, "2", "0") + "#OBJECTS\n" + MercObject(2, 9, "0", "0 0 0 0") + "#ROOMS\n" +
             MercRoom(3, "0", 1) + "#SHOPS\n 1 0 0 0 0 0 100 100 0 23\n#SPECIALS\nM 1 spec_x\n#RESETS\nM 0 1 1 3\n#$\n",
         1, 1, 1, 1, ""},
        {"no #$ and no #0 at the end", "#ROOMS\n" + MercRoom(3, "0", 1), 0, 0, 1, 0, ""},
        {"file ends inside a mobile", "#MOBILES\n#1\nrat~\na rat~\n", 1, 0, 0, 0,
         "Mobile #1 (line 2): the file ends inside this record\n"},
        {"file ends inside a room's exit", "#ROOMS\n" + MercRoom(3, "0", 1, "D0\n~\n~\n0 0"), 0, 0, 1, 0,
         "Room #3 (line 2): the file ends inside this record\n"},
        {"file ends inside a tilde text", "#OBJECTS\n#5\nthing~\na thing", 0, 1, 0, 0,
         "Object #5 (line 2): the file ends inside this record\n"},
        {"huge number in a record",
         "#MOBILES\n#1\nrat~\na rat~\nA rat.\n~\n~\n0 0 0 S\n99999999999 0 8 1d4 1d3\n5 0\n8 8 0\n" +
             MercMobile(2, "2", "0") + "#0\n#$\n",
         2, 0, 0, 0, "Mobile #1 (line 2): damaged record at line 9, kept as read; reading resumes at the next record\n"},
        {"huge record number", "#ROOMS\n#99999999999\nA room~\n~\n0 0 1\nS\n" + MercRoom(4, "0", 1) + "#0\n#$\n", 0, 0,
         1, 0, "Room #99999999999 (line 2): the number is too large; the record is left out\n"},
        {"bars only in a room", "#ROOMS\n" + MercRoom(3, "||", 1) + MercRoom(4, "1", 1) + "#0\n#$\n", 0, 0, 2, 0,
         "Room #3 (line 2): damaged record at line 6, kept as read; reading resumes at the next record\n"},
        {"damaged shop line",
         "#SHOPS\n 1 0 x 0 0 0 100 100 0 23\n 2 0 0 0 0 0 100 100 0 23\nabc\n 3 0 0 0 0 0 100 100 0 23\n0\n#$\n",
         0, 0, 0, 3,
         "Shop #1 (line 2): damaged record at line 2, kept as read; reading resumes at the next record\n"
         "Shop (line 4): damaged record at line 4, kept as read; reading resumes at the next record\n"},
        {"damaged special", "#MOBILES\n" + MercMobile(1, "2", "0") + "#0\n#SPECIALS\nM x guard\nM 1 spec_ok\nS\n#$\n", 1, 0,
         0, 0, "Special (line 14): damaged line, left out\n"},
        {"largest number twice", "#MOBILES\n" + MercMobile(INT_MAX, "2", "0") + MercMobile(INT_MAX, "2", "0") + "#0\n", 1,
         0, 0, 0, "Mobile #2147483647 (line 12): its number is taken and no higher number is free; the record is left out\n"},
        {"empty file", "", 0, 0, 0, 0, ""},
        {"keywords only", "#MOBILES\n#OBJECTS\n#ROOMS\n#RESETS\n#SHOPS\n#SPECIALS\n#AREA", 0, 0, 0, 0, ""},
        {"a lone hash", "#MOBILES\n#\n" + MercMobile(7, "2", "0") + "#0\n#$\n", 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        AreFile area;
        const std::string messages = ImportText(area, c.text);
        EXPECT_EQ(area.mobiles.Count(), c.mobiles) << c.what;
        EXPECT_EQ(area.objects.Count(), c.objects) << c.what;
        EXPECT_EQ(area.rooms.Count(), c.rooms) << c.what;
        EXPECT_EQ(area.shops.Count(), c.shops) << c.what;
        EXPECT_EQ(messages, c.messages) << c.what;
    }
}

TEST(MercImport, CutAtEveryPositionKeepsWhatCameBeforeAndSavesStably)
{
    // Every prefix of the fixture is a truncated file; each must import without harm, keep the
    // records that ended before the cut (their specials and resets may come later in the file),
    // and save to a native area that reads back to the same text.
    std::string text;
    ASSERT_TRUE(TextReader::ReadFile(MercFixture("hollow.are"), text));
    AreFile whole;
    ImportText(whole, text);
    // Lists the record files in a fixed order so that cut[k] and full[k] always refer to the same
    // kind.
    auto files = [](AreFile& a) {
        return std::vector<DikuFileBase*>{&a.rooms, &a.mobiles, &a.objects, &a.shops};
    };
    // n runs up to and including text.size(), so the whole file is one of the cases and the empty
    // file is another.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        AreFile area;
        ImportText(area, text.substr(0, n));
        const auto cut = files(area), full = files(whole);
        for (std::size_t k = 0; k < cut.size(); ++k) {
            // Only the record the cut went through may carry a number the whole file lacks.
            ASSERT_LE(cut[k]->Count(), full[k]->Count());
            int unknown = 0;
            // A cut through a header can leave a shortened vnum, such as #71 instead of #7100,
            // which the whole import lacks.
            for (int i = 0; i < cut[k]->Count(); ++i)
                unknown += full[k]->FindVnum(cut[k]->At(i)->GetVnum()) == nullptr;
            ASSERT_LE(unknown, 1) << cut[k]->KindName();
        }
        std::ostringstream once, twice;
        area.WriteArea(once);
        AreFile again;
        // Captures any messages from the read-back, which this test does not check; only the
        // second write has to match the first.
        DiagnosticCapture capture;
        TextReader in(once.str());
        again.ReadArea(in);
        again.WriteArea(twice);
        ASSERT_EQ(twice.str(), once.str());
    }
}
