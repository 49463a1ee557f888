/*
 * Holds one fixed table describing the five record kinds and looks entries up in it by enum value,
 * file extension, section name or record. FileOfKind maps a kind to the matching member of an area
 * file.
 */
#include "Diku/RecordKinds.h"

#include <cctype>

namespace Diku {

namespace {

// The factory stored in each table row; it makes an empty DikuFile of the row's record type.
template <class T>
std::unique_ptr<DikuFileBase> NewFile()
{
    return std::make_unique<DikuFile<T>>();
}

} // namespace

const std::array<KindInfo, RecordKindCount>& RecordKinds()
{
    // Built once, on the first call. Rows must stay in the enum's order, because InfoOf indexes
    // the array by the enum value.
    static const std::array<KindInfo, RecordKindCount> kinds{{
        {RecordKind::Rooms, "room", "rooms", "Room", "Rooms", ".wld", "#ROOMS", RoomOffset, NewFile<Room>},
        {RecordKind::Mobiles, "mobile", "mobiles", "Mobile", "Mobiles", ".mob", "#MOBILES", MobileOffset,
         NewFile<Mobile>},
        {RecordKind::Objects, "object", "objects", "Object", "Objects", ".obj", "#OBJECTS", ObjectOffset,
         NewFile<Thing>},
        {RecordKind::Shops, "shop", "shops", "Shop", "Shops", ".shp", "#SHOPS", ShopOffset, NewFile<Shop>},
        {RecordKind::Zones, "zone", "zones", "Zone", "Zones", ".zon", "#ZONE", ZoneOffset, NewFile<Zone>},
    }};
    return kinds;
}

const KindInfo& InfoOf(RecordKind kind)
{
    return RecordKinds()[static_cast<std::size_t>(kind)];
}

const KindInfo* KindOfExtension(const std::string& extension)
{
    // Lowercased first, so ".WLD" matches the ".wld" row; every extension in the table is
    // lowercase.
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
    // Section names compare exactly, case included.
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
    // Reuses the const overload; the area passed in is not const, so the file returned may be
    // changed.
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
    // Zones, and any value outside the named cases, land on the zones file.
    return area.zones;
}

} // namespace Diku
