#pragma once
// Synthetic worlds for the benchmarks: deterministic, shaped like hand-built areas (rooms in a
// grid with exits both ways and extra descriptions, mobiles and objects with several lines of
// text, zones that load them), in whatever amount a benchmark asks for.

#include <cstddef>
#include <string>

#include "Diku/AreFile.h"

namespace Bench {

// One block is one zone's worth: 100 rooms, 30 mobiles, 40 objects, 2 shops and the zone.
void GenerateWorld(Diku::AreFile& area, int blocks, unsigned seed = 1);

// The number of blocks whose area file comes closest to `bytes` (at least one).
int BlocksForSize(std::size_t bytes);

// Writes a generated world of `blocks` as an area file; returns its size in bytes.
std::size_t WriteWorldFile(const std::string& path, int blocks);

// Writes only the rooms of a generated world as a ".wld" file, in descending virtual-number
// order when `reversed`, so every record read lands in front of those already read.
std::size_t WriteRoomFile(const std::string& path, int blocks, bool reversed);

// A scratch directory for the benchmark's files, removed at exit.
std::string ScratchPath(const std::string& name);

} // namespace Bench
