// The combined area file: sections, the layout section and the notifications an area passes on.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;
using DikuTest::Recorder;
using Note = Recorder::Note;

namespace {

// The area is written to a string, so whole files can be compared in memory.
std::string WrittenArea(const AreFile& area)
{
    std::ostringstream out;
    area.WriteArea(out);
    return out.str();
}

void ReadAreaText(AreFile& area, const std::string& text)
{
    TextReader in(TextReader::Normalize(text));
    area.ReadArea(in);
}

// There are two minimal rooms: a name, an empty description, three numbers and "S".
const std::string roomRecords = "#3001\nA~\n~\n0 0 0\nS\n#3002\nB~\n~\n0 0 0\nS\n";

} // namespace

TEST(AreaWriting, AnAreaOfRoomsWritesRoomsAndLayoutOnly)
{
    AreFile area;
    ReadAreaText(area, "#ROOMS\n" + roomRecords);
    // The arguments run level, top, bottom, left, right, but a layout line is written as level,
    // top, left, bottom, right. SetLayout(0, -75, -25, 0, 50) becomes "3002 0 -75 0 -25 50".
    area.rooms.Find(3001)->SetLayout(0, 0, 50, 0, 50);
    area.rooms.Find(3002)->SetLayout(0, -75, -25, 0, 50);
    EXPECT_EQ(WrittenArea(area), "#ROOMS\n" + roomRecords + "#LAYOUT\n3001 0 0 0 50 50\n3002 0 -75 0 -25 50\n~\n");
}

TEST(AreaWriting, SectionsComeInTheirFixedOrderAndEmptyOnesAreLeftOut)
{
    AreFile area;
    // An empty area writes nothing at all.
    EXPECT_EQ(WrittenArea(area), "");
    area.zones.NewItem();
    area.mobiles.NewItem();
    area.shops.NewItem();
    area.objects.NewItem();
    // The sections come out as mobiles, objects, shops, zone, whatever order the items were made
    // in. Only placed rooms give a layout section, and no "#EOF" is written.
    const std::string text = WrittenArea(area);
    std::vector<std::size_t> at;
    for (const char* k : {"#MOBILES\n", "#OBJECTS\n", "#SHOPS\n", "#ZONE\n"})
        at.push_back(text.find(k));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
    EXPECT_EQ(at[0], 0u);
    EXPECT_EQ(text.find("#LAYOUT"), std::string::npos);
    EXPECT_EQ(text.find("#EOF"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "S\n");
}

TEST(AreaReading, SectionsInAnyOrderFillTheirFiles)
{
    DiagnosticCapture capture;
    AreFile area;
    // The layout line names room 3002, which the earlier "#ROOMS" section has already read, so it
    // applies. Its numbers fill level, top, left, bottom, right in that order.
    ReadAreaText(area, "#ZONE\n#30\nZ~\n3099 15 2\nS\n#ROOMS\n" + roomRecords +
                           "#LAYOUT\n3002 2 1 2 3 4\n~\n#MOBILES\n#5\nm~\na~\nv~\nd~\n0 0 0 N\n1 20 20 1d4 1d3\n0 0\n7 7 0\n");
    EXPECT_EQ(area.zones.Count(), 1);
    EXPECT_EQ(area.rooms.Count(), 2);
    EXPECT_EQ(area.mobiles.Count(), 1);
    const Room* r = area.rooms.Find(3002);
    EXPECT_EQ((std::array<int, 5>{r->level, r->top, r->left, r->bottom, r->right}), (std::array<int, 5>{2, 1, 2, 3, 4}));
    EXPECT_EQ(capture.Text(), "");
}

TEST(AreaReading, RepeatedSectionsAddToTheSameFile)
{
    AreFile area;
    // The second "#ROOMS" adds to the first, so both rooms are present.
    ReadAreaText(area, "#ROOMS\n#1\nA~\n~\n0 0 0\nS\n#ZONE\n#2\nZ~\n0 0 0\nS\n#ROOMS\n#2\nB~\n~\n0 0 0\nS\n");
    EXPECT_EQ(area.rooms.Count(), 2);
}

TEST(AreaReading, WordsThatAreNoSectionEndTheReading)
{
    struct Case {
        const char* text;
        const char* messages;
        int rooms;
    };
    // Section words are case-sensitive: "#rooms" is unknown. An unknown word is reported and ends
    // the reading, while "#EOF" ends it silently. Either way, rooms after it are never read.
    const Case cases[] = {
        {"#rooms\n#3001\nA~\n~\n0 0 0\nS\n", "Unknown File Section: #rooms\n", 0},
        {"#ROOMS\n#3001\nA~\n~\n0 0 0\nS\n#HELPS\n#ROOMS\n#3002\nB~\n~\n0 0 0\nS\n", "Unknown File Section: #HELPS\n", 1},
        {"#ROOMS\n#3001\nA~\n~\n0 0 0\nS\n#EOF\n#ROOMS\n#3002\nB~\n~\n0 0 0\nS\n", "", 1},
        // What this system writes ends without "#EOF", after a layout section or a record section.
        {"#ROOMS\n#3001\nA~\n~\n0 0 0\nS\n#LAYOUT\n3001 0 0 0 0 0\n~\n", "", 1},
        {"#ROOMS\n#3001\nA~\n~\n0 0 0\nS\n", "", 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        DiagnosticCapture capture;
        AreFile area;
        ReadAreaText(area, c.text);
        EXPECT_EQ(capture.Text(), c.messages) << c.text;
        EXPECT_EQ(area.rooms.Count(), c.rooms) << c.text;
    }
}

TEST(AreaLayout, LinesApplyOnlyToRoomsAlreadyRead)
{
    DiagnosticCapture capture;
    AreFile area;
    // The first layout line comes before its room, and 9999 names no room, so both are dropped
    // silently. Text after the fifth number is ignored. Only the damaged "3002 x" line is
    // reported.
    ReadAreaText(area, "#LAYOUT\n3002 1 1 1 1 1\n~\n#ROOMS\n" + roomRecords +
                           "#LAYOUT\n9999 5 5 5 5 5\n3001 1 -10 -20 30 40   tail of any length is ignored\n"
                           "3002 x\n~\n");
    const Room* a = area.rooms.Find(3001);
    const Room* b = area.rooms.Find(3002);
    EXPECT_EQ((std::array<int, 5>{a->level, a->top, a->left, a->bottom, a->right}),
              (std::array<int, 5>{1, -10, -20, 30, 40}));
    EXPECT_FALSE(b->IsPlaced()) << "a line before its rooms, or a damaged one, changes nothing";
    EXPECT_EQ(capture.Text(), "Error: 3002 x\n");
}

TEST(AreaLayout, ALayoutWithoutItsTildeStopsAtTheNextSection)
{
    AreFile area;
    // A layout with no "~" ends at the next section, so the zone after it is still read.
    ReadAreaText(area, "#ROOMS\n" + roomRecords + "#LAYOUT\n3001 0 1 1 2 2\n#ZONE\n#1\nZ~\n0 0 0\nS\n");
    EXPECT_TRUE(area.rooms.Find(3001)->IsPlaced());
    EXPECT_EQ(area.zones.Count(), 1);
}

TEST(AreaLayout, LayoutReadingSendsNoNotification)
{
    AreFile area;
    ReadAreaText(area, "#ROOMS\n" + roomRecords);
    // The recorder is attached after the rooms exist, so only the layout reading could add notes.
    Recorder rec(&area);
    ReadAreaText(area, "#LAYOUT\n3001 0 1 1 2 2\n~\n");
    EXPECT_TRUE(rec.notes.empty());
}

TEST(AreaNotifications, FileNotificationsArePassedOnWithTheKindsOffset)
{
    AreFile area;
    Recorder rec(&area);
    Room* room = static_cast<Room*>(area.rooms.NewItem());
    area.rooms.NewItem();
    // The notes from creating the rooms are cleared, so the list starts with the rename.
    rec.notes.clear();
    room->SetName("renamed");
    area.objects.NewItem();
    area.mobiles.NewItem();
    area.shops.NewItem();
    area.zones.NewItem();
    // Each kind of file reaches the area's listeners under its own codes. These are the codes for
    // a rename and for one new item of each other kind.
    EXPECT_EQ(rec.notes, (std::vector<Note>{{1029, 0}, {1033, 0}, {1024, 0}, {1030, 0}, {1036, 0}}));
    EXPECT_EQ(area.rooms.area, &area);
    EXPECT_EQ(area.zones.area, &area);

    rec.notes.clear();
    // Removing a room gives exactly one note, and the caller now owns the room.
    std::unique_ptr<DikuItem> taken = area.rooms.Remove(room);
    EXPECT_EQ(rec.notes, (std::vector<Note>{{1028, 0}}));
}

TEST(AreaNotifications, DestructionEmptiesZonesFirstAndEndsWithTheAreasOwnDestroyed)
{
    Recorder rec;
    {
        AreFile area;
        area.mobiles.NewItem();
        area.zones.NewItem();
        // Watching starts after the items are added, so only the notes of destruction are
        // recorded.
        rec.Watch(&area);
    }
    EXPECT_EQ(rec.notes, (std::vector<Note>{{1037, 0}, {15, 0}, {12, 0}, {9, 0}, {6, 0}, {1025, 0}, {3, 0}, {3, 0}}));
}

TEST(AreaFiles, LoadAndSaveThroughTheFileSystem)
{
    DikuTest::TempDir dir;
    AreFile area;
    // A missing file loads as -1, and a save into a missing folder fails.
    EXPECT_EQ(area.Load(dir.File("missing.are")), -1);
    EXPECT_FALSE(area.Save(dir.File("no/such/dir.are")).ok);
    ASSERT_EQ(area.Load(DikuTest::Fixture("small.are")), 0);
    EXPECT_EQ(area.mobiles.Count(), 3);
    EXPECT_EQ(area.objects.Count(), 2);
    EXPECT_EQ(area.rooms.Count(), 3);
    EXPECT_EQ(area.shops.Count(), 1);
    EXPECT_EQ(area.zones.Count(), 1);
    ASSERT_TRUE(area.Save(dir.File("out.are")).ok);
    // Loading then saving gives the fixture back byte for byte.
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("out.are")), DikuTest::ReadBytes(DikuTest::Fixture("small.are")));
}
