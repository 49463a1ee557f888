/*
 * Declares the mobile record, the change hints its fields report and the two position values its
 * defaults use. Each field has its own hint, which the assignment operator hands to TakeField
 * field by field. Standardize derives damage, hit points, thac0, armor class and speed from level,
 * and the constructor runs it. A new mobile therefore starts at level 1 with 1d4 hit points, 1d3
 * damage, thac0 and armor class 20, and speed 1.
 */
#pragma once
// A mobile prototype (non-player character) and the mobile record of ".mob" and "#MOBILES".

#include <string>
#include <vector>

#include "Diku/DikuItem.h"
#include "Diku/NameTable.h"
#include "Diku/Room.h"

namespace Diku {

class Thing;

constexpr int PositionFighting = 7;
constexpr int PositionStanding = 8;

// Each hint is a distinct single bit from 8 up, so hints can be combined. Standardize reports
// thac0, armor class and speed with 1, not with their own hints.
enum MobileHint : int {
    MobHintAction = 8,
    MobHintView = 16,
    MobHintDescription = 32,
    MobHintDamage = 64,
    MobHintHitPoints = 128,
    MobHintSound = 256,
    MobHintDistantSound = 512,
    MobHintType = 1024,
    MobHintActFlags = 2048,
    MobHintAffectFlags = 4096,
    MobHintAlignment = 8192,
    MobHintSpeed = 0x4000,
    MobHintLevel = 0x8000,
    MobHintThac0 = 0x10000,
    MobHintArmorClass = 0x20000,
    MobHintMana = 0x40000,
    MobHintMove = 0x80000,
    MobHintGold = 0x100000,
    MobHintExperience = 0x200000,
    MobHintRace = 0x400000,
    MobHintPosition = 0x800000,
    MobHintDefaultPosition = 0x1000000,
    MobHintSex = 0x2000000,
    MobHintImmunities = 0x4000000,
    MobHintResistances = 0x8000000,
    MobHintSusceptibilities = 0x10000000,
    MobHintProcs = 0x20000000,
};

class Mobile : public DikuItem {
public:
    static constexpr const char* KindName = "mobile";

    Mobile();  // applies the standard statistics once
    Mobile(const Mobile&) = default;
    Mobile& operator=(const Mobile& o);

    std::string SectionName() const override { return "#MOBILES"; }
    std::string Describe(int key) const override;
    void Read(TextReader& in) override;
    void Write(std::ostream& out) const override;
    std::unique_ptr<DikuItem> Clone() const override { return std::make_unique<Mobile>(*this); }

    void Standardize();
    // Takes the object into the mobile's contents and marks where it is worn.
    void Equip(std::unique_ptr<Thing> object, int position);

    std::vector<String> procs;
    std::string action = "action";
    std::string view = "view";
    std::string description = "description";
    std::string damage;
    std::string hitPoints;
    std::string sound;
    std::string distantSound;
    char type = 'A';
    FlagSet actFlags{ActFlagNames};
    FlagSet affectFlags{AffectFlagNames};
    int alignment = 0;
    // Held one above the file's number: Read adds one and Write takes it off again, so a file
    // speed of 0 is held as 1.
    int speed = 1;
    int level = 1;
    int thac0 = 0;
    int armorClass = 0;
    int mana = 0;
    int move = 0;
    int gold = 0;
    int experience = 0;
    EnumValue race{RaceNames};
    // A new mobile stands; 7 would create it fighting.
    EnumValue position{PositionNames, PositionStanding};
    EnumValue defaultPosition{PositionNames, PositionStanding};
    // Write puts it out plus 3 when any immunity, resistance or susceptibility is set, and Read
    // takes 3 off values from 3 to 5.
    EnumValue sex{SexNames};
    FlagSet immunities{ImmunityNames};
    FlagSet resistances{ImmunityNames};
    FlagSet susceptibilities{ImmunityNames};
};

} // namespace Diku
