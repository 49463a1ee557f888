#pragma once
// Writing side of the text primitives and the description folding of the editors; safe saving
// comes with it from AtomicSave.h.

#include "Diku/AtomicSave.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace Diku {

// Line ends in memory are CR LF; on disk a single LF.
void WriteTildeText(const std::string& text, std::ostream& out);

std::string WrapText(const std::string& text, int width);
std::string UnwrapText(const std::string& text, int width);
std::string EnsureSuffix(const std::string& text, const std::string& suffix);
std::string RemoveSuffix(const std::string& text, const std::string& suffix);

// Leading decimal integer of a head line ("3001~" gives 3001; no digits give 0).
std::int32_t LeadingInt(const std::string& line);

} // namespace Diku
