#pragma once
// The reference checker: reads the records of several files as one world and finds the numbers
// that lead nowhere — exits and teleports to rooms that are not there, zone resets and shops that
// name missing mobiles, objects and rooms, numbers used twice — and, when asked, exits with no way
// back and rooms no exit leads to. It changes nothing.

#include <memory>
#include <string>
#include <vector>

#include "Diku/AreFile.h"
#include "Diku/Finding.h"
#include "Diku/RecordKinds.h"

namespace Diku {

// One file of the world to check: the record files it holds and the text they were read from.
struct CheckedFile {
    std::string path;
    // The text the records were read from; findings take their lines from it. Empty: no lines.
    std::string text;
    // The kind of a stand-alone record file ("room" for ".wld"), or empty for an area file.
    std::string kind;
    // Its record files by kind (RecordKind's order); null for the kinds it does not hold.
    std::array<const DikuFileBase*, RecordKindCount> records{};
    // What the readers reported, as they reported it; listed again among the findings.
    std::vector<Finding> readingProblems;

    const DikuFileBase* RecordsOf(RecordKind kind) const { return records[static_cast<std::size_t>(kind)]; }
};

struct RefCheckOptions {
    bool oneWay = false;       // notes on exits whose room has no exit back
    bool unreachable = false;  // notes on rooms that no exit or teleport leads to
};

struct RefCheckResult {
    // By file, in the order the files were given, then by line.
    std::vector<Finding> findings;
    // Kinds of which no checked file holds a record ("object") although records name them: those
    // numbers were not checked, since every one would be reported. With the count of such numbers.
    struct Unchecked {
        std::string kind;
        int references = 0;
    };
    std::vector<Unchecked> notChecked;
    int errors = 0;
    int warnings = 0;
    int notes = 0;
};

RefCheckResult CheckReferences(const std::vector<CheckedFile>& files, const RefCheckOptions& options = {});

// The record files of an area as a checked file.
CheckedFile CheckedArea(const std::string& path, const AreFile& area, std::string text);

// A world file read for checking: its records in an area of their own, and what the check needs.
struct LoadedWorldFile {
    std::unique_ptr<AreFile> area;
    CheckedFile checked;
};

// Reads an area file (kind empty) or a stand-alone record file of a kind (a singular name of
// RecordKinds: "room"); its reading problems become findings instead of reaching standard error.
// False when the file cannot be read.
bool LoadWorldFile(const std::string& path, const std::string& kind, LoadedWorldFile& out);

} // namespace Diku
