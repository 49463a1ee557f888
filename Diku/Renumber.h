#pragma once
// Gives an area's records new consecutive virtual numbers from a chosen base and rewrites the
// references between its records to match.

#include <map>
#include <string>
#include <vector>

namespace Diku {

class AreFile;

// Old to new virtual numbers of one record kind.
class RenumberMap {
public:
    explicit RenumberMap(int base) : next(base) {}

    // The new number of old. An unknown old number gets the next free one when assign is set and
    // is otherwise returned unchanged (a reference to another area, or to a kind not renumbered).
    int Translate(int old, bool assign);

    bool Empty() const { return numbers.empty(); }
    int Next() const { return next; }
    const std::map<int, int>& Numbers() const { return numbers; }

private:
    std::map<int, int> numbers;
    int next;
};

// Which passes run; the renumber dialog's five boxes.
struct RenumberSwitches {
    bool doMobiles = true;
    bool doRooms = true;
    bool doShops = true;
    bool doThings = true;
    bool doZone = true;
};

constexpr int RenumberBaseMin = 1;
constexpr int RenumberBaseMax = 60000;

// A reference from the area to a number outside it that renumbering from a base would give to
// one of the area's own records: afterwards it would lead into the area instead.
struct CapturedReference {
    std::string from;  // "Room #3052's west exit"
    std::string kind;  // "room", "object", "mobile"
    int number = 0;

    std::string Text() const;
};

// Every such reference, in file order; renumbering itself does not look.
std::vector<CapturedReference> FindCapturedReferences(const AreFile& area, int baseId,
                                                      const RenumberSwitches& switches = {});

// Renumbers the area from baseId. A base outside RenumberBaseMin..RenumberBaseMax changes nothing
// and gives false.
bool Renumber(AreFile& area, int baseId, const RenumberSwitches& switches = {});

} // namespace Diku
