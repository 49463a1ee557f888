#pragma once
// One thing found wrong in a world: a reading problem or a broken reference. Every tool that
// reports on world files uses this one shape, so that a terminal, a CI log and the Problems pane
// all lead the builder to the same file, line and record.

#include <string>
#include <vector>

namespace Diku {

enum class Severity { Error, Warning, Note };

// "error", "warning", "note".
const char* SeverityName(Severity severity);

struct Finding {
    std::string file;      // the path the file was read from, as the caller named it
    int line = 0;          // 1-based; 0 when the place is not known
    Severity severity = Severity::Warning;
    std::string rule;      // short name of what was checked ("exit-target"), "reading" for reading problems
    std::string kind;      // the record's kind as its file names it ("room", "object"); empty when no record
    int vnum = 0;          // the record's virtual number, meaningful only with a kind
    int nth = 0;           // which of the records with that number in this file (0: the first)
    // The part of the record it is about, by position: an exit among the room's exits, a command
    // among the zone's; -1 for none (the record as a whole).
    int exit = -1;
    int command = -1;
    std::string message;   // one line, no line end

    bool HasRecord() const { return !kind.empty(); }
};

// "<file>:<line>: <severity>: <message> [<rule>]", the form compilers use; without ":<line>"
// when the line is not known. No line end.
std::string FormatFinding(const Finding& finding);

// The findings as one JSON array of objects with the members file, line, severity, rule, kind,
// vnum and message; line, kind and vnum are null where not known. Ends in a line feed.
std::string FindingsToJson(const std::vector<Finding>& findings);

// A text as a JSON string literal, quotes included; bytes that are not valid UTF-8 come out as
// the replacement character, so that the output always parses.
std::string JsonString(const std::string& text);

} // namespace Diku
