#include "game/reveal.h"

#include <string>
#include <string_view>

#include "game/game_screen.h"
#include "platform/keys.h"
#include "screen/abort_dialog.h"

namespace rooster {

namespace {

using layout::kMessagePair;
using layout::game::kMessage;
constexpr int kPauses = 4;
constexpr double kPauseSeconds = 0.5;

// The revealed word stands out from a typed one: the entry field's colours the
// other way round, black on light grey only on a monochrome display.
void UseRevealColours(Console& console) {
  console.SetColour(console.DisplayIsMonochrome() ? layout::kRevealedWordMonochrome
                                                  : layout::kRevealedWord);
}

void ShowRevealedWord(Console& console, const PuzzleModel& model) {
  const std::string& word = model.SlotEntry[model.CurrentSlot];
  console.UsePair(kMessagePair);
  PrintAt(console, kMessage.top, kMessage.left, "Oplossing: " + word);
  PrintAt(console, kMessage.top + 1, kMessage.left,
          "Strafpunten erbij:" + FormatNumber("###", kRevealPenalty));
  ShowPenaltyTotal(console, model);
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

}  // namespace

void RevealWord(Console& console, PuzzleModel& model) {
  AddPenaltyPoints(model, kRevealPenalty);
  ++model.Reveals;
  std::string& entry = model.SlotEntry[model.CurrentSlot];
  entry = model.SolutionWord[model.CurrentSlot];
  UseRevealColours(console);
  PrintAt(console, layout::game::kEntryField.top, layout::game::kEntryField.left, entry);
  DrawSlotEntry(console, model);
  ShowRevealedWord(console, model);
  EmptyKeyBox(console);
  PauseForTheReader(console);
  EmptyMessageBox(console);
  console.UsePair(kMessagePair);
  DrawKeyPanel(console, kF9LineKontroleren);
}

}  // namespace rooster
