// How a game ended, for whatever keeps a record of the games: the game fills
// it, the shell hands it on, and nothing of it reaches the screen. It stands
// below both the game and the record, so that the record knows no game code.
#pragma once

namespace rooster {

struct GameResult {
  int puzzleNumber = 0;  // kRandomPuzzle for a random game
  bool solved = false;   // false: abandoned, or broken off
  int penaltyPoints = 0;
  int reveals = 0;
  int checks = 0;
};

}  // namespace rooster
