// Starting the game in a terminal and getting it to its screens: the steps
// that the end-to-end tests and the figures program share.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pty_terminal.h"
#include "support/temporary_folder.h"

namespace rooster::e2e {

using pty::Clock;
using pty::kPatience;
using pty::milliseconds;
using pty::PtyOptions;
using pty::PtyTerminal;
using pty::ScreenCell;
using pty::TerminalColour;

// The binary built with the tests, or the one ROOSTER_E2E_BINARY names.
std::string RoosterBinary();

// Keys as an xterm sends them.
inline constexpr std::string_view kEscape = "\033";
inline constexpr std::string_view kPageDown = "\033[6~";
inline constexpr std::string_view kPageUp = "\033[5~";
inline constexpr std::string_view kF9 = "\033[20~";
inline constexpr std::string_view kCtrlC = "\003";
inline constexpr std::string_view kBackspace = "\177";

inline constexpr std::string_view kMenuPrompt = "Kies een mogelijkheid";
inline constexpr int kEntryRow = 24;
inline constexpr int kEntryColumn = 7;

using rooster::testing::FreshStateHome;
// Options for the game in an 80 x 25 terminal; sound goes to SDL's dummy
// driver, which keeps the timing of a sound card without needing one; the
// record of games to a folder of the test program's own.
PtyOptions GameOptions(std::vector<std::string> arguments = {});
std::unique_ptr<PtyTerminal> StartRooster(const PtyOptions& options = GameOptions());

// Each waits for its screen and for the program to sit waiting for a key;
// false on timeout.
bool WaitForMenu(PtyTerminal& terminal);
bool WaitForGameScreen(PtyTerminal& terminal);
// From the game's command wait: the slot's digit, then until the entry field
// shows the cursor.
bool OpenEntryField(PtyTerminal& terminal, int slot);
// From the open entry field: "?", then until the answer has been shown and
// taken away again and the game waits for the next command. The answer shown,
// or nothing on timeout.
std::optional<std::string> RevealOpenSlot(PtyTerminal& terminal);
// Where letter k (1-5) of a slot (1-6) stands on the screen, as (row, column).
std::pair<int, int> SlotLetterPosition(int slot, int k);

}  // namespace rooster::e2e
