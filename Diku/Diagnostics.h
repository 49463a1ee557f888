#pragma once
// Where reading problems go. Standard error by default; the application and the CLI capture them.

#include <functional>
#include <string>

namespace Diku {

using DiagnosticSink = std::function<void(const std::string& text)>;

// Writes text as it is (callers add the line feed the message needs).
void Diagnose(const std::string& text);

// Replaces the sink; returns the previous one. An empty sink restores standard error.
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);

// Gathers every message written while it lives, then restores the previous sink.
class DiagnosticCapture {
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;
    const std::string& Text() const { return text; }

private:
    std::string text;
    DiagnosticSink previous;
};

} // namespace Diku
