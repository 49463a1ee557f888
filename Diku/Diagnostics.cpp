/*
 * Sends every reading problem two ways: as text to the diagnostic sink (standard error while it is
 * empty), and as a Finding to the finding receiver when one is set. The two sinks and the
 * innermost ReadingScope are function-local statics shared by every caller. A ReadingScope links
 * itself in on construction and puts back its outer scope on destruction, so scopes must end in
 * the reverse order they began. DiagnosticCapture installs both sinks for its lifetime and then
 * restores the ones it replaced.
 */
#include "Diku/Diagnostics.h"

#include <cstdio>

#include "Diku/DikuItem.h"
#include "Diku/RecordKinds.h"
#include "Diku/TextReader.h"

namespace Diku {

namespace {
DiagnosticSink& Sink()
{
    static DiagnosticSink sink;
    return sink;
}

FindingSink& FindingReceiver()
{
    static FindingSink sink;
    return sink;
}

ReadingScope*& CurrentScope()
{
    static ReadingScope* scope = nullptr;
    return scope;
}

constexpr int NoKind = -1;

int KindIndexOf(const DikuItem& record)
{
    const KindInfo* kind = KindOf(record);
    return kind ? static_cast<int>(kind->kind) : NoKind;
}

// The kind fills the upper 32 bits and the number's bits the lower, so kind 2 with vnum 3001 gives
// (2 << 32) | 3001; a negative vnum keeps its own bit pattern in the low word.
unsigned long long Key(int kind, int vnum)
{
    return (static_cast<unsigned long long>(static_cast<unsigned>(kind)) << 32) | static_cast<unsigned>(vnum);
}

// The one way out for every reading problem: the text as the builder reads it, and the finding.
void Deliver(Severity severity, const DikuItem* record, int kind, int vnum, int line, const std::string& message)
{
    const std::string text = message + "\n";
    if (Sink())
        Sink()(text);
    else
        std::fwrite(text.data(), 1, text.size(), stderr);
    if (!FindingReceiver())
        return;
    const ReadingScope* scope = ReadingScope::Current();
    Finding f;
    f.file = scope ? scope->Path() : std::string();
    // A line the reporter gave wins; otherwise the scope's current line is used, and 0 outside any
    // scope.
    f.line = line > 0 ? line : scope ? scope->Line() : 0;
    f.severity = severity;
    f.rule = "reading";
    if (kind != NoKind) {
        f.kind = InfoOf(static_cast<RecordKind>(kind)).singular;
        f.vnum = vnum;
        f.nth = scope ? scope->Nth(record, kind, vnum) : 0;
    }
    // A message holds one line; what a file put into it (a CR of its own, trailing blanks) is not
    // part of what the finding says.
    const std::size_t end = message.find('\n');
    f.message = message.substr(0, end);
    // When nothing is left after trimming, no finding is delivered, although the text was still
    // written above.
    while (!f.message.empty() && (f.message.back() == '\r' || f.message.back() == ' '))
        f.message.pop_back();
    if (!f.message.empty())
        FindingReceiver()(f);
}

} // namespace

void ReportProblem(const DikuItem& record, int line, const std::string& message)
{
    Deliver(Severity::Warning, &record, KindIndexOf(record), record.GetVnum(), line, message);
}

void ReportProblem(RecordKind kind, int vnum, int line, const std::string& message)
{
    Deliver(Severity::Warning, nullptr, static_cast<int>(kind), vnum, line, message);
}

void ReportProblem(int line, const std::string& message)
{
    Deliver(Severity::Warning, nullptr, NoKind, 0, line, message);
}

void ReportNote(int line, const std::string& message)
{
    Deliver(Severity::Note, nullptr, NoKind, 0, line, message);
}

void ReportGuess(DikuItem& record, int line, const std::string& what)
{
    // A nonzero damaged line means an earlier guess was already reported; a line of 0 is stored as
    // 1 so that the mark stays nonzero.
    if (record.DamagedLine() != 0)
        return;
    record.SetDamagedLine(line > 0 ? line : 1);
    const KindInfo* kind = KindOf(record);
    std::string text = std::string(kind ? kind->title : "Record") + " #" + std::to_string(record.GetVnum());
    if (line > 0)
        text += " (line " + std::to_string(line) + ")";
    text += ": " + what + "; the record is kept as read";
    ReportProblem(record, line, text);
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink)
{
    // The old sink is moved out before the new one goes in, so the caller can hand it back later
    // to restore it.
    DiagnosticSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

FindingSink SetFindingSink(FindingSink sink)
{
    FindingSink old = std::move(FindingReceiver());
    FindingReceiver() = std::move(sink);
    return old;
}

ReadingScope::ReadingScope(std::string p, const TextReader& r)
    : path(std::move(p)), reader(r), text(r.Rest()), start(r.Pos()), outer(CurrentScope())
{
    CurrentScope() = this;
}

ReadingScope::~ReadingScope()
{
    CurrentScope() = outer;
}

ReadingScope* ReadingScope::Current()
{
    return CurrentScope();
}

int ReadingScope::Line() const
{
    const int line = reader.Line();
    const std::size_t pos = reader.Pos();
    if (line > 1 && pos > start && pos - start <= text.size() && text[pos - start - 1] == '\n')
        return line - 1;
    return line;
}

void ReadingScope::RecordRead(const DikuItem& record, int kind)
{
    read.push_back(Key(kind, record.GetVnum()));
    lastRead = &record;
}

int ReadingScope::Nth(const DikuItem* record, int kind, int vnum) const
{
    // The counts catch up with `read` only here, from `counted` onward, so reading itself only
    // appends.
    for (; counted < read.size(); ++counted)
        ++counts[read[counted]];
    auto it = counts.find(Key(kind, vnum));
    const int before = it == counts.end() ? 0 : it->second;
    // With two records #3001 already read, naming the last one gives 1 (the second); a null or
    // different record gives 2, the one still being read.
    return record && record == lastRead && before > 0 ? before - 1 : before;
}

void NoteRecordRead(const DikuItem& record)
{
    if (ReadingScope* scope = CurrentScope()) {
        const int kind = KindIndexOf(record);
        if (kind != NoKind)
            scope->RecordRead(record, kind);
    }
}

DiagnosticCapture::DiagnosticCapture()
{
    // Both lambdas capture this, which is why copying is deleted; the destructor must run before
    // the object goes away.
    previous = SetDiagnosticSink([this](const std::string& t) { text += t; });
    previousFindings = SetFindingSink([this](const Finding& f) { findings.push_back(f); });
}

DiagnosticCapture::~DiagnosticCapture()
{
    SetDiagnosticSink(std::move(previous));
    SetFindingSink(std::move(previousFindings));
}

} // namespace Diku
