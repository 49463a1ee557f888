/*
 * Checks that the numbers records use to name other records lead to records in the given files,
 * and reports each miss as a finding. Every record of every file is indexed by kind and number
 * first, with duplicates reported as they are indexed. The rooms, zones and shops of each file are
 * then checked against that index. Source lines come from one SourceMap per file and are looked up
 * only for records that have something to report. The unreachable pass runs last because it needs
 * the targets gathered by the room checks, and the findings are then stably sorted by file and
 * line and tallied by severity.
 */
#include "Diku/RefChecker.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Diku/Diagnostics.h"
#include "Diku/SourceMap.h"
#include "Diku/TextReader.h"

namespace Diku {

namespace {

using Kind = RecordKind;
constexpr Kind RoomKind = RecordKind::Rooms;
constexpr Kind MobileKind = RecordKind::Mobiles;
constexpr Kind ObjectKind = RecordKind::Objects;
constexpr Kind ShopKind = RecordKind::Shops;
constexpr Kind ZoneKind = RecordKind::Zones;

// Turns a kind into an index for the per-kind arrays index, unchecked and CheckedFile::records.
std::size_t Slot(Kind kind) { return static_cast<std::size_t>(kind); }

// The exit flags that make an exit a door: "IS-DOOR", and "CLOSED" and "LOCKED", which old files
// set alone on their doors and which a door reset sets itself.
constexpr unsigned ExitDoorFlags = 0x1 | 0x2 | 0x4;

// Numbers that mean "none" in exits, keys, teleports and shops rather than a record.
bool NamesNothing(int vnum) { return vnum == 0 || vnum == -1; }

// Gives the kind's title, " #" and the number, so room 3001 reads as the room title followed by "
// #3001".
std::string Title(Kind kind, int vnum)
{
    return std::string(InfoOf(kind).title) + " #" + std::to_string(vnum);
}

std::string DirectionText(int direction)
{
    // A null name makes direction 7 read as "in direction 7".
    const char* name = DirectionNames.At(direction);
    return name ? std::string(name) : "in direction " + std::to_string(direction);
}

// One record of the world: where it came from and which of its number it is there.
struct Ref {
    // The position of the record's file in files, which is also its position in maps.
    int file = 0;
    // How many records of the same kind and number come before this one in the same file, so a
    // duplicate finds its own place in the text.
    int nth = 0;
    const DikuItem* item = nullptr;
};

class Checker {
public:
    // Builds one map per file in file order, so maps[f] belongs to files[f]. The files and options
    // are held by reference and must outlive the checker.
    Checker(const std::vector<CheckedFile>& f, const RefCheckOptions& o) : files(f), options(o)
    {
        maps.reserve(files.size());
        for (const CheckedFile& file : files)
            maps.emplace_back(file.text, file.kind);
    }

    RefCheckResult Run()
    {
        // Indexing must finish before any check, since Exists and First consult records of every
        // file, including files later in the list.
        IndexAll();
        for (std::size_t f = 0; f < files.size(); ++f) {
            // Reading problems enter with their file's index so that they sort among the check
            // findings.
            for (const Finding& problem : files[f].readingProblems)
                sorted.push_back({static_cast<int>(f), problem});
            CheckRooms(static_cast<int>(f));
            CheckZones(static_cast<int>(f));
            CheckShops(static_cast<int>(f));
        }
        if (options.unreachable)
            CheckUnreachable();
        std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
            return a.file != b.file ? a.file < b.file : a.finding.line < b.finding.line;
        });
        RefCheckResult result;
        for (Sorted& s : sorted) {
            switch (s.finding.severity) {
            case Severity::Error: ++result.errors; break;
            case Severity::Warning: ++result.warnings; break;
            case Severity::Note: ++result.notes; break;
            }
            result.findings.push_back(std::move(s.finding));
        }
        // Lists each kind whose references were skipped, in RecordKinds order, with the number of
        // skipped references.
        for (const KindInfo& k : RecordKinds())
            if (unchecked[Slot(k.kind)] > 0)
                result.notChecked.push_back({k.singular, unchecked[Slot(k.kind)]});
        return result;
    }

private:
    struct Sorted {
        int file;
        Finding finding;
    };

    // A null file means the checked file holds no records of this kind. seenHere counts records
    // per number within this file only, so the second #10 in a file gets nth 1. Each record after
    // the first of a number, whether it is in the same file or in another, is reported at its own
    // place and names the first one's path, plus ":line" when that line is known.
    void IndexFile(int f, const DikuFileBase* file, Kind kind)
    {
        if (!file)
            return;
        std::unordered_map<int, int> seenHere;
        for (int i = 0; i < file->Count(); ++i) {
            const DikuItem* item = file->At(i);
            const int vnum = item->GetVnum();
            Ref ref{f, seenHere[vnum]++, item};
            auto& refs = index[Slot(kind)][vnum];
            refs.push_back(ref);
            if (refs.size() > 1) {
                const Ref& first = refs.front();
                std::string where = files[static_cast<std::size_t>(first.file)].path;
                if (const int line = HeadLine(first, kind, vnum))
                    where += ":" + std::to_string(line);
                Add(Severity::Error, "duplicate-vnum", ref, kind, vnum, 0,
                    Title(kind, vnum) + " is defined more than once; the first is at " + where);
            }
        }
    }

    void IndexAll()
    {
        for (std::size_t f = 0; f < files.size(); ++f)
            for (const KindInfo& k : RecordKinds())
                IndexFile(static_cast<int>(f), files[f].RecordsOf(k.kind), k.kind);
    }

    // False only when the number names no record of a kind that the checked files hold at all.
    bool Exists(Kind kind, int vnum)
    {
        // When no file holds the kind at all, every reference would be reported, so the reference
        // is counted as unchecked and passes instead.
        if (index[Slot(kind)].empty()) {
            ++unchecked[Slot(kind)];
            return true;
        }
        return index[Slot(kind)].count(vnum) > 0;
    }
    // Unlike Exists, this counts nothing.
    bool Checked(Kind kind) const { return !index[Slot(kind)].empty(); }

    // Returns the first record indexed under the number, which is the earliest one in file order.
    // The caller must ask for the type that matches the kind.
    template <class T>
    const T* First(Kind kind, int vnum) const
    {
        auto it = index[Slot(kind)].find(vnum);
        return it == index[Slot(kind)].end() ? nullptr : static_cast<const T*>(it->second.front().item);
    }

    // Finds the record's place in its file's text from the kind's singular name, the number and
    // nth. The result is null when the map cannot place it.
    const RecordSource* Source(const Ref& ref, Kind kind, int vnum) const
    {
        return maps[static_cast<std::size_t>(ref.file)].Find(InfoOf(kind).singular, vnum, ref.nth);
    }

    int HeadLine(const Ref& ref, Kind kind, int vnum) const
    {
        const RecordSource* src = Source(ref, kind, vnum);
        return src ? src->headLine : 0;
    }

    // line: the offending field's line, or 0 for the record's head line. exit, command: the
    // position of the exit or zone command the finding is about, -1 for the record as a whole.
    void Add(Severity severity, const char* rule, const Ref& ref, Kind kind, int vnum, int line, std::string message,
             int exit = -1, int command = -1)
    {
        Finding f;
        f.file = files[static_cast<std::size_t>(ref.file)].path;
        // A field line of 0 falls back to the record's head line, and that is also 0 when the
        // source is unknown.
        f.line = line > 0 ? line : HeadLine(ref, kind, vnum);
        f.severity = severity;
        f.rule = rule;
        f.kind = InfoOf(kind).singular;
        f.vnum = vnum;
        f.nth = ref.nth;
        f.exit = exit;
        f.command = command;
        f.message = std::move(message);
        sorted.push_back({ref.file, std::move(f)});
    }

    // nth is counted exactly as IndexFile counts it, so each Ref matches the one in the index.
    void CheckRooms(int f)
    {
        const auto* rooms = static_cast<const DikuFile<Room>*>(files[static_cast<std::size_t>(f)].RecordsOf(RoomKind));
        if (!rooms)
            return;
        std::unordered_map<int, int> seenHere;
        for (int i = 0; i < rooms->Count(); ++i) {
            const Room& room = *rooms->Get(i);
            const int vnum = room.GetVnum();
            const Ref ref{f, seenHere[vnum]++, &room};
            CheckRoom(ref, room);
        }
    }

    void CheckRoom(const Ref& ref, const Room& room)
    {
        const int vnum = room.GetVnum();
        const std::string name = Title(RoomKind, vnum);
        // The text is scanned only for rooms that have something to report.
        bool scanned = false;
        std::vector<std::pair<int, int>> exitLines;
        int roomLine = 0;
        // Looks up the exit lines and the room line at most once per room, and only when a finding
        // needs them.
        auto scan = [&] {
            if (scanned)
                return;
            scanned = true;
            if (const RecordSource* src = Source(ref, RoomKind, vnum)) {
                const SourceMap& map = maps[static_cast<std::size_t>(ref.file)];
                exitLines = map.ExitLines(*src);
                roomLine = map.RoomLine(*src);
            }
        };
        auto exitLine = [&](std::size_t k, int direction) {
            scan();
            // exitLines holds (line, direction) pairs in exit order. The k-th pair is used only
            // when its direction matches. Otherwise the result is 0 and Add falls back to the head
            // line.
            return k < exitLines.size() && exitLines[k].second == direction ? exitLines[k].first : 0;
        };

        for (std::size_t k = 0; k < room.exits.size(); ++k) {
            const Exit& exit = room.exits[k];
            const std::string which = "exit " + DirectionText(exit.direction) + " of " + name;
            // Targets of 0 and -1 are skipped. The one-way note is considered only when the target
            // passed Exists, and never for an exit back into the same room.
            if (!NamesNothing(exit.toRoom) && !Exists(RoomKind, exit.toRoom)) {
                Add(Severity::Error, "exit-target", ref, RoomKind, vnum, exitLine(k, exit.direction),
                    which + " leads to #" + std::to_string(exit.toRoom) + ", which is not in the checked files",
                    static_cast<int>(k));
            } else if (options.oneWay && !NamesNothing(exit.toRoom) && exit.toRoom != vnum) {
                const Room* there = First<Room>(RoomKind, exit.toRoom);
                // A target that is not indexed, because no file holds rooms, counts as having a
                // way back. Any exit of the first record with the target's number that leads back
                // counts, whatever its direction.
                const bool back = !there || std::any_of(there->exits.begin(), there->exits.end(),
                                                        [vnum](const Exit& e) { return e.toRoom == vnum; });
                if (!back)
                    Add(Severity::Note, "one-way", ref, RoomKind, vnum, exitLine(k, exit.direction),
                        which + " leads to " + Title(RoomKind, exit.toRoom) + ", which has no exit back",
                        static_cast<int>(k));
            }
            // Only positive keys are looked up, so a key of 0 or of any negative number is never
            // reported.
            if (exit.key > 0 && !Exists(ObjectKind, exit.key))
                Add(Severity::Warning, "exit-key", ref, RoomKind, vnum, exitLine(k, exit.direction),
                    which + " names key #" + std::to_string(exit.key) + ", which is no object in the checked files",
                    static_cast<int>(k));
            // Every target is recorded, even a missing one or 0 or -1. Exits to the room itself
            // are not, so a room reached only from itself stays unreachable.
            if (options.unreachable && exit.toRoom != vnum)
                reached.insert(exit.toRoom);
        }
        if (!NamesNothing(room.teleRoom)) {
            if (!Exists(RoomKind, room.teleRoom)) {
                scan();
                Add(Severity::Error, "teleport-target", ref, RoomKind, vnum, roomLine,
                    "teleport of " + name + " leads to #" + std::to_string(room.teleRoom) +
                        ", which is not in the checked files");
            }
            if (options.unreachable && room.teleRoom != vnum)
                reached.insert(room.teleRoom);
        }
    }

    // nth is counted as in IndexFile so that Source finds each zone's own text.
    void CheckZones(int f)
    {
        const auto* zones = static_cast<const DikuFile<Zone>*>(files[static_cast<std::size_t>(f)].RecordsOf(ZoneKind));
        if (!zones)
            return;
        std::unordered_map<int, int> seenHere;
        for (int i = 0; i < zones->Count(); ++i) {
            const Zone& zone = *zones->Get(i);
            const Ref ref{f, seenHere[zone.GetVnum()]++, &zone};
            CheckZone(ref, zone);
        }
    }

    void CheckZone(const Ref& ref, const Zone& zone)
    {
        const int vnum = zone.GetVnum();
        const std::string name = Title(ZoneKind, vnum);
        bool scanned = false;
        std::vector<std::pair<int, char>> itemLines;
        // Scans the zone's command lines once. The k-th pair is used only when its letter matches
        // the command's letter, and otherwise 0 sends the finding to the head line.
        auto itemLine = [&](std::size_t k, char letter) {
            if (!scanned) {
                scanned = true;
                if (const RecordSource* src = Source(ref, ZoneKind, vnum))
                    itemLines = maps[static_cast<std::size_t>(ref.file)].ZoneItemLines(*src);
            }
            return k < itemLines.size() && itemLines[k].second == letter ? itemLines[k].first : 0;
        };

        // mobileLoaded is set by 'M' or 'C' and is never cleared, so any earlier mobile load in
        // the zone satisfies later 'G', 'E' and 'C' commands.
        bool mobileLoaded = false;
        // Holds the object numbers loaded by earlier 'O', 'G', 'E' and 'P' commands of this zone.
        std::unordered_set<int> objectsLoaded;
        for (std::size_t k = 0; k < zone.items.size(); ++k) {
            const ZoneItem& item = zone.items[k];
            const char letter = item.letter;
            const std::string command = std::string("'") + letter + "' reset of " + name;
            // An argument counts as present only below argCount. arg does no bounds check and is
            // reached only after has.
            auto has = [&item](int i) { return i < item.argCount; };
            auto arg = [&item](int i) { return item.args[static_cast<std::size_t>(i)]; };
            auto report = [&](Severity severity, const char* rule, const std::string& what) {
                Add(severity, rule, ref, ZoneKind, vnum, itemLine(k, letter), command + " " + what, -1,
                    static_cast<int>(k));
            };
            // A number the command names that no record of its kind has.
            auto need = [&](Kind kind, int i, const char* what) {
                // Reports a present argument whose number has no record. An absent argument is
                // left to the checks of the individual commands.
                if (has(i) && !Exists(kind, arg(i)))
                    report(Severity::Error, "reset-target",
                           std::string("names ") + what + " #" + std::to_string(arg(i)) +
                               ", which is not in the checked files");
            };
            auto needMobileBefore = [&] {
                if (!mobileLoaded)
                    report(Severity::Warning, "reset-order", "comes before any mobile is loaded");
            };
            switch (letter) {
            case 'M':
                need(MobileKind, 1, "mobile");
                need(RoomKind, 3, "room");
                mobileLoaded = true;
                break;
            case 'C':
                need(MobileKind, 1, "mobile");
                needMobileBefore();
                mobileLoaded = true;
                break;
            case 'O':
                need(ObjectKind, 1, "object");
                need(RoomKind, 3, "room");
                break;
            case 'G':
                need(ObjectKind, 1, "object");
                needMobileBefore();
                break;
            case 'E':
                need(ObjectKind, 1, "object");
                needMobileBefore();
                // Without a position the game equips nothing where the builder meant it to.
                if (!has(3))
                    report(Severity::Warning, "reset-args", "has no worn position");
                // A position with no name in WearPositionNames is reported as no worn position.
                if (has(3) && !WearPositionNames.At(arg(3)))
                    report(Severity::Warning, "wear-position",
                           "equips at position " + std::to_string(arg(3)) + ", which is no worn position");
                break;
            case 'P':
                need(ObjectKind, 1, "object");
                need(ObjectKind, 3, "container");
                if (!has(3))
                    report(Severity::Warning, "reset-args", "has no container argument");
                // A container number that is not a known object is already reported by need, so
                // the order warning is given only for known containers, or when no file holds
                // objects.
                if (has(3) && (!Checked(ObjectKind) || index[Slot(ObjectKind)].count(arg(3))) &&
                    !objectsLoaded.count(arg(3)))
                    report(Severity::Warning, "reset-order",
                           "puts into container #" + std::to_string(arg(3)) + ", which no earlier reset loads");
                break;
            case 'X':
                need(ObjectKind, 1, "object");
                need(RoomKind, 2, "room");
                break;
            case 'L':
                need(ObjectKind, 1, "object");
                break;
            case 'D':
                CheckDoorReset(item, report);
                break;
            default:
                break;
            }
            // The object is recorded after the switch, so a 'P' that puts object #5 into #5 still
            // gets an order warning for that container.
            if ((letter == 'O' || letter == 'G' || letter == 'E' || letter == 'P') && has(1))
                objectsLoaded.insert(arg(1));
        }
    }

    // Argument 1 is the room and argument 2 the direction. Commands with fewer than two arguments
    // are skipped silently. When no file holds rooms, the reference is counted as unchecked rather
    // than reported.
    template <class Report>
    void CheckDoorReset(const ZoneItem& item, Report& report)
    {
        if (item.argCount < 2)
            return;
        if (!Checked(RoomKind)) {
            ++unchecked[Slot(RoomKind)];
            return;
        }
        const int roomVnum = item.args[1];
        // Only the first record with the room's number is examined.
        const Room* room = First<Room>(RoomKind, roomVnum);
        if (!room) {
            report(Severity::Error, "door-reset",
                   "names room #" + std::to_string(roomVnum) + ", which is not in the checked files");
            return;
        }
        if (item.argCount < 3)
            return;
        const int direction = item.args[2];
        const Exit* exit = nullptr;
        // The first exit in the room's list with the matching direction is the one checked.
        for (const Exit& e : room->exits)
            if (e.direction == direction) {
                exit = &e;
                break;
            }
        const std::string where = "the door " + DirectionText(direction) + " of " + Title(RoomKind, roomVnum);
        if (!exit)
            report(Severity::Error, "door-reset", "sets " + where + ", which has no exit that way");
        else if (!(exit->flags.Value() & ExitDoorFlags))
            report(Severity::Warning, "reset-not-door", "sets " + where + ", which is no door");
    }

    // Each shop's field lines are looked up at most once, and only when the shop has a finding.
    void CheckShops(int f)
    {
        const auto* shops = static_cast<const DikuFile<Shop>*>(files[static_cast<std::size_t>(f)].RecordsOf(ShopKind));
        if (!shops)
            return;
        std::unordered_map<int, int> seenHere;
        for (int i = 0; i < shops->Count(); ++i) {
            const Shop& shop = *shops->Get(i);
            const int vnum = shop.GetVnum();
            const Ref ref{f, seenHere[vnum]++, &shop};
            const std::string name = Title(ShopKind, vnum);
            // The text is scanned only for shops that have something to report.
            bool scanned = false;
            SourceMap::ShopLines lines;
            auto at = [&]() -> const SourceMap::ShopLines& {
                if (!scanned) {
                    scanned = true;
                    if (const RecordSource* src = Source(ref, ShopKind, vnum))
                        lines = maps[static_cast<std::size_t>(f)].ShopFieldLines(*src);
                }
                return lines;
            };
            const std::string missing = ", which is not in the checked files";
            // A shop without a keeper or a room is one nobody can trade with.
            if (shop.keeper == 0)
                Add(Severity::Warning, "shop-unset", ref, ShopKind, vnum, at().keeper, name + " has no keeper (mobile 0)");
            if (shop.room == 0)
                Add(Severity::Warning, "shop-unset", ref, ShopKind, vnum, at().room, name + " has no room (room 0)");
            if (!NamesNothing(shop.keeper) && !Exists(MobileKind, shop.keeper))
                Add(Severity::Error, "shop-target", ref, ShopKind, vnum, at().keeper,
                    name + " names keeper mobile #" + std::to_string(shop.keeper) + missing);
            if (!NamesNothing(shop.room) && !Exists(RoomKind, shop.room))
                Add(Severity::Error, "shop-target", ref, ShopKind, vnum, at().room,
                    name + " names room #" + std::to_string(shop.room) + missing);
            for (std::size_t k = 0; k < shop.producing.size(); ++k) {
                const int object = shop.producing[k];
                // Produced objects of 0 or -1 are skipped. Each remaining one is reported on its
                // own line of the producing field.
                if (!NamesNothing(object) && !Exists(ObjectKind, object))
                    Add(Severity::Error, "shop-target", ref, ShopKind, vnum, at().producing[k],
                        name + " produces object #" + std::to_string(object) + missing);
            }
        }
    }

    // Must run after every file's room checks, since reached is filled there. Every room record is
    // reported, duplicates included, when no exit or teleport named its number.
    void CheckUnreachable()
    {
        for (const CheckedFile& file : files) {
            const DikuFileBase* rooms = file.RecordsOf(RoomKind);
            if (!rooms)
                continue;
            // The file's index is recovered from its address within files.
            const int f = static_cast<int>(&file - files.data());
            std::unordered_map<int, int> seenHere;
            for (int i = 0; i < rooms->Count(); ++i) {
                const DikuItem& room = *rooms->At(i);
                const int vnum = room.GetVnum();
                const Ref ref{f, seenHere[vnum]++, &room};
                if (!reached.count(vnum))
                    Add(Severity::Note, "unreachable", ref, RoomKind, vnum, 0,
                        "no exit or teleport leads to " + Title(RoomKind, vnum));
            }
        }
    }

    const std::vector<CheckedFile>& files;
    const RefCheckOptions& options;
    std::vector<SourceMap> maps;
    // For each kind, maps a number to all its records, ordered by file and then by position within
    // the file, so front() is the first definition.
    std::unordered_map<int, std::vector<Ref>> index[RecordKindCount];
    // Holds every exit and teleport target seen, including targets with no record.
    std::unordered_set<int> reached;
    // Counts, per kind, the references that were passed unchecked because no file holds that kind.
    int unchecked[RecordKindCount] = {};
    std::vector<Sorted> sorted;
};

} // namespace

// Builds a fresh checker for each call, so nothing carries over between runs.
RefCheckResult CheckReferences(const std::vector<CheckedFile>& files, const RefCheckOptions& options)
{
    return Checker(files, options).Run();
}

// Points every kind's slot at the area's record file, so the area must outlive the result. kind is
// left empty, which marks an area file.
CheckedFile CheckedArea(const std::string& path, const AreFile& area, std::string text)
{
    CheckedFile file;
    file.path = path;
    file.text = std::move(text);
    for (const KindInfo& k : RecordKinds())
        file.records[Slot(k.kind)] = &FileOfKind(area, k.kind);
    return file;
}

// A kind that matches no singular name leaves target null, so the file is read as a whole area and
// kind is stored as empty.
bool LoadWorldFile(const std::string& path, const std::string& kind, LoadedWorldFile& out)
{
    std::string text;
    if (!TextReader::ReadFile(path, text))
        return false;
    out.area = std::make_unique<AreFile>();
    AreFile& area = *out.area;
    DikuFileBase* target = nullptr;
    for (const KindInfo& k : RecordKinds())
        if (kind == k.singular)
            target = &FileOfKind(area, k.kind);
    // The capture is created before reading so that the reader's diagnostics are collected instead
    // of printed.
    DiagnosticCapture capture;
    {
        // The inner block ends the reader and its scope before text is moved into the checked file
        // at the end.
        TextReader in(text);
        ReadingScope scope(path, in);
        if (target)
            target->ReadRecords(in);
        else
            area.ReadArea(in);
    }
    // Moving the text here is safe only because nothing reads from it any longer.
    out.checked = CheckedArea(path, area, std::move(text));
    out.checked.kind = target ? kind : std::string();
    // A stand-alone file holds one kind; the others are not part of it.
    if (target)
        for (const DikuFileBase*& records : out.checked.records)
            if (records != target)
                records = nullptr;
    // Taken after the reading scope has closed, so every problem reported while reading is
    // included.
    out.checked.readingProblems = capture.Findings();
    return true;
}

} // namespace Diku
