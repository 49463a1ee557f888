#pragma once
// Display names of every flag bit and enumerated value, and the values bound to them.

#include <cstdint>
#include <string>
#include <vector>

namespace Diku {

struct NameTable {
    const char* const* names;
    int count;
    // The entry at index, or nullptr past the table (an empty entry is an unnamed bit).
    const char* At(int index) const { return index >= 0 && index < count ? names[index] : nullptr; }
};

extern const NameTable ActFlagNames, AffectFlagNames, ImmunityNames, RaceNames, PositionNames, SexNames,
    ItemTypeNames, WearFlagNames, ExtraFlagNames, RestrictionFlagNames, WearPositionNames, ApplyNames,
    RoomFlagNames, SectorNames, TeleportFlagNames, DirectionNames, ExitFlagNames, ResetModeNames, LiquidNames,
    ContainerFlagNames, InstrumentNames, PlayerFlagNames;

class FlagSet {
public:
    explicit FlagSet(const NameTable& t, std::uint32_t v = 0) : value(v), table(&t) {}
    FlagSet(const FlagSet&) = default;
    // Assignment takes the value only: a field stays bound to its own table.
    FlagSet& operator=(const FlagSet& o) { value = o.value; return *this; }
    FlagSet& operator=(std::uint32_t v) { value = v; return *this; }
    operator std::uint32_t() const { return value; }
    std::uint32_t Value() const { return value; }
    void Set(std::uint32_t v) { value = v; }
    const NameTable& Table() const { return *table; }
    bool operator==(const FlagSet& o) const { return value == o.value; }

    std::string BitName(int index, bool showUnnamed) const;
    std::string NameList(bool showUnnamed) const;

private:
    std::uint32_t value;
    const NameTable* table;
};

class EnumValue {
public:
    explicit EnumValue(const NameTable& t, std::int32_t v = 0) : value(v), table(&t) {}
    EnumValue(const EnumValue&) = default;
    EnumValue& operator=(const EnumValue& o) { value = o.value; return *this; }
    EnumValue& operator=(std::int32_t v) { value = v; return *this; }
    operator std::int32_t() const { return value; }
    std::int32_t Value() const { return value; }
    void Set(std::int32_t v) { value = v; }
    const NameTable& Table() const { return *table; }
    bool operator==(const EnumValue& o) const { return value == o.value; }

    // The entry's name, or "Unnamed %d" outside the table.
    std::string Name() const;

private:
    std::int32_t value;
    const NameTable* table;
};

// Name of value v in table t, "Unnamed %d" outside it.
std::string EnumName(const NameTable& t, std::int32_t v);
// Names of the set bits, blank-separated; unnamed bits as "BIT%d" when asked.
std::string FlagNames(const NameTable& t, std::uint32_t v, bool showUnnamed = true);

struct FlagMapping {
    const char* name;
    std::uint32_t from;
    std::uint32_t to;
};

// Translates a foreign game's flag bits onto ours.
class FlagUpdater {
public:
    virtual ~FlagUpdater() = default;
    // Reads triples up to the one with a null name; returns the position after it.
    const FlagMapping* SetMappings(const FlagMapping* list);
    std::uint32_t Translate(std::uint32_t flags) const;

    std::uint32_t Keep() const { return keep; }
    const std::vector<FlagMapping>& Mappings() const { return mappings; }

private:
    std::uint32_t keep = 0;
    std::vector<FlagMapping> mappings;
};

} // namespace Diku
