/*
 * Gives an area's mobiles, objects and rooms new numbers from a base and rewrites the references
 * to them in rooms, container objects, shops and zone commands. One RenumberMap per kind records
 * old numbers against new ones. Records are assigned numbers in file order, while references only
 * look up the map, so a number outside the area stays as it is. Mobiles and objects are renumbered
 * first, then rooms and exit keys, then shops and zones, which read all three maps.
 * FindCapturedReferences reports references from outside the area that would land on renumbered
 * records.
 */
#include "Diku/Renumber.h"

#include "Diku/AreFile.h"

#include <array>
#include <set>
#include <string>

namespace Diku {

// A number already mapped returns its mapping, so duplicate records share one new number. If next
// is 100, records 3001, 3005 and 3001 get 100, 101 and 100. Without assign, an unknown number
// comes back unchanged.
int RenumberMap::Translate(int old, bool assign)
{
    auto it = numbers.find(old);
    if (it != numbers.end())
        return it->second;
    if (!assign)
        return old;
    const int assigned = next++;
    numbers.emplace(old, assigned);
    return assigned;
}

namespace {

// Keeps the file's records in place while their numbers change, then puts them in order.
class SuspendedSort {
public:
    // Remembers the earlier flag so that a nested suspension restores it rather than clearing it.
    // The destructor then calls Resort, once per pass.
    explicit SuspendedSort(DikuFileBase& f) : file(f), earlier(f.sortSuspended) { file.sortSuspended = true; }
    ~SuspendedSort()
    {
        file.sortSuspended = earlier;
        file.Resort();
    }
    SuspendedSort(const SuspendedSort&) = delete;
    SuspendedSort& operator=(const SuspendedSort&) = delete;

private:
    DikuFileBase& file;
    bool earlier;
};

// Rewrites a reference in place; true when it changed.
bool Follow(int& reference, RenumberMap& map)
{
    // Looks up without assigning, so a reference to a number outside the area is left untouched.
    const int now = map.Translate(reference, false);
    if (now == reference)
        return false;
    reference = now;
    return true;
}

constexpr int ContainerType = 15;

// What the numbers of a zone command's arguments 1 to 3 name: 'm'obile, 'o'bject, 'r'oom or nothing.
std::array<char, 3> ZoneArgumentKinds(char letter)
{
    // Index 0 describes args[1] and index 2 describes args[3]. A 0 entry, and any letter not
    // listed, leaves that argument unchanged.
    switch (letter) {
    case 'M': return {'m', 0, 'r'};
    case 'C': return {'m', 0, 0};
    case 'O': return {'o', 0, 'r'};
    case 'G':
    case 'E':
    case 'L': return {'o', 0, 0};
    case 'P': return {'o', 0, 'o'};
    case 'X': return {'o', 'r', 0};
    case 'D':
    case 'T': return {'r', 0, 0};
    default: return {0, 0, 0};
    }
}
constexpr int ContainerKeyValue = 2;

void RenumberMobiles(AreFile& area, RenumberMap& mobileMap)
{
    SuspendedSort suspended(area.mobiles);
    for (int i = 0; i < area.mobiles.Count(); ++i) {
        DikuItem* mob = area.mobiles.At(i);
        mob->SetVnum(mobileMap.Translate(mob->GetVnum(), true));
    }
}

// All objects get their numbers before any container key is rewritten, so a key that names an
// object later in the file is translated.
void RenumberObjects(AreFile& area, RenumberMap& objectMap)
{
    SuspendedSort suspended(area.objects);
    for (int i = 0; i < area.objects.Count(); ++i) {
        DikuItem* obj = area.objects.At(i);
        obj->SetVnum(objectMap.Translate(obj->GetVnum(), true));
    }
    for (int i = 0; i < area.objects.Count(); ++i) {
        Thing* obj = area.objects.Get(i);
        if (obj->GetType() == ContainerType)
            obj->SetValue(ContainerKeyValue, objectMap.Translate(obj->GetValue(ContainerKeyValue), false));
    }
}

void RenumberRooms(AreFile& area, RenumberMap& roomMap, RenumberMap& objectMap)
{
    // Only one sort happens, after every number has changed. Until then, position i keeps
    // referring to the same room across both loops.
    SuspendedSort suspended(area.rooms);
    // Every room gets its number before any exit is rewritten, so exits to rooms later in the
    // file find theirs.
    for (int i = 0; i < area.rooms.Count(); ++i)
        roomMap.Translate(area.rooms.At(i)->GetVnum(), true);
    for (int i = 0; i < area.rooms.Count(); ++i) {
        Room* room = area.rooms.Get(i);
        UpdateScope update(*room);
        // Assign is not needed here, because the first loop has already mapped every room.
        room->SetVnum(roomMap.Translate(room->GetVnum(), false));
        if (Follow(room->teleRoom, roomMap))
            room->Changed(RoomHintTeleRoom);
        bool exitsChanged = false;
        for (Exit& exit : room->exits) {
            exitsChanged |= Follow(exit.toRoom, roomMap);
            // Keys follow objectMap, which stays empty when objects are not renumbered, and then
            // they keep their numbers.
            exitsChanged |= Follow(exit.key, objectMap);
        }
        if (exitsChanged)
            room->Changed(RoomHintExits);
    }
}

// Rooms that keep their numbers still lock their doors with the area's objects.
void FollowExitKeys(AreFile& area, RenumberMap& objectMap)
{
    for (int i = 0; i < area.rooms.Count(); ++i) {
        Room* room = area.rooms.Get(i);
        bool exitsChanged = false;
        for (Exit& exit : room->exits)
            exitsChanged |= Follow(exit.key, objectMap);
        if (exitsChanged)
            room->Changed(RoomHintExits);
    }
}

// Each shop's number becomes its keeper's number after translation, even when the keeper did not
// change.
void RenumberShops(AreFile& area, RenumberMap& mobileMap, RenumberMap& roomMap, RenumberMap& objectMap)
{
    SuspendedSort suspended(area.shops);
    for (int i = 0; i < area.shops.Count(); ++i) {
        Shop* shop = area.shops.Get(i);
        UpdateScope update(*shop);
        if (Follow(shop->keeper, mobileMap))
            shop->Changed(ShopHintKeeper);
        shop->SetVnum(shop->keeper);
        if (Follow(shop->room, roomMap))
            shop->Changed(ShopHintRoom);
        bool producingChanged = false;
        for (int& produced : shop->producing)
            producingChanged |= Follow(produced, objectMap);
        if (producingChanged)
            shop->Changed(ShopHintProducing);
    }
}

void RenumberZones(AreFile& area, RenumberMap& mobileMap, RenumberMap& roomMap, RenumberMap& objectMap)
{
    SuspendedSort suspended(area.zones);
    for (int i = 0; i < area.zones.Count(); ++i) {
        Zone* zone = area.zones.Get(i);
        UpdateScope update(*zone);
        // This applies only when rooms were renumbered. Every zone of the area then gets the same
        // top room, taken from the last entry of the room map, and the same number, taken from the
        // first entry.
        if (!roomMap.Empty()) {
            const int top = roomMap.Numbers().rbegin()->second;
            if (zone->topRoom != top) {
                zone->topRoom = top;
                zone->Changed(ZoneHintTopRoom);
            }
            zone->SetVnum(roomMap.Numbers().begin()->second);
        }
        bool itemsChanged = false;
        for (ZoneItem& item : zone->items) {
            const std::array<char, 3> kinds = ZoneArgumentKinds(item.letter);
            // Each argument is followed through the map of the kind named by ZoneArgumentKinds.
            // Arguments with no kind stay as they are.
            for (std::size_t a = 0; a < 3; ++a)
                if (RenumberMap* map = kinds[a] == 'm' ? &mobileMap : kinds[a] == 'o' ? &objectMap
                                                                   : kinds[a] == 'r' ? &roomMap : nullptr)
                    itemsChanged |= Follow(item.args[a + 1], *map);
        }
        if (itemsChanged)
            zone->Changed(ZoneHintItems);
    }
}

} // namespace

// Fails without changing anything when the base is out of range. All three maps start from the
// same base, and a switched-off kind leaves its map empty, so references of that kind keep their
// numbers.
bool Renumber(AreFile& area, int baseId, const RenumberSwitches& switches)
{
    if (baseId < RenumberBaseMin || baseId > RenumberBaseMax)
        return false;
    RenumberMap mobileMap(baseId), objectMap(baseId), roomMap(baseId);
    if (switches.doMobiles)
        RenumberMobiles(area, mobileMap);
    if (switches.doThings)
        RenumberObjects(area, objectMap);
    // Without room renumbering, exit keys still have to follow the renumbered objects. When the
    // object map is empty, there is nothing to follow.
    if (switches.doRooms)
        RenumberRooms(area, roomMap, objectMap);
    else if (!objectMap.Empty())
        FollowExitKeys(area, objectMap);
    if (switches.doShops)
        RenumberShops(area, mobileMap, roomMap, objectMap);
    if (switches.doZone)
        RenumberZones(area, mobileMap, roomMap, objectMap);
    return true;
}

std::string CapturedReference::Text() const
{
    return from + " leads to " + kind + " #" + std::to_string(number) +
           " outside the area; renumbered, the area would take that number for one of its own " + kind + "s";
}

std::vector<CapturedReference> FindCapturedReferences(const AreFile& area, int baseId,
                                                      const RenumberSwitches& switches)
{
    // A kind's records get the numbers base .. base + (distinct numbers - 1); a reference to a
    // number of that kind that the area does not hold keeps it, and lands on one of them.
    struct Kind {
        const char* name;
        bool on;
        std::set<int> own;
        // Base 1000 with own rooms 5, 7 and 9 gives them 1000 to 1002. An outside exit to 1001
        // keeps that number and so would lead to the former room 7. A number the area holds itself
        // is never captured.
        bool Captures(int n, int base) const
        {
            return on && !own.count(n) && n >= base && n - base < static_cast<long long>(own.size());
        }
    };
    // own is a set, so duplicate numbers count once, just as Translate gives them one new number.
    Kind mobiles{"mobile", switches.doMobiles, {}}, objects{"object", switches.doThings, {}},
        rooms{"room", switches.doRooms, {}};
    for (int i = 0; i < area.mobiles.Count(); ++i)
        mobiles.own.insert(area.mobiles.At(i)->GetVnum());
    for (int i = 0; i < area.objects.Count(); ++i)
        objects.own.insert(area.objects.At(i)->GetVnum());
    for (int i = 0; i < area.rooms.Count(); ++i)
        rooms.own.insert(area.rooms.At(i)->GetVnum());

    std::vector<CapturedReference> found;
    auto check = [&](const Kind& kind, int n, std::string from) {
        if (kind.Captures(n, baseId))
            found.push_back({std::move(from), kind.name, n});
    };
    // Exits, keys and teleports are always examined, but a kind that is switched off captures
    // nothing.
    for (int i = 0; i < area.rooms.Count(); ++i) {
        const Room* room = area.rooms.Get(i);
        const std::string label = "Room #" + std::to_string(room->GetVnum());
        for (const Exit& exit : room->exits) {
            const char* dir = DirectionNames.At(exit.direction);
            const std::string which = label + "'s " + (dir ? dir : std::to_string(exit.direction)) + " exit";
            check(rooms, exit.toRoom, which);
            check(objects, exit.key, which + " key");
        }
        check(rooms, room->teleRoom, label + "'s teleport");
    }
    for (int i = 0; i < area.objects.Count(); ++i) {
        const Thing* obj = area.objects.Get(i);
        if (obj->GetType() == ContainerType)
            check(objects, obj->GetValue(ContainerKeyValue), "Object #" + std::to_string(obj->GetVnum()) + "'s key");
    }
    // Shop and zone references are examined only when those records would be rewritten.
    if (switches.doShops) {
        for (int i = 0; i < area.shops.Count(); ++i) {
            const Shop* shop = area.shops.Get(i);
            const std::string label = "Shop #" + std::to_string(shop->GetVnum());
            check(mobiles, shop->keeper, label + "'s keeper");
            check(rooms, shop->room, label + "'s room");
            for (int produced : shop->producing)
                check(objects, produced, label + "'s product");
        }
    }
    if (switches.doZone) {
        for (int i = 0; i < area.zones.Count(); ++i) {
            const Zone* zone = area.zones.Get(i);
            for (std::size_t at = 0; at < zone->items.size(); ++at) {
                const ZoneItem& item = zone->items[at];
                const std::array<char, 3> kinds = ZoneArgumentKinds(item.letter);
                for (std::size_t a = 0; a < 3; ++a) {
                    const Kind* kind = kinds[a] == 'm' ? &mobiles : kinds[a] == 'o' ? &objects
                                                   : kinds[a] == 'r' ? &rooms : nullptr;
                    if (kind)
                        check(*kind, item.args[a + 1],
                              "Zone #" + std::to_string(zone->GetVnum()) + " command " + std::to_string(at + 1) +
                                  " (" + std::string(1, item.letter) + ")");
                }
            }
        }
    }
    return found;
}

} // namespace Diku
