#include "Diku/Mobile.h"

#include <algorithm>
#include <cstdint>

#include "Diku/Diagnostics.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"
#include "Diku/Thing.h"

namespace Diku {

namespace {

// "%ldd8+%ld": the second number keeps its own sign, so level 0 gives "0d8+-11".
std::string Dice(std::int64_t count, std::int64_t bonus)
{
    return std::to_string(count) + "d8+" + std::to_string(bonus);
}

bool HasSpeed(char type)
{
    return type == 'A' || type == 'B' || type == 'L';
}

} // namespace

Mobile::Mobile()
{
    Standardize();
}

Mobile& Mobile::operator=(const Mobile& o)
{
    if (this == &o)
        return *this;
    UpdateScope update(*this);
    DikuItem::operator=(o);
    TakeField(procs, o.procs, MobHintProcs);
    TakeField(action, o.action, MobHintAction);
    TakeField(view, o.view, MobHintView);
    TakeField(description, o.description, MobHintDescription);
    TakeField(damage, o.damage, MobHintDamage);
    TakeField(hitPoints, o.hitPoints, MobHintHitPoints);
    TakeField(sound, o.sound, MobHintSound);
    TakeField(distantSound, o.distantSound, MobHintDistantSound);
    TakeField(type, o.type, MobHintType);
    TakeField(actFlags, o.actFlags, MobHintActFlags);
    TakeField(affectFlags, o.affectFlags, MobHintAffectFlags);
    TakeField(alignment, o.alignment, MobHintAlignment);
    TakeField(speed, o.speed, MobHintSpeed);
    TakeField(level, o.level, MobHintLevel);
    TakeField(thac0, o.thac0, MobHintThac0);
    TakeField(armorClass, o.armorClass, MobHintArmorClass);
    TakeField(mana, o.mana, MobHintMana);
    TakeField(move, o.move, MobHintMove);
    TakeField(gold, o.gold, MobHintGold);
    TakeField(experience, o.experience, MobHintExperience);
    TakeField(race, o.race, MobHintRace);
    TakeField(position, o.position, MobHintPosition);
    TakeField(defaultPosition, o.defaultPosition, MobHintDefaultPosition);
    TakeField(sex, o.sex, MobHintSex);
    TakeField(immunities, o.immunities, MobHintImmunities);
    TakeField(resistances, o.resistances, MobHintResistances);
    TakeField(susceptibilities, o.susceptibilities, MobHintSusceptibilities);
    return *this;
}

void Mobile::Standardize()
{
    // Wide arithmetic: a level read from a file may be any 32-bit value.
    const std::int64_t L = level;
    std::string hp;
    std::string dam;
    switch (L) {
    case 1: hp = "1d4"; dam = "1d3"; break;
    case 2: hp = "2d5"; dam = "1d4"; break;
    case 3: hp = "3d6"; dam = "1d6"; break;
    case 4: hp = "4d7"; break;
    case 5: hp = "5d8"; break;
    default: {
        const double l = static_cast<double>(L);
        // The game's own curve, evaluated in this order so that the truncation matches it.
        const double k = l * 0.7322 * l + l * 2.5506 - 11.934 - l * 4.5;
        hp = Dice(L, static_cast<std::int64_t>(k));
        break;
    }
    }
    if (dam.empty()) {
        const std::int64_t c = (L + 9) / 10;
        dam = Dice(c, L - (9 * c) / 2);
    }
    if (damage != dam) {
        damage = dam;
        Changed(MobHintDamage);
    }
    if (hitPoints != hp) {
        hitPoints = hp;
        Changed(MobHintHitPoints);
    }

    const std::int64_t armor = std::clamp<std::int64_t>(21 - L, -20, INT32_MAX);
    if (thac0 != armor) {
        thac0 = static_cast<int>(armor);
        Changed(1);
    }
    if (armorClass != armor) {
        armorClass = static_cast<int>(armor);
        Changed(1);
    }

    std::int64_t s = (L + 9) / 10;
    if (s > 6)
        s -= (s - 6) / 2;
    if (s > 9)
        s -= (s - 9) / 2;
    s = std::min<std::int64_t>(s, 12);
    s = std::max<std::int64_t>(s, INT32_MIN);
    if (speed != s) {
        speed = static_cast<int>(s);
        Changed(1);
    }
}

void Mobile::Equip(std::unique_ptr<Thing> object, int wornAt)
{
    if (!object)
        return;
    Thing* thing = object.get();
    AddContent(std::move(object));
    thing->wornPosition = wornAt;
}

std::string Mobile::Describe(int key) const
{
    switch (key) {
    case Short:
        return action;
    case Long:
        return view;
    case Description:
        return description.empty() ? std::string("GIVE THIS MOB A DESCRIPTION\r\n") : description;
    case Contents: {
        std::string equipment;
        std::string inventory;
        for (const auto& c : ContentList()) {
            const auto* thing = dynamic_cast<const Thing*>(c.get());
            const int worn = thing ? thing->wornPosition.Value() : 0;
            const std::string shortText = c->Describe(Short);
            if (worn != 0) {
                if (equipment.empty())
                    equipment = "Equipment:\r\n";
                equipment += shortText;
                equipment.append(shortText.size() < 29 ? 30 - shortText.size() : 1, ' ');
                equipment += thing->wornPosition.Name() + "\r\n";
            } else {
                if (inventory.empty())
                    inventory = "Inventory:\r\n";
                inventory += shortText + "\r\n";
            }
        }
        if (equipment.empty())
            equipment = "Equipment:  NONE\r\n";
        if (inventory.empty())
            inventory = "Inventory:  NONE\r\n";
        return equipment + inventory;
    }
    default:
        return DikuItem::Describe(key);
    }
}

void Mobile::Write(std::ostream& out) const
{
    out << '#' << vnum << '\n';
    WriteTildeText(name, out);
    WriteTildeText(action, out);
    WriteTildeText(view, out);
    WriteTildeText(description, out);
    out << actFlags.Value() << ' ' << affectFlags.Value() << ' ' << alignment << ' ' << type;
    if (HasSpeed(type))
        out << ' ' << static_cast<std::int64_t>(speed) - 1;
    out << '\n';
    out << level << ' ' << thac0 << ' ' << armorClass << ' ' << hitPoints << ' ' << damage << '\n';
    // A leading -1 announces the race form, so gold of -1 needs that form too or it would read
    // as the announcement.
    if (race.Value() != 0 || gold == -1)
        out << "-1 " << gold << ' ' << experience << ' ' << race.Value() << '\n';
    else
        out << gold << ' ' << experience << '\n';
    out << position.Value() << ' ' << defaultPosition.Value() << ' ';
    if (immunities.Value() != 0 || resistances.Value() != 0 || susceptibilities.Value() != 0)
        out << static_cast<std::int64_t>(sex.Value()) + 3 << ' ' << resistances.Value() << ' ' << immunities.Value()
            << ' ' << susceptibilities.Value();
    else
        out << sex.Value();
    out << '\n';
    if (type == 'L') {
        WriteTildeText(sound, out);
        WriteTildeText(distantSound, out);
    }
    WriteProcItems(procs, out);
    if (!sound.empty()) {
        out << "S\n";
        WriteTildeText(sound, out);
    }
    if (!distantSound.empty()) {
        out << "F\n";
        WriteTildeText(distantSound, out);
    }
}

void Mobile::Read(TextReader& in)
{
    UpdateScope update(*this, UpdateScope::Cancel);
    SetDamagedLine(0);
    ReadHead(in);
    name = in.ReadTildeText();
    action = in.ReadTildeText();
    view = in.ReadTildeText();
    description = in.ReadTildeText();
    // The fixed part is read as a stream of numbers, as the game reads it, so where its line ends
    // fall matters little; what the game cannot read right is a type line short of its speed or
    // with numbers after it (every number after it shifts), and numbers after the last one, which
    // it discards. Those values are guesses, reported once and the record kept as read.
    auto lineEnded = [&](const char* what) {
        if (!in.Failed() && in.RestOfLineBlank())
            ReportGuess(*this, in.Line(), std::string("line ends before its ") + what);
    };
    auto leftOver = [&](const char* line) {
        if (!in.Failed() && !in.RestOfLineBlank())
            ReportGuess(*this, in.Line(), std::string("numbers or text left over at the end of the ") + line);
    };
    in.ReadField(actFlags);
    in.ReadField(affectFlags);
    in.ReadInt(alignment);
    char letter = 'X';
    in.GetNonBlank(letter);
    type = letter;
    procs.clear();
    const bool known = HasSpeed(letter) || letter == 'N' || letter == 'S';
    if (!known && !in.Failed())
        ReportGuess(*this, in.Line(),
                    std::string("type letter '") + letter + "' is not one the format knows (a line missing?)");

    if (HasSpeed(letter)) {
        int s = 0;
        lineEnded("speed");
        // Kept as a wide sum: the largest number in a file must not overflow the speed.
        if (in.ReadInt(s))
            speed = s == INT32_MAX ? s : s + 1;
    }
    if (known) {
        leftOver("type line");
        in.ReadInt(level);
        in.ReadInt(thac0);
        in.ReadInt(armorClass);
        in.ReadWord(hitPoints);
        in.ReadWord(damage);
        int first = 0;
        if (in.ReadInt(first)) {
            if (first == -1) {
                in.ReadInt(gold);
                in.ReadInt(experience);
                in.ReadField(race);
            } else {
                gold = first;
                in.ReadInt(experience);
            }
        }
        in.ReadField(position);
        in.ReadField(defaultPosition);
        int s = 0;
        if (!in.ReadInt(s))
            return;
        sex = s;
        if (s < 3) {
            immunities = 0u;
            resistances = 0u;
            susceptibilities = 0u;
        } else if (s <= 5) {
            sex = s - 3;
            in.ReadField(resistances);
            in.ReadField(immunities);
            in.ReadField(susceptibilities);
        }
        if (in.Failed())
            return;
        // A block letter right after the last number begins the next block; anything else there
        // is lost to the game, which discards the rest of the line.
        in.SkipSpaces();
        const int next = in.Peek();
        if (letter == 'L' || (next != 'P' && next != 'S' && next != 'F')) {
            leftOver("position line");
            in.SkipLine();
        }
        if (letter == 'L') {
            sound = in.ReadTildeText();
            distantSound = in.ReadTildeText();
        }
    }

    // The record ends at the next record head, the end mark or the end of the text; none of
    // them is a fault, so the reader is left unfailed.
    while (!in.Failed() && in.SkipBlanks()) {
        const char c = static_cast<char>(in.Get());
        switch (c) {
        case '#':
        case '$':
            in.Unget();
            return;
        case 'P':
            ReadProcItem(in, procs);
            break;
        case 'S':
            in.SkipLine();
            sound = in.ReadTildeText();
            break;
        case 'F':
            in.SkipLine();
            distantSound = in.ReadTildeText();
            break;
        case ';':
        case '*':
            // A comment line: its letters are no items.
            in.SkipLine(std::string::npos);
            break;
        default:
            break;
        }
    }
}

} // namespace Diku
