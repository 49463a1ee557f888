#pragma once
// A room of the world, its exits and extra descriptions, and the room record of ".wld" and "#ROOMS".

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Diku/DikuItem.h"
#include "Diku/NameTable.h"

namespace Diku {

using String = std::string;

// A text that is nearly always empty: a world holds a hundred thousand exits and more, and while
// it is empty it costs one pointer instead of a whole string.
class RareText {
public:
    RareText() = default;
    RareText(std::string s) { *this = std::move(s); }
    RareText(const RareText& o) : text(o.text ? std::make_unique<std::string>(*o.text) : nullptr) {}
    RareText(RareText&&) noexcept = default;
    RareText& operator=(const RareText& o)
    {
        if (this != &o)
            text = o.text ? std::make_unique<std::string>(*o.text) : nullptr;
        return *this;
    }
    RareText& operator=(RareText&&) noexcept = default;
    RareText& operator=(std::string s)
    {
        text = s.empty() ? nullptr : std::make_unique<std::string>(std::move(s));
        return *this;
    }

    bool empty() const { return !text; }
    const std::string& str() const
    {
        static const std::string none;
        return text ? *text : none;
    }
    operator const std::string&() const { return str(); }
    bool operator==(const RareText& o) const { return str() == o.str(); }
    friend bool operator==(const RareText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const RareText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const RareText& t) { return out << t.str(); }

private:
    std::unique_ptr<std::string> text;
};

class Exit {
public:
    std::string keywords;
    std::string description;
    int direction = 0;
    FlagSet flags{ExitFlagNames};
    int key = 0;
    int toRoom = 0;
    // What a sibling dialect writes after the target room on the exit line (a fourth number),
    // kept so that writing the exit gives it back.
    RareText extra;

    bool operator==(const Exit& o) const
    {
        return keywords == o.keywords && description == o.description && direction == o.direction &&
               flags == o.flags && key == o.key && toRoom == o.toRoom && extra == o.extra;
    }
    // "north\tdoor gate", or ">>UNUSED<<" for an exit to room 0.
    std::string ListText() const;
};

class ExtraDesc {
public:
    ExtraDesc() = default;
    ExtraDesc(std::string k, std::string d) : keywords(std::move(k)), description(std::move(d)) {}
    virtual ~ExtraDesc() = default;
    ExtraDesc(const ExtraDesc&) = default;
    ExtraDesc& operator=(const ExtraDesc&) = default;

    virtual void SetKeywords(const std::string& k) { keywords = k; }
    virtual std::string GetKeywords() const { return keywords; }
    virtual const std::string& KeywordsRef() const { return keywords; }
    virtual void SetDescription(const std::string& d) { description = d; }
    virtual std::string GetDescription() const { return description; }
    virtual const std::string& DescriptionRef() const { return description; }

    bool operator==(const ExtraDesc& o) const { return keywords == o.keywords && description == o.description; }
    // The keywords, or ">>EMPTY<<".
    std::string ListText() const;

    // The "E" block: keywords and description as tilde texts (the "E" line is the caller's).
    void Read(TextReader& in);
    void Write(std::ostream& out) const;

    std::string keywords;
    std::string description;
};

// The "E" and "P" items that rooms, objects and mobiles share, read after their letter.
bool ReadExtraDescItem(TextReader& in, std::vector<ExtraDesc>& list);
void ReadProcItem(TextReader& in, std::vector<String>& procs);
// Extra descriptions without keywords are not written: nobody could look at them.
void WriteExtraDescItems(const std::vector<ExtraDesc>& list, std::ostream& out);
void WriteProcItems(const std::vector<String>& procs, std::ostream& out);

enum RoomHint : int {
    RoomHintDescription = 0x10,
    RoomHintFlags = 0x20,
    RoomHintSector = 0x40,
    RoomHintRiverDir = 0x80,
    RoomHintRiverSpeed = 0x100,
    RoomHintMobLimit = 0x200,
    RoomHintTeleFlags = 0x400,
    RoomHintTeleTime = 0x800,
    RoomHintTeleRoom = 0x1000,
    RoomHintTeleDelay = 0x2000,
    RoomHintExtraDescs = 0x4000,
    RoomHintProcs = 0x8000,
    RoomHintExits = 0x10000,
    RoomHintLayout = 0x20000,
};

constexpr unsigned RoomFlagTunnel = 0x100;
constexpr unsigned TeleFlagCount = 0x2;

// Door states a zone reset gave exits while simulating. They belong to the simulation, like the
// mobiles and objects it loads into rooms: never saved, never copied with the room.
class SimulatedDoors {
public:
    SimulatedDoors() = default;
    SimulatedDoors(const SimulatedDoors&) {}
    SimulatedDoors& operator=(const SimulatedDoors&) { return *this; }

    void Set(int direction, std::uint32_t flags);
    // The flags the simulation shows for the exit: the reset's door state, else the saved flags.
    std::uint32_t Shown(const Exit& exit) const;
    bool Empty() const { return states.empty(); }

private:
    std::vector<std::pair<int, std::uint32_t>> states;
};

class Room : public DikuItem {
public:
    static constexpr const char* KindName = "room";

    Room() = default;
    Room(const Room&) = default;
    Room& operator=(const Room& other);

    std::string SectionName() const override { return "#ROOMS"; }
    std::string Describe(int key) const override;
    void Read(TextReader& in) override;
    void Write(std::ostream& out) const override;
    std::unique_ptr<DikuItem> Clone() const override { return std::make_unique<Room>(*this); }

protected:
    // The map position is written in the area's layout section, not in the room's own text.
    int HintsOutsideText() const override { return RoomHintLayout; }

public:

    Exit* FindExit(int direction);
    void SetExit(int direction, int toRoom);
    void SetLayout(int level, int top, int bottom, int left, int right);
    // The room's description, "Exits:" line and contents, as the simulator's look shows them.
    std::string ExitsLine() const;
    bool HasRiver() const { return sector == 7 || sector == 9; }
    bool IsPlaced() const { return top != 0 || bottom != 0 || left != 0 || right != 0; }

    std::vector<ExtraDesc> extraDescs;
    std::vector<String> procs;
    std::vector<Exit> exits;
    std::string description;
    int zone = 0;
    FlagSet flags{RoomFlagNames};
    EnumValue sector{SectorNames};
    EnumValue riverDir{DirectionNames};
    int riverSpeed = 0;
    int mobLimit = 0;
    FlagSet teleFlags{TeleportFlagNames};
    int teleTime = 0;
    int teleRoom = 0;
    int teleDelay = 0;
    int level = 0;
    int top = 0, bottom = 0, left = 0, right = 0;
    SimulatedDoors doors;
};

} // namespace Diku
