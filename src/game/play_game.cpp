#include "game/play_game.h"

#include "game/game_loop.h"
#include "game/game_screen.h"
#include "game/solved_message.h"
#include "generator/generator.h"

namespace rooster {

namespace {

// Whatever the previous game left, finished or abandoned, must not carry over.
void ClearPuzzle(PuzzleModel& model) {
  for (int slot = 1; slot <= kSlotCount; ++slot) model.SolutionWord[slot] = "";
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) model.LetterGrid[row][column] = ' ';
  for (int row : {2, 4})
    for (int column : {2, 4}) model.LetterGrid[row][column] = kBlockCharacter;
  model.PenaltyPoints = 0;
  model.GameOver = 0;
}

}  // namespace

void PlayOneGame(Console& console, Dictionary& dictionary, PuzzleModel& model) {
  console.SetColour(15, 0);
  console.ClearScreen();
  ClearPuzzle(model);
  GeneratePuzzle(console, dictionary, model);
  DrawGameScreen(console, model);
  RunGameLoop(console, model);
  ShowSolvedMessage(console, model);
}

}  // namespace rooster
