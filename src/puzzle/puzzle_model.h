// The state of one game: where the six answer slots lie in the 5 x 5 grid,
// each slot's solution, clue and entered word, the solution letters, the
// penalty total, and the frame strings the game screen is drawn from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/layout.h"

namespace rooster {

inline constexpr int kSlotCount = 6;
inline constexpr int kGridSize = 5;
inline constexpr int kAcross = 1;
inline constexpr int kDown = 2;
inline constexpr char kBlockCharacter = '\xDB';  // "█"
inline constexpr std::int16_t kMostPenaltyPoints = 32767;

struct GridCell {
  int row;
  int column;
  bool operator==(const GridCell&) const = default;
};

struct PuzzleModel {
  // Slot geometry, indices 1-6, fixed at start-up.
  std::array<int, kSlotCount + 1> SlotDirection{};
  std::array<int, kSlotCount + 1> SlotRow{};
  std::array<int, kSlotCount + 1> SlotColumn{};
  // Entry i is printed on screen row i; entries 1-8 and 11-21 are used. CP437.
  std::array<std::string, 26> FrameLines{};

  // LetterGrid[row][column], 1-5: the solution letters, kBlockCharacter in the blocks.
  std::array<std::array<char, kGridSize + 1>, kGridSize + 1> LetterGrid{};
  // Per slot, indices 1-6. Solutions and clues point into the dictionary table.
  std::array<std::string_view, kSlotCount + 1> SolutionWord{};
  std::array<std::string_view, kSlotCount + 1> SlotClue{};
  std::array<std::string, kSlotCount + 1> SlotEntry{};

  std::int16_t PenaltyPoints = 0;
  int GameOver = 0;
  int CurrentSlot = 0;
  int EntryResult = 0;  // how the entry field was left: 1 Enter, 5 "?", 6 Home
  // Kept for the record of the game; nothing on the screen shows them.
  int Reveals = 0;
  int Checks = 0;
};

// Stores the frame strings and the slot geometry.
void InitialisePuzzleTables(PuzzleModel& model);

// Setup of a new game: no solutions, an empty letter grid with its four
// blocks, no penalty points, reveals or checks, and the game not over.
void ResetPuzzle(PuzzleModel& model);

// Grid cell of letter k (1-5) of a slot.
GridCell SlotCell(const PuzzleModel& model, int slot, int k);

// Screen position (row, column) of grid cell (row, column).
constexpr GridCell CellScreenPosition(int row, int column) {
  return {layout::game::CellRow(row), layout::game::CellColumn(column)};
}

// Adds to the penalty total, which stops at the largest 16-bit value rather than wrapping.
void AddPenaltyPoints(PuzzleModel& model, int points);

}  // namespace rooster
