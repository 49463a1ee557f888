#include "Diku/AreaChecker.h"

#include <map>
#include <memory>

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

std::string Excerpt(const std::string& text, std::size_t i)
{
    return text.substr(i, 9);
}

std::string N(int n)
{
    return std::to_string(n);
}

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
    bool word = false;
    std::map<char, std::unique_ptr<Node>> next;
};

const Node& SmallWordTree()
{
    static const Node root = [] {
        Node r;
        for (const char* w : SmallWords) {
            Node* n = &r;
            for (const char* p = w; *p; ++p) {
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

bool RepeatedTerminators(int terminators)
{
    // One terminator ends a sentence and three make an ellipsis; two or four and more are slips.
    return terminators == 2 || terminators > 3;
}

} // namespace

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
        if (node->word && i + 1 < padded.size() && !IsAlnum(padded[i + 1]))
            return true;
    }
    return false;
}

void AreaChecker::CheckArea(const DikuFile<Room>& roomFile, const AreFile& area, bool verbose)
{
    CheckRooms(roomFile, verbose);
    CheckMobiles(area.mobiles, verbose);
    CheckObjects(area.objects, verbose);
    Say("Checking Zones: - NOT IMPLEMENTED\r\n");
    Say("Checking Shops: - NOT IMPLEMENTED\r\n");
}

void AreaChecker::CheckRooms(const DikuFile<Room>& roomFile, bool verbose)
{
    Say("Checking Rooms:\r\n");
    for (int i = 0; i < roomFile.Count(); ++i) {
        const Room& room = *roomFile.Get(i);
        Say("Room: #" + N(room.GetVnum()) + "\r\n");
        CheckTitle(room.NameRef());
        CheckDescription(room.description, verbose, 2);
        for (const ExtraDesc& x : room.extraDescs) {
            Say("Extra: " + x.KeywordsRef() + "\r\n");
            CheckDescription(x.DescriptionRef(), verbose, 2);
        }
        for (const Exit& e : room.exits) {
            Say("Door: " + e.ListText() + "\r\n");
            CheckDescription(e.description, verbose, 0);
        }
    }
}

void AreaChecker::CheckMobiles(const DikuFile<Mobile>& mobileFile, bool verbose)
{
    Say("Checking Mobs:\r\n");
    for (int i = 0; i < mobileFile.Count(); ++i) {
        const Mobile& mobile = *mobileFile.Get(i);
        Say("Mobile: #" + N(mobile.GetVnum()) + "\r\n");
        CheckDescription(mobile.description, verbose, 0);
    }
}

void AreaChecker::CheckObjects(const DikuFile<Thing>& objectFile, bool verbose)
{
    Say("Checking Objects:\r\n");
    for (int i = 0; i < objectFile.Count(); ++i) {
        const Thing& object = *objectFile.Get(i);
        Say("Object: #" + N(object.GetVnum()) + "\r\n");
        for (const ExtraDesc& x : object.extraDescs) {
            Say("Extra: " + x.KeywordsRef() + "\r\n");
            CheckDescription(x.DescriptionRef(), verbose, 2);
        }
    }
}

void AreaChecker::CheckDescription(const std::string& text, bool verbose, int indent)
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
        auto at = [&text, i] { return Excerpt(text, i); };
        if (c == ' ') {
            ++blanks;
        } else if (c == '\n') {
            ++newlines;
            blanks = 0;
        } else if (c == '\r') {
            // the LF of the pair counts the line
        } else if (IsTerminator(c)) {
            if (blanks > 0)
                Say("Warning: " + N(blanks) + " spaces before punctuation at '" + at() + "'\r\n");
            ++terminators;
            blanks = 0;
        } else if (IsPunct(c)) {
            if (blanks > 1 || (blanks == 1 && !IsOpening(c)))
                Say("Warning: " + N(blanks) + " spaces before punctuation at '" + at() + "'\r\n");
            ++punctuation;
            if (IsOpening(c)) {
                terminators = 0;
                if (c == '-')
                    blanks = 0;
            }
            if (punctuation > 2)
                Say("Warning: " + N(punctuation) + " consecutive punctuation at '" + at() + "'\r\n");
        } else if (IsUpper(c)) {
            const long long before = static_cast<long long>(i);
            if (blanks == 2) {
                if (i == 2 && indent != 2)
                    Say("Warning: 2 spaces before '" + at() + "' at first paragraph\r\n");
            } else if (blanks == 1 && c == 'I') {
                // the pronoun is a capital in mid-sentence
            } else if (newlines > 0) {
                if (blanks != 0 && blanks != indent)
                    Say("Warning: " + N(blanks) + " spaces before '" + at() + "' on new line\r\n");
            } else if (terminators > 0) {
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
            if (RepeatedTerminators(terminators))
                Say("Warning: " + N(terminators) + " consecutive terminators at '" + at() + "'\r\n");
            reset();
        } else if (IsLower(c)) {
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
            if (blanks > 0 && IsSmallWord(text, i))
                Say("Warning-Title: Title Capitalisation needs checking '" + at() + "'\r\n");
            if (terminators > 0) {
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
        blanks = 0;
        terminators = 0;
    }
}

void Simulator::DoAcheck(const ArgList& args)
{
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
    if (!file->area) {
        Print("Current room has no Area associated - no scan performed\r\n");
        return;
    }
    AreaChecker checker([this](const std::string& text) { Output(text); });
    checker.CheckArea(*file, *file->area, verbose);
}

} // namespace Diku
