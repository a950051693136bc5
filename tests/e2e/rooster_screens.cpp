/*
 * Drives the game in a pseudo-terminal by sending keys and watching fixed screen positions. The
 * steps build on one another: start the program, wait for its menu, wait for the game screen, open
 * a slot's entry field, then reveal that slot's word. The steps that wait succeed only after
 * WaitUntilIdle, so the next key goes out once the program has settled.
 */
#include "rooster_screens.h"

#include <cstdlib>

namespace rooster::e2e {

namespace {

constexpr std::string_view kPenaltyLabel = "Strafpunten :";
constexpr std::string_view kRevealMessage = "Oplossing: ";
constexpr std::string_view kCommandKeyHelp = "║ [F9]    = Controleren ║";

}  // namespace

std::string RoosterBinary() {
  const char* chosen = std::getenv("ROOSTER_E2E_BINARY");
  // A variable set to the empty string counts as unset.
  return chosen && *chosen ? chosen : ROOSTER_BINARY;
}

PtyOptions GameOptions(std::vector<std::string> arguments) {
  PtyOptions options;
  options.arguments = std::move(arguments);
  options.environment["SDL_AUDIODRIVER"] = "dummy";
  // The record of the games played goes to a folder of the test run's own,
  // never to the user's.
  static const std::string stateHome = FreshStateHome();
  options.environment["XDG_STATE_HOME"] = stateHome;
  return options;
}

std::unique_ptr<PtyTerminal> StartRooster(const PtyOptions& options) {
  return std::make_unique<PtyTerminal>(RoosterBinary(), options);
}

bool WaitForMenu(PtyTerminal& terminal) {
  return terminal.WaitForTextAt(20, 30, kMenuPrompt) && terminal.WaitUntilIdle();
}

bool WaitForGameScreen(PtyTerminal& terminal) {
  return terminal.WaitForTextAt(6, 58, kPenaltyLabel) && terminal.WaitForTextAt(2, 7, " 1. ") &&
         terminal.WaitUntilIdle();
}

bool OpenEntryField(PtyTerminal& terminal, int slot) {
  terminal.Send(std::to_string(slot));
  return terminal.WaitUntil([&] {
    return terminal.CursorVisible() && terminal.CursorRow() == kEntryRow &&
           terminal.CursorColumn() == kEntryColumn;
  }) && terminal.WaitUntilIdle();
}

std::optional<std::string> RevealOpenSlot(PtyTerminal& terminal) {
  terminal.Send("?");
  if (!terminal.WaitForTextAt(11, 54, kRevealMessage)) return std::nullopt;
  const int wordColumn = 54 + static_cast<int>(kRevealMessage.size());
  // Read before the second wait, because the answer is gone once the command keys are back; the
  // 11-character label puts the word at column 65.
  std::string word = terminal.Text(11, wordColumn, 5);
  if (!terminal.WaitForTextAt(19, 52, kCommandKeyHelp) || !terminal.WaitUntilIdle())
    return std::nullopt;
  return word;
}

std::pair<int, int> SlotLetterPosition(int slot, int k) {
  // Slots 1-3 run across grid rows 1, 3, 5; slots 4-6 down grid columns 1, 3, 5.
  const bool across = slot <= 3;
  const int line = 2 * ((slot - 1) % 3) + 1;
  const int gridRow = across ? line : k;
  const int gridColumn = across ? k : line;
  return {2 * gridRow + 10, 4 * gridColumn + 25};
}

}  // namespace rooster::e2e
