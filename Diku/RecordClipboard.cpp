/*
 * Turns one record into clipboard text and back. ClipboardText writes the section name, a carriage
 * return, the record and, for a placed room, a layout line. ReadClipboardRecord reads that same
 * shape into a record the caller made. PastedRecord chains the steps a paste needs: a fresh record
 * from the target file, the read, FitPastedRoom to drop a map position that would overlap, then
 * the field check.
 */
#include "Diku/RecordClipboard.h"

#include <sstream>

#include "Diku/EditCommand.h"
#include "Diku/FieldRules.h"
#include "Diku/Room.h"
#include "Diku/TextReader.h"

namespace Diku {

std::string ClipboardText(const DikuItem& item)
{
    std::ostringstream out;
    out << item.SectionName() << '\r';
    item.Write(out);
    // The layout line is written only when the room has some non-zero placement value; an unplaced
    // room's text is just its record.
    if (const auto* room = dynamic_cast<const Room*>(&item))
        if (room->level || room->top || room->left || room->bottom || room->right)
            out << "#LAYOUT " << room->level << ' ' << room->top << ' ' << room->left << ' ' << room->bottom << ' '
                << room->right << '\n';
    return out.str();
}

std::string ClipboardTag(const std::string& text)
{
    TextReader in(TextReader::Normalize(text));
    std::string tag;
    if (!in.ReadWord(tag))
        return {};
    return tag;
}

bool ReadClipboardRecord(const std::string& text, DikuItem& record)
{
    TextReader in(TextReader::Normalize(text));
    std::string tag;
    char c = 0;
    // After the tag, the next non-blank character must be '#'. It is consumed here, so Read starts
    // just past it.
    if (!in.ReadWord(tag) || !in.GetNonBlank(c) || c != '#')
        return false;
    record.Read(in);
    std::string word;
    auto* room = dynamic_cast<Room*>(&record);
    int place[5] = {0, 0, 0, 0, 0};
    // The layout line is looked for only after a read that did not fail. A missing or partial line
    // leaves the layout as Read set it, and the function still returns true.
    if (room && !in.Failed() && in.ReadWord(word) && word == "#LAYOUT") {
        bool whole = true;
        for (int& v : place)
            whole = whole && in.ReadInt(v);
        if (whole)
            room->SetLayout(place[0], place[1], place[3], place[2], place[4]);
    }
    return true;
}

void FitPastedRoom(const DikuFileBase& target, DikuItem& record)
{
    auto* room = dynamic_cast<Room*>(&record);
    // A room with top, left, bottom and right all zero has no map position to test; level alone
    // does not count.
    if (!room || !(room->top || room->left || room->bottom || room->right))
        return;
    for (int i = 0; i < target.Count(); ++i) {
        const auto* other = dynamic_cast<const Room*>(target.At(i));
        if (!other || other == room || other->level != room->level)
            continue;
        // The comparisons are strict, so rectangles that only share an edge do not overlap: left 0
        // right 10 beside left 10 right 20 gives 10 < 10, which is false.
        const bool overlaps = other->left < room->right && room->left < other->right && other->top < room->bottom &&
                              room->top < other->bottom;
        if (overlaps) {
            room->SetLayout(0, 0, 0, 0, 0);
            return;
        }
    }
}

std::unique_ptr<DikuItem> PastedRecord(const std::string& text, const DikuFileBase& target, std::string& problem)
{
    // Cleared first, so a null result with an empty problem means the text held no readable
    // record.
    problem.clear();
    std::unique_ptr<DikuItem> record = target.MakeItem();
    if (!record || !ReadClipboardRecord(text, *record))
        return nullptr;
    FitPastedRoom(target, *record);
    // Only the first problem found is reported.
    const std::vector<FieldProblem> problems = CheckFields(*record, nullptr);
    if (!problems.empty()) {
        problem = RecordLabel(*record) + ": " + problems.front().Text();
        return nullptr;
    }
    return record;
}

} // namespace Diku
