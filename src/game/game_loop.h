#pragma once

#include <string>

#include "puzzle/puzzle_model.h"
#include "screen/console.h"

namespace rooster {

// Lists the clues and serves commands until a check finds the grid correct.
void RunGameLoop(Console& console, PuzzleModel& model);
// "1"-"6" or F9; beeps at every other key except Esc, which opens the abort dialog.
std::string ReadCommandKey(Console& console);

}  // namespace rooster
