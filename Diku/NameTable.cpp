/*
 * Binds each display-name array to an exported NameTable, turns enum values and flag words into
 * text, and builds and applies bit translations. Names are read only through NameTable::At, so an
 * index outside a table yields null, and an empty entry counts as an unnamed bit. FlagSet and
 * EnumValue forward to these helpers with the table they are bound to. A FlagUpdater needs
 * SetMappings before Translate; until then its keep mask is 0 and it has no mappings, so Translate
 * returns 0 for any input.
 */
#include "Diku/NameTable.h"

#include <iterator>

namespace Diku {

namespace {

// A name's index is the bit or value it names. A name may only be appended or renamed in place,
// because inserting one renumbers every later value already stored in files.
const char* const actFlags[] = {"-IDLE", "SENTINEL", "SCAVENGER", "-ISNPC", "NICE-THIEF", "AGGRESSIVE",
    "STAY-ZONE", "WIMPY", "ANNOYING", "HATEFUL", "-AFRAID", "IMMORTAL", "IDLE_KEEP_POSITION",
    "-PLAYER_SUMMONE", "-POLYMORPHED", "META_AGG", "GUARDING", "-IT", "-RETURNING_HOME", "LIQUID", "-SHIFTER",
    "STEED", "HUGE", "-LURKER", "-INTERRUPTIBLE", "-IMMOBILE", "-TRAILING", "-CONCENTRATING", "-SWINDLER",
    "BLOODLESS", "NOTRAVEL"};

const char* const affectFlags[] = {"BLIND", "INVISIBLE", "REGENERATION", "DETECT-INVISIBLE", "SENSE-AURA",
    "SENSE-LIFE", "-LIFE-PROTECTION", "SANCTUARY", "-GROUP", "BERSERK", "CURSE", "FLYING", "POISON", "ILLUSION",
    "PARALYSIS", "INFRAVISION", "WATER-BREATH", "SLEEP", "DODGE", "SNEAK", "HIDE", "FEAR", "-CHARM",
    "THORNSHIELD", "-MAQUERADE", "TRUESIGHT", "HOLY-VEIL", "FIRESHIELD", "FREEACTION", "MEDITATE", "GREAT-SIGHT",
    "-DANCING"};

const char* const immunities[] = {"FIRE", "COLD", "ELECTRICITY", "ENERGY", "BLUNT", "PIERCE", "SLASH", "ACID",
    "POISON", "DRAIN", "SLEEP", "CHARM", "HOLD", "NON-MAGIC", "+1", "+2", "+3", "+4", "FEAR", "PSIONICS", "SHIFT",
    "SONIC", "FLOWS", "AFFLICTION"};

const char* const races[] = {"HUMAN", "ELF", "DWARF", "HOBBIT", "GNOME", "LYCANTH", "HALFELF", "HALFORC",
    "REPTILE", "INSECT", "AVIAN", "MARINE", "AMPHIBIAN", "CARNIVORE", "HERBIVORE", "OMNIVORE", "FLORA",
    "ELEMENTAL", "PLANAR", "OGRE", "GIANT", "TROLL", "ORC", "GOBLIN", "DRAGON", "UNDEAD", "UNDERWORLD", "HEAVEN",
    "GHOST", "DROW", "GOLEM", "ENFAN", "MINOTAUR", "CYCLOPS", "MINDFLAYER", "GARGOYLE", "SKEXIE", "TROGLODYTE",
    "GNOLL", "SLIME", "QUICKLING", "PATRYN", "SARTAN", "TYTAN", "HALFBREED", "KOBOLD", "RODENT", "GITHYANKI",
    "TREANT", "HUMAAN", "SERPENT", "VAMPIRE", "HALF-OGRE", "MERFOLK"};

// The game and every real world file put Fighting at 7 and Standing at 8.
const char* const positions[] = {"Dead", "Mortally wounded", "Incapacitated", "Stunned", "Sleeping", "Resting",
    "Sitting", "Fighting", "Standing"};

const char* const sexes[] = {"NEUTER", "MALE", "FEMALE"};

const char* const itemTypes[] = {"UNDEFINED", "LIGHT", "SCROLL", "WAND", "STAFF", "WEAPON", "FIRE WEAPON",
    "MISSILE", "TREASURE", "ARMOR", "POTION", "WORN", "OTHER", "TRASH", "TRAP", "CONTAINER", "NOTE",
    "LIQUID CONTAINER", "KEY", "FOOD", "MONEY", "PEN", "BOAT", "AUDIO", "BOARD", "INSTRUMENT", "SWIMMERS",
    "QUIVER"};

const char* const wearFlags[] = {"TAKE", "FINGER", "NECK", "BODY", "HEAD", "LEGS", "FEET", "HANDS", "ARMS",
    "SHIELD", "ABOUT", "WAIST", "WRIST", "WIELD", "HOLD", "THROW", "LIGHT", "BACK", "EAR", "EYE", "HOVER", "WINGS",
    "FINS", "TALONS", "HOOVES", "TAIL", "TAIL-FIN", "BOW", "QUIVER"};

// The empty entries hold places for bits with no name, so the later names keep their numbers;
// BRITTLE stays bit 16. FlagNames shows such a bit as BIT12 and so on, or leaves it out when
// unnamed bits are not wanted.
const char* const extraFlags[] = {"GLOW", "HUM", "METAL", "MINERAL", "ORGANIC", "INVISIBLE", "MAGIC", "NODROP",
    "BLESS", "!PURGE", "MOB_NOTAKE", "NOSTEAL", "", "", "", "", "BRITTLE", "", "", "", "", "", "", "", "", "RARE",
    "RESISTANT", "IMMUNE", "!LOCATE", "TWO-HANDED", "-PLAYER-MADE"};

// Entries 12 to 20 are empty, which keeps ONLY-CLASS at bit 21.
const char* const restrictionFlags[] = {"!MAGE", "!CLERIC", "!WARRIOR", "!THIEF", "!PALADIN", "!DRUID", "!PSI",
    "!RANGER", "!SHIFTER", "!BARD", "!MONK", "!BLACKGUARD", "", "", "", "", "", "", "", "", "", "ONLY-CLASS",
    "!MEN", "!WOMEN", ">=10", ">=20", ">=30", ">=40", ">=50", "!NEUTRAL", "!EVIL", "!GOOD"};

// Lookup goes by index only, so repeated texts such as the two finger or two wrist places are
// still different positions.
const char* const wearPositions[] = {"<used as light>", "<worn on finger>", "<worn on finger>",
    "<worn around neck>", "<worn around neck>", "<worn on body>", "<worn on head>", "<worn on legs>",
    "<worn on feet>", "<worn on hands>", "<worn on arms>", "<worn on back>", "<worn about body>",
    "<worn about waist>", "<worn on wrist>", "<worn on wrist>", "<held in onhand>", "<held in offhand>",
    "<loaded>", "<worn on ear>", "<worn on ear>", "<worn over eyes>", "<hovering about>", "<worn on wings>",
    "<worn on fins>", "<worn on talons>", "<worn on hooves>", "<worn on tail>", "<worn on tail fin>",
    "<slung as a bow>", "<slung as a quiver>"};

const char* const applies[] = {"NONE", "STR", "DEX", "INT", "WIS", "CON", "SEX", "CLASS", "LEVEL", "AGE",
    "CHAR_WEIGHT", "CHAR_HEIGHT", "MANA", "HIT", "MOVE", "GOLD", "EXP", "ARMOR", "HITROLL", "DAMROLL",
    "SAVING_PARA", "SAVING_ROD", "SAVING_PETRI", "SAVING_BREATH", "SAVING_SPELL", "SAVING_ALL", "RESISTANCE",
    "SUSCEPTIBILITY", "IMMUNITY", "SPELL AFFECT", "WEAPON SPELL", "EAT SPELL", "BACKSTAB", "KICK", "SNEAK", "HIDE",
    "BASH", "PICK", "STEAL", "TRACK", "HIT-N-DAM", "BARE-HAND-DAM", "NUM-DICE", "SIZE-DICE", "ATTACK-TYPE",
    "SKILL", "SPEED", "RIDE", "RACE-SLAYER", "ALIGN-SLAYER", "MANA-REGEN", "HIT-REGEN", "MOVE-REGEN", "THIRST",
    "HUNGER", "DRUNK", "LIGHT", "RACICAL-WEAPON", "SAVING_AFFLICTION", "LUCK", "CRIT-RATE", "CRIT-MULTIPLIER",
    "HEALING-ADD", "HEALING-MULT", "HEALED-ADD", "HEALED-MULT", "DAMAGE-REDUCTION"};

const char* const roomFlags[] = {"DARK", "DEATH", "!MOB", "INDOORS", "PEACEFUL", "!STEAL", "!OUT", "!MAGIC",
    "TUNNEL", "!IN", "SILENCE", "!PUSH", "IMMORT_RM", "GOD_RM", "!RECALL", "HOSPITAL", "LARGE", "!DEATH",
    "SACRED", "CIVILIZED", "!SUMMON"};

const char* const sectors[] = {"Inside", "City", "Field", "Forest", "Hills", "Mountains", "Water Swim",
    "Water NoSwim", "Air", "Underwater", "Desert"};

const char* const teleportFlags[] = {"LOOK", "COUNT", "RANDOM", "SPIN"};
const char* const directions[] = {"north", "east", "south", "west", "up", "down"};
const char* const exitFlags[] = {"IS-DOOR", "CLOSED", "LOCKED", "SECRET", "RSLOCKED", "PICKPROOF", "CLIMB"};
const char* const resetModes[] = {"No Reset", "Reset deserted", "Reset always"};

const char* const liquids[] = {"water", "beer", "wine", "ale", "dark ale", "whisky", "lemonade", "firebreather",
    "local speciality", "slime mold juice", "milk", "tea", "coffee", "blood", "salt water", "coca cola", "vodka"};
const char* const containerFlags[] = {"CLOSABLE", "PICKPROOF", "CLOSED", "LOCKED"};
const char* const instruments[] = {"NONE", "STRING", "WOODWIND", "BRASS", "PERCUSSION"};
const char* const playerFlags[] = {"BRIEF", "CONTINUOUS", "COMPACT", "P-KILLER", "LOSER", "NOHASSLE", "STEALTH",
    "WIMPY", "THIEF", "ECHO", "DISPLAY", "AGGR", "COLOR", "MASK", "NOSHOUT", "BUILDER", "NOTELL", "AUTOEXIT",
    "AFK"};

// N comes from the array's own length, so a name appended to an array is counted with no other
// change.
template <std::size_t N>
constexpr NameTable Table(const char* const (&a)[N])
{
    return NameTable{a, static_cast<int>(N)};
}

} // namespace

// Table is constexpr and its arguments are static arrays, so these objects are
// constant-initialized and ready before any dynamic initializer in another file reads them.
const NameTable ActFlagNames = Table(actFlags);
const NameTable AffectFlagNames = Table(affectFlags);
const NameTable ImmunityNames = Table(immunities);
const NameTable RaceNames = Table(races);
const NameTable PositionNames = Table(positions);
const NameTable SexNames = Table(sexes);
const NameTable ItemTypeNames = Table(itemTypes);
const NameTable WearFlagNames = Table(wearFlags);
const NameTable ExtraFlagNames = Table(extraFlags);
const NameTable RestrictionFlagNames = Table(restrictionFlags);
const NameTable WearPositionNames = Table(wearPositions);
const NameTable ApplyNames = Table(applies);
const NameTable RoomFlagNames = Table(roomFlags);
const NameTable SectorNames = Table(sectors);
const NameTable TeleportFlagNames = Table(teleportFlags);
const NameTable DirectionNames = Table(directions);
const NameTable ExitFlagNames = Table(exitFlags);
const NameTable ResetModeNames = Table(resetModes);
const NameTable LiquidNames = Table(liquids);
const NameTable ContainerFlagNames = Table(containerFlags);
const NameTable InstrumentNames = Table(instruments);
const NameTable PlayerFlagNames = Table(playerFlags);

// At returns null outside the table, so EnumName(SexNames, 3) gives "Unnamed 3", as does any
// negative value.
std::string EnumName(const NameTable& t, std::int32_t v)
{
    const char* name = t.At(v);
    if (name)
        return name;
    return "Unnamed " + std::to_string(v);
}

// The loop stops once no higher bit is set, so 0 gives an empty string. The bit < 32 bound keeps
// the shift defined. With ExtraFlagNames, 0x1001 gives "GLOW BIT12", or just "GLOW" when
// showUnnamed is false.
std::string FlagNames(const NameTable& t, std::uint32_t v, bool showUnnamed)
{
    std::string result;
    for (int bit = 0; bit < 32 && (v >> bit) != 0; ++bit) {
        if (!(v & (1u << bit)))
            continue;
        const char* name = t.At(bit);
        std::string text = name && *name ? std::string(name) : (showUnnamed ? "BIT" + std::to_string(bit) : "");
        if (text.empty())
            continue;
        if (!result.empty())
            result += ' ';
        result += text;
    }
    return result;
}

// Applies the same rule as FlagNames to one index: an empty or missing name gives "BIT<index>" or
// an empty string.
std::string FlagSet::BitName(int index, bool showUnnamed) const
{
    const char* name = table->At(index);
    if (name && *name)
        return name;
    return showUnnamed ? "BIT" + std::to_string(index) : std::string();
}

std::string FlagSet::NameList(bool showUnnamed) const
{
    return FlagNames(*table, value, showUnnamed);
}

std::string EnumValue::Name() const
{
    return EnumName(*table, value);
}

// Each call replaces any earlier keep mask and mappings. The list must end with an entry whose
// name is null. A triple whose from equals to is folded into the keep mask; every other triple is
// kept in list order. Because the returned pointer is past the terminator, a second call with it
// reads the next list in the same array.
const FlagMapping* FlagUpdater::SetMappings(const FlagMapping* list)
{
    mappings.clear();
    keep = 0;
    for (; list->name; ++list) {
        if (list->from == list->to)
            keep |= list->from;
        else
            mappings.push_back(*list);
    }
    return list + 1;
}

// Kept bits pass through as they are. Each remaining bit goes to the first mapping in order whose
// from shares any bit with it, and all of that mapping's from bits are then cleared. Bits that no
// mapping matches are dropped. For example, with keep 0x1 and one mapping 0x2 to 0x8, flags 0x7
// give 0x9, and bit 0x4 is lost.
std::uint32_t FlagUpdater::Translate(std::uint32_t flags) const
{
    std::uint32_t result = flags & keep;
    std::uint32_t rest = flags & ~keep;
    for (auto it = mappings.begin(); rest != 0 && it != mappings.end(); ++it) {
        if (rest & it->from) {
            result |= it->to;
            rest &= ~it->from;
        }
    }
    return result;
}

} // namespace Diku
