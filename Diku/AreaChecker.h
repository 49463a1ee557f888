#pragma once
// acheck: looks through an area's texts for the typing conventions of the game's world files
// (two blanks after a sentence, none before punctuation, indented paragraphs, title case) and
// reports each suspect place with a short excerpt. It changes nothing.

#include <cstddef>
#include <functional>
#include <string>

#include "Diku/AreFile.h"

namespace Diku {

class AreaChecker {
public:
    // Receives each message line (CR LF at its end).
    using Sink = std::function<void(const std::string& text)>;
    explicit AreaChecker(Sink sink) : out(std::move(sink)) {}

    // Rooms of roomFile, then the area's mobiles, objects, zones and shops.
    void CheckArea(const DikuFile<Room>& roomFile, const AreFile& area, bool verbose);
    // Each section prints its heading, then only the records (and their parts) that have findings.
    void CheckRooms(const DikuFile<Room>& roomFile, bool verbose);
    void CheckMobiles(const DikuFile<Mobile>& mobileFile, bool verbose);
    void CheckObjects(const DikuFile<Thing>& objectFile, bool verbose);
    void CheckZones(const DikuFile<Zone>& zoneFile, bool verbose);
    void CheckShops(const DikuFile<Shop>& shopFile, bool verbose);
    // indent: the blanks expected before a paragraph's first letter (2 for rooms and extras).
    // placeholders: "%s" and "%d" are words the game fills in (shop messages), not punctuation.
    void CheckDescription(const std::string& text, bool verbose, int indent, bool placeholders = false);
    void CheckTitle(const std::string& text);

    // True when the word at position is one that a title writes in lower case ("of", "the").
    static bool IsSmallWord(const std::string& text, std::size_t position);

private:
    // A finding first prints the record and the part it belongs to, so that a clean record
    // prints nothing.
    void Say(const std::string& text);
    void Section(const std::string& heading);
    void Record(const std::string& heading);
    void Part(const std::string& heading);
    Sink out;
    std::string pendingRecord;
    std::string pendingPart;
};

} // namespace Diku
