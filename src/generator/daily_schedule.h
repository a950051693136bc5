// The puzzles of the days from 1 January 2025 to 31 December 2036, made for
// daily play: in them no answer comes back within two months, no day repeats
// another, and no day has a word or a clue twice.
#pragma once

#include <optional>

#include "generator/grids.h"

namespace rooster {

// Puzzle numbers 1 to kScheduledDays are the days of the schedule.
inline constexpr int kScheduledDays = 4383;

// The grid of a scheduled puzzle number, nullopt for any other number.
std::optional<GridEntries> ScheduledGrid(int puzzleNumber);

// How a day is stored: slot 1's entry in the high bits, the grid's place
// among that entry's grids (grids.h) in the low ones, three bytes in all.
inline constexpr int kPlaceBits = 13;

}  // namespace rooster
