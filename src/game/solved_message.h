#pragma once

#include "puzzle/puzzle_model.h"
#include "screen/console.h"

namespace rooster {

// The congratulation and the final total on the title screen, until a key.
void ShowSolvedMessage(Console& console, const PuzzleModel& model);

}  // namespace rooster
