/*
 * Judges the puzzle by reading the characters back from the screen and comparing them with
 * model.LetterGrid, so what counts is what the grid shows, not what SlotEntry holds. CheckGrid
 * marks the faulty cells first, because their count decides the points, the message and whether
 * GameOver is set. It then waits for a key and finds the marked cells again by a second
 * comparison, so nothing in between may leave the grid cells changed.
 */
#include "game/check.h"

#include <string>
#include <string_view>

#include "game/game_screen.h"
#include "platform/keys.h"
#include "screen/abort_dialog.h"

namespace rooster {

namespace {

using layout::kGridPair;
using layout::kMessagePair;
using layout::game::kKeyBoxInside;
using layout::game::kMessage;
using layout::game::kPenaltyTotal;

constexpr int kBlinking = 16;
constexpr char kBlank = ' ';
constexpr char kEmptyMark = '\xDC';  // "▄", stands out where a blank would not
constexpr int kPointsPerWrongLetter = 3;
constexpr int kPointsPerEmptyCell = 1;

// Two wrong letters and three empty cells cost 3 * 2 + 1 * 3 = 9 points. Both weights are above
// zero, so 0 points means there is no fault of either kind, which is how CheckGrid recognises a
// solved grid.
struct Faults {
  int wrong = 0;
  int empty = 0;
  int Points() const { return kPointsPerWrongLetter * wrong + kPointsPerEmptyCell * empty; }
};

void UseBlinking(Console& console, int pair) {
  const ColourPair& colours = console.ColourScheme[pair];
  console.SetColour(colours.foreground + kBlinking, colours.background);
}

bool ShowsSolution(const Console& console, const PuzzleModel& model, int row, int column) {
  const GridCell at = CellScreenPosition(row, column);
  // The cast keeps a letter code above 127 from turning negative where char is signed, which would
  // make it differ from the code on the screen.
  return console.CharAt(at.row, at.column) ==
         static_cast<std::uint8_t>(model.LetterGrid[row][column]);
}

// The cell's own character blinks; an empty cell gets a visible mark instead.
void MarkFault(Console& console, int row, int column, Faults& faults) {
  const GridCell at = CellScreenPosition(row, column);
  // Read before printing: the screen cell is the only source here for the character that has to
  // blink.
  const char shown = static_cast<char>(console.CharAt(at.row, at.column));
  console.Locate(at.row, at.column);
  UseBlinking(console, kGridPair);
  console.Print(std::string_view(&shown, 1));
  if (shown == kBlank) {
    PrintAt(console, at.row, at.column, std::string_view(&kEmptyMark, 1));
    ++faults.empty;
  } else {
    ++faults.wrong;
  }
}

Faults MarkFaults(Console& console, const PuzzleModel& model) {
  Faults faults;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      if (!ShowsSolution(console, model, row, column)) MarkFault(console, row, column, faults);
  return faults;
}

// Works without a list of the marked cells: a wrong letter still differs from the solution, and so
// does kEmptyMark as long as no solution letter has that code. Reprinting in the plain grid pair
// ends the blinking.
void UnmarkFaults(Console& console, const PuzzleModel& model) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (ShowsSolution(console, model, row, column)) continue;
      const GridCell at = CellScreenPosition(row, column);
      const char shown = static_cast<char>(console.CharAt(at.row, at.column));
      console.Locate(at.row, at.column);
      console.UsePair(kGridPair);
      console.Print(std::string_view(&shown, 1));
      if (shown == kEmptyMark) PrintAt(console, at.row, at.column, " ");
    }
  }
}

void PlayMelody(Console& console) {
  for (int round = 0; round < 10; ++round)
    for (double frequency : {300, 500, 700, 500}) console.Tone(frequency, 0.5);
  console.Tone(300, 0.5);
}

void PlayFaultSweep(Console& console) {
  for (int frequency = 700; frequency >= 50; frequency -= 10) console.Tone(frequency, 0.3);
}

void AnnounceSolved(Console& console, PuzzleModel& model) {
  UseBlinking(console, kMessagePair);
  PrintAt(console, kMessage.top, kMessage.left, "        GOED         ");
  PrintAt(console, kMessage.top + 1, kMessage.left, "   GOED      GOED    ");
  // Back to steady colours, since PromptForKey and EmptyMessageBox later write in whatever pair is
  // current.
  console.UsePair(kMessagePair);
  model.GameOver = 1;
  PlayMelody(console);
}

void AnnounceFaults(Console& console, const PuzzleModel& model, const Faults& faults) {
  PlayFaultSweep(console);
  PrintAt(console, kMessage.top, kMessage.left,
          "Fouten: " + FormatNumber("##", faults.wrong) +
              "   Leeg: " + FormatNumber("##", faults.empty));
  PrintAt(console, kMessage.top + 1, kMessage.left,
          "Strafpunten erbij:" + FormatNumber("###", faults.Points()));
  ShowPenaltyTotal(console, model);
}

// The middle line of the key box says it; the others are blanked.
void PromptForKey(Console& console) {
  constexpr std::string_view kPrompt = "   Druk op een toets   ";
  static_assert(kPrompt.size() == kKeyBoxInside.width);
  // With a height of 5 this is top + 2, leaving two blank rows above and two below.
  const int promptRow = kKeyBoxInside.top + kKeyBoxInside.height / 2;
  const std::string blanks(kKeyBoxInside.width, kBlank);
  for (int row = kKeyBoxInside.top; row <= kKeyBoxInside.Bottom(); ++row)
    PrintAt(console, row, kKeyBoxInside.left, row == promptRow ? kPrompt : blanks);
}

// Esc asks whether to abort the game; declining goes on waiting.
void WaitForKey(Console& console) {
  // Drops keys pressed during the tones, which would otherwise dismiss the message before it is
  // read.
  console.DiscardWaitingKeys();
  for (;;) {
    const std::string key = console.ReadKey();
    if (key.empty()) continue;
    if (key != keys::kEsc) return;
    ConfirmAbortGame(console);
  }
}

}  // namespace

void CheckGrid(Console& console, PuzzleModel& model) {
  console.UsePair(kMessagePair);
  EmptyKeyBox(console);
  const Faults faults = MarkFaults(console, model);
  // Charged before AnnounceFaults prints the total, so that the total includes this check. A
  // solved grid adds 0.
  AddPenaltyPoints(model, faults.Points());
  ++model.Checks;
  // Marking a fault leaves the blinking grid colours current.
  console.UsePair(kMessagePair);
  if (faults.Points() == 0)
    AnnounceSolved(console, model);
  else
    AnnounceFaults(console, model, faults);
  PromptForKey(console);
  WaitForKey(console);
  // Comes before UnmarkFaults, which can leave the grid pair current and would have the box
  // blanked in the wrong colours.
  EmptyMessageBox(console);
  UnmarkFaults(console, model);
  console.UsePair(kMessagePair);
  DrawKeyPanel(console, kF9LineKontroleren);
}

}  // namespace rooster
