#pragma once
// The one check of the values a builder may give a record's fields, whatever way they get in: an
// editor's OK, Replace All, Paste, the console, the map or an import. Ranges follow the record
// formats and what the game accepts. Only fields that differ from the record as it stood are held
// to them: real files carry values outside the ranges, and those stay as read while untouched.

#include <string>
#include <string_view>
#include <vector>

namespace Diku {

class DikuItem;

struct FieldProblem {
    std::string field;    // the editor's label without its colon: "HPs", "Weight", "Open"
    std::string message;  // the editors' sentence: "Enter an integer between 0 and 23."
    // The value would damage the saved file (a text the reader would end early), beyond being
    // outside what the game takes.
    bool breaksFile = false;

    // "HPs: Enter dice as NdM+K, such as 3d8+10."
    std::string Text() const;
    bool operator==(const FieldProblem&) const = default;
};

// The problems of the fields of `edited` that differ from `before` (every field when there is no
// before: a new record, a pasted one). `before` is a record of the same kind.
std::vector<FieldProblem> CheckFields(const DikuItem& edited, const DikuItem* before);

// "3d8+10", "1d6", "0d0+1", "2d4-1": digits, "d", digits, and an optional signed number.
bool IsDice(std::string_view text);
// A text kept between tildes would end early, or let the reader take its line for the next
// record: a line that ends in "~" (blanks after it aside) or that is a record's "#<number>" alone.
bool BreaksTildeText(std::string_view text);

} // namespace Diku
