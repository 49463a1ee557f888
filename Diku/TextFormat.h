#pragma once
// Writing side of the text primitives, the description folding of the editors, and safe saving.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace Diku {

// Line ends in memory are CR LF; on disk a single LF.
void WriteTildeText(const std::string& text, std::ostream& out);

std::string WrapText(const std::string& text, int width);
std::string UnwrapText(const std::string& text, int width);
std::string EnsureSuffix(const std::string& text, const std::string& suffix);
std::string RemoveSuffix(const std::string& text, const std::string& suffix);

// Writes through a temporary file beside the target and renames it over the target only when
// every byte was written. Returns 0, or -1 with the old file untouched.
int SaveFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

// Leading decimal integer of a head line ("3001~" gives 3001; no digits give 0).
std::int32_t LeadingInt(const std::string& line);

} // namespace Diku
