#include "Diku/Diagnostics.h"

#include "Diku/DikuItem.h"

#include <cstdio>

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

void Report(int line, const std::string& text)
{
    if (Sink())
        Sink()(text);
    else
        std::fwrite(text.data(), 1, text.size(), stderr);
    if (!FindingReceiver())
        return;
    const ReadingScope* scope = CurrentScope();
    const std::string file = scope ? scope->Path() : std::string();
    if (line <= 0 && scope)
        line = scope->Line();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string message = text.substr(start, end - start);
        while (!message.empty() && (message.back() == '\r' || message.back() == ' '))
            message.pop_back();
        if (!message.empty())
            FindingReceiver()(ReadingFinding(message, file, line));
        start = end + 1;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

void Diagnose(const std::string& text)
{
    Report(0, text);
}

void DiagnoseAt(int line, const std::string& text)
{
    Report(line, text);
}

void ReportGuess(DikuItem& record, const char* kind, int line, const std::string& what)
{
    if (record.DamagedLine() != 0)
        return;
    record.SetDamagedLine(line > 0 ? line : 1);
    std::string text = std::string(kind) + " #" + std::to_string(record.GetVnum());
    if (line > 0)
        text += " (line " + std::to_string(line) + ")";
    text += ": " + what + "; the record is kept as read\n";
    DiagnoseAt(line, text);
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink)
{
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

int ReadingScope::Line() const
{
    const int line = reader.Line();
    const std::size_t pos = reader.Pos();
    if (line > 1 && pos > start && pos - start <= text.size() && text[pos - start - 1] == '\n')
        return line - 1;
    return line;
}

Finding ReadingFinding(const std::string& message, const std::string& file, int line)
{
    Finding f;
    f.file = file;
    f.line = line;
    // What a reader only remarks on ("Note: 3 comment lines kept as they stand") is no warning.
    f.severity = message.compare(0, 6, "Note: ") == 0 ? Severity::Note : Severity::Warning;
    f.rule = "reading";
    f.message = message;
    // The readers name their record as "Room #3001" at the start of the message.
    static const char* const kinds[][2] = {
        {"Room #", "room"}, {"Mobile #", "mobile"}, {"Object #", "object"}, {"Shop #", "shop"}, {"Zone #", "zone"}};
    for (const auto& k : kinds) {
        const std::string prefix = k[0];
        if (message.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::size_t i = prefix.size();
        const bool negative = i < message.size() && message[i] == '-';
        if (negative)
            ++i;
        if (i >= message.size() || !IsDigit(message[i]))
            break;
        long long v = 0;
        for (; i < message.size() && IsDigit(message[i]) && v <= 2147483648LL; ++i)
            v = v * 10 + (message[i] - '0');
        if (negative)
            v = -v;
        if (v < -2147483648LL || v > 2147483647LL)
            break;
        f.kind = k[1];
        f.vnum = static_cast<int>(v);
        break;
    }
    return f;
}

DiagnosticCapture::DiagnosticCapture()
{
    previous = SetDiagnosticSink([this](const std::string& t) { text += t; });
    previousFindings = SetFindingSink([this](const Finding& f) { findings.push_back(f); });
}

DiagnosticCapture::~DiagnosticCapture()
{
    SetDiagnosticSink(std::move(previous));
    SetFindingSink(std::move(previousFindings));
}

} // namespace Diku
