// Every grid the generator's rules allow, built from the word table in one
// fixed order, so that a grid can be named by its place in that order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "puzzle/puzzle_model.h"

namespace rooster {

// The table entries (0-based, DictionaryTable order) standing in slots 1 to 6.
using GridEntries = std::array<int, kSlotCount>;

// Calls visit(entries) for every grid of the word table in which slot 4 is not
// slot 1's word and column 5's third letter is E, N or S, ordered by slot 1,
// 4, 5, 6, 2 and 3 in table order. Words may stand twice; the caller decides.
void ForEachGrid(const std::function<void(const GridEntries&)>& visit);

// The grid at a place in that order, nullopt past the last one.
std::optional<GridEntries> GridAt(std::int64_t place);

// How many grids there are in all.
std::int64_t GridCount();

}  // namespace rooster
