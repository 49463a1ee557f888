#pragma once
// One record kind under attack: its reader on arbitrary text (entered, as the file reader enters
// it, just after the "#"), then everything the editor and the simulator do with a record read
// from a file, then the save-load-save property of that single record.

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "FuzzSupport.h"

#include "Diku/Zone.h"

namespace Fuzz {

template <class T>
std::string WriteRecord(const T& record)
{
    std::ostringstream out;
    record.Write(out);
    return out.str();
}

// Whether the last record ReadRecord read was damaged: its reader failed or reported a problem.
inline bool& LastReadDamaged()
{
    static bool damaged = false;
    return damaged;
}

template <class T>
void CheckRecordRoundTrip(const T& record)
{
    const std::string saved = WriteRecord(record);
    if (saved.empty() || saved[0] != '#')
        Fail("a record was written without its head", saved);
    T again;
    std::string problems;
    {
        Diku::DiagnosticCapture capture;
        Diku::TextReader in(saved.substr(1));
        again.Read(in);
        if (in.Failed())
            problems += "the reader failed\n";
        problems += capture.Text();
    }
    // A record damaged as read is written from what could be read, which may read as damaged
    // again; a record that read cleanly must read cleanly once written.
    if (!problems.empty() && !LastReadDamaged())
        Fail("reading a written record reported problems", "saved:\n" + saved + "\nproblems:\n" + problems);
    const std::string resaved = WriteRecord(again);
    if (resaved != saved)
        Fail("a written record saved differently after reading it back",
             "first save:\n" + saved + "\nsecond save:\n" + resaved);
}

// What every record offers beyond reading and writing: its texts, copies and assignment.
template <class T>
void ExerciseRecord(T& record)
{
    for (int key = -1; key <= 6; ++key)
        (void)record.Describe(key);
    T copy(record);
    T assigned;
    assigned = record;
    if constexpr (std::is_same_v<T, Diku::Zone>)
        assigned.SetAuthor(record.Author());  // a zone's assignment leaves the author to the editor
    if (WriteRecord(assigned) != WriteRecord(record) || WriteRecord(copy) != WriteRecord(record))
        Fail("a copied record writes differently from its original", WriteRecord(record));
    std::unique_ptr<Diku::DikuItem> clone = record.Clone();
    (void)clone->IsNamed(record.GetName());
}

template <class T>
T ReadRecord(std::string_view input)
{
    T record;
    Diku::TextReader in(Diku::TextReader::Normalize(input));
    Diku::DiagnosticCapture capture;
    record.Read(in);
    LastReadDamaged() = in.Failed() || !capture.Text().empty();
    return record;
}

} // namespace Fuzz
