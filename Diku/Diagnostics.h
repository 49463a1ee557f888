#pragma once
// Where reading problems go. Standard error by default; the application and the CLI capture them,
// as text and, beside it, as findings that carry the file and line they were found at.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Diku/Finding.h"

namespace Diku {

class TextReader;
class DikuItem;

using DiagnosticSink = std::function<void(const std::string& text)>;
using FindingSink = std::function<void(const Finding& finding)>;

// Writes text as it is (callers add the line feed the message needs). Inside a ReadingScope each
// line of it is also a finding at the scope's file and the reader's line.
void Diagnose(const std::string& text);
// The same for a reader that knows the problem's line better than the reading position tells.
void DiagnoseAt(int line, const std::string& text);

// A reading that had to guess ("Room", record, line, what it met): reported like the other
// reading problems and the record marked damaged, so that every writer keeps it as it was read.
// A record reports its first guess only: after it every later field is a guess as well.
void ReportGuess(DikuItem& record, const char* kind, int line, const std::string& what);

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

private:
    std::string path;
    const TextReader& reader;
    std::string_view text;   // the reader's text from where the scope began
    std::size_t start;
    ReadingScope* outer;
};

// The finding a reading message makes: a warning of the rule "reading", its kind and number taken
// from a leading "Room #3001" where the message names its record.
Finding ReadingFinding(const std::string& message, const std::string& file, int line);

// Gathers every message written while it lives, then restores the previous sinks.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;
    const std::string& Text() const { return text; }
    // One per message line, in the order written; file and line are empty and 0 for messages
    // written outside a ReadingScope.
    const std::vector<Finding>& Findings() const { return findings; }

private:
    std::string text;
    std::vector<Finding> findings;
    DiagnosticSink previous;
    FindingSink previousFindings;
};

} // namespace Diku
