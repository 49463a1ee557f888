/*
 * Declares the object prototype that "#OBJECTS" records read into and write from. Read fills the
 * fields in file order from a TextReader, and Write emits them in the same order. Each setter or
 * assignment that changes a member reports it through Changed with that member's ThingHint bit.
 */
#pragma once
// An object prototype and the object record of ".obj" and "#OBJECTS".

#include <array>
#include <string>
#include <vector>

#include "Diku/DikuItem.h"
#include "Diku/NameTable.h"
#include "Diku/Room.h"

namespace Diku {

// One "A" block of a record; Write skips an affect whose location and modifier are both zero.
struct ThingAffect {
    int location = 0;
    int modifier = 0;
    bool operator==(const ThingAffect& o) const { return location == o.location && modifier == o.modifier; }
    bool IsEmpty() const { return location == 0 && modifier == 0; }
    // ">>Empty<<", "Affects STR by 2" or "Affects Location 80 by 2".
    std::string Text() const;
};

// Bits passed to Changed or TakeField when the matching member changes. Each bit is its own power
// of two, so several can be combined.
enum ThingHint : int {
    ThingHintView = 8,
    ThingHintAction = 16,
    ThingHintUse = 32,
    ThingHintType = 64,
    ThingHintWearFlags = 128,
    ThingHintExtraFlags = 256,
    ThingHintRestrictionFlags = 512,
    ThingHintWeight = 1024,
    ThingHintCost = 2048,
    ThingHintRent = 4096,
    ThingHintValues = 8192,
    ThingHintLevel = 0x4000,
    ThingHintAffects = 0x8000,
    ThingHintExtraDescs = 0x10000,
    ThingHintProcs = 0x20000,
};

class Thing : public DikuItem {
public:
    static constexpr const char* KindName = "object";

    Thing() = default;
    // Copies every stored field but not wornPosition.
    Thing(const Thing& o);
    Thing& operator=(const Thing& o);

    std::string SectionName() const override { return "#OBJECTS"; }
    std::string Describe(int key) const override;
    void Read(TextReader& in) override;
    void Write(std::ostream& out) const override;
    std::unique_ptr<DikuItem> Clone() const override { return std::make_unique<Thing>(*this); }

    virtual void SetAction(const std::string& t);
    virtual std::string GetAction() const { return action; }
    virtual const std::string& Action() const { return action; }
    virtual void SetView(const std::string& t);
    virtual std::string GetView() const { return view; }
    virtual const std::string& View() const { return view; }
    virtual void SetUse(const std::string& t);
    virtual std::string GetUse() const { return use; }
    virtual const std::string& Use() const { return use; }
    virtual int GetType() const { return type.Value(); }
    // An index outside 0 to 3 is ignored by SetValue, and GetValue returns 0 for it.
    virtual void SetValue(int index, int value);
    virtual int GetValue(int index) const;

    std::string view = "view";
    std::string action = "action";
    std::string use = "use";
    EnumValue type{ItemTypeNames, 13};
    FlagSet wearFlags{WearFlagNames};
    FlagSet extraFlags{ExtraFlagNames};
    FlagSet restrictionFlags{RestrictionFlagNames};
    int weight = 0;
    int cost = 0;
    int rent = 0;
    std::array<int, 4> values{0, 0, 0, 0};
    // Written as an "L" block only when nonzero.
    int level = 0;
    EnumValue wornPosition{WearPositionNames};  // set by Equip, never stored
    std::vector<ThingAffect> affects;
    std::vector<ExtraDesc> extraDescs;
    std::vector<String> procs;
};

} // namespace Diku
