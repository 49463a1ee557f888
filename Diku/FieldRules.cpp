/*
 * Validates an edited record's fields before they are saved, returning one FieldProblem per bad
 * field. CheckFields makes a Checker that tests every field when there is no earlier copy. With an
 * earlier copy, it tests only the fields that differ from it. It checks the number and name, then
 * dispatches on the record's dynamic kind. Text fields are split into lines, and a line ending in
 * "~" or made of a record head such as "#3001" is flagged as breaking the file. Range and dice
 * problems are only flagged for the user.
 */
#include "Diku/FieldRules.h"

#include <algorithm>
#include <climits>

#include "Diku/Mobile.h"
#include "Diku/NameTable.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"

namespace Diku {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Counts the run of digits starting at at; zero when at is at the end or on a non-digit.
std::size_t Digits(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - at;
}

bool IsRecordHead(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    // After trailing blanks are trimmed, "#3001" matches, while "#" and "#30a" do not.
    return line.size() >= 2 && line[0] == '#' && Digits(line, 1) == line.size() - 1;
}

bool EndsInTilde(std::string_view line)
{
    // "abc~ \r" counts as ending in a tilde once trailing blanks are trimmed.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return !line.empty() && line.back() == '~';
}

std::string Between(int low, int high)
{
    return "Enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

// Collects the problems of the fields that changed.
class Checker {
public:
    explicit Checker(bool all) : all(all) {}

    template <class V>
    bool Changed(const V& now, const V* was) const
    {
        // With no earlier value, or when checking everything, every field counts as changed.
        return all || !was || !(now == *was);
    }

    void Text(const char* field, const std::string& now, const std::string* was)
    {
        if (!Changed(now, was))
            return;
        // Checks each line, including the last one after the final newline. The first bad line
        // ends the check, so a field gets at most one problem. An empty text passes.
        std::string_view rest(now);
        while (true) {
            const std::size_t nl = rest.find('\n');
            const std::string_view line = rest.substr(0, nl);
            if (EndsInTilde(line))
                return Add(field, std::string("A line of ") + field + " cannot end with ~", true);
            if (IsRecordHead(line))
                return Add(field, std::string("A line of ") + field + " cannot be a record number alone", true);
            if (nl == std::string_view::npos)
                return;
            rest.remove_prefix(nl + 1);
        }
    }

    // A message the game reads to its first "~", wherever it stands.
    void Message(const char* field, const std::string& now, const std::string* was)
    {
        // A tilde anywhere in a message is one problem; otherwise the message gets the same
        // per-line checks as Text.
        if (Changed(now, was) && now.find('~') != std::string::npos)
            Add(field, std::string(field) + " cannot hold ~", true);
        else
            Text(field, now, was);
    }

    void Range(const char* field, int now, const int* was, int low, int high)
    {
        // A Level of 130 yields "Enter an integer between 0 and 127."; the bounds 0 and INT_MAX
        // give the shorter positive-integer wording.
        if (Changed(now, was) && (now < low || now > high))
            Add(field, high == INT_MAX && low == 0 ? "Enter a positive integer." : Between(low, high));
    }

    void Dice(const char* field, const std::string& now, const std::string* was)
    {
        if (Changed(now, was) && !IsDice(now))
            Add(field, "Enter dice as NdM+K, such as 3d8+10.");
    }

    void ExtraDescs(const std::vector<ExtraDesc>& now, const std::vector<ExtraDesc>* was)
    {
        for (const ExtraDesc& d : now) {
            // A description equal to any earlier one, at any position, is skipped, so reordering
            // alone raises nothing; a new or altered one has both of its texts checked.
            if (!all && was && std::find(was->begin(), was->end(), d) != was->end())
                continue;
            Text("Keywords", d.keywords, nullptr);
            Text("Description", d.description, nullptr);
        }
    }

    std::vector<FieldProblem> problems;

private:
    void Add(const char* field, std::string message, bool breaksFile = false)
    {
        // Range and dice problems use the default false; only the tilde and record-head problems
        // break the file.
        problems.push_back({field, std::move(message), breaksFile});
    }
    bool all;
};

template <class T>
const T* Same(const DikuItem* before)
{
    // Null when there is no earlier record or it is of another kind, which makes every field of
    // the edited record count as changed.
    return dynamic_cast<const T*>(before);
}

// Pointer to a member of the earlier record, or none.
template <class T, class M>
const M* Was(const T* before, M T::*member)
{
    return before ? &(before->*member) : nullptr;
}

void CheckRoom(Checker& c, const Room& r, const Room* b)
{
    c.Text("Desc", r.description, Was(b, &Room::description));
    for (const Exit& e : r.exits) {
        // Exits are matched by equality anywhere in the earlier list, as extra descriptions are.
        if (b && std::find(b->exits.begin(), b->exits.end(), e) != b->exits.end())
            continue;
        c.Text("Keywords", e.keywords, nullptr);
        c.Text("Description", e.description, nullptr);
    }
    c.ExtraDescs(r.extraDescs, Was(b, &Room::extraDescs));
}

void CheckMobile(Checker& c, const Mobile& m, const Mobile* b)
{
    c.Text("Act", m.action, Was(b, &Mobile::action));
    c.Text("View", m.view, Was(b, &Mobile::view));
    c.Text("Desc", m.description, Was(b, &Mobile::description));
    c.Text("Sound", m.sound, Was(b, &Mobile::sound));
    c.Text("Distant", m.distantSound, Was(b, &Mobile::distantSound));
    c.Range("Level", m.level, Was(b, &Mobile::level), 0, 127);
    c.Range("Speed", m.speed, Was(b, &Mobile::speed), 1, 12);
    c.Range("THAC0", m.thac0, Was(b, &Mobile::thac0), -20, 20);
    c.Dice("Damage", m.damage, Was(b, &Mobile::damage));
    c.Range("AC", m.armorClass, Was(b, &Mobile::armorClass), -20, 20);
    c.Dice("HPs", m.hitPoints, Was(b, &Mobile::hitPoints));
    c.Range("Align", m.alignment, Was(b, &Mobile::alignment), -1000, 1000);
}

void CheckThing(Checker& c, const Thing& t, const Thing* b)
{
    c.Text("Act", t.action, Was(b, &Thing::action));
    c.Text("View", t.view, Was(b, &Thing::view));
    c.Text("Use", t.use, Was(b, &Thing::use));
    c.Range("Weight", t.weight, Was(b, &Thing::weight), 0, INT_MAX);
    c.Range("Cost", t.cost, Was(b, &Thing::cost), 0, INT_MAX);
    c.ExtraDescs(t.extraDescs, Was(b, &Thing::extraDescs));
}

void CheckShop(Checker& c, const Shop& s, const Shop* b)
{
    c.Message("Keeper No Item", s.keeperNoItem, Was(b, &Shop::keeperNoItem));
    c.Message("Seller No Item", s.sellerNoItem, Was(b, &Shop::sellerNoItem));
    c.Message("Wrong Type", s.wrongType, Was(b, &Shop::wrongType));
    c.Message("Keeper Broke", s.keeperBroke, Was(b, &Shop::keeperBroke));
    c.Message("Seller Broke", s.sellerBroke, Was(b, &Shop::sellerBroke));
    c.Message("Tell Buy", s.tellBuy, Was(b, &Shop::tellBuy));
    c.Message("Tell Sell", s.tellSell, Was(b, &Shop::tellSell));
    // The game's day has hours 0 to 23; a shop may close past midnight, up to hour 28, the
    // "never closes" of the stock shops.
    c.Range("Open", s.open1, Was(b, &Shop::open1), 0, 23);
    c.Range("Close", s.close1, Was(b, &Shop::close1), 0, 28);
    c.Range("Open", s.open2, Was(b, &Shop::open2), 0, 23);
    c.Range("Close", s.close2, Was(b, &Shop::close2), 0, 28);
}

void CheckZone(Checker& c, const Zone& z, const Zone* b)
{
    c.Text("Author", z.author, Was(b, &Zone::author));
    for (const ZoneItem& item : z.items) {
        if (b && std::find(b->items.begin(), b->items.end(), item) != b->items.end())
            continue;
        // Only E items are range-checked, and only on args[3]. Such an item is expected to carry
        // at least four arguments.
        if (item.letter == 'E')
            c.Range("EqPos", item.args[3], nullptr, 0, WearPositionNames.count - 1);
    }
}

} // namespace

std::string FieldProblem::Text() const
{
    // The tilde messages name their field themselves.
    if (message.find(field) != std::string::npos)
        return message;
    return field + ": " + message;
}

bool IsDice(std::string_view text)
{
    std::size_t at = 0;
    const std::size_t count = Digits(text, at);
    // Accepts "3d8", "3D8" and "3d8-2". It rejects "d8", "3d" and "3d8+" because each of the three
    // numbers needs at least one digit, and rejects any text after the bonus.
    if (count == 0)
        return false;
    at += count;
    if (at >= text.size() || (text[at] != 'd' && text[at] != 'D'))
        return false;
    ++at;
    const std::size_t sides = Digits(text, at);
    if (sides == 0)
        return false;
    at += sides;
    if (at == text.size())
        return true;
    if (text[at] != '+' && text[at] != '-')
        return false;
    ++at;
    const std::size_t bonus = Digits(text, at);
    return bonus > 0 && at + bonus == text.size();
}

bool BreaksTildeText(std::string_view text)
{
    // Checks unconditionally, since there is no earlier text to compare with.
    Checker c(true);
    c.Text("text", std::string(text), nullptr);
    return !c.problems.empty();
}

std::vector<FieldProblem> CheckFields(const DikuItem& edited, const DikuItem* before)
{
    // Without an earlier record every field is checked, as for a new record.
    Checker c(before == nullptr);
    const int vnum = edited.GetVnum();
    // A local copy, so that the pointer passed to Range stays valid during the call.
    const int wasVnum = before ? before->GetVnum() : 0;
    c.Range("VNum", vnum, before ? &wasVnum : nullptr, 0, INT_MAX);
    const std::string& name = edited.NameRef();
    c.Text("Name", name, before ? &before->NameRef() : nullptr);
    if (const auto* r = dynamic_cast<const Room*>(&edited))
        CheckRoom(c, *r, Same<Room>(before));
    else if (const auto* m = dynamic_cast<const Mobile*>(&edited))
        CheckMobile(c, *m, Same<Mobile>(before));
    else if (const auto* t = dynamic_cast<const Thing*>(&edited))
        CheckThing(c, *t, Same<Thing>(before));
    else if (const auto* s = dynamic_cast<const Shop*>(&edited))
        CheckShop(c, *s, Same<Shop>(before));
    else if (const auto* z = dynamic_cast<const Zone*>(&edited))
        CheckZone(c, *z, Same<Zone>(before));
    return c.problems;
}

} // namespace Diku
