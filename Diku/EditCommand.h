#pragma once
// Edit commands: every change a builder makes to a world's records, as an object that applies it,
// reverts it and names it for the Undo and Redo menu items. Each sends the ordinary change
// notifications of the records and files it touches, once per record and step.
//
// A command refers to records by address. That stays sound because commands are applied and
// reverted strictly in stack order: a record a later command removed is back in its file (owned
// by that command meanwhile) before an earlier command is reverted.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Diku/DikuFile.h"
#include "Diku/Renumber.h"
#include "Diku/Room.h"
#include "Diku/RoomLayout.h"

namespace Diku {

class AreFile;

class EditCommand {
public:
    EditCommand() = default;
    EditCommand(const EditCommand&) = delete;
    EditCommand& operator=(const EditCommand&) = delete;
    virtual ~EditCommand();

    // The first call makes the change; after Revert, it makes it again.
    virtual void Apply() = 0;
    virtual void Revert() = 0;
    // "Delete Room #3001", "Renumber from 9000".
    virtual std::string Text() const = 0;
    // Memory held for undo beyond the object itself, for the figures of the benchmarks.
    virtual std::size_t HeldBytes() const { return 0; }
    // Takes in the next step of the same gesture (dragging a room); true when it did, and the
    // next command is then dropped.
    virtual bool MergeWith(const EditCommand& next)
    {
        (void)next;
        return false;
    }
};

// Applies a command and drops it: where no undo is kept (the command-line tools, tests).
void ApplyAndForget(std::unique_ptr<EditCommand> command);

// "Room", "Mobile", "Object", "Shop", "Zone".
std::string KindTitle(const DikuItem& item);
// "Room #3001".
std::string RecordLabel(const DikuItem& item);
// Gives `target` every field of `source`, a record of the same kind, as one update. False when
// the kinds differ.
bool AssignRecord(DikuItem& target, const DikuItem& source);
// Whether two records of one kind would be saved differently (file text and map layout).
bool SameRecord(const DikuItem& a, const DikuItem& b);

// Whether a record was untouched since reading, and its place among the records read, taken
// before a change and given back when the change is undone, so that an undone edit saves as it
// was read. The read text itself outlives changes; text holds it only while renumbering has it aside.
struct KeptText {
    bool has = false;
    bool edited = false;
    SharedText text;
    int order = -1;

    void Take(const DikuItem& record);
    void Restore(DikuItem& record) const;
    // Its share of the file's bytes; the buffer itself is the file's while the file is open.
    std::size_t HeldBytes() const { return text.size(); }
};

// An editor's OK, Next or Prev: the record takes the state of an edited copy.
class ReplaceRecordCommand : public EditCommand {
public:
    ReplaceRecordCommand(DikuItem& target, std::unique_ptr<DikuItem> edited, std::string verb = "Edit");
    // None when the edited copy equals the record: an editor left unchanged pushes nothing.
    static std::unique_ptr<ReplaceRecordCommand> IfChanged(DikuItem& target, std::unique_ptr<DikuItem> edited,
                                                           std::string verb = "Edit");

    void Apply() override { Swap(); }
    void Revert() override { Swap(); }
    std::string Text() const override { return text; }
    std::size_t HeldBytes() const override;
    DikuItem& Target() const { return target; }

private:
    void Swap();

    DikuItem& target;
    std::unique_ptr<DikuItem> other;  // the state the record does not have right now
    std::string text;
    KeptText kept;  // of the state before the edit
    bool applied = false;
};

// Add, Duplicate, Paste, a room dug in the console or drawn on the map.
class AddRecordCommand : public EditCommand {
public:
    AddRecordCommand(DikuFileBase& file, std::unique_ptr<DikuItem> record, std::string verb = "Add");
    // A default record numbered after the file's last, as Add makes it.
    static std::unique_ptr<AddRecordCommand> NewRecord(DikuFileBase& file);
    // A copy of a record of the file's kind; it takes the file's next number when its own is taken.
    // None when the source is of another kind.
    static std::unique_ptr<AddRecordCommand> Copy(DikuFileBase& file, const DikuItem& source, std::string verb);

    void Apply() override;
    void Revert() override;
    std::string Text() const override;
    std::size_t HeldBytes() const override;
    // The record, in the file or held here.
    DikuItem* Record() const { return record; }

private:
    DikuFileBase& file;
    DikuItem* record;
    std::unique_ptr<DikuItem> held;  // while not in the file
    std::string verb;
};

// Delete, Cut, the console's delete, the map's Clear.
class RemoveRecordCommand : public EditCommand {
public:
    RemoveRecordCommand(DikuFileBase& file, DikuItem& record, std::string verb = "Delete");

    void Apply() override;
    void Revert() override;
    std::string Text() const override { return text; }
    std::size_t HeldBytes() const override;
    DikuItem& Record() const { return record; }

private:
    DikuFileBase& file;
    DikuItem& record;
    std::unique_ptr<DikuItem> held;
    int index = -1;  // where it stood, so that it returns among records of equal number as it was
    std::string text;
};

// One exit of a room: the new-exit dialog, dig.
class SetExitCommand : public EditCommand {
public:
    SetExitCommand(Room& room, int direction, int toRoom);

    void Apply() override;
    void Revert() override;
    std::string Text() const override;
    // The destination the exit had before, or -1 when the room had no exit that way.
    int EarlierDestination() const { return earlier; }

private:
    void Take(const std::vector<Exit>& exits);

    Room& room;
    int direction;
    int toRoom;
    int earlier = -1;
    bool applied = false;
    std::vector<Exit> before, after;
    KeptText kept;
};

// Where rooms lie on the map: move, resize, snap, forget positions.
class SetLayoutCommand : public EditCommand {
public:
    struct Place {
        int level = 0;
        MapRect rect;
        bool operator==(const Place&) const = default;
    };
    static Place PlaceOf(const Room& room);

    explicit SetLayoutCommand(std::string text);
    SetLayoutCommand(Room& room, const MapRect& rect);
    SetLayoutCommand(Room& room, const MapRect& rect, int level);
    // Adds one room to a command that moves several; a room whose place does not change is left out.
    void Add(Room& room, const Place& to);
    bool Empty() const { return moves.empty(); }

    void Apply() override;
    void Revert() override;
    std::string Text() const override { return text; }
    std::size_t HeldBytes() const override { return moves.capacity() * sizeof(Move); }
    // Steps of dragging one room become one command.
    bool MergeWith(const EditCommand& next) override;

private:
    struct Move {
        Room* room;
        Place from, to;
    };
    static void Put(Room& room, const Place& place);

    std::vector<Move> moves;
    std::string text;
};

// Renumbering a whole area. It keeps the numbers and references it rewrote, not the records.
class RenumberCommand : public EditCommand {
public:
    RenumberCommand(AreFile& area, int baseId, const RenumberSwitches& switches = {});

    void Apply() override;
    void Revert() override;
    std::string Text() const override { return "Renumber from " + std::to_string(baseId); }
    std::size_t HeldBytes() const override;

private:
    AreFile& area;
    int baseId;
    RenumberSwitches switches;
    bool done = false;
    void PutNumbers(const std::vector<int>& numbers);

    std::vector<DikuItem*> records;  // every record of the area, in the order the numbers are kept
    std::vector<int> oldNumbers, newNumbers;
    // The read texts of the records renumbering changed (the others keep theirs), by index in records.
    std::vector<std::pair<std::size_t, KeptText>> kept;
};

// Several commands as one step: dig (a room and its exits), Paste of several records.
class CompositeCommand : public EditCommand {
public:
    explicit CompositeCommand(std::string text) : text(std::move(text)) {}
    void Add(std::unique_ptr<EditCommand> command) { parts.push_back(std::move(command)); }
    bool Empty() const { return parts.empty(); }

    void Apply() override;
    void Revert() override;
    std::string Text() const override { return text; }
    std::size_t HeldBytes() const override;

private:
    std::vector<std::unique_ptr<EditCommand>> parts;
    std::string text;
};

} // namespace Diku
