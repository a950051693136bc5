#pragma once

#include "puzzle/puzzle_model.h"
#include "screen/console.h"

namespace rooster {

inline constexpr int kRevealPenalty = 25;

// "Spieken": puts the solution of CurrentSlot in as if typed, for 25 points.
void RevealWord(Console& console, PuzzleModel& model);

}  // namespace rooster
