#pragma once
// An area: the five record files of one part of the world and the combined ".are" format.

#include <string>

#include "Diku/DikuFile.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"

namespace Diku {

// Codes an area adds to its files' notifications, per kind.
enum AreaOffset : int { MobileOffset = 0, RoomOffset = 3, ShopOffset = 6, ObjectOffset = 9, ZoneOffset = 12 };

class AreFile : public MClient, public MProvider {
public:
    AreFile();
    ~AreFile() override;

    void OnNotify(MProvider* source, int code, int hint) override;

    int Load(const std::string& path);
    int Save(const std::string& path) const;
    void ReadArea(TextReader& in);
    void WriteArea(std::ostream& out) const;
    void ReadLayout(TextReader& in);
    void WriteLayout(std::ostream& out) const;

    // Declared in the order of destruction's reverse: mobiles first.
    DikuFile<Mobile> mobiles;
    DikuFile<Room> rooms;
    DikuFile<Shop> shops;
    DikuFile<Thing> objects;
    DikuFile<Zone> zones;
};

} // namespace Diku
