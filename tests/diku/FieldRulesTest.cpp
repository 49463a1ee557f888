/*
 * Holds field edits to the format's rules through CheckFields, which compares an edited record
 * with its record before the edit, or with nothing for a new record, and reports problems whose
 * Text is the editor's message. Each case in the table is checked three ways: as an edit, as a new
 * record, and as an existing value carried along while another field changes. Replace All and
 * paste are shown to refuse with the same messages. A pasted room keeps the map place it was cut
 * from only where the target file has no room on that spot and level.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Diku/Diku.h"
#include "Diku/EditCommand.h"
#include "Diku/FieldRules.h"
#include "Diku/RecordClipboard.h"
#include "Diku/RecordSearch.h"

using namespace Diku;

namespace {

// Reduces the problem list to the first message, or "" when there is none, so a case compares one
// string and "" means accepted.
std::string FirstProblem(const DikuItem& edited, const DikuItem* before)
{
    const std::vector<FieldProblem> problems = CheckFields(edited, before);
    return problems.empty() ? std::string() : problems.front().Text();
}

// One field change on a fresh record of each kind, and what the rules say of it.
struct Case {
    const char* what;
    std::function<std::unique_ptr<DikuItem>()> make;
    std::function<void(DikuItem&)> change;
    std::string refused;  // empty: accepted
};

// Gives a factory for a default record of kind T; the test clones its result, so the edited copy
// starts equal to the before record.
template <class T>
std::function<std::unique_ptr<DikuItem>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

// Wraps a change written for T so it takes any DikuItem; the cast holds only because each case
// pairs Set<T> with Make<T> of the same T.
template <class T>
std::function<void(DikuItem&)> Set(std::function<void(T&)> f)
{
    return [f](DikuItem& item) { f(static_cast<T&>(item)); };
}

const std::vector<Case>& Cases()
{
    // Built once, on the first call. Shop opening hours go from 0 to 23 but closing hours from 0
    // to 28, so a closing hour of 28 is accepted and 29 refused; a ~ is refused at the end of a
    // description line, also with blanks after it, but not inside the line.
    static const std::vector<Case> cases = {
        {"mobile hit points lots", Make<Mobile>(), Set<Mobile>([](Mobile& m) { m.hitPoints = "lots"; }),
         "HPs: Enter dice as NdM+K, such as 3d8+10."},
        {"mobile damage -1d-1", Make<Mobile>(), Set<Mobile>([](Mobile& m) { m.damage = "-1d-1"; }),
         "Damage: Enter dice as NdM+K, such as 3d8+10."},
        {"mobile hit points 3d8+10", Make<Mobile>(), Set<Mobile>([](Mobile& m) { m.hitPoints = "3d8+10"; }), ""},
        {"mobile damage 1d4-1", Make<Mobile>(), Set<Mobile>([](Mobile& m) { m.damage = "1d4-1"; }), ""},
        {"mobile level 128", Make<Mobile>(), Set<Mobile>([](Mobile& m) { m.level = 128; }),
         "Level: Enter an integer between 0 and 127."},
        {"object weight -3", Make<Thing>(), Set<Thing>([](Thing& t) { t.weight = -3; }),
         "Weight: Enter a positive integer."},
        {"object cost -5", Make<Thing>(), Set<Thing>([](Thing& t) { t.cost = -5; }), "Cost: Enter a positive integer."},
        {"object cost 0", Make<Thing>(), Set<Thing>([](Thing& t) { t.cost = 0; }), ""},
        {"shop open hour 25", Make<Shop>(), Set<Shop>([](Shop& s) { s.open1 = 25; }),
         "Open: Enter an integer between 0 and 23."},
        {"shop closing hour 28", Make<Shop>(), Set<Shop>([](Shop& s) { s.close1 = 28; }), ""},
        {"shop closing hour 29", Make<Shop>(), Set<Shop>([](Shop& s) { s.close2 = 29; }),
         "Close: Enter an integer between 0 and 28."},
        {"~ inside a shop message", Make<Shop>(), Set<Shop>([](Shop& s) { s.tellBuy = "%s Here ~ %d"; }),
         "Tell Buy cannot hold ~"},
        {"zone E worn position 99", Make<Zone>(),
         Set<Zone>([](Zone& z) {
             // argCount 4 with position 99, past the last wear position, so the message's upper
             // bound is taken from WearPositionNames.count - 1.
             ZoneItem e;
             e.letter = 'E';
             e.argCount = 4;
             e.args = {1, 4201, 5, 99};
             z.items.push_back(e);
         }),
         "EqPos: Enter an integer between 0 and " + std::to_string(WearPositionNames.count - 1) + "."},
        {"zone E worn position 16", Make<Zone>(),
         Set<Zone>([](Zone& z) {
             // No argCount is set here, and position 16 is accepted.
             ZoneItem e;
             e.letter = 'E';
             e.args = {1, 4201, 5, 16};
             z.items.push_back(e);
         }),
         ""},
        {"description line ending in ~", Make<Room>(),
         Set<Room>([](Room& r) { r.description = "A flask~\r\nOn the table.\r\n"; }),
         "A line of Desc cannot end with ~"},
        {"description line ending in ~ and blanks", Make<Room>(),
         Set<Room>([](Room& r) { r.description = "A flask~  \r\n"; }), "A line of Desc cannot end with ~"},
        {"description with ~ inside a line", Make<Room>(),
         Set<Room>([](Room& r) { r.description = "A ~ flask.\r\n"; }), ""},
        {"description line that is a record number", Make<Room>(),
         Set<Room>([](Room& r) { r.description = "See\r\n#4205\r\n"; }),
         "A line of Desc cannot be a record number alone"},
        {"name ending in ~", Make<Thing>(), Set<Thing>([](Thing& t) { t.SetName("flask~"); }),
         "A line of Name cannot end with ~"},
        {"negative number", Make<Room>(), Set<Room>([](Room& r) { r.SetVnum(-4); }), "VNum: Enter a positive integer."},
    };
    return cases;
}

TEST(FieldRules, ChangedValuesAreHeldToTheFormatAndTheGame)
{
    for (const Case& c : Cases()) {
        std::unique_ptr<DikuItem> before = c.make();
        // Clone leaves before unchanged, so CheckFields sees exactly the one field that the case
        // changes.
        std::unique_ptr<DikuItem> edited = before->Clone();
        c.change(*edited);
        EXPECT_EQ(FirstProblem(*edited, before.get()), c.refused) << c.what;
        // A new record (paste, dig) is held to the rules in every field.
        EXPECT_EQ(FirstProblem(*edited, nullptr), c.refused) << c.what << " (new record)";
        // A value already there stays while another field changes.
        std::unique_ptr<DikuItem> later = edited->Clone();
        // Picks a name that differs from the current one, so SetName always changes the name.
        later->SetName(edited->NameRef() == "other" ? "another" : "other");
        // The name case is skipped: its refused value is the name itself, which this step
        // replaces.
        if (c.what != std::string("name ending in ~")) {
            EXPECT_EQ(FirstProblem(*later, edited.get()), "") << c.what << " (untouched)";
        }
    }
}

TEST(FieldRules, ReplaceAllAndPasteRefuseWhatTheEditorsRefuse)
{
    // Replace All builds a changed copy of each record: `flask.` to `flask~` at a line's end.
    Room room;
    room.SetVnum(4201);
    room.description = "An empty flask.\r\n";
    const PlainTextMatcher matcher("flask.", true);
    // ReplacedCopy gives a changed copy, checked for null before use, and leaves room as it was to
    // serve as the before record.
    std::unique_ptr<DikuItem> replaced = ReplacedCopy(room, matcher, "flask~");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(FirstProblem(*replaced, &room), "A line of Desc cannot end with ~");

    // Paste reads the clipboard text as a new record.
    DikuFile<Mobile> mobiles;
    Mobile m;
    m.SetVnum(1000);
    m.hitPoints = "lots";
    std::string problem;
    // A refused paste returns null and puts the message in problem with "Mobile #1000: " in front,
    // naming the record.
    EXPECT_EQ(PastedRecord(ClipboardText(m), mobiles, problem), nullptr);
    EXPECT_EQ(problem, "Mobile #1000: HPs: Enter dice as NdM+K, such as 3d8+10.");
    m.hitPoints = "2d6+3";
    // A good paste returns the record and leaves problem empty, so the message from the refused
    // paste does not linger.
    EXPECT_NE(PastedRecord(ClipboardText(m), mobiles, problem), nullptr);
    EXPECT_EQ(problem, "");
}

// Accepted: a count, 'd' or 'D', the sides, and at most one + or - constant. Refused: empty or
// word text, a sign before the count or sides, a missing count, sides or constant, two constants,
// and any blank.
TEST(FieldRules, DiceForms)
{
    for (const char* good : {"1d6", "3d8+10", "0d0+1", "2d4-1", "10D10"})
        EXPECT_TRUE(IsDice(good)) << good;
    for (const char* bad : {"", "lots", "-1d-1", "d6", "1d", "1d6+", "1d6+2+3", "1 d6", "1d6 ", "+1d6"})
        EXPECT_FALSE(IsDice(bad)) << bad;
}

TEST(RecordClipboard, ACutRoomKeepsItsMapPositionWhereTheTargetHasRoom)
{
    Room cut;
    cut.SetVnum(4204);
    cut.SetName("The Lane");
    // The first argument is the level; the last part of the test moves the other room to level 1.
    cut.SetLayout(0, 100, 150, 175, 225);
    const std::string text = ClipboardText(cut);

    DikuFile<Room> empty;
    std::string problem;
    // Pasted into an empty file, the room keeps the place it was cut from.
    std::unique_ptr<DikuItem> pasted = PastedRecord(text, empty, problem);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(SetLayoutCommand::PlaceOf(static_cast<Room&>(*pasted)), SetLayoutCommand::PlaceOf(cut));

    // Another area with a room on that spot: the map places the pasted one anew.
    DikuFile<Room> taken;
    auto there = std::make_unique<Room>();
    there->SetVnum(6000);
    // This room's layout sits on the cut room's spot on level 0, so the paste gets a default
    // Place, left for the map to place anew.
    there->SetLayout(0, 120, 170, 200, 250);
    taken.Add(std::move(there));
    pasted = PastedRecord(text, taken, problem);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(SetLayoutCommand::PlaceOf(static_cast<Room&>(*pasted)), SetLayoutCommand::Place{});

    // The same spot on another level is free.
    taken.Get(0)->SetLayout(1, 120, 170, 200, 250);
    pasted = PastedRecord(text, taken, problem);
    EXPECT_EQ(SetLayoutCommand::PlaceOf(static_cast<Room&>(*pasted)), SetLayoutCommand::PlaceOf(cut));
}

} // namespace
