// Every kind of edit command, applied, reverted and applied again on a small area: the saved
// bytes after revert must be those before, and after the second apply those of the first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Diku/Diku.h"
#include "Diku/EditCommand.h"
#include "Diku/RecordClipboard.h"
#include "SimulatorTestSupport.h"
#include "TestSupport.h"

using namespace Diku;

namespace {

// Tests compare these strings byte for byte, so a revert has to restore spacing and record order
// as well as values.
std::string Saved(const AreFile& area)
{
    std::ostringstream out;
    area.WriteArea(out);
    return out.str();
}

// ASSERT_EQ inside a void helper only returns from the helper, so a failed load lets the calling
// test go on with an empty area.
void LoadSmall(AreFile& area)
{
    ASSERT_EQ(area.Load(DikuTest::Fixture("small.are")), 0);
}

// Counts what the area tells its watchers, by code.
class Counter : public MClient {
public:
    // Keeps only the code; the provider and the third argument are ignored.
    void OnNotify(MProvider*, int code, int) override { codes.push_back(code); }
    // Counts how many recorded notifications carry exactly that code.
    int Count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
    std::vector<int> codes;
};

// The copy differs from the room in name, description and exits at once, so a replacement touches
// several fields and one list.
std::unique_ptr<Room> EditedRoom(const Room& room)
{
    auto copy = std::make_unique<Room>(room);
    copy->SetName("The Old Temple");
    copy->description = "Dust everywhere.\r\n";
    copy->exits.clear();
    return copy;
}

// make builds the command against a freshly loaded area; text is the label Text() must return once
// it has been applied.
struct Case {
    const char* name;
    std::function<std::unique_ptr<EditCommand>(AreFile&)> make;
    const char* text;
};

} // namespace

TEST(EditCommandTest, EveryKindUndoesToTheSavedBytesAndRedoesToTheEdited)
{
    const Case cases[] = {
        {"replace fields", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // Both arguments look up room 3001 before anything is applied, so the copy starts as
             // an exact duplicate.
             return std::make_unique<ReplaceRecordCommand>(*a.rooms.Find(3001), EditedRoom(*a.rooms.Find(3001)));
         }, "Edit Room #3001"},
        {"replace moves the record", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // Changing the copy's vnum makes the replacement move the record, yet the expected
             // label still names the old number 3000.
             auto copy = std::make_unique<Mobile>(*a.mobiles.Find(3000));
             copy->SetVnum(3500);
             return std::make_unique<ReplaceRecordCommand>(*a.mobiles.Find(3000), std::move(copy));
         }, "Edit Mobile #3000"},
        {"replace a zone, author and items", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             auto copy = std::make_unique<Zone>(*a.zones.Find(30));
             copy->SetAuthor("Someone Else");
             // Drops the zone's last item so the replacement also changes list length, not just
             // the author.
             copy->items.pop_back();
             return std::make_unique<ReplaceRecordCommand>(*a.zones.Find(30), std::move(copy));
         }, "Edit Zone #30"},
        {"add", [](AreFile& a) -> std::unique_ptr<EditCommand> { return AddRecordCommand::NewRecord(a.shops); },
         "Add Shop #3001"},
        {"duplicate", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // The label carries the new copy's number, 3012, not the source's 3011.
             return AddRecordCommand::Copy(a.objects, *a.objects.Find(3011), "Duplicate");
         }, "Duplicate Object #3012"},
        {"paste from another program", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // Turning each newline into CR LF imitates text pasted from another program; the
             // reader must accept it.
             std::string text = ClipboardText(*a.zones.Find(30));
             // After an insert, i points at the new "\r", so i += 2 moves past "\r\n". In "a\nb"
             // the newline is found at 1, becomes "a\r\nb", and the search resumes at 3.
             for (std::size_t i = 0; (i = text.find('\n', i)) != std::string::npos; i += 2)
                 text.insert(i, "\r");
             auto zone = std::make_unique<Zone>();
             // Reading happens while the command is built, so a parse failure surfaces here rather
             // than at Apply.
             EXPECT_TRUE(ReadClipboardRecord(text, *zone));
             // Zone 30 already exists, so the pasted zone is expected to come in as #31.
             return AddRecordCommand::Copy(a.zones, *zone, "Paste");
         }, "Paste Zone #31"},
        {"delete in the middle", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             return std::make_unique<RemoveRecordCommand>(a.rooms, *a.rooms.Find(3002));
         }, "Delete Room #3002"},
        {"delete the first of two with one number", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // The twin keeps number 3002, giving the file two rooms with one number before the
             // baseline is saved.
             auto twin = std::make_unique<Room>(*a.rooms.Find(3002));
             twin->SetName("The Twin");
             a.rooms.Add(std::move(twin));
             // For revert to match the saved bytes, the removed room must return to its own place
             // in front of the twin.
             return std::make_unique<RemoveRecordCommand>(a.rooms, *a.rooms.Find(3002), "Cut");
         }, "Cut Room #3002"},
        {"exit sent elsewhere", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             return std::make_unique<SetExitCommand>(*a.rooms.Find(3001), 0, 3003);
         }, "Set Exit North of #3001"},
        {"new exit", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             return std::make_unique<SetExitCommand>(*a.rooms.Find(3003), 5, 3001);
         }, "Set Exit Down of #3003"},
        {"move a room", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // Besides the rectangle, the command takes a further argument, 2, not used by any
             // other case.
             return std::make_unique<SetLayoutCommand>(*a.rooms.Find(3001), MapRect{100, 100, 150, 150}, 2);
         }, "Move Room #3001"},
        {"forget positions", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // Built empty from its label; a default Place is added per room, so applying clears
             // every room's position.
             auto forget = std::make_unique<SetLayoutCommand>("Forget Positions");
             for (int i = 0; i < a.rooms.Count(); ++i)
                 forget->Add(*a.rooms.Get(i), SetLayoutCommand::Place{});
             return forget;
         }, "Forget Positions"},
        {"renumber everything", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             return std::make_unique<RenumberCommand>(a, 9000);
         }, "Renumber from 9000"},
        {"renumber rooms only", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             RenumberSwitches rooms;
             // Mobiles and things keep their numbers, so only rooms and whatever refers to them
             // are rewritten.
             rooms.doMobiles = rooms.doThings = false;
             return std::make_unique<RenumberCommand>(a, 1, rooms);
         }, "Renumber from 1"},
        {"several as one", [](AreFile& a) -> std::unique_ptr<EditCommand> {
             // Three steps, an added room, a changed exit and a removed object, share one label
             // and must revert as one unit.
             auto both = std::make_unique<CompositeCommand>("Dig north from #3003");
             auto room = std::make_unique<Room>();
             // NextVnum is read before the room is added, so the new room takes the number the
             // file offers next.
             room->SetVnum(a.rooms.NextVnum());
             room->SetExit(2, 3003);
             both->Add(std::make_unique<AddRecordCommand>(a.rooms, std::move(room), "Dig"));
             both->Add(std::make_unique<SetExitCommand>(*a.rooms.Find(3003), 0, 3004));
             both->Add(std::make_unique<RemoveRecordCommand>(a.objects, *a.objects.Find(3010)));
             return both;
         }, "Dig north from #3003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreFile area;
        LoadSmall(area);
        std::unique_ptr<EditCommand> command = c.make(area);
        ASSERT_TRUE(command);
        // Captured after make so that anything make itself changed, like the twin room, is part of
        // the baseline.
        const std::string before = Saved(area);
        command->Apply();
        const std::string after = Saved(area);
        // Guards against a command that does nothing, which would trivially pass the revert checks
        // below.
        EXPECT_NE(after, before);
        EXPECT_EQ(command->Text(), c.text);
        command->Revert();
        EXPECT_EQ(Saved(area), before);
        // A second apply and revert catch commands that can restore state only once, such as ones
        // that give up their stored copy.
        command->Apply();
        EXPECT_EQ(Saved(area), after);
        command->Revert();
        EXPECT_EQ(Saved(area), before);
    }
}

TEST(EditCommandTest, AnEditorCopyThatChangedNothingMakesNoCommand)
{
    AreFile area;
    LoadSmall(area);
    for (DikuFileBase* file : {static_cast<DikuFileBase*>(&area.rooms), static_cast<DikuFileBase*>(&area.mobiles),
                               static_cast<DikuFileBase*>(&area.objects), static_cast<DikuFileBase*>(&area.shops),
                               static_cast<DikuFileBase*>(&area.zones)}) {
        // The first record of each file is compared with its own clone, which must differ in
        // nothing.
        DikuItem& record = *file->At(0);
        // The file's KindName is streamed into the failure message to tell which file failed.
        EXPECT_FALSE(ReplaceRecordCommand::IfChanged(record, record.Clone())) << file->KindName();
    }
    // A layout is saved too, though not in the record's own text.
    Room& temple = *area.rooms.Find(3001);
    auto moved = std::make_unique<Room>(temple);
    moved->left += 5;
    // Only left changed, by 5, and that still counts as a change because the layout is saved.
    EXPECT_TRUE(ReplaceRecordCommand::IfChanged(temple, std::move(moved)));
}

TEST(EditCommandTest, EachStepNotifiesOncePerRecord)
{
    AreFile area;
    LoadSmall(area);
    Counter counter;
    counter.Watch(&area);
    // Notification codes for rooms are the item code plus RoomOffset; this one is a room record
    // changing.
    const int changed = int(ItemChanged) + int(RoomOffset);
    Room& temple = *area.rooms.Find(3001);

    ReplaceRecordCommand edit(temple, EditedRoom(temple));
    edit.Apply();
    // A replacement sends one change for the record, not one per field it copied.
    EXPECT_EQ(counter.codes, std::vector<int>{changed});
    counter.codes.clear();
    edit.Revert();
    EXPECT_EQ(counter.codes, std::vector<int>{changed});

    counter.codes.clear();
    SetExitCommand exit(temple, 0, 3003);
    exit.Apply();
    exit.Revert();
    // Apply and revert each send exactly one change, two in total.
    EXPECT_EQ(counter.codes, (std::vector<int>{changed, changed}));

    counter.codes.clear();
    RemoveRecordCommand remove(area.rooms, temple);
    remove.Apply();
    remove.Revert();
    // Removal sends a removing code, and its revert an added code, not a change.
    EXPECT_EQ(counter.codes, (std::vector<int>{int(ItemRemoving) + int(RoomOffset), int(ItemAdded) + int(RoomOffset)}));
    // Revert must put back the original object, because other commands hold references to it.
    EXPECT_EQ(area.rooms.Find(3001), &temple);  // the same record comes back, so later commands still hold
}

TEST(EditCommandTest, DraggingOneRoomMergesIntoOneStep)
{
    AreFile area;
    LoadSmall(area);
    Room& temple = *area.rooms.Find(3001);
    // Saved so the revert of the merged command can be checked against where the drag began.
    const SetLayoutCommand::Place start = SetLayoutCommand::PlaceOf(temple);
    SetLayoutCommand first(temple, MapRect{10, 10, 60, 60});
    first.Apply();
    SetLayoutCommand second(temple, MapRect{20, 20, 70, 70});
    second.Apply();
    // Moves of the same room merge; first now spans from the start place to the second rectangle.
    EXPECT_TRUE(first.MergeWith(second));
    SetLayoutCommand other(*area.rooms.Find(3002), MapRect{20, 20, 70, 70});
    // A move of a different room must not merge, even to the same rectangle.
    EXPECT_FALSE(first.MergeWith(other));
    first.Revert();
    // One revert undoes both moves, back to before the first.
    EXPECT_EQ(SetLayoutCommand::PlaceOf(temple), start);
    first.Apply();
    // Reapplying lands on the second rectangle, the end of the drag.
    EXPECT_EQ(RoomRect(temple), (MapRect{20, 20, 70, 70}));
}

TEST(EditCommandTest, RenumberingKeepsNumbersNotRecords)
{
    // Undo of a renumbering holds the numbers it rewrote, a few ints per record, and the read
    // texts of the records it changed (so that Undo saves them as they were read), no copies.
    AreFile area;
    LoadSmall(area);
    // Sums the read text of every record in every file, the most that Undo may need to hold.
    std::size_t texts = 0;
    for (const DikuFileBase* f : {static_cast<const DikuFileBase*>(&area.rooms), static_cast<const DikuFileBase*>(&area.mobiles),
                                  static_cast<const DikuFileBase*>(&area.objects), static_cast<const DikuFileBase*>(&area.shops),
                                  static_cast<const DikuFileBase*>(&area.zones)})
        for (int i = 0; i < f->Count(); ++i)
            texts += f->At(i)->SourceText().size();
    RenumberCommand renumber(area, 9000);
    renumber.Apply();
    // Allows 64 records times 16 bytes for numbers plus twice the texts; storing whole record
    // copies would need more.
    EXPECT_LT(renumber.HeldBytes(), 64u * 16 + 2 * texts);
    EXPECT_EQ(area.rooms.At(0)->GetVnum(), 9000);
    // Renumbering also rewrites references: 3001's exit to 3002 now leads to 9001.
    EXPECT_EQ(area.rooms.Find(9000)->exits[0].toRoom, 9001);
    renumber.Revert();
    // Revert restores the exit's old destination along with the room numbers.
    EXPECT_EQ(area.rooms.Find(3001)->exits[0].toRoom, 3002);
}

// ---- the console's edits

namespace {

struct SimWorld {
    SimWorld()
    {
        a = SimTest::AddRoom(rooms, 4203, "Crossing");
        b = SimTest::AddRoom(rooms, 4202, "Old Road");
        c = SimTest::AddRoom(rooms, 4200, "New Road");
        SimTest::AddExit(*a, 0, 4202);
        // Makes 4203 the console's current room, from which the later commands dig and delete.
        sim.Run("goto 4203");
    }
    // Serializes only the rooms file, which is all the console edits here touch.
    std::string Saved() const { return DikuTest::Written(rooms); }

    DikuFile<Room> rooms;
    Room *a, *b, *c;
    SimTest::RecordingSimulator sim;
};

// A console whose host keeps every edit, as the desktop does.
class KeepingSimulator : public SimTest::RecordingSimulator {
public:
    // Applies each command itself and keeps it, with the file it was for, so a test can revert the
    // commands afterwards in its own order.
    void Perform(std::unique_ptr<EditCommand> command, const DikuFileBase* file) override
    {
        files.push_back(file);
        command->Apply();
        kept.push_back(std::move(command));
    }
    std::vector<std::unique_ptr<EditCommand>> kept;
    std::vector<const DikuFileBase*> files;
};

} // namespace

TEST(EditCommandTest, DigOntoAnExistingExitSaysWhereItLed)
{
    SimWorld w;
    // Room 4203's north exit already led to 4202, so digging north to 4200 reports the old
    // destination.
    EXPECT_EQ(w.sim.Run("dig n #4200"), "Exit north of #4203 now leads to #4200; it led to #4202.\r\n");
    EXPECT_EQ(w.a->FindExit(0)->toRoom, 4200);
    // The same destination again is no replacement, and a new direction says nothing.
    EXPECT_EQ(w.sim.Run("dig n #4200"), "");
    // East was empty before, so a new exit prints nothing; the next dig east replaces it and is
    // reported.
    EXPECT_EQ(w.sim.Run("dig e/w #4202"), "");
    EXPECT_EQ(w.sim.Run("dig e/w #4200"),
              "Exit east of #4203 now leads to #4200; it led to #4202.\r\n");
    // A quoted name creates a room, numbered 4204 here, and links it south.
    EXPECT_EQ(w.sim.Run("dig s \"Cellar\""), "Room 4204 created\r\n");
    // South already led to 4204, so the new room 4205 replaces it, and both the replacement and
    // the creation are printed.
    EXPECT_EQ(w.sim.Run("dig s \"Vault\""),
              "Exit south of #4203 now leads to #4205; it led to #4204.\r\nRoom 4205 created\r\n");
}

TEST(EditCommandTest, ConsoleEditsAreOneCommandEachAndUndoCompletely)
{
    DikuFile<Room> rooms;
    Room* a = SimTest::AddRoom(rooms, 4203, "Crossing");
    SimTest::AddRoom(rooms, 4202, "Old Road");
    SimTest::AddExit(*a, 0, 4202);
    KeepingSimulator sim;
    sim.Run("goto 4203");
    const std::string start = DikuTest::Written(rooms);

    sim.Run("dig w/e \"Shed\"");
    sim.Run("dig n/s #4202");
    EXPECT_EQ(sim.Run("delete 4202"), "room 4202 deleted\r\n");
    EXPECT_EQ(sim.Run("delete 4203"), "current room 4203 deleted!\r\nroom 4203 deleted\r\n");
    // Four console commands, four kept commands: each edit, however many records it touches, is
    // one command.
    ASSERT_EQ(sim.kept.size(), 4u);
    EXPECT_EQ(sim.kept[0]->Text(), "Dig west from #4203");
    EXPECT_EQ(sim.kept[3]->Text(), "Delete Room #4203");
    // Every edit was reported against the rooms file.
    for (const DikuFileBase* f : sim.files)
        EXPECT_EQ(f, &rooms);
    // Two rooms, plus the Shed, minus 4202 and 4203, leaves one.
    EXPECT_EQ(rooms.Count(), 1);
    // Reverted newest first, since later edits depend on records earlier ones made.
    for (auto it = sim.kept.rbegin(); it != sim.kept.rend(); ++it)
        (*it)->Revert();
    EXPECT_EQ(DikuTest::Written(rooms), start);
}

TEST(EditCommandTest, ZoneResetsLeaveTheSavedAreaAlone)
{
    AreFile area;
    LoadSmall(area);
    // Lock the corridor's south door (saved closed, not locked) when the zone resets.
    for (ZoneItem& item : area.zones.Find(30)->items)
        if (item.letter == 'D')
            item.args[3] = 2;
    // The baseline includes the locked-door argument, so only the reset itself could change it.
    const std::string before = Saved(area);
    SimTest::RecordingSimulator sim;
    sim.Run("goto 3001");
    EXPECT_EQ(sim.Run("zload 30"), "");
    // The reset closed the corridor's door and locked it; the console shows it, the file does not.
    sim.Run("goto 3002");
    // Streaming sim.output into the failure message shows the whole console text.
    EXPECT_NE(sim.Run("exits").find("<IS-DOOR CLOSED LOCKED"), std::string::npos) << sim.output;
    // The reset changed only the running world; the saved area stays as it was.
    EXPECT_EQ(Saved(area), before);
}

// In a file whose spacing is not the writer's, an edit changes its field's line alone and its undo
// gives the read bytes back, the record again untouched.
TEST(EditCommandTest, UndoOfARecordEditOrAnExitGivesTheReadTextBack)
{
    // The double spaces in "30  8 0" and "0 -1  3002" are kept through the edit, so only the
    // touched line differs.
    const std::string original = "#3001\nTemple~\nQuiet.\n~\n30  8 0\nD0\n~\n~\n0 -1  3002\nS\n"
                                 "#3002\nGate~\n~\n30  0 0\nS\n$~\n";
    const struct {
        const char* name;
        std::function<std::unique_ptr<EditCommand>(DikuFile<Room>&)> make;
        std::string edited;
    } cases[] = {
        {"record edit",
         [](DikuFile<Room>& f) -> std::unique_ptr<EditCommand> {
             auto copy = std::make_unique<Room>(*f.Find(3001));
             copy->SetName("Old Temple");
             return std::make_unique<ReplaceRecordCommand>(*f.Find(3001), std::move(copy));
         },
         "#3001\nOld Temple~\nQuiet.\n~\n30  8 0\nD0\n~\n~\n0 -1  3002\nS\n"},
        {"set exit",
         [](DikuFile<Room>& f) -> std::unique_ptr<EditCommand> {
             return std::make_unique<SetExitCommand>(*f.Find(3001), 0, 3005);
         },
         "#3001\nTemple~\nQuiet.\n~\n30  8 0\nD0\n~\n~\n0 -1  3005\nS\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DikuFile<Room> file;
        file.LoadBytes(original);
        // Writes the rooms file alone, so the expected text covers just these two records.
        auto saved = [&file] {
            std::ostringstream out;
            file.WriteFile(out);
            return out.str();
        };
        std::unique_ptr<EditCommand> command = c.make(file);
        command->Apply();
        // Room 3002 must still be byte-identical to what was read.
        EXPECT_EQ(saved(), c.edited + "#3002\nGate~\n~\n30  0 0\nS\n$~\n");
        command->Revert();
        // After revert, the record must again write its read text, not a rewritten form.
        EXPECT_TRUE(file.Find(3001)->WritesAsRead());
        // The bytes read, spacing included, come back in full.
        EXPECT_EQ(saved(), original);
    }
}

// A record read elsewhere and put first in the list stands out of this file's read order: the
// save follows the order read, not the list.
TEST(EditCommandTest, ARecordPutBackFirstMarksTheFileOutOfReadOrder)
{
    DikuFile<Room> from;
    from.LoadBytes("#1\nA~\n~\n0 0 0\nS\n#5\nB~\n~\n0 0 0\nS\n$~\n");
    DikuFile<Room> to;
    to.LoadBytes("#10\nC~\n~\n0 0 0\nS\n#20\nD~\n~\n0 0 0\nS\n$~\n");
    // Room 5 was the second record read from its file, so its read position is 1.
    std::unique_ptr<DikuItem> moved = from.Remove(from.Find(5));
    ASSERT_EQ(moved->SourceOrder(), 1);
    to.Add(std::move(moved));
    // Adding puts the record at the front of the list.
    ASSERT_EQ(to.IndexOf(to.Find(5)), 0);
    // The writing order differs from the list: room 5, read at position 1, is written after room
    // 10, read at 0, and before room 20.
    const std::vector<const DikuItem*> order = to.WritingOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->GetVnum(), 10);
    EXPECT_EQ(order[1]->GetVnum(), 5);
    EXPECT_EQ(order[2]->GetVnum(), 20);
}
