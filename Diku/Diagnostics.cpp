#include "Diku/Diagnostics.h"

#include <cstdio>

namespace Diku {

namespace {
DiagnosticSink& Sink()
{
    static DiagnosticSink sink;
    return sink;
}
} // namespace

void Diagnose(const std::string& text)
{
    if (Sink())
        Sink()(text);
    else
        std::fwrite(text.data(), 1, text.size(), stderr);
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink)
{
    DiagnosticSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

DiagnosticCapture::DiagnosticCapture()
{
    previous = SetDiagnosticSink([this](const std::string& t) { text += t; });
}

DiagnosticCapture::~DiagnosticCapture()
{
    SetDiagnosticSink(std::move(previous));
}

} // namespace Diku
