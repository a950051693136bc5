#include "game/reveal.h"

#include <string>
#include <string_view>

#include "game/game_screen.h"
#include "platform/keys.h"
#include "screen/abort_dialog.h"

namespace rooster {

namespace {

constexpr int kMessagePair = 1;
constexpr int kPauses = 4;
constexpr double kPauseSeconds = 0.5;

// The revealed word stands out from a typed one: the entry field's colours the
// other way round, black on light grey only on a monochrome display.
void UseRevealColours(Console& console) {
  if (console.DisplayIsMonochrome())
    console.SetColour(0, 7);
  else
    console.SetColour(15, 0);
}

void ShowRevealedWord(Console& console, const PuzzleModel& model) {
  const std::string& word = model.SlotEntry[model.CurrentSlot];
  console.UsePair(kMessagePair);
  PrintAt(console, 11, 54, "Oplossing: " + word);
  PrintAt(console, 12, 54, "Strafpunten erbij:" + FormatNumber("###", kRevealPenalty));
  PrintAt(console, 7, 60, FormatNumber("#####", model.PenaltyPoints));
}

void EmptyKeyBox(Console& console) {
  const std::string blanks(23, ' ');
  for (int row = 16; row <= 20; ++row) PrintAt(console, row, 53, blanks);
}

// One key is taken after each half second, so the player can still abort
// during the pause; any other key read here is lost, and keys beyond the
// fourth stay in the buffer.
void PauseForTheReader(Console& console) {
  for (int pause = 0; pause < kPauses; ++pause) {
    console.Wait(kPauseSeconds);
    if (console.ReadKey() == keys::kEsc) ConfirmAbortGame(console);
  }
}

void EmptyMessageBox(Console& console) {
  const std::string blanks(22, ' ');
  PrintAt(console, 11, 54, blanks);
  PrintAt(console, 12, 54, blanks);
}

}  // namespace

void RevealWord(Console& console, PuzzleModel& model) {
  AddPenaltyPoints(model, kRevealPenalty);
  ++model.Reveals;
  std::string& entry = model.SlotEntry[model.CurrentSlot];
  entry = model.SolutionWord[model.CurrentSlot];
  UseRevealColours(console);
  PrintAt(console, 24, 7, entry);
  DrawSlotEntry(console, model);
  ShowRevealedWord(console, model);
  EmptyKeyBox(console);
  PauseForTheReader(console);
  EmptyMessageBox(console);
  console.UsePair(kMessagePair);
  DrawKeyPanel(console, kF9LineKontroleren);
}

}  // namespace rooster
