#pragma once
// A zone's reset program and the zone record of ".zon" and "#ZONE".

#include <array>
#include <string>
#include <vector>

#include "Diku/DikuItem.h"
#include "Diku/NameTable.h"

namespace Diku {

class Zone;

class ZoneItem {
public:
    // The longest zone line the game reads whole.
    static constexpr std::size_t MaxZoneLine = 79;

    char letter = '*';
    std::array<int, 4> args{0, 0, 0, 0};
    int argCount = 0;
    std::string comment;

    // Run-time only: never read, written or copied.
    DikuItem* m_instance = nullptr;
    bool m_succeeded = false;

    ZoneItem() = default;
    ZoneItem(const ZoneItem& o) : letter(o.letter), args(o.args), argCount(o.argCount), comment(o.comment) {}
    ZoneItem& operator=(const ZoneItem& o)
    {
        letter = o.letter;
        args = o.args;
        argCount = o.argCount;
        comment = o.comment;
        return *this;
    }
    bool operator==(const ZoneItem& o) const;

    // One item line. ReadItem fails the reader at the end of the input.
    void ReadItem(TextReader& in);
    void WriteItem(std::ostream& out) const;
    std::string Text() const;

    // Runs this item, at position index of the zone's items, against the open world (zload).
    void SimulateCommand(const Zone& zone, int index);
};

enum ZoneHint : int {
    ZoneHintTopRoom = 16,
    ZoneHintLifespan = 32,
    ZoneHintResetMode = 64,
    ZoneHintItems = 128,
    ZoneHintAuthor = 256,
};

class Zone : public DikuItem {
public:
    static constexpr const char* KindName = "zone";

    Zone() = default;
    Zone(const Zone&) = default;
    // Leaves the author alone; each changed member is its own notification.
    Zone& operator=(const Zone& o);

    std::string SectionName() const override { return "#ZONE"; }
    void Read(TextReader& in) override;
    void Write(std::ostream& out) const override;
    std::unique_ptr<DikuItem> Clone() const override { return std::make_unique<Zone>(*this); }

    virtual void SetAuthor(const std::string& a);
    virtual std::string GetAuthor() const { return author; }
    virtual const std::string& Author() const { return author; }

    // Runs every item in order against the open world, as the game does when the zone resets.
    void SimulateResets();

    std::vector<ZoneItem> items;
    int topRoom = 0;
    int lifespan = 30;
    EnumValue resetMode{ResetModeNames, 2};
    std::string author;
};

} // namespace Diku
