/*
 * Paints the fixed parts of the playing screen once, and afterwards redraws the two parts that
 * change during play: the letters of a slot and the lines of the key box. The frames of the clue
 * box and the grid come from the model, the other boxes from constants here. Positions are
 * absolute, and the check and the game loop write into these boxes by the same row and column
 * numbers, so moving a box means changing them there too.
 */
#include "game/game_screen.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace rooster {

namespace {

constexpr int kBoxPair = 1;
constexpr int kGridPair = 3;
constexpr int kCluePair = 7;
constexpr int kSideBoxColumn = 52;

constexpr char kDoubleHorizontal = '\xCD';  // "═"
constexpr char kDoubleVertical = '\xBA';    // "║"

constexpr std::string_view kSideBoxTop = "╔═══════════════════════╗"_cp437;
constexpr std::string_view kSideBoxBottom = "╚═══════════════════════╝"_cp437;
constexpr std::string_view kSideBoxEmpty = "║                       ║"_cp437;
constexpr std::string_view kTitleLine = "║  ROOSTER RAADSELSPEL  ║"_cp437;
constexpr std::string_view kPenaltyLabelLine = "║     Strafpunten :     ║"_cp437;
constexpr std::string_view kPenaltyTotalLine = "║           0           ║"_cp437;
constexpr std::string_view kInvoerenLine = "║ [1]-[6] = Invoeren    ║"_cp437;

constexpr int kEntryWindowInside = 70;

void DrawClueBox(Console& console, const PuzzleModel& model) {
  console.UsePair(kCluePair);
  // FrameLines is indexed by screen row: 1 to 8 hold the clue box, 11 to 21 the grid.
  for (int row = 1; row <= 8; ++row) PrintAt(console, row, 5, model.FrameLines[row]);
}

void DrawGrid(Console& console, const PuzzleModel& model) {
  console.UsePair(kGridPair);
  for (int row = 11; row <= 21; ++row) PrintAt(console, row, 27, model.FrameLines[row]);
}

// The digits stand outside the frame, level with the first cell of their slot.
void DrawSlotNumbers(Console& console) {
  console.SetColour(15, 0);
  // The digits fall in columns 29, 37 and 45, two cells apart at four columns a cell; rows 12, 16
  // and 20 below are likewise two cells apart at two rows a cell.
  PrintAt(console, 10, 29, "4       5       6");
  PrintAt(console, 12, 25, "1");
  PrintAt(console, 16, 25, "2");
  PrintAt(console, 20, 25, "3");
}

std::string EntryWindowEdge(char left, char right) {
  return left + std::string(kEntryWindowInside, kDoubleHorizontal) + right;
}

// Its bottom line ends in column 76 of row 25, so printing it never scrolls the screen.
void DrawEntryWindow(Console& console) {
  console.UsePair(kBoxPair);
  PrintAt(console, 23, 5, EntryWindowEdge('\xC9', '\xBB'));  // "╔" "╗"
  PrintAt(console, 24, 5, kDoubleVertical + std::string(kEntryWindowInside, ' ') + kDoubleVertical);
  PrintAt(console, 25, 5, EntryWindowEdge('\xC8', '\xBC'));  // "╚" "╝"
}

// A box takes two rows more than it has lines inside: from top row 15, five lines fill rows 16 to
// 20 and the bottom edge comes in row 21.
void DrawSideBox(Console& console, int topRow, std::initializer_list<std::string_view> inside) {
  int row = topRow;
  PrintAt(console, row++, kSideBoxColumn, kSideBoxTop);
  for (std::string_view line : inside) PrintAt(console, row++, kSideBoxColumn, line);
  PrintAt(console, row, kSideBoxColumn, kSideBoxBottom);
}

void DrawSideBoxes(Console& console) {
  DrawSideBox(console, 1, {kTitleLine});
  DrawSideBox(console, 5, {kPenaltyLabelLine, kPenaltyTotalLine});
  DrawSideBox(console, 10, {kSideBoxEmpty, kSideBoxEmpty});
  DrawSideBox(console, 15,
              {kSideBoxEmpty, kInvoerenLine, kSideBoxEmpty, kF9LineKontroleren, kSideBoxEmpty});
}

}  // namespace

void DrawGameScreen(Console& console, const PuzzleModel& model) {
  DrawClueBox(console, model);
  DrawGrid(console, model);
  DrawSlotNumbers(console);
  DrawEntryWindow(console);
  // Sets no colour of its own, so it must follow DrawEntryWindow, which leaves pair 1 current.
  DrawSideBoxes(console);
}

// Only the letter cells are written, so the frame between them stays whole and
// a crossing cell shows whichever of its two slots was drawn last.
void DrawSlotEntry(Console& console, const PuzzleModel& model) {
  console.UsePair(kGridPair);
  const int slot = model.CurrentSlot;
  const GridCell first = CellScreenPosition(model.SlotRow[slot], model.SlotColumn[slot]);
  const bool across = model.SlotDirection[slot] == kAcross;
  const int stepRow = across ? 0 : 2;
  const int stepColumn = across ? 4 : 0;
  const std::string& entry = model.SlotEntry[slot];
  // The third letter lands 8 columns to the right of the first in an across slot, or 4 rows below
  // it in a down slot. A short entry stops early; a blank inside an entry is printed too and wipes
  // a crossing letter.
  for (int k = 1; k <= 5 && k <= static_cast<int>(entry.size()); ++k) {
    console.Locate(first.row + (k - 1) * stepRow, first.column + (k - 1) * stepColumn);
    console.Print(std::string_view(entry).substr(k - 1, 1));
  }
}

void DrawKeyPanel(Console& console, std::string_view f9Line) {
  console.UsePair(kBoxPair);
  const std::string_view lines[] = {kSideBoxEmpty, kInvoerenLine, kSideBoxEmpty, f9Line,
                                    kSideBoxEmpty};
  int row = 16;
  // The lines carry their own side edges, so the full width of the box is rewritten and nothing of
  // a prompt remains.
  for (std::string_view line : lines) PrintAt(console, row++, kSideBoxColumn, line);
}

}  // namespace rooster
