// The mobile record, its standard statistics, equipment listing and change hints.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;

namespace {

Mobile MobileFrom(const std::string& text)
{
    Mobile m;
    // Reads the native text through the shared test reader and returns the mobile by value.
    DikuTest::ReadRecord(m, text);
    return m;
}

// Returns the line at a zero-based index by reading the text one line at a time.
std::string Line(const std::string& text, int index)
{
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i <= index; ++i)
        std::getline(in, line);
    return line;
}

} // namespace

TEST(MobileStatistics, StandardStatisticsByLevel)
{
    struct Case {
        int level;
        const char* hitPoints;
        const char* damage;
        int armor;  // thac0 and armor class
        int speed;
    };
    // Thac0 and armor class both equal 21 minus the level, floored at -20: level 41 gives -20, and
    // so does 50. Nothing bounds the low end, so level -19 gives 40 and a speed of -1.
    const Case cases[] = {
        {0, "0d8+-11", "0d8+0", 21, 0},  {1, "1d4", "1d3", 20, 1},      {2, "2d5", "1d4", 19, 1},
        {3, "3d6", "1d6", 18, 1},        {4, "4d7", "1d8+0", 17, 1},    {5, "5d8", "1d8+1", 16, 1},
        {6, "6d8+2", "1d8+2", 15, 1},    {10, "10d8+41", "1d8+6", 11, 1}, {11, "11d8+55", "2d8+2", 10, 2},
        {41, "41d8+1138", "5d8+19", -20, 5}, {50, "50d8+1721", "5d8+28", -20, 5}, {61, "61d8+2593", "7d8+30", -20, 7},
        {81, "81d8+4634", "9d8+41", -20, 8}, {121, "121d8+10472", "13d8+63", -20, 10}, {201, "201d8+29177", "21d8+107", -20, 12},
        {-19, "-19d8+289", "-1d8+-15", 40, -1},
    };
    for (const Case& c : cases) {
        Mobile m;
        m.level = c.level;
        m.Standardize();
        EXPECT_EQ(m.hitPoints, c.hitPoints) << "level " << c.level;
        EXPECT_EQ(m.damage, c.damage) << "level " << c.level;
        EXPECT_EQ(m.thac0, c.armor) << "level " << c.level;
        EXPECT_EQ(m.armorClass, c.armor) << "level " << c.level;
        EXPECT_EQ(m.speed, c.speed) << "level " << c.level;
    }
}

TEST(MobileStatistics, ANewMobileIsStandardAtLevelOne)
{
    Mobile m;
    EXPECT_EQ(m.hitPoints, "1d4");
    EXPECT_EQ(m.damage, "1d3");
    EXPECT_EQ(m.thac0, 20);
    EXPECT_EQ(m.armorClass, 20);
    EXPECT_EQ(m.speed, 1);
}

TEST(MobileStatistics, ExtremeLevelsDoNotOverflow)
{
    // Only bounds are checked at the int limits, because the per-level arithmetic there must not
    // wrap, and the dice strings at these levels are left unspecified.
    for (int level : {INT32_MAX, INT32_MIN}) {
        Mobile m;
        m.level = level;
        m.Standardize();
        EXPECT_GE(m.thac0, -20);
        EXPECT_LE(m.speed, 12);
    }
}

TEST(MobileStatistics, StandardizeReportsItsHints)
{
    Mobile m;
    DikuTest::Recorder rec(&m);
    m.Standardize();
    // A new mobile is already standard for level 1, so standardizing it changes nothing and sends
    // no note.
    EXPECT_TRUE(rec.notes.empty());
    m.level = 11;
    m.Standardize();
    // Hints are ORed across every note, since the test does not fix how many notes arrive; the
    // union must be exactly the damage and hit-point hints plus bit 1.
    int all = 0;
    for (const auto& n : rec.notes)
        all |= n.hint;
    EXPECT_EQ(all, MobHintDamage | MobHintHitPoints | 1);
}

TEST(MobileFormat, ANewMobileWritesAndReadsBack)
{
    Mobile m;
    const std::string text = DikuTest::Written(m);
    // A new mobile stands (8) in both positions; 7 is fighting.
    EXPECT_EQ(text, "#0\nunnamed~\naction~\nview~\ndescription~\n0 0 0 A 0\n1 20 20 1d4 1d3\n0 0\n8 8 0\n");
    // Reading the text back and writing it again must give the same text.
    EXPECT_EQ(DikuTest::Written(MobileFrom(text)), text);
}

TEST(MobileFormat, TypeLettersDecideTheSpeedField)
{
    struct Case {
        char type;
        int speed;
        const char* flagLine;
        int speedReadBack;  // into a new mobile
    };
    // Types A, B and L write the speed one less than it is stored (B with 4 writes 3). N and S
    // write no speed, so reading back gives the new mobile's speed of 1.
    for (const Case& c : {Case{'A', 1, "0 0 0 A 0", 1}, Case{'B', 4, "0 0 0 B 3", 4}, Case{'L', 12, "0 0 0 L 11", 12},
                          Case{'N', 5, "0 0 0 N", 1}, Case{'S', 5, "0 0 0 S", 1}}) {
        Mobile m;
        m.type = c.type;
        m.speed = c.speed;
        const std::string text = DikuTest::Written(m);
        EXPECT_EQ(Line(text, 5), c.flagLine) << c.type;
        Mobile back = MobileFrom(text);
        EXPECT_EQ(back.type, c.type);
        EXPECT_EQ(back.speed, c.speedReadBack) << c.type;
    }
}

TEST(MobileFormat, RaceAndSexWithImmunities)
{
    Mobile m;
    m.race = 3;
    m.gold = 100;
    m.experience = 2000;
    m.sex = 2;
    m.resistances = 1u;
    const std::string text = DikuTest::Written(m);
    // With a race set, the gold line starts with -1 and ends with the race.
    EXPECT_EQ(Line(text, 7), "-1 100 2000 3");
    // Sex 2 is written as 5, which is 2 plus 3, and the three flag words follow it.
    EXPECT_EQ(Line(text, 8), "8 8 5 1 0 0");
    Mobile back = MobileFrom(text);
    EXPECT_EQ(back.race, 3);
    EXPECT_EQ(back.gold, 100);
    EXPECT_EQ(back.experience, 2000);
    EXPECT_EQ(back.sex, 2);
    EXPECT_EQ(back.resistances.Value(), 1u);
}

TEST(MobileFormat, SexFieldValues)
{
    struct Case {
        const char* line;
        int sex;
        unsigned resistances, immunities, susceptibilities;
    };
    // A 4 followed by three fields reads as sex 1 and sets the three flag words. A lone 7 is sex 7
    // and leaves the preset 9s alone, and a lone 1 is sex 1 with the flags cleared.
    for (const Case& c : {Case{"7 7 1", 1, 0, 0, 0}, Case{"7 7 4 1 2 4", 1, 1, 2, 4}, Case{"7 7 7", 7, 9, 9, 9}}) {
        Mobile m;
        m.resistances = m.immunities = m.susceptibilities = 9u;
        DikuTest::ReadRecord(m, std::string("#1\na~\nb~\nc~\nd~\n0 0 0 N\n1 20 20 1d4 1d3\n0 0\n") + c.line + "\n");
        EXPECT_EQ(m.sex, c.sex) << c.line;
        EXPECT_EQ(m.resistances.Value(), c.resistances) << c.line;
        EXPECT_EQ(m.immunities.Value(), c.immunities) << c.line;
        EXPECT_EQ(m.susceptibilities.Value(), c.susceptibilities) << c.line;
    }
}

TEST(MobileFormat, SoundsProceduresAndTheLetterL)
{
    Mobile m;
    m.type = 'L';
    m.sound = "A growl.\r\n";
    m.distantSound = "A distant growl.\r\n";
    m.procs = {"guard_proc"};
    const std::string text = DikuTest::Written(m);
    // For type L, the sounds are written twice: as two texts after the position line, and again as
    // S and F items, with the procedures as a P item between them. Reading back must not double
    // them.
    EXPECT_NE(text.find("8 8 0\nA growl.\n~\nA distant growl.\n~\nP\nguard_proc\nS\nA growl.\n~\nF\nA distant growl.\n~\n"),
              std::string::npos)
        << text;
    Mobile back = MobileFrom(text);
    EXPECT_EQ(back.sound, m.sound);
    EXPECT_EQ(back.distantSound, m.distantSound);
    EXPECT_EQ(back.procs, m.procs);
}

TEST(MobileFormat, UnknownTypeLetterKeepsTheOldNumbersAndSkipsOtherCharacters)
{
    DiagnosticCapture capture;
    DikuFile<Mobile> file;
    DikuTest::ReadInto(file, "#1\na~\nb~\nc~\nd~\n0 0 0 Q\n5 5 5 xdx ydy\nS\nnoise~\n#2\ne~\nf~\ng~\nh~\n0 0 0 N\n"
                             "1 20 20 1d4 1d3\n0 0\n7 7 0\n$~\n");
    ASSERT_EQ(file.Count(), 2);
    // After the unknown letter, the xdx and ydy line does not set the level, which stays at the
    // new mobile's 1. The S item that follows still reads its sound, and record #2 is read
    // cleanly.
    EXPECT_EQ(file.Get(0)->type, 'Q');
    EXPECT_EQ(file.Get(0)->level, 1);
    EXPECT_EQ(file.Get(0)->sound, "noise");
    // The letter is a guess at what the line meant: reported, and the record kept as read.
    EXPECT_EQ(capture.Text(),
              "Mobile #1 (line 6): type letter 'Q' is not one the format knows (a line missing?); the record is kept as "
              "read\n");
    EXPECT_NE(file.Get(0)->DamagedLine(), 0);
    EXPECT_EQ(file.Get(1)->DamagedLine(), 0);
}

TEST(MobileTexts, DescribeAndEquipment)
{
    Mobile m;
    m.description = "";
    EXPECT_EQ(m.Describe(Description), "GIVE THIS MOB A DESCRIPTION\r\n");
    EXPECT_EQ(m.Describe(Contents), "Equipment:  NONE\r\nInventory:  NONE\r\n");

    auto make = [](const std::string& shortText) {
        auto t = std::make_unique<Thing>();
        t->action = shortText;
        return t;
    };
    // Slot 16 lists as held in onhand and slot 6 as worn on head. Short texts are padded to 30
    // characters ("a sword" plus 23 spaces), while a 35-character text gets a single space.
    m.Equip(make("a sword"), 16);
    m.Equip(make(std::string(35, 'x')), 6);
    m.Equip(make("a torch"), 0);  // "used as light" lists as inventory
    m.AddContent(make("a loaf"));
    EXPECT_EQ(m.Describe(Contents), "Equipment:\r\n"
                                    "a sword" + std::string(23, ' ') + "<held in onhand>\r\n" +
                                        std::string(35, 'x') + " <worn on head>\r\n"
                                        "Inventory:\r\na torch\r\na loaf\r\n");
    // A slot with no known name lists as Unnamed followed by its number.
    m.Equip(make("odd"), 40);
    EXPECT_NE(m.Describe(Contents).find("Unnamed 40"), std::string::npos);
    EXPECT_EQ(m.Describe(Short), "action");
    EXPECT_EQ(m.Describe(Long), "view");
}

TEST(MobileCopies, AssignmentReportsExactlyTheChangedMembers)
{
    Mobile a;
    Mobile b;
    b.level = 9;
    b.sex = 1;
    b.mana = 3;
    b.procs = {"x"};
    DikuTest::Recorder rec(&a);
    a = b;
    ASSERT_EQ(rec.notes.size(), 1u);
    // The whole assignment sends one note whose hint is the OR of the hints of the members that
    // changed; the copy constructor carries the same fields.
    EXPECT_EQ(rec.notes[0].hint, MobHintLevel | MobHintSex | MobHintMana | MobHintProcs);
    Mobile c(b);
    EXPECT_EQ(c.mana, 3);
    EXPECT_EQ(c.procs, b.procs);
}
