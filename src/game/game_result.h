// How a game ended, for whatever keeps a record of the games: the game fills
// it, the shell hands it on, and nothing of it reaches the screen.
#pragma once

#include "puzzle/puzzle_model.h"

namespace rooster {

struct GameResult {
  int puzzleNumber = 0;  // 0 for a random game
  bool solved = false;   // false: abandoned, or broken off
  int penaltyPoints = 0;
  int reveals = 0;
  int checks = 0;
};

// What the model says of the game that it holds, solved or not.
inline GameResult ResultOf(const PuzzleModel& model, int puzzleNumber) {
  return GameResult{puzzleNumber, model.GameOver != 0, model.PenaltyPoints, model.Reveals,
                    model.Checks};
}

}  // namespace rooster
