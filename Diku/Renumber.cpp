#include "Diku/Renumber.h"

#include "Diku/AreFile.h"

namespace Diku {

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
    const int now = map.Translate(reference, false);
    if (now == reference)
        return false;
    reference = now;
    return true;
}

constexpr int ContainerType = 15;
constexpr int ContainerKeyValue = 2;

void RenumberMobiles(AreFile& area, RenumberMap& mobileMap)
{
    SuspendedSort suspended(area.mobiles);
    for (int i = 0; i < area.mobiles.Count(); ++i) {
        DikuItem* mob = area.mobiles.At(i);
        mob->SetVnum(mobileMap.Translate(mob->GetVnum(), true));
    }
}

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
    SuspendedSort suspended(area.rooms);
    // Every room gets its number before any exit is rewritten, so exits to rooms later in the
    // file find theirs.
    for (int i = 0; i < area.rooms.Count(); ++i)
        roomMap.Translate(area.rooms.At(i)->GetVnum(), true);
    for (int i = 0; i < area.rooms.Count(); ++i) {
        Room* room = area.rooms.Get(i);
        UpdateScope update(*room);
        room->SetVnum(roomMap.Translate(room->GetVnum(), false));
        if (Follow(room->teleRoom, roomMap))
            room->Changed(RoomHintTeleRoom);
        bool exitsChanged = false;
        for (Exit& exit : room->exits) {
            exitsChanged |= Follow(exit.toRoom, roomMap);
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
            // Argument 1 to 3 of each command: which map its number goes through.
            RenumberMap* maps[3] = {nullptr, nullptr, nullptr};
            switch (item.letter) {
            case 'M':
                maps[0] = &mobileMap;
                maps[2] = &roomMap;
                break;
            case 'C':
                maps[0] = &mobileMap;
                break;
            case 'O':
                maps[0] = &objectMap;
                maps[2] = &roomMap;
                break;
            case 'G':
            case 'E':
            case 'L':
                maps[0] = &objectMap;
                break;
            case 'P':
                maps[0] = &objectMap;
                maps[2] = &objectMap;
                break;
            case 'X':
                maps[0] = &objectMap;
                maps[1] = &roomMap;
                break;
            case 'D':
            case 'T':
                maps[0] = &roomMap;
                break;
            default:
                break;
            }
            for (int a = 0; a < 3; ++a)
                if (maps[a])
                    itemsChanged |= Follow(item.args[static_cast<std::size_t>(a + 1)], *maps[a]);
        }
        if (itemsChanged)
            zone->Changed(ZoneHintItems);
    }
}

} // namespace

bool Renumber(AreFile& area, int baseId, const RenumberSwitches& switches)
{
    if (baseId < RenumberBaseMin || baseId > RenumberBaseMax)
        return false;
    RenumberMap mobileMap(baseId), objectMap(baseId), roomMap(baseId);
    if (switches.doMobiles)
        RenumberMobiles(area, mobileMap);
    if (switches.doThings)
        RenumberObjects(area, objectMap);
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

} // namespace Diku
