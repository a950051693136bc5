/*
 * Lays out a crossword of six words on a square grid and keeps its penalty total within bounds.
 * InitialisePuzzleTables fills the frame text and slot tables, which ResetPuzzle leaves alone, so
 * one set-up serves many puzzles. SlotCell reads those tables and needs them filled first. Slots,
 * rows, columns and letter positions count from 1.
 */
#include "puzzle/puzzle_model.h"

#include <algorithm>

#include "platform/cp437.h"

namespace rooster {

namespace {

// Entry 0 of the table below is a filler, so that a slot number serves directly as its index.
struct SlotPlace {
  int direction;
  int row;
  int column;
};

// Rows 1, 3 and 5 across, then columns 1, 3 and 5 down.
constexpr std::array<SlotPlace, kSlotCount + 1> kSlotPlaces = {{
    {0, 0, 0},
    {kAcross, 1, 1},
    {kAcross, 3, 1},
    {kAcross, 5, 1},
    {kDown, 1, 1},
    {kDown, 1, 3},
    {kDown, 1, 5},
}};

void StoreClueBoxLines(PuzzleModel& model) {
  model.FrameLines[1] = "╔════════════════════════════════════════════╗"_cp437;
  model.FrameLines[2] = "║  1.                                        ║"_cp437;
  model.FrameLines[3] = "║  2.                                        ║"_cp437;
  model.FrameLines[4] = "║  3.                                        ║"_cp437;
  model.FrameLines[5] = "║  4.                                        ║"_cp437;
  model.FrameLines[6] = "║  5.                                        ║"_cp437;
  model.FrameLines[7] = "║  6.                                        ║"_cp437;
  model.FrameLines[8] = "╚════════════════════════════════════════════╝"_cp437;
}

void StoreGridLines(PuzzleModel& model) {
  constexpr std::string_view kLetterRow = "║   │   │   │   │   ║"_cp437;
  constexpr std::string_view kSeparatorRow = "║───┼───┼───┼───┼───╢"_cp437;
  constexpr std::string_view kBlockRow = "║   │███│   │███│   ║"_cp437;
  model.FrameLines[11] = "╔═══╤═══╤═══╤═══╤═══╗"_cp437;
  for (int row : {12, 16, 20}) model.FrameLines[row] = kLetterRow;
  for (int row : {13, 15, 17, 19}) model.FrameLines[row] = kSeparatorRow;
  for (int row : {14, 18}) model.FrameLines[row] = kBlockRow;
  model.FrameLines[21] = "╚═══╧═══╧═══╧═══╧═══╝"_cp437;
}

void StoreSlotGeometry(PuzzleModel& model) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    model.SlotDirection[slot] = kSlotPlaces[slot].direction;
    model.SlotRow[slot] = kSlotPlaces[slot].row;
    model.SlotColumn[slot] = kSlotPlaces[slot].column;
  }
}

}  // namespace

void InitialisePuzzleTables(PuzzleModel& model) {
  StoreClueBoxLines(model);
  StoreGridLines(model);
  StoreSlotGeometry(model);
}

void ResetPuzzle(PuzzleModel& model) {
  for (int slot = 1; slot <= kSlotCount; ++slot) model.SolutionWord[slot] = "";
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) model.LetterGrid[row][column] = ' ';
  // Must follow the blanking loop, which would wipe the blocks; these cells match the solid ones
  // in the frame's block rows.
  for (int row : {2, 4})
    for (int column : {2, 4}) model.LetterGrid[row][column] = kBlockCharacter;
  model.PenaltyPoints = 0;
  model.GameOver = 0;
  model.Reveals = 0;
  model.Checks = 0;
}

// Position k = 1 is the slot's first cell. Slot 5 runs down from row 1, column 3, so its k = 4
// gives row 4, column 3.
GridCell SlotCell(const PuzzleModel& model, int slot, int k) {
  const bool across = model.SlotDirection[slot] == kAcross;
  const int rowStep = across ? 0 : 1;
  const int columnStep = across ? 1 : 0;
  return {model.SlotRow[slot] + (k - 1) * rowStep, model.SlotColumn[slot] + (k - 1) * columnStep};
}

// Ordinary play stays far below the limit, but a total that wrapped to a
// negative number would show the player nonsense, so it sticks at either end.
void AddPenaltyPoints(PuzzleModel& model, int points) {
  const long total = static_cast<long>(model.PenaltyPoints) + points;
  // Clamping comes before the narrowing to 16 bits, so the cast cannot wrap. A total of 3 with -5
  // points gives -2, stored as 0.
  model.PenaltyPoints = static_cast<std::int16_t>(std::clamp<long>(total, 0, kMostPenaltyPoints));
}

}  // namespace rooster
