#pragma once

#include "puzzle/puzzle_model.h"
#include "screen/console.h"

namespace rooster {

// F9: judges the grid as the screen shows it, marks and charges the faults,
// or sets GameOver when there are none.
void CheckGrid(Console& console, PuzzleModel& model);

}  // namespace rooster
