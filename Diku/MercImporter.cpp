/*
 * Reads an area file in the Merc format into an AreFile of native records. MercReader walks the
 * text from Run, one section at a time. Each record section finds heads through NextRecordHead,
 * fills a new record field by field and hands it to AddRecord, which reports problems and adds it
 * to the area. Flag words pass through the importer's FlagMapping updaters, and spells, sectors,
 * apply locations and object types through the static translations. A damaged record is reported,
 * kept as read, and reading resumes at the next line starting with "#"; resets join the last zone
 * read and specials the mobiles already read.
 */
#include "Diku/MercImporter.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/FieldRules.h"
#include "Diku/RecordKinds.h"
#include "Diku/TextReader.h"

namespace Diku {

namespace {

// Five groups, in the order of the updaters they fill; each ends with a null name.
const FlagMapping MercFlagGroups[] = {
    // act flags of mobiles
    {"SENTINEL", 2, 2},
    {"SCAVENGER", 4, 4},
    {"AGGRESSIVE", 32, 32},
    {"STAY_ZONE", 64, 64},
    {"WIMPY", 128, 128},
    {"IS_NPC", 1, 8},
    {"PET", 256, 0},
    {"TRAIN", 512, 0},
    {"PRACTICE", 1024, 0},
    {nullptr, 0, 0},
    // affect flags of mobiles
    {"BLIND", 1, 1},
    {"INVISIBLE", 2, 2},
    {"DETECT_EVIL", 4, 16},
    {"DETECT_INVIS", 8, 8},
    {"DETECT_MAGIC", 16, 0},
    {"DETECT_HIDDEN", 32, 0},
    {"HOLD", 64, 0},
    {"SANCTUARY", 128, 128},
    {"FAERIE_FIRE", 256, 0},
    {"INFRAVISION", 512, 0x8000},
    {"CURSE", 1024, 0},
    {"FLAMING", 2048, 0},
    {"POISON", 4096, 0},
    {"PROTECT", 8192, 0},
    {"PARALYSIS", 0x4000, 0x4000},
    {"SNEAK", 0x8000, 0x80000},
    {"HIDE", 0x10000, 0x100000},
    {"SLEEP", 0x20000, 0x20000},
    {"CHARM", 0x40000, 0x400000},
    {"FLYING", 0x80000, 2048},
    {"PASS-DOOR", 0x100000, 0},
    {nullptr, 0, 0},
    // extra flags of objects
    {"GLOW", 1, 1},
    {"HUM", 2, 2},
    {"DARK", 4, 0},
    {"LOCK", 8, 0},
    {"EVIL", 16, 0},
    {"INVIS", 32, 32},
    {"MAGIC", 64, 64},
    {"NODROP", 128, 128},
    {"BLESS", 256, 256},
    {"!GOOD", 512, 0},
    {"!EVIL", 1024, 0},
    {"!NEUTRAL", 2048, 0},
    {"NOREMOVE", 4096, 0},
    {"INVENTORY", 8192, 0},
    {nullptr, 0, 0},
    // wear flags of objects
    {"TAKE", 1, 1},
    {"WEAR_FINGER", 2, 2},
    {"WEAR_NECK", 4, 4},
    {"WEAR_BODY", 8, 8},
    {"WEAR_HEAD", 16, 16},
    {"WEAR_LEGS", 32, 32},
    {"WEAR_FEET", 64, 64},
    {"WEAR_HANDS", 128, 128},
    {"WEAR_ARMS", 256, 256},
    {"WEAR_SHIELD", 512, 0x4000},
    {"WEAR_ABOUT", 1024, 1024},
    {"WEAR_WAIST", 2048, 2048},
    {"WEAR_WRIST", 4096, 4096},
    {"WIELD", 8192, 8192},
    {"HOLD", 0x4000, 0x4000},
    {nullptr, 0, 0},
    // room flags
    {"DARK", 1, 1},
    {"!MOB", 4, 4},
    {"INDOORS", 8, 8},
    {"PRIVATE", 512, 0},
    {"SAFE", 1024, 48},
    {"SOLITARY", 2048, 0},
    {"PET_SHOP", 4096, 0},
    {"!RECALL", 8192, 0x4000},
    {nullptr, 0, 0},
};

// TranslateSpell returns native from the first row whose merc equals the number asked for, and 0
// when no row does.
struct SpellMapping {
    const char* name;
    int merc;
    int native;
};

// No Merc number appears twice in the merc column, so the order of the rows does not change any
// result.
const SpellMapping MercSpells[] = {
    {"acid blast", 70, 67},       {"armor", 1, 1},
    {"bless", 3, 3},              {"blindness", 4, 4},
    {"burning hands", 5, 5},      {"call lightning", 6, 6},
    {"cause critical", 63, 0},    {"cause light", 62, 0},
    {"cause serious", 64, 0},     {"change sex", 82, 0},
    {"charm person", 7, 7},       {"chill touch", 8, 8},
    {"colour spray", 10, 0},      {"continual light", 57, 89},
    {"control weather", 11, 11},  {"create food", 12, 12},
    {"create spring", 80, 0},     {"create water", 13, 13},
    {"cure blindness", 14, 14},   {"cure critical", 15, 15},
    {"cure light", 16, 16},       {"cure poison", 43, 43},
    {"cure serious", 61, 83},     {"curse", 17, 17},
    {"detect evil", 18, 0},       {"detect hidden", 44, 0},
    {"detect invis", 19, 19},     {"detect magic", 20, 0},
    {"detect poison", 21, 21},    {"dispel magic", 59, 60},
    {"earthquake", 23, 23},       {"enchant weapon", 24, 24},
    {"energy drain", 25, 25},     {"faerie fire", 72, 96},
    {"faerie fog", 73, 97},       {"fireball", 26, 26},
    {"flamestrike", 65, 57},      {"fly", 56, 69},
    {"gate", 83, 0},              {"giant strength", 39, 39},
    {"harm", 27, 30},             {"heal", 28, 28},
    {"identify", 53, 53},         {"infravision", 77, 54},
    {"invisibility", 29, 29},     {"know alignment", 58, 62},
    {"lightning bolt", 30, 58},   {"locate object", 31, 31},
    {"magic missile", 32, 0},     {"mass invisibility", 69, 114},
    {"pass door", 74, 0},         {"poison", 33, 33},
    {"protection", 34, 0},        {"refresh", 81, 85},
    {"remove curse", 35, 35},     {"sanctuary", 36, 36},
    {"shield", 67, 73},           {"shocking grasp", 37, 37},
    {"sleep", 38, 38},            {"stone skin", 66, 92},
    {"summon", 40, 0},            {"teleport", 2, 2},
    {"ventriloquate", 41, 0},     {"weaken", 68, 59},
    {"word of recall", 42, 42},   {"acid breath", 200, 313},
    {"fire breath", 201, 310},    {"frost breath", 202, 312},
    {"gas breath", 203, 311},     {"lightning breath", 204, 314},
    {"general purpose", 205, 0},  {"high explosive ammo", 206, 0},
};

// Native type of each Merc object type 1..26; the corpse and fountain types have rules of their own.
constexpr int CorpseRule = -1;
constexpr int FountainRule = -2;
// Indexed by the Merc type read from the file. ReadObject uses 13 for any number outside 1..26,
// the same value that index 0 holds.
const int MercObjectTypes[27] = {
    13,                                // 0: not a Merc type
    1,  2,  3,  4,  5,  13, 13, 8,  9, // 1..9
    10, 13, 13, 13, 13, 15, 13, 17, 18, 19, // 10..19
    20, 13, 22, CorpseRule, CorpseRule, FountainRule, 26, // 20..26
};

// Merc extra-flag bits that ReadObject turns into restriction bits instead of passing them to the
// flag table.
constexpr std::uint32_t MercAlignGood = 512, MercAlignEvil = 1024, MercAlignNeutral = 2048;
// Merc room bits that ReadRoom handles itself, apart from the table translation.
constexpr std::uint32_t MercRoomPrivate = 512, MercRoomSolitary = 2048, MercRoomPetShop = 4096;
// The native types set by the corpse and fountain rules.
constexpr int NativeContainer = 15, NativeLiquidContainer = 17;

// Takes an int so that a negative Peek value at the end of the text is simply not a digit.
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// One import: the reader, the area it fills and the translations to use.
class MercReader {
public:
    MercReader(const MercImporter& importer, TextReader& in, AreFile& area) : importer(importer), in(in), area(area)
    {
    }

    void Run();

private:
    bool NextRecordHead(RecordKind kind, int& vnum, int& line);
    bool ReadFlagField(std::uint32_t& value);
    template <class Target>
    void ReadNumber(Target& target)
    {
        // On a failed read target keeps its previous value; the record's read goes on, and the
        // damage is checked once at its end.
        std::int32_t v;
        if (in.ReadInt(v))
            target = v;
    }
    std::string Tilde() { return in.ReadTildeText(true); }
    void SkipRestOfLine();
    bool AtLineStart();
    void ResumeAtNextHead();
    void ResumeAtNextLine();
    // vnum INT_MIN: the record has no number yet.
    void ReportDamage(RecordKind kind, int vnum, int line);
    template <class T>
    void AddRecord(DikuFile<T>& file, std::unique_ptr<T> record, RecordKind kind, int line);

    void ReadAreaHeader();
    void ReadMobiles();
    void ReadMobile(int vnum, int line);
    void ReadObjects();
    void ReadObject(int vnum, int line);
    void ReadRooms();
    void ReadRoom(int vnum, int line);
    void ReadResets();
    void ReadShops();
    void ReadSpecials();

    // Held by reference: the importer supplies the flag updaters, and the reader and area belong
    // to the caller for the length of Run.
    const MercImporter& importer;
    TextReader& in;
    AreFile& area;
};

// Section readers stop at their end mark or just before the next section's keyword, so this loop
// picks up there. "#$" ends the reading even when text follows it.
void MercReader::Run()
{
    std::string word;
    while (in.Good()) {
        if (!in.ReadWord(word))
            break;
        if (word == "#AREA")
            ReadAreaHeader();
        else if (word == "#MOBILES")
            ReadMobiles();
        else if (word == "#OBJECTS")
            ReadObjects();
        else if (word == "#ROOMS")
            ReadRooms();
        else if (word == "#RESETS")
            ReadResets();
        else if (word == "#SHOPS")
            ReadShops();
        else if (word == "#SPECIALS" || word == "#MOBPROGS")
            ReadSpecials();
        else if (word == "#$")
            break;
        else
            // "#HELPS" and anything unknown: their lines go by one at a time.
            SkipRestOfLine();
    }
}

void MercReader::SkipRestOfLine()
{
    // When the plain skip fails with text left, the failure is cleared and the line is skipped
    // again with npos, so the reader ends past the line and usable.
    if (!in.SkipLine() && !in.AtEnd()) {
        in.Clear();
        in.SkipLine(std::string::npos);
    }
}

bool MercReader::AtLineStart()
{
    // Steps back one character and reads it again to learn whether it was a line feed. The
    // position ends where it began, and position 0 counts as a line start.
    if (in.Pos() == 0)
        return true;
    in.Unget();
    return in.Get() == '\n';
}

// After a damaged record: on at the next line that begins with "#" (a record head, the
// section's end mark or the next section).
void MercReader::ResumeAtNextHead()
{
    // The damaged read left the reader failed; it is cleared so the skips below run from where
    // that read stopped.
    in.Clear();
    // At a line start the current line may itself be the next head, so it must not be skipped.
    if (!AtLineStart())
        in.SkipLine(std::string::npos);
    // Each line not starting with '#' is dropped, blank ones included; a '#' later within a line
    // does not stop the skip.
    while (in.Peek() >= 0 && in.Peek() != '#')
        in.SkipLine(std::string::npos);
    in.Clear();
}

// Drops only the rest of the current line, for sections whose entries take one line each.
void MercReader::ResumeAtNextLine()
{
    in.Clear();
    if (!AtLineStart())
        in.SkipLine(std::string::npos);
    in.Clear();
}

// The message tells an end of text inside the record apart from damage in its middle, and names
// the line where reading stopped. With vnum INT_MIN the problem is filed by line alone.
void MercReader::ReportDamage(RecordKind kind, int vnum, int line)
{
    std::ostringstream msg;
    msg << InfoOf(kind).title;
    if (vnum != INT_MIN)
        msg << " #" << vnum;
    msg << " (line " << line << "): ";
    if (in.AtEnd())
        msg << "the file ends inside this record";
    else
        msg << "damaged record at line " << in.Line() << ", kept as read; reading resumes at the next record";
    if (vnum != INT_MIN)
        ReportProblem(kind, vnum, line, msg.str());
    else
        ReportProblem(line, msg.str());
}

template <class T>
void MercReader::AddRecord(DikuFile<T>& file, std::unique_ptr<T> record, RecordKind kind, int line)
{
    // A taken number moves the copy behind the last record; there is none behind the largest number.
    if (file.FindVnum(record->GetVnum()) && file.Count() > 0 && file.At(file.Count() - 1)->GetVnum() == INT_MAX) {
        std::ostringstream msg;
        msg << InfoOf(kind).title << " #" << record->GetVnum() << " (line " << line
            << "): its number is taken and no higher number is free; the record is left out";
        ReportProblem(kind, record->GetVnum(), line, msg.str());
        return;
    }
    // What the Merc file held is kept, as any value read from a file is, ranges included; a text
    // the native reader would end early is named, since saving it would damage the file.
    for (const FieldProblem& problem : CheckFields(*record, nullptr)) {
        // Range problems are passed over and only those that would damage a saved file are
        // reported; the record is added either way.
        if (!problem.breaksFile)
            continue;
        std::ostringstream msg;
        msg << InfoOf(kind).title << " #" << record->GetVnum() << " (line " << line << "): " << problem.Text()
            << "; kept as imported";
        ReportProblem(kind, record->GetVnum(), line, msg.str());
    }
    file.AddCopy(*record);
}

// Reads words up to the next record head of a section. False at the section's end: its "#0"
// (consumed), the next section's keyword when the "#0" is missing (left for the caller), or the
// end of the text.
bool MercReader::NextRecordHead(RecordKind kind, int& vnum, int& line)
{
    std::string word;
    while (in.ReadWord(word)) {
        // Words not starting with '#' are skipped, so stray text between records is passed over.
        if (word[0] != '#')
            continue;
        // "#" and a non-digit is a section keyword such as "#OBJECTS". Ungetting each of its
        // characters puts the reader back at its start, so Run reads it again. A lone "#" takes
        // the number path instead, parses as 0 and ends the section too.
        if (word.size() > 1 && !IsDigit(static_cast<unsigned char>(word[1]))) {
            for (std::size_t i = 0; i < word.size(); ++i)
                in.Unget();
            return false;
        }
        line = in.Line();
        std::int64_t v = 0;
        std::size_t p = 1;
        // Digits add up in 64 bits, and the loop stops once the value passes INT_MAX, so
        // "#99999999999" is caught without overflow. Characters after the digits are ignored:
        // "#3001x" gives 3001.
        for (; p < word.size() && IsDigit(static_cast<unsigned char>(word[p])); ++p) {
            v = v * 10 + (word[p] - '0');
            if (v > INT_MAX)
                break;
        }
        if (v > INT_MAX) {
            std::ostringstream msg;
            msg << InfoOf(kind).title << " #" << word.substr(1) << " (line " << line
                << "): the number is too large; the record is left out";
            // No record can carry that number, so the problem names none.
            ReportProblem(line, msg.str());
            // The lines of the oversized record are skipped up to the next '#' line, and the
            // search for a head goes on from there.
            ResumeAtNextHead();
            continue;
        }
        // "#0" is the section's end mark, already consumed by ReadWord.
        if (v == 0)
            return false;
        vnum = static_cast<int>(v);
        return true;
    }
    return false;
}

// Numbers joined by "|" with no blanks around the bars, ORed; one bar may lead.
bool MercReader::ReadFlagField(std::uint32_t& value)
{
    // A reader that has already failed stays failed, and value is left untouched.
    if (in.Failed())
        return false;
    // When no non-blank character follows, the field is missing and the reader is marked failed.
    if (!in.SkipBlanks()) {
        in.SetFailed();
        return false;
    }
    if (in.Peek() == '|')
        in.Get();
    std::uint32_t result = 0;
    // "|2|128" gives 130. "2 |128" stops after 2, because a blank ends the field, and leaves
    // "|128" for the next read.
    while (true) {
        if (!IsDigit(in.Peek())) {
            in.SetFailed();
            return false;
        }
        std::uint64_t number = 0;
        bool overflow = false;
        while (IsDigit(in.Peek())) {
            number = number * 10 + static_cast<std::uint64_t>(in.Get() - '0');
            // Past UINT32_MAX the number restarts at 0, but the remaining digits are still
            // consumed, so the reader fails only after the whole run of digits.
            if (number > UINT32_MAX) {
                overflow = true;
                number = 0;
            }
        }
        if (overflow) {
            in.SetFailed();
            return false;
        }
        result |= static_cast<std::uint32_t>(number);
        if (in.Peek() != '|')
            break;
        in.Get();
    }
    value = result;
    return true;
}

void MercReader::ReadAreaHeader()
{
    // The name follows the keyword on its line; the blanks between them are no part of it.
    in.SkipBlanks();
    // Each #AREA adds a zone named from its header, with a '*' comment item first among its items;
    // ReadResets later fills the last zone added.
    auto zone = std::make_unique<Zone>();
    zone->SetName(Tilde());
    ZoneItem note;
    note.letter = '*';
    note.comment = "Converted by Quorvane";
    zone->items.push_back(note);
    area.zones.AddCopy(*zone);
}

void MercReader::ReadMobiles()
{
    int vnum = 0, line = 0;
    while (NextRecordHead(RecordKind::Mobiles, vnum, line))
        ReadMobile(vnum, line);
}

void MercReader::ReadMobile(int vnum, int line)
{
    auto mob = std::make_unique<Mobile>();
    mob->SetVnum(vnum);
    // The rest of the head line is dropped; the texts begin on the next line.
    in.SkipLine();
    mob->SetName(Tilde());
    mob->action = Tilde();
    mob->view = Tilde();
    mob->description = Tilde();

    // Both flag words are read before either is translated. A failed read leaves them 0, and the
    // reader's failed state marks the record damaged.
    std::uint32_t act = 0, affect = 0;
    ReadFlagField(act);
    ReadFlagField(affect);
    ReadNumber(mob->alignment);
    mob->actFlags = importer.actFlags.Translate(act);
    mob->affectFlags = importer.affectFlags.Translate(affect);

    char letter;
    in.GetNonBlank(letter);

    ReadNumber(mob->level);
    ReadNumber(mob->thac0);
    ReadNumber(mob->armorClass);
    // Hit points and damage are kept as the words read, such as "3d8+10", and not parsed here.
    in.ReadWord(mob->hitPoints);
    in.ReadWord(mob->damage);
    std::int32_t gold = 0;
    // A gold of -1 starts a longer form in which the real gold, experience and race follow, as in
    // "-1 500 1200 3". Otherwise the number is the gold and experience follows it.
    if (in.ReadInt(gold)) {
        mob->gold = gold;
        if (gold == -1) {
            ReadNumber(mob->gold);
            ReadNumber(mob->experience);
            ReadNumber(mob->race);
        } else {
            ReadNumber(mob->experience);
        }
    }
    ReadNumber(mob->position);
    ReadNumber(mob->defaultPosition);
    ReadNumber(mob->sex);
    // Natively 3 to 5 announce the immunity words after the sex, so a mobile keeping such a
    // value would save as text that reads back otherwise; Merc knows only 0 to 2 anyway.
    if (mob->sex.Value() >= 3 && mob->sex.Value() <= 5)
        mob->sex = 0;
    // All three are cleared explicitly, because the Merc line carries none of them.
    mob->immunities = 0u;
    mob->resistances = 0u;
    mob->susceptibilities = 0u;
    in.SkipLine();

    // Mobile programs have no counterpart here.
    while (!in.Failed() && in.Peek() == '>')
        in.ReadTildeText(true);
    // A '|' line after the programs is dropped as well.
    if (!in.Failed() && in.Peek() == '|')
        in.SkipLine();

    // The record is reported and added as read, and only then does reading skip ahead, so
    // ReportDamage still names the line where reading stopped.
    const bool damaged = in.Failed();
    if (damaged)
        ReportDamage(RecordKind::Mobiles, vnum, line);
    AddRecord(area.mobiles, std::move(mob), RecordKind::Mobiles, line);
    if (damaged)
        ResumeAtNextHead();
}

void MercReader::ReadObjects()
{
    int vnum = 0, line = 0;
    while (NextRecordHead(RecordKind::Objects, vnum, line))
        ReadObject(vnum, line);
}

void MercReader::ReadObject(int vnum, int line)
{
    auto obj = std::make_unique<Thing>();
    obj->SetVnum(vnum);
    in.SkipLine();
    obj->SetName(Tilde());
    obj->action = Tilde();
    obj->view = Tilde();
    obj->use = Tilde();

    ReadNumber(obj->type);
    std::uint32_t extra = 0, wear = 0;
    ReadFlagField(extra);
    ReadFlagField(wear);
    // One number is read per slot of values, in order.
    for (int& v : obj->values)
        ReadNumber(v);
    ReadNumber(obj->weight);
    ReadNumber(obj->cost);
    ReadNumber(obj->rent);

    // Each alignment bit becomes its own high bit of restrictionFlags (good 31, evil 30, neutral
    // 29). It is then cleared from extra, so the table translation below never sees it.
    std::uint32_t restrictions = 0;
    if (extra & MercAlignGood)
        restrictions |= 1u << 31;
    if (extra & MercAlignEvil)
        restrictions |= 1u << 30;
    if (extra & MercAlignNeutral)
        restrictions |= 1u << 29;
    extra &= ~(MercAlignGood | MercAlignEvil | MercAlignNeutral);
    obj->restrictionFlags = restrictions;
    obj->extraFlags = importer.extraFlags.Translate(extra);
    obj->wearFlags = importer.wearFlags.Translate(wear);
    in.SkipLine();

    // 'A' and 'E' blocks follow the numbers until a '#' or '$' line. Any other line is reported
    // and dropped, and the loop goes on.
    while (!in.Failed() && in.SkipBlanks()) {
        const int c = in.Peek();
        if (c == '#' || c == '$')
            break;
        if (c == 'A') {
            in.SkipLine();
            std::int32_t location = 0, modifier = 0;
            if (in.ReadInt(location) && in.ReadInt(modifier)) {
                ThingAffect affect;
                affect.location = MercImporter::TranslateApply(location);
                affect.modifier = modifier;
                // Locations that translate to 0 are dropped; Merc locations 10 and 11 are stored
                // swapped.
                if (affect.location != 0)
                    obj->affects.push_back(affect);
            }
        } else if (c == 'E') {
            in.SkipLine();
            ExtraDesc extraDesc;
            extraDesc.Read(in);
            obj->extraDescs.push_back(extraDesc);
        } else {
            std::string rest;
            if (!in.ReadLine(rest) && !in.AtEnd()) {
                in.Clear();
                in.SkipLine(std::string::npos);
            }
            ReportProblem(RecordKind::Objects, vnum, 0, "Error: " + rest);
        }
    }

    const int mercType = obj->type.Value();
    // Merc type 9 gives rule 9 and type 21 gives 13, as does a type outside 1..26. Types 23 and 24
    // take the corpse rule and 25 the fountain rule.
    const int rule = mercType >= 1 && mercType <= 26 ? MercObjectTypes[mercType] : 13;
    if (rule == CorpseRule) {
        obj->type = NativeContainer;
        obj->values[3] = -1;
    } else if (rule == FountainRule) {
        obj->type = NativeLiquidContainer;
        obj->procs.push_back("fountain");
    } else {
        obj->type = rule;
    }
    // Runs after the type translation, so these cases test native type numbers. The spell numbers
    // in values 1..3, or in value 3 alone, are translated.
    switch (obj->type.Value()) {
    case 2:
    case 10:
    case 26:
        for (int i = 1; i <= 3; ++i)
            obj->values[i] = MercImporter::TranslateSpell(obj->values[i]);
        break;
    case 3:
    case 4:
        obj->values[3] = MercImporter::TranslateSpell(obj->values[3]);
        break;
    default:
        break;
    }

    const bool damaged = in.Failed();
    if (damaged)
        ReportDamage(RecordKind::Objects, vnum, line);
    AddRecord(area.objects, std::move(obj), RecordKind::Objects, line);
    if (damaged)
        ResumeAtNextHead();
}

void MercReader::ReadRooms()
{
    int vnum = 0, line = 0;
    while (NextRecordHead(RecordKind::Rooms, vnum, line))
        ReadRoom(vnum, line);
}

void MercReader::ReadRoom(int vnum, int line)
{
    auto room = std::make_unique<Room>();
    room->SetVnum(vnum);
    in.SkipLine();
    room->SetName(Tilde());
    room->description = Tilde();

    std::uint32_t flags = 0;
    // The numbers after the texts are the zone, the flag word and the sector, in that order.
    ReadNumber(room->zone);
    ReadFlagField(flags);
    std::int32_t sector = 0;
    in.ReadInt(sector);

    // The pet-shop bit becomes a procedure and is cleared before the table translation.
    if (flags & MercRoomPetShop) {
        flags &= ~MercRoomPetShop;
        room->procs.push_back("petshop");
    }
    std::uint32_t translated = importer.roomFlags.Translate(flags);
    // A private or solitary room becomes a tunnel that holds two or one; its other flags stay.
    if (flags & MercRoomPrivate) {
        translated |= RoomFlagTunnel;
        room->mobLimit = 2;
    } else if (flags & MercRoomSolitary) {
        translated |= RoomFlagTunnel;
        room->mobLimit = 1;
    }
    room->flags = translated;
    room->sector = MercImporter::TranslateSector(sector);
    in.SkipLine();

    // Exit, extra-description and end lines follow until '#', '$' or the end of the text. Blanks
    // and line ends between them are eaten one character at a time.
    while (!in.Failed()) {
        const int c = in.Peek();
        if (c < 0 || c == '#' || c == '$')
            break;
        if (c == ' ' || c == '\r' || c == '\n') {
            in.Get();
            continue;
        }
        // The direction follows the 'D' directly, as in "D0". Two tilde texts then come, and a
        // line with flags, key and target room.
        if (c == 'D') {
            in.Get();
            Exit exit;
            ReadNumber(exit.direction);
            in.SkipLine();
            exit.description = Tilde();
            exit.keywords = Tilde();
            std::uint32_t exitFlags = 0;
            // Flags are assigned only when they read, so the exit keeps its default flags
            // otherwise.
            if (ReadFlagField(exitFlags))
                exit.flags = exitFlags;
            ReadNumber(exit.key);
            ReadNumber(exit.toRoom);
            room->exits.push_back(exit);
        } else if (c == 'E') {
            in.SkipLine();
            // A failed skip ends the room here, before any text is read from a broken position.
            if (in.Failed())
                break;
            ExtraDesc extraDesc;
            extraDesc.keywords = Tilde();
            extraDesc.description = Tilde();
            room->extraDescs.push_back(extraDesc);
        } else {
            // 'S' ends the room; any other line is dropped silently.
            in.SkipLine();
            if (c == 'S')
                break;
        }
    }

    const bool damaged = in.Failed();
    if (damaged)
        ReportDamage(RecordKind::Rooms, vnum, line);
    AddRecord(area.rooms, std::move(room), RecordKind::Rooms, line);
    if (damaged)
        ResumeAtNextHead();
}

void MercReader::ReadResets()
{
    // Items join the last zone read, the one from the latest #AREA. With no zone yet they are read
    // and dropped.
    Zone* target = area.zones.Count() > 0 ? area.zones.Get(area.zones.Count() - 1) : nullptr;
    while (in.Good()) {
        if (!in.SkipBlanks())
            break;
        // A section that lacks its "S": the next section or the end mark begins here. A zone
        // item with either letter would read back as the end of the zone.
        if (in.Peek() == '#' || in.Peek() == '$')
            break;
        ZoneItem item;
        item.ReadItem(in);
        if (in.Failed())
            break;
        if (item.letter == 'S')
            break;
        // Merc 'R' items are stored under the letter 'T'.
        if (item.letter == 'R')
            item.letter = 'T';
        // Natively this comment names the zone's author; kept as an item, it would turn into
        // the author on the next reading of the saved zone.
        if (target && item.letter == '*' && item.comment.rfind("AUTHOR: ", 0) == 0)
            target->author = item.comment.substr(8);
        else if (target)
            target->items.push_back(item);
    }
    // Cleared so that Run can read the next keyword even after a failed item.
    in.Clear();
}

void MercReader::ReadShops()
{
    while (in.Good()) {
        if (!in.SkipBlanks())
            break;
        // A section that lacks its closing 0: the next section begins here.
        if (in.Peek() == '#')
            break;
        // Each shop is one line: keeper, trade types, buy and sell profit, opening and closing
        // hour, the keeper also serving as the shop's number.
        const int line = in.Line();
        std::int32_t keeper = 0;
        if (!in.ReadInt(keeper)) {
            // The reader stands on the damaged line: drop what is left of it.
            ReportDamage(RecordKind::Shops, INT_MIN, line);
            in.Clear();
            in.SkipLine(std::string::npos);
            in.Clear();
            continue;
        }
        // A keeper of 0 is the section's end mark.
        if (keeper == 0)
            break;
        if (keeper < 0) {
            // A record head holds no sign: such a shop would save as text no reader takes back.
            ReportProblem(RecordKind::Shops, keeper, line,
                          "Shop #" + std::to_string(keeper) + " (line " + std::to_string(line) +
                              "): a negative keeper number; the shop is dropped");
            in.SkipLine(std::string::npos);
            in.Clear();
            continue;
        }
        auto shop = std::make_unique<Shop>();
        shop->SetVnum(keeper);
        shop->keeper = keeper;
        for (EnumValue& trade : shop->trades)
            ReadNumber(trade);
        std::int32_t buy = 0, sell = 0;
        if (in.ReadInt(buy))
            shop->buyProfit = buy / 100.0;
        if (in.ReadInt(sell))
            shop->sellProfit = sell / 100.0;
        ReadNumber(shop->open1);
        ReadNumber(shop->close1);
        in.SkipLine();

        const bool damaged = in.Failed();
        if (damaged)
            ReportDamage(RecordKind::Shops, keeper, line);
        AddRecord(area.shops, std::move(shop), RecordKind::Shops, line);
        if (damaged)
            ResumeAtNextLine();
    }
}

void MercReader::ReadSpecials()
{
    // The rest of the keyword's line is skipped; each later line is judged by its first character.
    SkipRestOfLine();
    while (in.Good()) {
        // Characters other than '*', 'M', 'S' and '#' are consumed one at a time, which carries
        // the loop over blanks and line ends.
        const int c = in.Get();
        if (c < 0)
            break;
        if (c == '*') {
            SkipRestOfLine();
        } else if (c == 'M') {
            const int line = in.Line();
            std::int32_t vnum = 0;
            std::string procedure;
            // "M 3001 spec_x" adds spec_x to mobile 3001 when #MOBILES read that mobile; a number
            // with no mobile is passed over without a report.
            if (in.ReadInt(vnum) && in.ReadWord(procedure)) {
                if (Mobile* mob = area.mobiles.Find(vnum))
                    mob->procs.push_back(procedure);
            } else if (!in.AtEnd()) {
                ReportProblem(line, "Special (line " + std::to_string(line) + "): damaged line, left out");
                ResumeAtNextLine();
                continue;
            }
            SkipRestOfLine();
        } else if (c == 'S') {
            break;
        } else if (c == '#') {
            // A section that lacks its "S": the next section begins here.
            in.Unget();
            break;
        }
    }
    in.Clear();
}

} // namespace

MercImporter::MercImporter() : Importer("Merc 2.2")
{
    // The pointer each SetMappings returns goes to the next updater, so the groups in
    // MercFlagGroups must stay in this order: act, affect, extra, wear, room.
    const FlagMapping* next = MercFlagGroups;
    next = actFlags.SetMappings(next);
    next = affectFlags.SetMappings(next);
    next = extraFlags.SetMappings(next);
    next = wearFlags.SetMappings(next);
    roomFlags.SetMappings(next);
}

MercImporter& MercImporter::Instance()
{
    // One importer for the whole program, built on the first call.
    static MercImporter instance;
    return instance;
}

void MercImporter::Import(const std::string& path, AreFile& area)
{
    std::string text;
    // A file that cannot be read imports nothing and leaves area as it was.
    if (!TextReader::ReadFile(path, text))
        return;
    TextReader in(std::move(text));
    // Problems name the Merc file and their line, as those of an opened file do.
    ReadingScope scope(path, in);
    Import(in, area);
}

void MercImporter::Import(TextReader& in, AreFile& area) const
{
    // A new MercReader for each import; it keeps nothing after the call.
    MercReader(*this, in, area).Run();
}

int MercImporter::TranslateSector(int mercSector)
{
    static const int sectors[11] = {0, 1, 2, 3, 4, 5, 6, 7, 2, 8, 10};
    // Sectors 0..10 map through the table: 8 becomes 2, 9 becomes 8, and any number outside the
    // range becomes 2.
    return mercSector >= 0 && mercSector <= 10 ? sectors[mercSector] : 2;
}

int MercImporter::TranslateApply(int mercLocation)
{
    // Locations 10 and 11 swap. Other locations in 0..24 pass unchanged, and anything else becomes
    // 0, which ReadObject drops.
    if (mercLocation == 10)
        return 11;
    if (mercLocation == 11)
        return 10;
    return mercLocation >= 0 && mercLocation <= 24 ? mercLocation : 0;
}

int MercImporter::TranslateSpell(int mercSpell)
{
    for (const SpellMapping& s : MercSpells)
        if (s.merc == mercSpell)
            return s.native;
    return 0;
}

} // namespace Diku
