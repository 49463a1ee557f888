/*
 * Checks the texts of an area's rooms, mobiles, objects, zones and shops for the world files'
 * typing conventions, one character at a time. Each checker counts the blanks, newlines, sentence
 * terminators and punctuation since the last word character, and judges those counts when the next
 * letter or other character arrives. The callers call Section once per kind, Record once per
 * record and Part once per text. Say prints the pending record and part headings only before a
 * finding. DoAcheck is the command that starts a check from the current room.
 */
#include "Diku/AreaChecker.h"

#include <map>
#include <memory>
#include <utility>

#include "Diku/Simulator.h"

namespace Diku {

namespace {

// The default C locale's classes: a host that switches locale must not change the findings, and
// bytes above 127 belong to no class.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAlnum(char c) { return IsUpper(c) || IsLower(c) || (c >= '0' && c <= '9'); }
bool IsPunct(char c) { return c > ' ' && c < 127 && !IsAlnum(c); }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsTerminator(char c) { return c == '.' || c == '!' || c == '?'; }
bool IsOpening(char c) { return c == '"' || c == '\'' || c == '(' || c == '-'; }

// Cut at the line end, so that every finding stays on its one console line.
std::string Excerpt(const std::string& text, std::size_t i)
{
    // Up to nine characters from i, cut at the first CR or LF; for example "end.\r\nNext" at i=3
    // gives ".". When no line end follows, find gives npos and the whole excerpt stays.
    std::string excerpt = text.substr(i, 9);
    return excerpt.substr(0, excerpt.find_first_of("\r\n"));
}

std::string N(int n)
{
    return std::to_string(n);
}

// All are in lower case, because the tree is walked with lowercased text; the longest,
// "throughout", has ten letters.
const char* const SmallWords[] = {
    "a", "about", "above", "across", "after", "against", "along", "amid", "among", "an", "and",
    "around", "as", "astride", "at", "because", "before", "behind", "below", "beneath", "between",
    "beyond", "but", "by", "down", "during", "for", "from", "her", "hers", "his", "in", "into", "it",
    "its", "like", "near", "neither", "nor", "not", "of", "off", "outside", "over", "past", "than",
    "that", "the", "through", "throughout", "to", "toward", "towards", "under", "unlike", "until",
    "up", "upon", "versus", "via", "where", "with", "within", "without", "your", "yours",
};

// A letter tree of the small words: a walk from the root follows the text letter by letter.
struct Node {
    // Marks that the path from the root to this node spells a whole small word, such as the nodes
    // for "a", "an" and "and" on one path.
    bool word = false;
    std::map<char, std::unique_ptr<Node>> next;
};

const Node& SmallWordTree()
{
    // Built once, on the first call, by a function-local static; the words share the nodes of
    // their common prefixes.
    static const Node root = [] {
        Node r;
        for (const char* w : SmallWords) {
            Node* n = &r;
            for (const char* p = w; *p; ++p) {
                // operator[] adds an empty pointer for a letter not yet in the tree, which is then
                // given its node.
                auto& child = n->next[*p];
                if (!child)
                    child = std::make_unique<Node>();
                n = child.get();
            }
            n->word = true;
        }
        return r;
    }();
    return root;
}

// For example 1 ('.') and 3 ('...') pass; 2 ('!!') and 4 ('?!?!') give a finding; 0 passes.
bool RepeatedTerminators(int terminators)
{
    // One terminator ends a sentence and three make an ellipsis; two or four and more are slips.
    return terminators == 2 || terminators > 3;
}

} // namespace

// Follows the tree from position, lowercasing each character, and fails at the first letter with
// no child. It succeeds at a word node whose next character is not a letter or digit. So "Of the"
// matches "of", while "Offer" passes "of" and "off" (each followed by a letter) and fails at
// "offe". A position past the end reads only blanks, and the root has no blank child.
bool AreaChecker::IsSmallWord(const std::string& text, std::size_t position)
{
    // The longest small word has ten letters; the blanks let a word end at the end of the text.
    const std::string padded = (position < text.size() ? text.substr(position, 11) : std::string()) + std::string(10, ' ');
    const Node* node = &SmallWordTree();
    for (std::size_t i = 0; i < padded.size(); ++i) {
        auto it = node->next.find(ToLower(padded[i]));
        if (it == node->next.end())
            return false;
        node = it->second.get();
        // The ten padding blanks mean i + 1 is still inside padded for every character taken from
        // the text.
        if (node->word && i + 1 < padded.size() && !IsAlnum(padded[i + 1]))
            return true;
    }
    return false;
}

// The headings are cleared once printed, so the later findings of the same record and part print
// under them without repeating them.
void AreaChecker::Say(const std::string& text)
{
    if (!pendingRecord.empty())
        out(pendingRecord);
    if (!pendingPart.empty())
        out(pendingPart);
    pendingRecord.clear();
    pendingPart.clear();
    out(text);
}

// The heading prints even when no record has a finding; clearing keeps a record of the kind before
// from printing under it.
void AreaChecker::Section(const std::string& heading)
{
    pendingRecord.clear();
    pendingPart.clear();
    out(heading);
}

// Clears the part, so that a part of the record before is never printed under this one.
void AreaChecker::Record(const std::string& heading)
{
    pendingRecord = heading;
    pendingPart.clear();
}

void AreaChecker::Part(const std::string& heading)
{
    // The record stays pending; if a finding already printed it, only the new part prints before
    // the next finding.
    pendingPart = heading;
}

// The rooms come from roomFile, not from area.rooms.
void AreaChecker::CheckArea(const DikuFile<Room>& roomFile, const AreFile& area, bool verbose)
{
    CheckRooms(roomFile, verbose);
    CheckMobiles(area.mobiles, verbose);
    CheckObjects(area.objects, verbose);
    CheckZones(area.zones, verbose);
    CheckShops(area.shops, verbose);
}

void AreaChecker::CheckRooms(const DikuFile<Room>& roomFile, bool verbose)
{
    Section("Checking Rooms:\r\n");
    for (int i = 0; i < roomFile.Count(); ++i) {
        const Room& room = *roomFile.Get(i);
        Record("Room: #" + N(room.GetVnum()) + "\r\n");
        CheckTitle(room.NameRef());
        // Room descriptions and extras expect paragraphs indented by two blanks; door texts expect
        // none.
        CheckDescription(room.description, verbose, 2);
        for (const ExtraDesc& x : room.extraDescs) {
            Part("Extra: " + x.KeywordsRef() + "\r\n");
            CheckDescription(x.DescriptionRef(), verbose, 2);
        }
        for (const Exit& e : room.exits) {
            Part("Door: " + e.ListText() + "\r\n");
            CheckDescription(e.description, verbose, 0);
        }
    }
}

void AreaChecker::CheckMobiles(const DikuFile<Mobile>& mobileFile, bool verbose)
{
    Section("Checking Mobs:\r\n");
    for (int i = 0; i < mobileFile.Count(); ++i) {
        const Mobile& mobile = *mobileFile.Get(i);
        Record("Mobile: #" + N(mobile.GetVnum()) + "\r\n");
        CheckDescription(mobile.description, verbose, 0);
    }
}

void AreaChecker::CheckObjects(const DikuFile<Thing>& objectFile, bool verbose)
{
    Section("Checking Objects:\r\n");
    for (int i = 0; i < objectFile.Count(); ++i) {
        const Thing& object = *objectFile.Get(i);
        Record("Object: #" + N(object.GetVnum()) + "\r\n");
        for (const ExtraDesc& x : object.extraDescs) {
            Part("Extra: " + x.KeywordsRef() + "\r\n");
            CheckDescription(x.DescriptionRef(), verbose, 2);
        }
    }
}

void AreaChecker::CheckZones(const DikuFile<Zone>& zoneFile, bool verbose)
{
    Section("Checking Zones:\r\n");
    for (int i = 0; i < zoneFile.Count(); ++i) {
        const Zone& zone = *zoneFile.Get(i);
        Record("Zone: #" + N(zone.GetVnum()) + "\r\n");
        CheckTitle(zone.NameRef());
        // A comment is a builder's note, not a paragraph: no indent is expected, and an empty
        // one is no finding even when verbose.
        for (std::size_t c = 0; c < zone.items.size(); ++c) {
            const ZoneItem& item = zone.items[c];
            if (item.comment.empty())
                continue;
            // The list's column padding would push the comment far off a console line.
            std::string line = item.Text();
            // Cuts the comment's length off the end of the item's text and then the trailing
            // blanks, so "X 1 2      note" becomes "X 1 2" and is shown with two blanks before
            // "note".
            line.resize(line.size() - item.comment.size());
            // On an all-blank line, find_last_not_of gives npos, npos + 1 wraps to 0, and the line
            // becomes empty.
            line.erase(line.find_last_not_of(' ') + 1);
            Part("Command " + N(static_cast<int>(c) + 1) + ": " + line + "  " + item.comment + "\r\n");
            CheckDescription(item.comment, verbose, 0);
        }
    }
}

void AreaChecker::CheckShops(const DikuFile<Shop>& shopFile, bool verbose)
{
    Section("Checking Shops:\r\n");
    for (int i = 0; i < shopFile.Count(); ++i) {
        const Shop& shop = *shopFile.Get(i);
        Record("Shop: #" + N(shop.GetVnum()) + "\r\n");
        // The editor's labels, in the order the file holds the messages.
        const std::pair<const char*, const std::string*> messages[] = {
            {"Keeper No Item", &shop.keeperNoItem}, {"Seller No Item", &shop.sellerNoItem},
            {"Wrong Type", &shop.wrongType},         {"Seller Broke", &shop.sellerBroke},
            {"Keeper Broke", &shop.keeperBroke},     {"Tell Buy", &shop.tellBuy},
            {"Tell Sell", &shop.tellSell},
        };
        for (const auto& [label, text] : messages) {
            Part(std::string("Message: ") + label + "\r\n");
            CheckDescription(*text, verbose, 0, true);
        }
    }
}

// Counts still pending when the text ends give no finding, because only the next character judges
// them.
void AreaChecker::CheckDescription(const std::string& text, bool verbose, int indent, bool placeholders)
{
    if (text.empty()) {
        if (verbose)
            Say("Warning: Empty Description\r\n");
        return;
    }
    int blanks = 0, newlines = 0, terminators = 0, punctuation = 0;
    auto reset = [&] { blanks = newlines = terminators = punctuation = 0; };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The excerpt is built only when a finding is actually said.
        auto at = [&text, i] { return Excerpt(text, i); };
        if (c == ' ') {
            ++blanks;
        } else if (c == '\n') {
            ++newlines;
            blanks = 0;
        } else if (c == '\r') {
            // the LF of the pair counts the line
        } else if (placeholders && c == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
            // A name or a number goes here: it ends a word as a digit does.
            if (RepeatedTerminators(terminators))
                Say("Warning: " + N(terminators) + " terminators before '" + at() + "'\r\n");
            reset();
            // Skips the 's' or 'd', so the placeholder is passed over as one word.
            ++i;
        } else if (IsTerminator(c)) {
            if (blanks > 0)
                Say("Warning: " + N(blanks) + " spaces before punctuation at '" + at() + "'\r\n");
            ++terminators;
            // Blanks after a terminator are counted afresh for the letter that follows.
            blanks = 0;
        } else if (IsPunct(c)) {
            // One blank before an opening mark is normal ("word (x" passes), but one blank before
            // any other mark is reported ("word ,"), and two or more are reported before any mark.
            if (blanks > 1 || (blanks == 1 && !IsOpening(c)))
                Say("Warning: " + N(blanks) + " spaces before punctuation at '" + at() + "'\r\n");
            ++punctuation;
            // An opening mark ends the run of terminators; a dash also drops the blanks before it,
            // so they are not judged again at the next letter.
            if (IsOpening(c)) {
                terminators = 0;
                if (c == '-')
                    blanks = 0;
            }
            // A third mark in a row with no letter between gives a finding, for example ')', ','
            // and ';' in "x),;"; terminators are not counted here.
            if (punctuation > 2)
                Say("Warning: " + N(punctuation) + " consecutive punctuation at '" + at() + "'\r\n");
        } else if (IsUpper(c)) {
            // Signed, so that it can be compared with the int blank count.
            const long long before = static_cast<long long>(i);
            if (blanks == 2) {
                // Two blanks are the expected gap after a sentence; they are reported only when
                // they open a text whose paragraphs expect no indent, as in "  A guard" for a
                // mobile.
                if (i == 2 && indent != 2)
                    Say("Warning: 2 spaces before '" + at() + "' at first paragraph\r\n");
            } else if (blanks == 1 && c == 'I') {
                // the pronoun is a capital in mid-sentence
            } else if (newlines > 0) {
                // A capital starting a line needs no blanks or exactly the indent: for a room, "\n
                // The" passes and "\n The" is reported.
                if (blanks != 0 && blanks != indent)
                    Say("Warning: " + N(blanks) + " spaces before '" + at() + "' on new line\r\n");
            } else if (terminators > 0) {
                // Two blanks are taken by the first branch, so any other count after a terminator
                // is reported: "end. The" gives 1 and "end.The" gives 0.
                Say("Warning: " + N(blanks) + " spaces before '" + at() + "' after sentence terminator\r\n");
            } else if (before > blanks) {
                if (blanks == 1 && verbose)
                    Say("Warning: 1 spaces before '" + at() + "'\r\n");
                reset();
                continue;
            } else {
                if (indent == 2)
                    Say("Warning: " + N(blanks) + " spaces before '" + at() + "' at first paragraph\r\n");
                reset();
                continue;
            }
            // "Stop!!  Now" reaches this with two terminators and is reported.
            if (RepeatedTerminators(terminators))
                Say("Warning: " + N(terminators) + " consecutive terminators at '" + at() + "'\r\n");
            reset();
        } else if (IsLower(c)) {
            // For example "word  then" gives 2 spaces, and a line starting " then" gives the
            // newline finding.
            if (blanks > 1)
                Say("Warning " + N(blanks) + " spaces before '" + at() + "'\r\n");
            else if (blanks == 1 && newlines > 0)
                Say("Warning 1 spaces after newline before '" + at() + "'\r\n");
            if (RepeatedTerminators(terminators))
                Say("Warning: " + N(terminators) + " terminators before '" + at() + "'\r\n");
            reset();
        } else {
            if (RepeatedTerminators(terminators))
                Say("Warning: " + N(terminators) + " terminators before '" + at() + "'\r\n");
            reset();
        }
    }
}

void AreaChecker::CheckTitle(const std::string& text)
{
    // An empty title gets this finding and nothing more, as the loop does not run.
    if (text.empty() || !IsUpper(text[0]))
        Say("Warning-Title: Title doesnt start with capital letter\r\n");
    int blanks = 0, terminators = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        auto at = [&text, i] { return Excerpt(text, i); };
        if (c == ' ') {
            ++blanks;
            continue;
        }
        if (IsTerminator(c)) {
            if (blanks > 0)
                Say("Warning-Title: " + N(blanks) + " spaces before '" + at() + "'\r\n");
            ++terminators;
            blanks = 0;
            continue;
        }
        if (IsUpper(c)) {
            // A capital small word after a blank, as "Of" in "Sword Of Fire", is flagged; a
            // lowercase word that is not small, as in "the sword", is flagged below.
            if (blanks > 0 && IsSmallWord(text, i))
                Say("Warning-Title: Title Capitalisation needs checking '" + at() + "'\r\n");
            if (terminators > 0) {
                // After a terminator two blanks are expected: "Inn.  The Hall" passes, and "Inn.
                // The" is reported.
                if (blanks != 2)
                    Say("Warning-Title: " + N(blanks) + " spaces before '" + at() + "'\r\n");
                if (RepeatedTerminators(terminators))
                    Say("Warning-Title: " + N(terminators) + " terminators before '" + at() + "'\r\n");
            } else if (blanks != 1 && i != 0) {
                Say("Warning-Title: " + N(blanks) + " spaces before '" + at() + "'\r\n");
            }
        } else if (IsLower(c)) {
            if (blanks > 0 && !IsSmallWord(text, i))
                Say("Warning-Title: Title Capitalisation needs checking '" + at() + "'\r\n");
            if (blanks > 1)
                Say("Warning-Title: " + N(blanks) + " spaces before '" + at() + "'\r\n");
        }
        // Any character other than a blank or a terminator ends the run, so digits and punctuation
        // reset the counts too.
        blanks = 0;
        terminators = 0;
    }
}

void Simulator::DoAcheck(const ArgList& args)
{
    // "verbose" adds the findings for empty texts and for a single blank before a capital in
    // mid-sentence.
    const bool verbose = args.Count() > 1 && args[1] == "verbose";
    if (!m_curRoom) {
        Print("You ain't nowhere yet!\r\n");
        return;
    }
    const DikuFile<Room>* file = FileOfRoom(m_curRoom);
    if (!file) {
        Print("Current room has no file?!?\r\n");
        return;
    }
    // Each finding goes to the simulator's output as one message line.
    AreaChecker checker([this](const std::string& text) { Output(text); });
    // A room file opened on its own has only its rooms to check.
    if (file->area)
        checker.CheckArea(*file, *file->area, verbose);
    else
        checker.CheckRooms(*file, verbose);
}

} // namespace Diku
