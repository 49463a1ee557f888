#pragma once
// The five record kinds in one table: their names, file extensions, section names, the codes an
// area adds to their notifications, and which of an area's files holds them. Everything that
// lists or chooses kinds (the command line, the area tree, menus, messages) reads it from here.

#include <array>
#include <memory>
#include <string>

#include "Diku/AreFile.h"

namespace Diku {

// In the order the kinds are counted and shown: rooms first.
enum class RecordKind { Rooms = 0, Mobiles, Objects, Shops, Zones };
constexpr int RecordKindCount = 5;

struct KindInfo {
    RecordKind kind;
    const char* singular;   // "room"
    const char* plural;     // "rooms"
    const char* title;      // "Room", for menu texts
    const char* branch;     // "Rooms", the area tree's branch
    const char* extension;  // ".wld", the stand-alone file
    const char* section;    // "#ROOMS", the area file's section and the clipboard tag
    int areaOffset;         // added to a file's notification code by its area
    std::unique_ptr<DikuFileBase> (*newFile)();  // an empty stand-alone file of the kind
};

const std::array<KindInfo, RecordKindCount>& RecordKinds();
const KindInfo& InfoOf(RecordKind kind);
// The kind of a file extension (".WLD" too), a section name or a record; null for none.
const KindInfo* KindOfExtension(const std::string& extension);
const KindInfo* KindOfSection(const std::string& section);
const KindInfo* KindOf(const DikuItem& record);

DikuFileBase& FileOfKind(AreFile& area, RecordKind kind);
const DikuFileBase& FileOfKind(const AreFile& area, RecordKind kind);

} // namespace Diku
