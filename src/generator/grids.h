// Every grid of the word table, in one fixed order, so that a grid can be
// named by its place in that order: the days' schedule is stored that way.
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
// slot 1's word, ordered by slot 1, 4, 5, 6, 2 and 3 in table order. Words
// may stand twice; the caller decides. Unlike the random search, column 5
// may have any third letter: that rule only makes the search quicker, and
// without it far more words can stand in column 5.
void ForEachGrid(const std::function<void(const GridEntries&)>& visit);

// The grid at a place among those whose slot 1 is a given entry, in that
// order; nullopt for a place past the last one. Counting from slot 1's word
// keeps both the place small and the search for it short.
std::optional<GridEntries> GridAt(int slot1Entry, std::int64_t place);

}  // namespace rooster
