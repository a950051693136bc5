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

}  // namespace rooster
