/*
 * Draws the fixed picture of the game and redraws the parts that change during play: a slot's
 * letters, the key box, the message box and the penalty total. Several functions set no colours
 * and write in the pair left by the step before, so the order of calls matters. The text is in
 * CP437, one byte to a screen cell, which lets string lengths serve as column counts.
 */
#include "game/game_screen.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace rooster {

namespace {

using layout::kBoxesPair;
using layout::kCluePair;
using layout::kGridPair;
using namespace layout::game;

// Written as codes because the character in a UTF-8 source takes several bytes and does not fit in
// one char.
constexpr char kDoubleHorizontal = '\xCD';  // "═"
constexpr char kDoubleVertical = '\xBA';    // "║"

constexpr std::string_view kSideBoxTop = "╔═══════════════════════╗"_cp437;
constexpr std::string_view kSideBoxBottom = "╚═══════════════════════╝"_cp437;
constexpr std::string_view kSideBoxEmpty = "║                       ║"_cp437;
constexpr std::string_view kTitleLine = "║  ROOSTER RAADSELSPEL  ║"_cp437;
constexpr std::string_view kPenaltyLabelLine = "║     Strafpunten :     ║"_cp437;
// The zero is fixed text that suits a fresh game; the model's points appear only when
// ShowPenaltyTotal prints over it.
constexpr std::string_view kPenaltyTotalLine = "║           0           ║"_cp437;
constexpr std::string_view kInvoerenLine = "║ [1]-[6] = Invoeren    ║"_cp437;
static_assert(kSideBoxTop.size() == kSideBoxWidth && kInvoerenLine.size() == kSideBoxWidth);

constexpr int kEntryWindowInside = kEntryWindow.width - 2;

// The frame lines are kept by screen row.
void DrawFrame(Console& console, const PuzzleModel& model, const ScreenBox& frame) {
  // The screen row itself is the index, so moving a frame on the screen also means moving its
  // lines within FrameLines.
  for (int row = frame.top; row <= frame.Bottom(); ++row)
    PrintAt(console, row, frame.left, model.FrameLines[row]);
}

void DrawClueBox(Console& console, const PuzzleModel& model) {
  console.UsePair(kCluePair);
  DrawFrame(console, model, kClueFrame);
}

void DrawGrid(Console& console, const PuzzleModel& model) {
  console.UsePair(kGridPair);
  DrawFrame(console, model, kGridFrame);
}

// The digits stand outside the frame, level with the first cell of their slot.
void DrawSlotNumbers(Console& console) {
  console.SetColour(layout::kSlotNumbers);
  // The digits are 8 columns apart, so they stand over cell columns 1, 3 and 5 only while
  // neighbouring cells are 4 columns apart. Another cell step needs another string.
  PrintAt(console, kDownNumbersRow, CellColumn(1), "4       5       6");
  PrintAt(console, CellRow(1), kAcrossNumbersColumn, "1");
  PrintAt(console, CellRow(3), kAcrossNumbersColumn, "2");
  PrintAt(console, CellRow(5), kAcrossNumbersColumn, "3");
}

// The two corners and the inside add up to kEntryWindow.width.
std::string EntryWindowEdge(char left, char right) {
  return left + std::string(kEntryWindowInside, kDoubleHorizontal) + right;
}

// Its bottom line ends in column 76 of row 25, so printing it never scrolls the screen.
void DrawEntryWindow(Console& console) {
  console.UsePair(kBoxesPair);
  const int top = kEntryWindow.top;
  const int left = kEntryWindow.left;
  PrintAt(console, top, left, EntryWindowEdge('\xC9', '\xBB'));  // "╔" "╗"
  PrintAt(console, top + 1, left,
          kDoubleVertical + std::string(kEntryWindowInside, ' ') + kDoubleVertical);
  PrintAt(console, top + 2, left, EntryWindowEdge('\xC8', '\xBC'));  // "╚" "╝"
}

// The height follows from the lines passed in, not from the box: five lines give seven rows, with
// the bottom edge at box.top + 6. The list must therefore agree with the layout's height for that
// box.
void DrawSideBox(Console& console, const ScreenBox& box,
                 std::initializer_list<std::string_view> inside) {
  int row = box.top;
  PrintAt(console, row++, box.left, kSideBoxTop);
  for (std::string_view line : inside) PrintAt(console, row++, box.left, line);
  PrintAt(console, row, box.left, kSideBoxBottom);
}

void DrawSideBoxes(Console& console) {
  DrawSideBox(console, kTitleBox, {kTitleLine});
  DrawSideBox(console, kPenaltyBox, {kPenaltyLabelLine, kPenaltyTotalLine});
  DrawSideBox(console, kMessageBox, {kSideBoxEmpty, kSideBoxEmpty});
  DrawSideBox(console, kKeyBox,
              {kSideBoxEmpty, kInvoerenLine, kSideBoxEmpty, kF9LineKontroleren, kSideBoxEmpty});
}

}  // namespace

void DrawGameScreen(Console& console, const PuzzleModel& model) {
  DrawClueBox(console, model);
  DrawGrid(console, model);
  DrawSlotNumbers(console);
  // Must run before DrawSideBoxes, which sets no colours and takes over the boxes' pair from here.
  DrawEntryWindow(console);
  DrawSideBoxes(console);
}

// Only the letter cells are written, so the frame between them stays whole and
// a crossing cell shows whichever of its two slots was drawn last.
void DrawSlotEntry(Console& console, const PuzzleModel& model) {
  console.UsePair(kGridPair);
  const int slot = model.CurrentSlot;
  const GridCell first = CellScreenPosition(model.SlotRow[slot], model.SlotColumn[slot]);
  const bool across = model.SlotDirection[slot] == kAcross;
  // One of the two steps is zero, so a single loop serves both directions. The third letter of a
  // down slot lands 2 * kCellRowStep rows below the first, in the same column.
  const int stepRow = across ? 0 : kCellRowStep;
  const int stepColumn = across ? kCellColumnStep : 0;
  const std::string& entry = model.SlotEntry[slot];
  // The second bound keeps substr within a short entry, and an empty entry draws nothing. Blanks
  // within the entry are printed like letters, so they also wipe a letter that a crossing slot had
  // put there.
  for (int k = 1; k <= 5 && k <= static_cast<int>(entry.size()); ++k) {
    console.Locate(first.row + (k - 1) * stepRow, first.column + (k - 1) * stepColumn);
    console.Print(std::string_view(entry).substr(k - 1, 1));
  }
}

void DrawKeyPanel(Console& console, std::string_view f9Line) {
  console.UsePair(kBoxesPair);
  const std::string_view lines[] = {kSideBoxEmpty, kInvoerenLine, kSideBoxEmpty, f9Line,
                                    kSideBoxEmpty};
  // Starts below the top edge, which stays as DrawSideBoxes drew it. The lines bring their own
  // side edges, so these are rewritten in the boxes' pair too.
  int row = kKeyBox.top + 1;
  for (std::string_view line : lines) PrintAt(console, row++, kSideBoxColumn, line);
}

void EmptyKeyBox(Console& console) {
  const std::string blanks = Blanks(kKeyBoxInside.width);
  for (int row = kKeyBoxInside.top; row <= kKeyBoxInside.Bottom(); ++row)
    PrintAt(console, row, kKeyBoxInside.left, blanks);
}

void EmptyMessageBox(Console& console) {
  const std::string blanks = Blanks(kMessage.width);
  for (int row = kMessage.top; row <= kMessage.Bottom(); ++row)
    PrintAt(console, row, kMessage.left, blanks);
}

// Prints the total without working it out, so AddPenaltyPoints has to come first, as it does in
// CheckGrid and RevealWord.
void ShowPenaltyTotal(Console& console, const PuzzleModel& model) {
  PrintAt(console, kPenaltyTotal.top, kPenaltyTotal.left,
          FormatNumber("#####", model.PenaltyPoints));
}

}  // namespace rooster
