/*
 * Builds the undoable edits a builder makes to a world's records: each command captures the state
 * it needs on its first Apply and replays or undoes it from that capture. Whole records are
 * replaced through AssignRecord inside one update, added or removed with ownership passing between
 * the file and the command, or moved on the map. Renumbering flattens every record's number and
 * references into parallel vectors and writes them back in the same walk order. KeptText carries a
 * record's read-text flags across a change, so an undone edit saves as it was read.
 */
#include "Diku/EditCommand.h"

#include <algorithm>
#include <sstream>
#include <type_traits>

#include "Diku/AreFile.h"
#include "Diku/RecordKinds.h"

namespace Diku {

EditCommand::~EditCommand() = default;

void ApplyAndForget(std::unique_ptr<EditCommand> command)
{
    // A null command is ignored; the command is destroyed on return either way.
    if (command)
        command->Apply();
}

namespace {

template <class T>
bool AssignAs(DikuItem& target, const DikuItem& source)
{
    auto* to = dynamic_cast<T*>(&target);
    const auto* from = dynamic_cast<const T*>(&source);
    // Both sides must be exactly of kind T for this to count; AssignRecord relies on the false
    // result to try the next kind.
    if (!to || !from)
        return false;
    // The scope spans the assignment and the author setter, so the record's listeners see the
    // whole copy as one update.
    UpdateScope update(*to);
    *to = *from;
    // A zone's own assignment leaves the author to its setter.
    if constexpr (std::is_same_v<T, Zone>)
        to->SetAuthor(from->Author());
    return true;
}

std::string Written(const DikuItem& item)
{
    std::ostringstream out;
    item.Write(out);
    return out.str();
}

// A rough count of the heap a record holds, for the benchmarks' memory figures.
std::size_t RecordBytes(const DikuItem& item)
{
    // The serialized length plus a fixed per-record constant, not a measured heap size.
    return Written(item).size() + 2 * sizeof(std::string) * 8;
}

} // namespace

std::string KindTitle(const DikuItem& item)
{
    const KindInfo* kind = KindOf(item);
    // Falls back to "Record" when KindOf knows no kind for the item.
    return kind ? kind->title : "Record";
}

std::string RecordLabel(const DikuItem& item)
{
    return KindTitle(item) + " #" + std::to_string(item.GetVnum());
}

bool AssignRecord(DikuItem& target, const DikuItem& source)
{
    // Stops at the first kind that matches; when no kind matches both records, the target is left
    // untouched.
    return AssignAs<Room>(target, source) || AssignAs<Mobile>(target, source) || AssignAs<Thing>(target, source) ||
           AssignAs<Shop>(target, source) || AssignAs<Zone>(target, source);
}

bool SameRecord(const DikuItem& a, const DikuItem& b)
{
    const auto* ra = dynamic_cast<const Room*>(&a);
    const auto* rb = dynamic_cast<const Room*>(&b);
    // A room's map place is not part of its written text, so two rooms whose text matches but
    // whose place differs must still count as different. Pairs that are not both rooms skip this
    // check.
    if (ra && rb && !(SetLayoutCommand::PlaceOf(*ra) == SetLayoutCommand::PlaceOf(*rb)))
        return false;
    return a.GetVnum() == b.GetVnum() && a.NameRef() == b.NameRef() && Written(a) == Written(b);
}

void KeptText::Take(const DikuItem& record)
{
    has = record.HasSourceText();
    edited = record.TextEdited();
    // The read text is not copied here; only renumbering fills this field, by moving the text in.
    text.clear();
    order = record.SourceOrder();
}

void KeptText::Restore(DikuItem& record) const
{
    // Gives text back only to a record that has lost its own, and the edited flag only when the
    // record had read text at Take.
    if (has && !record.HasSourceText())
        record.SetSourceText(text);
    if (has)
        record.SetTextEdited(edited);
    record.SetSourceOrder(order);
}

// ---- ReplaceRecordCommand

ReplaceRecordCommand::ReplaceRecordCommand(DikuItem& target, std::unique_ptr<DikuItem> edited, std::string verb)
    : target(target), other(std::move(edited)), text(verb + " " + RecordLabel(target))
{
}

// Also returns null for a null edited copy, so callers can push the result only when it is
// non-null.
std::unique_ptr<ReplaceRecordCommand> ReplaceRecordCommand::IfChanged(DikuItem& target,
                                                                     std::unique_ptr<DikuItem> edited,
                                                                     std::string verb)
{
    if (!edited || SameRecord(target, *edited))
        return nullptr;
    return std::make_unique<ReplaceRecordCommand>(target, std::move(edited), std::move(verb));
}

void ReplaceRecordCommand::Swap()
{
    // Swap serves both directions: other always holds the state the target does not have. Apply
    // turns target=original, other=edited into target=edited, other=original; Revert turns them
    // back.
    std::unique_ptr<DikuItem> current = target.Clone();
    // The read-text flags are captured only before the first apply, that is, from the unedited
    // state.
    if (!applied)
        kept.Take(target);
    AssignRecord(target, *other);
    // Reverting: assignment copied the old fields back, and this restores the read-text flags and
    // order they had.
    if (applied)
        kept.Restore(target);
    applied = !applied;
    other = std::move(current);
}

std::size_t ReplaceRecordCommand::HeldBytes() const
{
    return RecordBytes(*other) + kept.HeldBytes();
}

// ---- AddRecordCommand

AddRecordCommand::AddRecordCommand(DikuFileBase& file, std::unique_ptr<DikuItem> record, std::string verb)
    : file(file), record(record.get()), held(std::move(record)), verb(std::move(verb))
{
}

std::unique_ptr<AddRecordCommand> AddRecordCommand::NewRecord(DikuFileBase& file)
{
    std::unique_ptr<DikuItem> record = file.MakeItem();
    record->SetVnum(file.NextVnum());
    return std::make_unique<AddRecordCommand>(file, std::move(record), "Add");
}

std::unique_ptr<AddRecordCommand> AddRecordCommand::Copy(DikuFileBase& file, const DikuItem& source, std::string verb)
{
    std::unique_ptr<DikuItem> record = file.MakeItem();
    if (!AssignRecord(*record, source))
        return nullptr;
    // A copy whose number is already used in the file takes the file's next free number. An unused
    // number is kept as it is.
    if (file.FindVnum(record->GetVnum()))
        record->SetVnum(file.NextVnum());
    return std::make_unique<AddRecordCommand>(file, std::move(record), std::move(verb));
}

void AddRecordCommand::Apply()
{
    // After Add the file owns the record and held is empty, so a second Apply without a Revert
    // does nothing.
    if (held)
        file.Add(std::move(held));
}

void AddRecordCommand::Revert()
{
    // Only takes the record back while the file owns it; record stays valid because the file hands
    // over the same object.
    if (!held)
        held = file.Remove(record);
}

std::string AddRecordCommand::Text() const
{
    // Built on each call, so the label shows the record's current number.
    return verb + " " + RecordLabel(*record);
}

std::size_t AddRecordCommand::HeldBytes() const
{
    return held ? RecordBytes(*held) : 0;
}

// ---- RemoveRecordCommand

RemoveRecordCommand::RemoveRecordCommand(DikuFileBase& file, DikuItem& record, std::string verb)
    : file(file), record(record), text(verb + " " + RecordLabel(record))
{
}

void RemoveRecordCommand::Apply()
{
    // The position is read again on every Apply. A record not found in the file is not removed,
    // and the matching Revert then has nothing to insert.
    index = file.IndexOf(&record);
    if (index >= 0)
        held = file.Remove(&record);
}

void RemoveRecordCommand::Revert()
{
    if (held)
        file.Insert(std::move(held), index);
}

std::size_t RemoveRecordCommand::HeldBytes() const
{
    return held ? RecordBytes(*held) : 0;
}

// ---- SetExitCommand

SetExitCommand::SetExitCommand(Room& room, int direction, int toRoom) : room(room), direction(direction), toRoom(toRoom)
{
    // Records the destination before the change, for EarlierDestination; a room with no exit that
    // way keeps -1.
    if (const Exit* e = room.FindExit(direction))
        earlier = e->toRoom;
}

void SetExitCommand::Take(const std::vector<Exit>& exits)
{
    // Identical exit lists send no change notification.
    if (room.exits == exits)
        return;
    room.exits = exits;
    room.Changed(RoomHintExits);
}

void SetExitCommand::Apply()
{
    // Redo puts back the exit list recorded after the first apply instead of calling SetExit
    // again; kept is not retaken.
    if (applied) {
        Take(after);
        return;
    }
    before = room.exits;
    kept.Take(room);
    room.SetExit(direction, toRoom);
    after = room.exits;
    applied = true;
}

void SetExitCommand::Revert()
{
    Take(before);
    kept.Restore(room);
}

std::string SetExitCommand::Text() const
{
    const char* name = DirectionNames.At(direction);
    std::string dir = name ? std::string(name) : std::to_string(direction);
    // Upper-cases an ASCII first letter, so a name "north" gives "Set Exit North of #3001". A
    // direction with no name shows its number.
    if (!dir.empty())
        dir[0] = static_cast<char>(dir[0] - ('a' <= dir[0] && dir[0] <= 'z' ? 'a' - 'A' : 0));
    return "Set Exit " + dir + " of #" + std::to_string(room.GetVnum());
}

// ---- SetLayoutCommand

SetLayoutCommand::Place SetLayoutCommand::PlaceOf(const Room& room)
{
    Place p;
    p.level = room.level;
    p.rect = RoomRect(room);
    return p;
}

SetLayoutCommand::SetLayoutCommand(std::string text) : text(std::move(text)) {}

SetLayoutCommand::SetLayoutCommand(Room& room, const MapRect& rect) : SetLayoutCommand(room, rect, room.level) {}

SetLayoutCommand::SetLayoutCommand(Room& room, const MapRect& rect, int level)
    : text("Move " + RecordLabel(room))
{
    Add(room, Place{level, rect});
}

void SetLayoutCommand::Add(Room& room, const Place& to)
{
    const Place from = PlaceOf(room);
    // A room already at the target place adds no move; Empty then tells callers nothing would
    // change.
    if (!(from == to))
        moves.push_back(Move{&room, from, to});
}

void SetLayoutCommand::Put(Room& room, const Place& p)
{
    room.SetLayout(p.level, p.rect.top, p.rect.bottom, p.rect.left, p.rect.right);
}

void SetLayoutCommand::Apply()
{
    for (const Move& m : moves)
        Put(*m.room, m.to);
}

void SetLayoutCommand::Revert()
{
    // Undoes in reverse, so if one room was added twice its first recorded place is the one that
    // stays.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        Put(*it->room, it->from);
}

bool SetLayoutCommand::MergeWith(const EditCommand& next)
{
    const auto* later = dynamic_cast<const SetLayoutCommand*>(&next);
    // Merges only single-room commands with the same text that move the same room.
    if (!later || later->text != text || later->moves.size() != 1 || moves.size() != 1 ||
        later->moves[0].room != moves[0].room)
        return false;
    // Keeps this command's starting place and takes the later end: dragging from A to B and then
    // to C becomes one move from A to C.
    moves[0].to = later->moves[0].to;
    return true;
}

// ---- RenumberCommand

namespace {

// Every number renumbering may rewrite in one record, in a fixed order, with the change hint of
// each. The walk reads and writes through `visit(int& value, int hint)`; the record's own number
// goes first, through its setter, so that its file hears of it.
template <class Visit>
void WalkReferences(DikuItem& record, Visit&& visit)
{
    if (auto* room = dynamic_cast<Room*>(&record)) {
        visit(room->teleRoom, RoomHintTeleRoom);
        for (Exit& e : room->exits) {
            visit(e.toRoom, RoomHintExits);
            visit(e.key, RoomHintExits);
        }
    } else if (auto* thing = dynamic_cast<Thing*>(&record)) {
        visit(thing->values[2], ThingHintValues);
    } else if (auto* shop = dynamic_cast<Shop*>(&record)) {
        visit(shop->keeper, ShopHintKeeper);
        visit(shop->room, ShopHintRoom);
        for (int& p : shop->producing)
            visit(p, ShopHintProducing);
    } else if (auto* zone = dynamic_cast<Zone*>(&record)) {
        visit(zone->topRoom, ZoneHintTopRoom);
        for (ZoneItem& item : zone->items)
            for (std::size_t a = 1; a < item.args.size(); ++a)
                visit(item.args[a], ZoneHintItems);
    }
}

void Gather(const std::vector<DikuItem*>& records, std::vector<int>& numbers)
{
    numbers.clear();
    for (DikuItem* r : records) {
        numbers.push_back(r->GetVnum());
        // Produces one flat list: each record's number, then each walked reference in
        // WalkReferences order. Apply's slices and PutNumbers read the same layout.
        WalkReferences(*r, [&](int& value, int) { numbers.push_back(value); });
    }
}

} // namespace

RenumberCommand::RenumberCommand(AreFile& area, int baseId, const RenumberSwitches& switches)
    : area(area), baseId(baseId), switches(switches)
{
}

void RenumberCommand::Apply()
{
    if (done) {
        // Redo writes back the numbers the first run produced instead of running Renumber again.
        PutNumbers(newNumbers);
        return;
    }
    records.clear();
    for (DikuFileBase* f : area.Files())
        for (int i = 0; i < f->Count(); ++i)
            records.push_back(f->At(i));
    Gather(records, oldNumbers);
    // The read texts are moved aside (not copied) while renumbering runs; the records it left
    // alone take theirs back, and only the texts of changed records stay here for Revert.
    std::vector<KeptText> texts(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        texts[i].has = records[i]->HasSourceText();
        texts[i].edited = records[i]->TextEdited();
        texts[i].text = records[i]->TakeSourceText();
        texts[i].order = records[i]->SourceOrder();
    }
    // Renumber rewrites the records in place; afterward only the old and new number lists describe
    // the change.
    Renumber(area, baseId, switches);
    Gather(records, newNumbers);
    kept.clear();
    std::size_t at = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A record's slice is its number plus one entry per walked field. A room with a teleport
        // field and two exits spans 1 + 1 + 2×2 = 6 entries. The length is counted after Renumber,
        // so this needs the walk to visit as many fields as when the old numbers were gathered.
        std::size_t count = 1;
        WalkReferences(*records[i], [&](int&, int) { ++count; });
        const bool changed = !std::equal(oldNumbers.begin() + static_cast<std::ptrdiff_t>(at),
                                         oldNumbers.begin() + static_cast<std::ptrdiff_t>(at + count),
                                         newNumbers.begin() + static_cast<std::ptrdiff_t>(at));
        at += count;
        // A record without read text keeps an entry only when its numbers changed, so that Revert
        // can restore its edited flag and order.
        if (!texts[i].has) {
            if (changed)
                kept.emplace_back(i, std::move(texts[i]));
            continue;
        }
        // A renumbered record keeps its read text too: a save changes only its numbers.
        records[i]->SetSourceText(std::move(texts[i].text));
        texts[i].text.clear();
        // A renumbered record is marked edited, so a save rewrites it; an unchanged record keeps
        // its former flag.
        records[i]->SetTextEdited(texts[i].edited || changed);
        if (changed)
            kept.emplace_back(i, std::move(texts[i]));
    }
    done = true;
}

void RenumberCommand::Revert()
{
    PutNumbers(oldNumbers);
    for (const auto& [index, text] : kept)
        text.Restore(*records[index]);
}

void RenumberCommand::PutNumbers(const std::vector<int>& numbers)
{
    // Suspends sorting in every file while numbers are written, then restores each file's own flag
    // and resorts each file once.
    std::array<bool, 5> earlier{};
    const auto files = area.Files();
    for (std::size_t f = 0; f < files.size(); ++f) {
        earlier[f] = files[f]->sortSuspended;
        files[f]->sortSuspended = true;
    }
    std::size_t at = 0;
    for (DikuItem* r : records) {
        // One update per record covers its number and all its references.
        UpdateScope update(*r);
        const int vnum = numbers[at++];
        if (r->GetVnum() != vnum)
            r->SetVnum(vnum);
        // Takes values in Gather's order, so at stays aligned with the list; a field changes and
        // notifies only when its value differs.
        WalkReferences(*r, [&](int& value, int hint) {
            const int was = numbers[at++];
            if (value != was) {
                value = was;
                r->Changed(hint);
            }
        });
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        files[f]->sortSuspended = earlier[f];
        files[f]->Resort();
    }
}

std::size_t RenumberCommand::HeldBytes() const
{
    std::size_t bytes =
        records.capacity() * sizeof(DikuItem*) + (oldNumbers.capacity() + newNumbers.capacity()) * sizeof(int);
    for (const auto& entry : kept)
        bytes += sizeof(entry) + entry.second.HeldBytes();
    return bytes;
}

// ---- CompositeCommand

void CompositeCommand::Apply()
{
    // Parts are applied in the order they were added.
    for (auto& p : parts)
        p->Apply();
}

void CompositeCommand::Revert()
{
    // Parts are reverted last-first, so a part that builds on an earlier one (a dug room's exits)
    // is undone before the earlier part (the room itself).
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        (*it)->Revert();
}

std::size_t CompositeCommand::HeldBytes() const
{
    std::size_t n = 0;
    for (const auto& p : parts)
        n += p->HeldBytes();
    return n;
}

} // namespace Diku
