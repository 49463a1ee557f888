#pragma once
// Shared by the fuzz targets: quiet diagnostics, the save-load-save property and a failure that
// libFuzzer (and the replay driver under ctest) records with the input that caused it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/DikuFile.h"
#include "Diku/TextReader.h"

namespace Fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Reading problems are expected on hostile input; writing them to stderr would only slow the search.
inline void SilenceDiagnostics()
{
    Diku::SetDiagnosticSink([](const std::string&) {});
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what, detail.c_str());
    std::abort();
}

#ifdef QUORVANE_FUZZ_DATA
// The example area the simulator and the edit commands work on; a missing file fails at once
// rather than fuzzing an empty world.
inline std::string ExampleWorld()
{
    std::ifstream in(QUORVANE_FUZZ_DATA "/world.are", std::ios::binary);
    std::string world{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (world.empty())
        Fail("the example area is missing", QUORVANE_FUZZ_DATA "/world.are");
    return world;
}
#endif

// What the writers give for every record (a save of changed records, or convert).
template <class T>
std::string SaveText(const Diku::DikuFile<T>& file)
{
    std::ostringstream out;
    file.WriteCanonicalRecords(out);
    out << "$~\n";
    return out.str();
}

inline std::string SaveText(const Diku::AreFile& area)
{
    std::ostringstream out;
    area.WriteCanonicalArea(out);
    return out.str();
}

// What a save of the file as read gives when no record was touched.
template <class T>
std::string KeptText(const Diku::DikuFile<T>& file)
{
    std::ostringstream out;
    file.WriteFile(out);
    return out.str();
}

inline std::string KeptText(const Diku::AreFile& area)
{
    std::ostringstream out;
    area.WriteArea(out);
    return out.str();
}

template <class T>
void ReadInto(Diku::DikuFile<T>& file, std::string text)
{
    Diku::TextReader in(std::move(text));
    file.ReadRecords(in);
}

inline void ReadInto(Diku::AreFile& area, std::string text)
{
    Diku::TextReader in(std::move(text));
    area.ReadArea(in);
}

// Whatever a reader made of its input, what the writer then produces must read back without a
// complaint and save again to the very same bytes: a save never drifts and never loses more.
template <class Holder>
void CheckSavedTextIsStable(const std::string& saved)
{
    Holder again;
    std::string problems;
    {
        Diku::DiagnosticCapture capture;
        ReadInto(again, saved);
        problems = capture.Text();
    }
    // A saved area ends without "#EOF", so its reader meets the end where a section keyword
    // belongs and names the empty word; that is the one complaint a saved text may draw.
    if (!problems.empty() && problems != "Unknown File Section: \n")
        Fail("reading a saved text reported problems", "saved:\n" + saved + "\nproblems:\n" + problems);
    const std::string resaved = SaveText(again);
    if (resaved != saved)
        Fail("saving what was read from a save changed the text", "first save:\n" + saved + "\nsecond save:\n" + resaved);
}

template <class T>
void ReadBytesInto(Diku::DikuFile<T>& file, std::string_view bytes)
{
    file.LoadBytes(std::string(bytes));
}

inline void ReadBytesInto(Diku::AreFile& area, std::string_view bytes)
{
    area.LoadBytes(std::string(bytes));
}

// Whatever the input, a save of what was read, with nothing touched, gives back its bytes.
template <class Holder>
void CheckUntouchedComesBack(std::string_view input)
{
    Holder file;
    ReadBytesInto(file, input);
    const std::string kept = KeptText(file);
    if (kept != input)
        Fail("saving an untouched file changed its bytes",
             "input:\n" + std::string(input) + "\nsaved:\n" + kept);
}

template <class Holder>
void CheckRoundTrip(std::string_view input)
{
    CheckUntouchedComesBack<Holder>(input);
    Holder first;
    std::string problems;
    {
        Diku::DiagnosticCapture capture;
        ReadInto(first, Diku::TextReader::Normalize(input));
        problems = capture.Text();
    }
    // A record whose reading reported damage is written as read, so reading the save finds the
    // damage again; only a save of an input read without a complaint must read back clean.
    if (problems.empty())
        CheckSavedTextIsStable<Holder>(SaveText(first));
}

} // namespace Fuzz
