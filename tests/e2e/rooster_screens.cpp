#include "rooster_screens.h"

namespace rooster::e2e {

namespace {

constexpr std::string_view kPenaltyLabel = "Strafpunten :";
constexpr std::string_view kRevealMessage = "Oplossing: ";
constexpr std::string_view kCommandKeyHelp = "║ [F9]    = Controleren ║";

}  // namespace

PtyOptions GameOptions(std::vector<std::string> arguments) {
  PtyOptions options;
  options.arguments = std::move(arguments);
  options.environment["SDL_AUDIODRIVER"] = "dummy";
  return options;
}

std::unique_ptr<PtyTerminal> StartRooster(const PtyOptions& options) {
  return std::make_unique<PtyTerminal>(kRoosterBinary, options);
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

bool RevealOpenSlot(PtyTerminal& terminal) {
  terminal.Send("?");
  return terminal.WaitForTextAt(11, 54, kRevealMessage) &&
         terminal.WaitForTextAt(19, 52, kCommandKeyHelp) && terminal.WaitUntilIdle();
}

}  // namespace rooster::e2e
