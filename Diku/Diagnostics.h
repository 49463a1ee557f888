#pragma once
// Where reading problems go. A reader reports each problem with what it knows of it — the record
// it lies in, the line — and the message as the builder reads it; nothing is taken back out of
// the text. The text goes to standard error by default; the application and the CLI capture it,
// and beside it the findings, which take the file (and, where the reader gave none, the line)
// from the reading scope.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Diku/Finding.h"

namespace Diku {

class TextReader;
class DikuItem;
enum class RecordKind;

using DiagnosticSink = std::function<void(const std::string& text)>;
using FindingSink = std::function<void(const Finding& finding)>;

// The message is one line without its line end. line 0: the line the reader is on.
// A problem of a record being read (or just read): its kind and number are the record's.
void ReportProblem(const DikuItem& record, int line, const std::string& message);
// A problem of a record known by kind and number only, such as one that is left out.
void ReportProblem(RecordKind kind, int vnum, int line, const std::string& message);
// A problem outside any record: a stray line before the first record, an unknown section.
void ReportProblem(int line, const std::string& message);
// A remark that is no warning ("3 comment lines kept as they stand").
void ReportNote(int line, const std::string& message);

// A reading that had to guess (record, line, what it met): reported as
// "Room #3001 (line 12): <what>; the record is kept as read" and the record marked damaged, so
// that every writer keeps it as it was read. A record reports its first guess only: after it
// every later field is a guess as well.
void ReportGuess(DikuItem& record, int line, const std::string& what);

// Replaces the sink; returns the previous one. An empty sink restores standard error.
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);
// Replaces the receiver of findings; returns the previous one. Empty: nobody receives them.
FindingSink SetFindingSink(FindingSink sink);

// Names the file being read while it lives, so that the problems its readers report carry the
// file and the line. The reader must outlive the scope and its text must not change meanwhile.
class ReadingScope {
public:
    ReadingScope(std::string path, const TextReader& reader);
    ~ReadingScope();
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

    const std::string& Path() const { return path; }
    // The line the reader is on; when it has just passed a line end, the line it finished, since
    // that is the line a reader complains about after taking it whole.
    int Line() const;

    // Counts a record that has been read: problems reported after it of the same kind and number
    // lie in a later record, unless they name this one.
    void RecordRead(const DikuItem& record, int kind);
    // Which of the records of this kind and number read in the scope a problem lies in (0: the
    // first): the record counted last when it is the one named, else the one being read.
    int Nth(const DikuItem* record, int kind, int vnum) const;

    // The scope the readers report into now; null outside any.
    static ReadingScope* Current();

private:
    std::string path;
    const TextReader& reader;
    std::string_view text;   // the reader's text from where the scope began
    std::size_t start;
    ReadingScope* outer;
    // The kind and number of every record read so far, in order; counted by key only once a
    // problem asks (most files have none, and reading must stay cheap), up to `counted`.
    std::vector<unsigned long long> read;
    mutable std::unordered_map<unsigned long long, int> counts;
    mutable std::size_t counted = 0;
    const DikuItem* lastRead = nullptr;
};

// Tells the current reading scope, if any, that a record has been read, so that the problems of
// records sharing a number name the right one.
void NoteRecordRead(const DikuItem& record);

// Gathers every message written while it lives, then restores the previous sinks.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;
    const std::string& Text() const { return text; }
    // One per message, in the order written; file and line are empty and 0 for messages
    // written outside a ReadingScope without a line.
    const std::vector<Finding>& Findings() const { return findings; }

private:
    std::string text;
    std::vector<Finding> findings;
    DiagnosticSink previous;
    FindingSink previousFindings;
};

} // namespace Diku
