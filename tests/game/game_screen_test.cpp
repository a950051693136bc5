/*
 * Checks the drawn game screen cell by cell, both characters and colour attributes, with rows and
 * columns counted from 1. The fixture draws a complete screen before each test, and the tests read
 * it back through the console. Those on slot entries then put letters into the model and draw them
 * over that screen, and one redraws the key panel on its own. The expected positions are mostly
 * written out as numbers, so moving a box means changing them here as well as in the layout.
 */
#include "game/game_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "puzzle/puzzle_model.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::DifferingCells;
using testing::ScreenCell;
using testing::TestConsole;

// Attributes of the colour scheme start-up fixes for a colour display: pair k is white on k.
constexpr std::uint8_t kPair1 = 0x1F;
constexpr std::uint8_t kPair3 = 0x3F;
constexpr std::uint8_t kPair7 = 0x7F;
// The high hex digit is the background and the low one the foreground, so SetColour(15, 0) gives
// 0x0F.
constexpr std::uint8_t kWhiteOnBlack = 0x0F;

// Takes a string, not a char, because a box-drawing character such as "═" is several bytes long in
// UTF-8 and std::string(count, char) cannot repeat it.
std::string Repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// The screen as the generator leaves it, with the game screen drawn on it.
class GameScreenTest : public ::testing::Test {
 public:
  // The colour is set before the clear, so that the cells no box covers are blanks in 15 on 0, as
  // NothingIsDrawnOutsideTheLayout expects.
  explicit GameScreenTest(bool monochrome = false) : t(monochrome) {
    InitialisePuzzleTables(model);
    t.console.SetColour(15, 0);
    t.console.ClearScreen();
    DrawGameScreen(t.console, model);
  }

  // Whether every cell from `from` on, `length` cells of the row, has this attribute.
  void ExpectAttribute(int row, int from, int length, std::uint8_t attribute) const {
    for (int column = from; column < from + length; ++column)
      EXPECT_EQ(t.console.AttributeAt(row, column), attribute)
          << "(" << row << ", " << column << ")";
  }

  // Returns a copy of the whole screen, so an image taken before a drawing call stays as it was
  // and can be compared with one taken after.
  ScreenImage Screen() const {
    ScreenImage image;
    t.console.ReadScreenCells(image);
    return image;
  }

  // DrawSlotEntry is given no slot number: it finds the slot and its letters in the model, so both
  // must be set before the call. The entry stays in the model afterwards.
  void DrawEntry(int slot, std::string entry) {
    model.CurrentSlot = slot;
    model.SlotEntry[slot] = std::move(entry);
    DrawSlotEntry(t.console, model);
  }

  TestConsole t;
  PuzzleModel model;
};

class MonochromeGameScreenTest : public GameScreenTest {
 protected:
  // TEST_F needs a fixture that can be constructed without arguments, so the monochrome choice is
  // fixed here.
  MonochromeGameScreenTest() : GameScreenTest(true) {}
};

TEST_F(GameScreenTest, TheClueBoxStandsInPairSevenFromColumnFive) {
  EXPECT_EQ(t.RowText(1, 4, 48), " ╔════════════════════════════════════════════╗ ");
  EXPECT_EQ(t.RowText(2, 5, 46), "║  1.                                        ║");
  EXPECT_EQ(t.RowText(7, 5, 46), "║  6.                                        ║");
  EXPECT_EQ(t.RowText(8, 4, 48), " ╚════════════════════════════════════════════╝ ");
  // The attribute is checked from column 5 to 50 only; the blanks at columns 4 and 51 in the texts
  // above stay white on black.
  for (int row = 1; row <= 8; ++row) ExpectAttribute(row, 5, 46, kPair7);
}

TEST_F(GameScreenTest, TheGridStandsInPairThreeFromColumnTwentySeven) {
  EXPECT_EQ(t.RowText(11, 27, 21), "╔═══╤═══╤═══╤═══╤═══╗");
  EXPECT_EQ(t.RowText(12, 27, 21), "║   │   │   │   │   ║");
  EXPECT_EQ(t.RowText(13, 27, 21), "║───┼───┼───┼───┼───╢");
  EXPECT_EQ(t.RowText(18, 27, 21), "║   │███│   │███│   ║");
  EXPECT_EQ(t.RowText(21, 26, 23), " ╚═══╧═══╧═══╧═══╧═══╝ ");
  for (int row = 11; row <= 21; ++row) ExpectAttribute(row, 27, 21, kPair3);
}

TEST_F(GameScreenTest, LetterCellsAreBlankAndBlockCellsSolid) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      const GridCell at = CellScreenPosition(row, column);
      // Blocks stand where both grid numbers are even: (2, 4) is a block, while (2, 3) belongs to
      // slot 5 and (3, 4) to slot 2. CharAt gives the character's code, and 219 is the solid block
      // in code page 437.
      const bool block = row % 2 == 0 && column % 2 == 0;
      EXPECT_EQ(t.console.CharAt(at.row, at.column), block ? 219 : 32)
          << "grid cell (" << row << ", " << column << ")";
    }
  }
}

TEST_F(GameScreenTest, SlotDigitsStandAboveAndLeftOfTheirFirstCells) {
  // Each digit stands over the middle of its slot's column: 4, 5 and 6 at screen columns 29, 37
  // and 45, where the letters of the down slots go.
  EXPECT_EQ(t.RowText(10, 27, 21), "  4       5       6  ");
  EXPECT_EQ(t.RowText(12, 24, 4), " 1 ║");
  EXPECT_EQ(t.RowText(16, 24, 4), " 2 ║");
  EXPECT_EQ(t.RowText(20, 24, 4), " 3 ║");
  EXPECT_EQ(t.RowText(14, 25, 1), " ");
  ExpectAttribute(10, 29, 17, kWhiteOnBlack);
  for (int row : {12, 16, 20}) ExpectAttribute(row, 25, 1, kWhiteOnBlack);
}

TEST_F(GameScreenTest, TheEntryWindowFillsRowsTwentyThreeToTwentyFiveWithoutScrolling) {
  EXPECT_EQ(t.RowText(23, 5, 72), "╔" + Repeated("═", 70) + "╗");
  EXPECT_EQ(t.RowText(24, 5, 72), "║" + std::string(70, ' ') + "║");
  // Row 25 is the bottom row of the screen, so it is read at its full width of 80: four blanks,
  // the 72 columns of the frame, four blanks.
  EXPECT_EQ(t.RowText(25), "    ╚" + Repeated("═", 70) + "╝    ");
  for (int row = 23; row <= 25; ++row) ExpectAttribute(row, 5, 72, kPair1);
  // Nothing moved up: the clue box still starts on row 1 and row 22 is empty.
  EXPECT_EQ(t.RowText(1, 5, 1), "╔");
  EXPECT_EQ(t.RowText(22), std::string(80, ' '));
}

TEST_F(GameScreenTest, TheSideBoxesStandInPairOneFromColumnFiftyTwo) {
  const char* const expected[] = {
      "╔═══════════════════════╗", "║  ROOSTER RAADSELSPEL  ║", "╚═══════════════════════╝",
      "                         ", "╔═══════════════════════╗", "║     Strafpunten :     ║",
      "║           0           ║", "╚═══════════════════════╝", "                         ",
      "╔═══════════════════════╗", "║                       ║", "║                       ║",
      "╚═══════════════════════╝", "                         ", "╔═══════════════════════╗",
      "║                       ║", "║ [1]-[6] = Invoeren    ║", "║                       ║",
      "║ [F9]    = Kontroleren ║", "║                       ║", "╚═══════════════════════╝",
  };
  for (int row = 1; row <= 21; ++row) {
    EXPECT_EQ(t.RowText(row, 52, 25), expected[row - 1]) << "row " << row;
    // Rows 4, 9 and 14 are the gaps between the boxes. Their text begins with a space, while a box
    // row begins with the first byte of a frame character, so that one byte decides which
    // attribute to expect.
    ExpectAttribute(row, 52, 25, expected[row - 1][0] == ' ' ? kWhiteOnBlack : kPair1);
  }
  EXPECT_EQ(t.RowText(6, 58, 11), "Strafpunten");
  EXPECT_EQ(t.RowText(7, 64, 1), "0");
  // Drawing leaves pair 1 as the current colour, so whatever is printed next without a SetColour
  // comes out in it.
  EXPECT_EQ(t.console.CurrentAttribute(), kPair1);
}

// The regions of the layout; every other cell keeps the generator's blank in 15 on 0.
bool InTheLayout(int row, int column) {
  const auto within = [&](int top, int bottom, int left, int right) {
    return row >= top && row <= bottom && column >= left && column <= right;
  };
  // The blanks between the slot digits on row 10 count as layout, but rows 4, 9 and 14 of the side
  // column do not. A new element on the screen needs its region added here, or
  // NothingIsDrawnOutsideTheLayout fails.
  return within(1, 8, 5, 50) || within(11, 21, 27, 47) || within(10, 10, 29, 45) ||
         (column == 25 && (row == 12 || row == 16 || row == 20)) || within(23, 25, 5, 76) ||
         within(1, 3, 52, 76) || within(5, 8, 52, 76) || within(10, 13, 52, 76) ||
         within(15, 21, 52, 76);
}

TEST_F(GameScreenTest, NothingIsDrawnOutsideTheLayout) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (InTheLayout(row, column)) continue;
      EXPECT_EQ(t.console.CharAt(row, column), ' ') << "(" << row << ", " << column << ")";
      EXPECT_EQ(t.console.AttributeAt(row, column), kWhiteOnBlack)
          << "(" << row << ", " << column << ")";
    }
  }
}

// A front end that reads the screen finds the boxes by the layout's names,
// so each named frame must have its corners exactly where the layout says.
TEST_F(GameScreenTest, TheLayoutNamesEachFrameByItsCorners) {
  using namespace layout::game;
  const struct {
    const char* name;
    ScreenBox box;
  } frames[] = {
      {"clue box", kClueFrame}, {"grid", kGridFrame},         {"entry window", kEntryWindow},
      {"title box", kTitleBox}, {"penalty box", kPenaltyBox}, {"message box", kMessageBox},
      {"key box", kKeyBox}};
  for (const auto& frame : frames) {
    // Right() and Bottom() are the last column and row of the box itself, not the ones after it,
    // since the corners are looked up exactly there.
    const ScreenBox& box = frame.box;
    EXPECT_EQ(t.RowText(box.top, box.left, 1), "╔") << frame.name;
    EXPECT_EQ(t.RowText(box.top, box.Right(), 1), "╗") << frame.name;
    EXPECT_EQ(t.RowText(box.Bottom(), box.left, 1), "╚") << frame.name;
    EXPECT_EQ(t.RowText(box.Bottom(), box.Right(), 1), "╝") << frame.name;
  }
}

// The fields the game writes into lie inside their boxes, where a fresh screen
// shows blanks, or the starting total; the clue list's rows start with the labels.
TEST_F(GameScreenTest, TheLayoutsFieldsLieInsideTheirBoxes) {
  using namespace layout::game;
  const struct {
    const char* name;
    ScreenBox field;
    ScreenBox frame;
    const char* freshRow;  // nullptr: not blank
  } fields[] = {{"clue list", kClueList, kClueFrame, nullptr},
                {"entry row", kEntryRow, kEntryWindow, ""},
                {"message", kMessage, kMessageBox, ""},
                {"key box", kKeyBoxInside, kKeyBox, nullptr},
                {"penalty total", kPenaltyTotal, kPenaltyBox, "    0"}};
  for (const auto& f : fields) {
    // The comparisons are strict on all four sides, so a field may not touch its frame, and
    // filling it to its full width leaves the border whole.
    EXPECT_GT(f.field.top, f.frame.top) << f.name;
    EXPECT_LT(f.field.Bottom(), f.frame.Bottom()) << f.name;
    EXPECT_GT(f.field.left, f.frame.left) << f.name;
    EXPECT_LT(f.field.Right(), f.frame.Right()) << f.name;
    if (f.freshRow == nullptr) continue;
    // An empty freshRow stands for blanks across the whole width of the field. The penalty total
    // gives its text instead: five columns with the 0 at the right.
    const std::string fresh = *f.freshRow ? f.freshRow : std::string(f.field.width, ' ');
    for (int row = f.field.top; row <= f.field.Bottom(); ++row)
      EXPECT_EQ(t.RowText(row, f.field.left, f.field.width), fresh) << f.name << " row " << row;
  }
  EXPECT_EQ(t.RowText(ClueRow(6), kClueList.left, kClueLabelWidth), " 6. ");
  EXPECT_EQ(t.RowText(kKeyBoxInside.top + 1, kKeyHelpColumn, 3), "[1]");
}

TEST_F(MonochromeGameScreenTest, UsesTheMonochromePairs) {
  // Pairs 1 and 7 both become 0x70, black on light grey, while pair 3 becomes 0x0F, the same as
  // the slot digits.
  ExpectAttribute(1, 5, 46, 0x70);
  ExpectAttribute(12, 27, 21, 0x0F);
  ExpectAttribute(25, 5, 72, 0x70);
  ExpectAttribute(19, 52, 25, 0x70);
  ExpectAttribute(10, 29, 17, 0x0F);
}

struct SlotEntryCase {
  int slot;
  // Listed in the order of the slot's letters, which for across and down slots alike is also top
  // to bottom and left to right.
  std::vector<ScreenCell> cells;
};

TEST_F(GameScreenTest, DrawSlotEntryWritesOnlyTheFiveLetterCellsOfTheSlot) {
  const SlotEntryCase cases[] = {
      {3, {{20, 29}, {20, 33}, {20, 37}, {20, 41}, {20, 45}}},
      {6, {{12, 45}, {14, 45}, {16, 45}, {18, 45}, {20, 45}}},
      {1, {{12, 29}, {12, 33}, {12, 37}, {12, 41}, {12, 45}}},
      {5, {{12, 37}, {14, 37}, {16, 37}, {18, 37}, {20, 37}}},
  };
  for (const SlotEntryCase& c : cases) {
    SCOPED_TRACE(c.slot);
    // Each case needs a fresh screen. With slot 3's ZEBRA still there, slot 6 would write an A
    // over the A at (20, 45), and that cell would not count as changed. The colour is set again
    // because DrawSlotEntry leaves pair 3 current.
    t.console.SetColour(15, 0);
    t.console.ClearScreen();
    DrawGameScreen(t.console, model);
    const ScreenImage before = Screen();
    DrawEntry(c.slot, "ZEBRA");
    EXPECT_EQ(DifferingCells(before, Screen()), c.cells) << t.Dump();
    std::string shown;
    for (const ScreenCell& cell : c.cells) {
      shown += static_cast<char>(t.console.CharAt(cell.row, cell.column));
      EXPECT_EQ(t.console.AttributeAt(cell.row, cell.column), kPair3);
    }
    EXPECT_EQ(shown, "ZEBRA");
    EXPECT_EQ(t.console.CurrentAttribute(), kPair3);
  }
}

TEST_F(GameScreenTest, ACrossingCellShowsTheSlotDrawnLast) {
  DrawEntry(3, "ZEBRA");
  // Slots 3 and 6 cross at (20, 45), the fifth letter of both. ZEBRA and KOALA each end in A
  // there, so the cell keeps its A until "PIJP " brings a blank.
  DrawEntry(6, "KOALA");
  EXPECT_EQ(t.RowText(20, 29, 17), "Z │ E │ B │ R │ A");
  DrawEntry(3, "ZEBRA");
  EXPECT_EQ(t.RowText(20, 45, 1), "A");
  DrawEntry(6, "PIJP ");  // a blank blanks the cell that slot 3 had filled
  EXPECT_EQ(t.RowText(20, 29, 17), "Z │ E │ B │ R │  ");
  EXPECT_EQ(t.RowText(18, 45, 1), "P");
}

TEST_F(GameScreenTest, AShortEntryLeavesTheCellsBeyondItAsTheyWere) {
  DrawEntry(1, "ZEBRA");
  DrawEntry(1, "KO");
  EXPECT_EQ(t.RowText(12, 29, 17), "K │ O │ B │ R │ A");
  // An empty entry writes nothing at all. To wipe letters from the grid, the entry must hold
  // blanks in their places.
  DrawEntry(1, "");
  EXPECT_EQ(t.RowText(12, 29, 17), "K │ O │ B │ R │ A");
}

TEST_F(GameScreenTest, DrawKeyPanelRewritesRowsSixteenToTwentyOfTheKeyBox) {
  // Filling all seven rows of the key box with x in a colour of its own shows which cells the
  // panel rewrites: rows 16 to 20 with their side borders, but not the top and bottom edges on
  // rows 15 and 21.
  t.console.SetColour(4, 2);
  for (int row = 15; row <= 21; ++row) {
    t.console.Locate(row, 52);
    t.console.Print(std::string(25, 'x'));
  }
  DrawKeyPanel(t.console, kF9LineControleren);
  EXPECT_EQ(t.RowText(15, 52, 25), std::string(25, 'x'));
  EXPECT_EQ(t.RowText(16, 52, 25), "║                       ║");
  EXPECT_EQ(t.RowText(17, 52, 25), "║ [1]-[6] = Invoeren    ║");
  EXPECT_EQ(t.RowText(18, 52, 25), "║                       ║");
  EXPECT_EQ(t.RowText(19, 52, 25), "║ [F9]    = Controleren ║");
  EXPECT_EQ(t.RowText(20, 52, 25), "║                       ║");
  EXPECT_EQ(t.RowText(21, 52, 25), std::string(25, 'x'));
  for (int row = 16; row <= 20; ++row) ExpectAttribute(row, 52, 25, kPair1);
  EXPECT_EQ(t.console.CurrentAttribute(), kPair1);

  // Drawn over the first panel without clearing; the two F9 lines are equally long, so nothing of
  // the old one remains.
  DrawKeyPanel(t.console, kF9LineKontroleren);
  EXPECT_EQ(t.RowText(19, 52, 25), "║ [F9]    = Kontroleren ║");
}

}  // namespace
}  // namespace rooster
