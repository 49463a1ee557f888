// The object record: its fixed part, trailing items, affects and copies.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;

namespace {

Thing ThingFrom(const std::string& text)
{
    Thing t;
    // Reads the native text through the shared test reader and returns the object by value.
    DikuTest::ReadRecord(t, text);
    return t;
}

} // namespace

TEST(ObjectFormat, ANewObjectWritesItsDefaults)
{
    EXPECT_EQ(DikuTest::Written(Thing()), "#0\nunnamed~\naction~\nview~\nuse~\n13 0 0 0\n0 0 0 0\n0 0 0\n");
}

TEST(ObjectFormat, EveryFieldAndItemReadsBackAsWritten)
{
    Thing t;
    t.SetVnum(3010);
    t.SetName("sword long");
    t.action = "a long sword";
    t.view = "A long sword lies here.\r\n";
    t.use = "";
    t.type = 5;
    t.extraFlags = 0x80000001u;
    t.wearFlags = 0x2001u;
    t.restrictionFlags = 4u;
    t.values = {1, -2, 3, 4};
    t.weight = 12;
    t.cost = 500;
    t.rent = -1;
    t.level = 20;
    t.affects = {{18, 2}, {0, 0}, {1, -1}};
    t.extraDescs = {ExtraDesc("blade", "Sharp.\r\n"), ExtraDesc("", "dropped")};
    t.procs = {"sword_proc"};
    const std::string text = DikuTest::Written(t);
    // Extra flags 0x80000001 print as the unsigned 2147483649 and wear flags 0x2001 as 8193, and
    // the empty use text is written as a lone ~.
    EXPECT_EQ(text,
              "#3010\nsword long~\na long sword~\nA long sword lies here.\n~\n~\n5 2147483649 8193 4\n1 -2 3 4\n"
              "12 500 -1\nA\n18 2\nA\n1 -1\nE\nblade~\nSharp.\n~\nP\nsword_proc\nL\n20\n");
    Thing back = ThingFrom(text);
    EXPECT_EQ(DikuTest::Written(back), text);
    // The empty affect and the extra description nobody can look at were left out of the text.
    EXPECT_EQ(back.affects, (std::vector<ThingAffect>{{18, 2}, {1, -1}}));
    EXPECT_EQ(back.extraDescs, std::vector<ExtraDesc>{ExtraDesc("blade", "Sharp.\r\n")});
}

TEST(ObjectFormat, ALevelItemIsOptional)
{
    const std::string noLevel = "#1\na~\nb~\nc~\nd~\n13 0 0 0\n0 0 0 0\n0 0 0\n";
    EXPECT_EQ(ThingFrom(noLevel).level, 0);
    Thing seven;
    seven.level = 7;
    DikuTest::ReadRecord(seven, noLevel);
    EXPECT_EQ(seven.level, 7) << "a record without L keeps the level it had";
}

TEST(ObjectFormat, AnEmptyAffectReadFromAFileIsKept)
{
    Thing t = ThingFrom("#1\na~\nb~\nc~\nd~\n13 0 0 0\n0 0 0 0\n0 0 0\nA\n0 0\n");
    // The empty affect is dropped only on writing; reading keeps it.
    EXPECT_EQ(t.affects.size(), 1u);
}

TEST(ObjectMessages, UnknownItemLettersAreReportedWithTheirLineAndSkipped)
{
    DiagnosticCapture capture;
    DikuFile<Thing> file;
    DikuTest::ReadInto(file, "#1\na~\nb~\nc~\nd~\n13 0 0 0\n0 0 0 0\n0 0 0\nZ stray words\nL\n4\n"
                             "#2\ne~\nf~\ng~\nh~\n1 0 0 0\n0 0 0 0\n0 0 0\n$");
    ASSERT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Get(0)->level, 4);
    // The Z line is reported in full, and the L item after it still sets the level.
    EXPECT_EQ(capture.Text(), "Error: Z stray words\n");
}

TEST(ObjectTexts, AffectListTexts)
{
    struct Case {
        ThingAffect affect;
        const char* text;
    };
    // Location 0 reads NONE unless the modifier is also 0, which reads as empty. Unknown
    // locations, both above and below the known ones, print their number.
    for (const Case& c : {Case{{0, 5}, "Affects NONE by 5"}, Case{{0, 0}, ">>Empty<<"},
                          Case{{80, 2}, "Affects Location 80 by 2"}, Case{{-1, 2}, "Affects Location -1 by 2"},
                          Case{{66, -3}, "Affects DAMAGE-REDUCTION by -3"}})
        EXPECT_EQ(c.affect.Text(), c.text);
}

TEST(ObjectTexts, DescribeUsesActionAndView)
{
    Thing t;
    EXPECT_EQ(t.Describe(Short), "action");
    EXPECT_EQ(t.Describe(Long), "view");
    EXPECT_EQ(t.Describe(Description), "view");
    EXPECT_EQ(t.Describe(Look), "viewContents:  Empty\r\n");
    EXPECT_EQ(t.Describe(Title), "0 - unnamed");
}

TEST(ObjectCopies, ACopyIsWornByNobody)
{
    Thing worn;
    worn.wornPosition = 5;
    worn.level = 3;
    Thing copy(worn);
    EXPECT_EQ(copy.wornPosition, 0);
    EXPECT_EQ(copy.level, 3);
    Thing other;
    other.wornPosition = 7;
    other = worn;
    EXPECT_EQ(other.wornPosition, 7) << "assignment leaves the worn position alone";
}

TEST(ObjectCopies, AssignmentReportsEachChangedMemberInOneNotification)
{
    Thing a;
    Thing b;
    b.view = "v";
    b.values[2] = 1;
    b.procs = {"p"};
    DikuTest::Recorder rec(&a);
    a = b;
    ASSERT_EQ(rec.notes.size(), 1u);
    EXPECT_EQ(rec.notes[0].hint, ThingHintView | ThingHintValues | ThingHintProcs);

    rec.notes.clear();
    // Setting value 2 to the 1 it already holds sends no note, and index 9 lies outside the four
    // values, so it is ignored and reads as 0.
    a.SetValue(2, 1);
    a.SetValue(9, 1);  // no such value: ignored
    EXPECT_TRUE(rec.notes.empty());
    a.SetAction("x");
    EXPECT_EQ(rec.notes.at(0).hint, ThingHintAction);
    EXPECT_EQ(a.GetValue(9), 0);
}
