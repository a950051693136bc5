// What the model says of the game that it holds, for the record.
#pragma once

#include "puzzle/puzzle_model.h"
#include "result/game_result.h"

namespace rooster {

// Solved or not, with its points, reveals and checks.
inline GameResult ResultOf(const PuzzleModel& model, int puzzleNumber) {
  return GameResult{puzzleNumber, model.GameOver != 0, model.PenaltyPoints, model.Reveals,
                    model.Checks};
}

}  // namespace rooster
