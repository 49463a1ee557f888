// zload: a zone's reset program run against the open world. The copies it makes belong to no
// file; they live in the contents of the room, mobile or object they were placed in.

#include "Diku/DikuFile.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Simulator.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"

namespace Diku {

namespace {

constexpr unsigned DoorClosed = 0x2;
constexpr unsigned DoorLocked = 0x4;

// Only items before `index` are consulted: they ran in this run, so their instances are alive.
Mobile* NearestMobileCopy(const Zone& zone, int index)
{
    for (int j = index - 1; j >= 0; --j) {
        const ZoneItem& item = zone.items[static_cast<std::size_t>(j)];
        if (item.m_instance && item.m_instance->SectionName() == "#MOBILES")
            return static_cast<Mobile*>(item.m_instance);
    }
    return nullptr;
}

Thing* NearestObjectCopy(const Zone& zone, int index, int vnum)
{
    for (int j = index - 1; j >= 0; --j) {
        const ZoneItem& item = zone.items[static_cast<std::size_t>(j)];
        if (item.m_instance && item.m_instance->SectionName() == "#OBJECTS" && item.m_instance->GetVnum() == vnum)
            return static_cast<Thing*>(item.m_instance);
    }
    return nullptr;
}

} // namespace

void Zone::SimulateResets()
{
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].SimulateCommand(*this, static_cast<int>(i));
}

void ZoneItem::SimulateCommand(const Zone& zone, int index)
{
    m_instance = nullptr;
    m_succeeded = false;
    if (index < 0 || static_cast<std::size_t>(index) > zone.items.size())
        return;

    const int ifFlag = args[0];
    if (ifFlag != 0) {
        if (ifFlag < 0 || ifFlag > index)
            return;
        if (!zone.items[static_cast<std::size_t>(index - ifFlag)].m_succeeded)
            return;
    }

    switch (letter) {
    case 'M': {
        const Mobile* proto = FindAnyVnum<Mobile>(args[1]);
        Room* room = FindAnyVnum<Room>(args[3]);
        if (!proto || !room)
            return;
        m_instance = room->AddContent(std::make_unique<Mobile>(*proto));
        m_succeeded = true;
        break;
    }
    case 'C': {
        const Mobile* proto = FindAnyVnum<Mobile>(args[1]);
        const Mobile* leader = NearestMobileCopy(zone, index);
        DikuItem* place = leader ? leader->Container() : nullptr;
        if (!proto || !place)
            return;
        m_instance = place->AddContent(std::make_unique<Mobile>(*proto));
        m_succeeded = true;
        break;
    }
    case 'O': {
        const Thing* proto = FindAnyVnum<Thing>(args[1]);
        Room* room = FindAnyVnum<Room>(args[3]);
        if (!proto || !room)
            return;
        m_instance = room->AddContent(std::make_unique<Thing>(*proto));
        m_succeeded = true;
        break;
    }
    case 'G': {
        const Thing* proto = FindAnyVnum<Thing>(args[1]);
        Mobile* mobile = NearestMobileCopy(zone, index);
        if (!proto || !mobile)
            return;
        m_instance = mobile->AddContent(std::make_unique<Thing>(*proto));
        m_succeeded = true;
        break;
    }
    case 'E': {
        const Thing* proto = FindAnyVnum<Thing>(args[1]);
        Mobile* mobile = NearestMobileCopy(zone, index);
        if (!proto || !mobile)
            return;
        auto copy = std::make_unique<Thing>(*proto);
        m_instance = copy.get();
        mobile->Equip(std::move(copy), args[3]);
        m_succeeded = true;
        break;
    }
    case 'P': {
        const Thing* proto = FindAnyVnum<Thing>(args[1]);
        Thing* container = NearestObjectCopy(zone, index, args[3]);
        if (!proto || !container)
            return;
        m_instance = container->AddContent(std::make_unique<Thing>(*proto));
        m_succeeded = true;
        break;
    }
    case 'D': {
        Room* room = FindAnyVnum<Room>(args[1]);
        Exit* exit = room ? room->FindExit(args[2]) : nullptr;
        if (!exit)
            return;
        // The state lives in the simulation: resetting a zone must not rewrite the builder's exits.
        std::uint32_t flags = room->doors.Shown(*exit) & ~(DoorClosed | DoorLocked);
        if (args[3] == 1)
            flags |= DoorClosed;
        else if (args[3] == 2)
            flags |= DoorClosed | DoorLocked;
        room->doors.Set(exit->direction, flags);
        // A door command never counts as succeeded: an item conditional on it is skipped.
        break;
    }
    default:
        break;
    }
}

void Simulator::DoZload(const ArgList& args)
{
    // Without a number the zone is the one the current room names, as the command's help promises.
    Zone* zone = nullptr;
    if (args.Count() >= 2)
        zone = FindZone(ParseInt(args[1]));
    else if (m_curRoom)
        zone = FindZone(m_curRoom->zone);
    if (!zone) {
        Print("Can't find zone\r\n");
        return;
    }
    zone->SimulateResets();
}

} // namespace Diku
