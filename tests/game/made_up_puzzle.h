// A puzzle of made-up answers whose crossing letters agree, for the tests that
// need a game screen with a known solution behind it.
#pragma once

#include <array>
#include <string_view>

#include "game/game_screen.h"
#include "puzzle/puzzle_model.h"
#include "screen/console.h"

namespace rooster::testing {

inline constexpr std::array<std::string_view, kSlotCount + 1> kMadeUpAnswers = {
    "", "ABCDE", "FGHIJ", "KLMNO", "APFQK", "CRHSM", "ETJUO"};

// The model as the generator would leave it with kMadeUpAnswers as the solution.
inline void SetUpMadeUpPuzzle(PuzzleModel& model) {
  InitialisePuzzleTables(model);
  ResetPuzzle(model);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    model.SolutionWord[slot] = kMadeUpAnswers[slot];
    for (int k = 1; k <= 5; ++k) {
      const GridCell cell = SlotCell(model, slot, k);
      model.LetterGrid[cell.row][cell.column] = kMadeUpAnswers[slot][k - 1];
    }
  }
}

// A freshly drawn game screen on the black screen the generator leaves.
inline void DrawFreshGameScreen(Console& console, const PuzzleModel& model) {
  console.SetColour(15, 0);
  console.ClearScreen();
  DrawGameScreen(console, model);
}

}  // namespace rooster::testing
