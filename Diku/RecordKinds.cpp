#include "Diku/RecordKinds.h"

#include <cctype>

namespace Diku {

const std::array<KindInfo, RecordKindCount>& RecordKinds()
{
    static const std::array<KindInfo, RecordKindCount> kinds{{
        {RecordKind::Rooms, "room", "rooms", "Room", "Rooms", ".wld", "#ROOMS", RoomOffset},
        {RecordKind::Mobiles, "mobile", "mobiles", "Mobile", "Mobiles", ".mob", "#MOBILES", MobileOffset},
        {RecordKind::Objects, "object", "objects", "Object", "Objects", ".obj", "#OBJECTS", ObjectOffset},
        {RecordKind::Shops, "shop", "shops", "Shop", "Shops", ".shp", "#SHOPS", ShopOffset},
        {RecordKind::Zones, "zone", "zones", "Zone", "Zones", ".zon", "#ZONE", ZoneOffset},
    }};
    return kinds;
}

const KindInfo& InfoOf(RecordKind kind)
{
    return RecordKinds()[static_cast<std::size_t>(kind)];
}

const KindInfo* KindOfExtension(const std::string& extension)
{
    std::string lower = extension;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const KindInfo& k : RecordKinds())
        if (lower == k.extension)
            return &k;
    return nullptr;
}

const KindInfo* KindOfSection(const std::string& section)
{
    for (const KindInfo& k : RecordKinds())
        if (section == k.section)
            return &k;
    return nullptr;
}

const KindInfo* KindOf(const DikuItem& record)
{
    return KindOfSection(record.SectionName());
}

DikuFileBase& FileOfKind(AreFile& area, RecordKind kind)
{
    return const_cast<DikuFileBase&>(FileOfKind(static_cast<const AreFile&>(area), kind));
}

const DikuFileBase& FileOfKind(const AreFile& area, RecordKind kind)
{
    switch (kind) {
    case RecordKind::Rooms: return area.rooms;
    case RecordKind::Mobiles: return area.mobiles;
    case RecordKind::Objects: return area.objects;
    case RecordKind::Shops: return area.shops;
    case RecordKind::Zones: break;
    }
    return area.zones;
}

} // namespace Diku
