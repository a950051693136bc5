/*
 * Checks the puzzle's fixed tables and the small functions that work on its model. The frame tests
 * rebuild the expected lines from pieces in code page 437, where each character is one byte, so
 * string sizes and offsets are also screen columns. The geometry tests then tie slots, grid cells
 * and frame positions together, and the last two cover the penalty limits and the reset between
 * games.
 */
#include "puzzle/puzzle_model.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace rooster {
namespace {

// The views may point at temporaries made in the call, such as a Repeat result. Those live until
// the call's full expression ends, and the text is copied before that.
std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class PuzzleModelTest : public ::testing::Test {
 protected:
  PuzzleModelTest() { InitialisePuzzleTables(model); }
  PuzzleModel model;
};

TEST_F(PuzzleModelTest, ClueBoxLinesAreFortySixCharactersWithTheSlotNumbers) {
  EXPECT_EQ(model.FrameLines[1], Join({"╔"_cp437, Repeat("═"_cp437, 44), "╗"_cp437}));
  for (int slot = 1; slot <= kSlotCount; ++slot)
    EXPECT_EQ(model.FrameLines[slot + 1],
              Join({"║  "_cp437, std::to_string(slot), ".", std::string(40, ' '), "║"_cp437}))
        << "slot " << slot;
  EXPECT_EQ(model.FrameLines[8], Join({"╚"_cp437, Repeat("═"_cp437, 44), "╝"_cp437}));
  for (int entry = 1; entry <= 8; ++entry) EXPECT_EQ(model.FrameLines[entry].size(), 46u);
}

TEST_F(PuzzleModelTest, GridLinesAreTwentyOneCharactersWithTheFourBlocks) {
  const std::string_view field = "   ";
  // A border, a field of three, four times a bar with a field, and a border: 1 + 3 + 16 + 1 = 21.
  const std::string letterRow =
      Join({"║"_cp437, field, Repeat(Join({"│"_cp437, field}), 4), "║"_cp437});
  const std::string blockRow(Join({"║   │███│   │███│   ║"_cp437}));
  const std::string separator = Join({"║───"_cp437, Repeat("┼───"_cp437, 4), "╢"_cp437});
  const std::string top = Join({"╔═══"_cp437, Repeat("╤═══"_cp437, 4), "╗"_cp437});
  const std::string bottom = Join({"╚═══"_cp437, Repeat("╧═══"_cp437, 4), "╝"_cp437});
  // Entry 11 is the top border, so letter and block rows fall on the even entries 12 to 20, with
  // separators between them.
  const std::string expected[] = {top,       letterRow, separator, blockRow,  separator, letterRow,
                                  separator, blockRow,  separator, letterRow, bottom};
  for (int entry = 11; entry <= 21; ++entry) {
    EXPECT_EQ(model.FrameLines[entry], expected[entry - 11]) << "entry " << entry;
    EXPECT_EQ(model.FrameLines[entry].size(), 21u) << "entry " << entry;
  }
  // Offset 0 is the border, 1 to 3 the first cell and 4 the bar, so the second cell starts at 5.
  // This ties the drawn block to kBlockCharacter.
  EXPECT_EQ(blockRow.substr(5, 3), std::string(3, kBlockCharacter));
}

TEST_F(PuzzleModelTest, EntriesOutsideTheClueBoxAndGridStayEmpty) {
  for (int entry : {0, 9, 10, 22, 23, 24, 25}) EXPECT_EQ(model.FrameLines[entry], "") << entry;
}

TEST_F(PuzzleModelTest, SlotGeometryIsThreeRowsAcrossThenThreeColumnsDown) {
  // Slots count from 1, so index 0 is only a filler.
  const int direction[] = {0, kAcross, kAcross, kAcross, kDown, kDown, kDown};
  const int row[] = {0, 1, 3, 5, 1, 1, 1};
  const int column[] = {0, 1, 1, 1, 1, 3, 5};
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    EXPECT_EQ(model.SlotDirection[slot], direction[slot]) << slot;
    EXPECT_EQ(model.SlotRow[slot], row[slot]) << slot;
    EXPECT_EQ(model.SlotColumn[slot], column[slot]) << slot;
  }
}

TEST_F(PuzzleModelTest, CrossingSlotsShareTheirCells) {
  struct Case {
    int slot, k;
    GridCell cell;
  };
  // Mostly pairs that meet in one cell: letter 5 of slot 2 runs along row 3 to column 5, and
  // letter 3 of slot 6 runs down column 5 to row 3.
  const Case cases[] = {
      {1, 1, {1, 1}}, {4, 1, {1, 1}}, {2, 5, {3, 5}}, {6, 3, {3, 5}}, {3, 3, {5, 3}},
      {5, 5, {5, 3}}, {1, 5, {1, 5}}, {6, 5, {5, 5}}, {3, 5, {5, 5}}, {4, 5, {5, 1}},
  };
  for (const Case& c : cases) {
    const GridCell cell = SlotCell(model, c.slot, c.k);
    EXPECT_EQ(cell, c.cell) << "slot " << c.slot << " letter " << c.k;
  }
}

TEST_F(PuzzleModelTest, EveryOddCellIsLetterColumnOfItsAcrossSlotAndLetterRowOfItsDownSlot) {
  for (int row = 1; row <= kGridSize; row += 2)
    for (int column = 1; column <= kGridSize; column += 2) {
      // Only odd rows and columns hold words. Row 3 is slot (3 + 1) / 2 = 2, and column 5 is slot
      // 3 + (5 + 1) / 2 = 6.
      EXPECT_EQ(SlotCell(model, (row + 1) / 2, column), (GridCell{row, column}));
      EXPECT_EQ(SlotCell(model, 3 + (column + 1) / 2, row), (GridCell{row, column}));
    }
}

TEST(CellScreenPositionTest, MapsGridCornersAndBlocksOntoTheFrame) {
  // Each grid row takes two screen rows and each column four: cell 5, 5 is at 2 * 5 + 10 = 20 and
  // 4 * 5 + 25 = 45.
  static_assert(CellScreenPosition(1, 1) == GridCell{12, 29});
  static_assert(CellScreenPosition(5, 5) == GridCell{20, 45});
  static_assert(CellScreenPosition(2, 2) == GridCell{14, 33});
  PuzzleModel model;
  InitialisePuzzleTables(model);
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) {
      const GridCell screen = CellScreenPosition(row, column);
      // Screen column 27 is offset 0 of the frame line, so column 29 gives offset 2, the middle of
      // the first cell.
      const char shown = model.FrameLines[screen.row][screen.column - 27];
      const bool block = row % 2 == 0 && column % 2 == 0;
      EXPECT_EQ(shown, block ? kBlockCharacter : ' ') << row << ", " << column;
    }
}

TEST(AddPenaltyPointsTest, AddsAndStopsAtEitherEndOfTheSixteenBitRange) {
  struct Case {
    std::int16_t before;
    int points;
    std::int16_t after;
  };
  // The sum must be limited before it is narrowed to 16 bits: 32750 + 25 is 32775 and stops at
  // 32767. The lower end is zero, so 10 - 20 gives 0.
  const Case cases[] = {
      {0, 25, 25},        {40, 63, 103},     {32700, 63, 32763},
      {32750, 25, 32767}, {32767, 1, 32767}, {32767, 63, 32767},
      {0, 100000, 32767}, {10, 0, 10},       {10, -20, 0},
  };
  for (const Case& c : cases) {
    PuzzleModel model;
    model.PenaltyPoints = c.before;
    AddPenaltyPoints(model, c.points);
    EXPECT_EQ(model.PenaltyPoints, c.after) << c.before << " + " << c.points;
  }
}

TEST(ResetPuzzleTest, ClearsWhatThePreviousGameLeft) {
  PuzzleModel model;
  InitialisePuzzleTables(model);
  // Every field checked below is first given a value that differs from its reset state, so a field
  // the reset forgets shows up.
  for (int slot = 1; slot <= kSlotCount; ++slot) model.SolutionWord[slot] = "ZWEED";
  for (auto& row : model.LetterGrid) row.fill('X');
  model.PenaltyPoints = kMostPenaltyPoints;
  model.GameOver = 1;
  ResetPuzzle(model);
  for (int slot = 1; slot <= kSlotCount; ++slot) EXPECT_EQ(model.SolutionWord[slot], "");
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      EXPECT_EQ(model.LetterGrid[row][column],
                row % 2 == 0 && column % 2 == 0 ? kBlockCharacter : ' ')
          << row << ", " << column;
  EXPECT_EQ(model.PenaltyPoints, 0);
  EXPECT_EQ(model.GameOver, 0);
}

}  // namespace
}  // namespace rooster
