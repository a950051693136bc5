#include "game/play_game.h"

#include "game/game_loop.h"
#include "game/game_screen.h"
#include "game/solved_message.h"
#include "generator/generator.h"

namespace rooster {

// An abandoned game leaves from inside one of these steps by GameAbandoned, so
// nothing after that step runs; the next game's reset wipes what it left.
void PlayOneGame(Console& console, Dictionary& dictionary, PuzzleModel& model, int puzzleNumber) {
  // First, so that whoever reports the game's end never sees the one before.
  ResetPuzzle(model);
  console.SetColour(layout::kClearedScreen);
  console.ClearScreen();
  GeneratePuzzle(console, dictionary, model, puzzleNumber);
  DrawGameScreen(console, model);
  RunGameLoop(console, model);
  ShowSolvedMessage(console, model);
}

}  // namespace rooster
