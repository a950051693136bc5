#include "platform/terminal/terminal_check.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/terminal_session.h"

// <term.h> defines a macro for every terminfo capability name (lines, columns,
// bell, ...), so it comes after everything else and lives in this file alone.
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace rooster::platform {

namespace {

constexpr std::size_t kLongestShownName = 32;

// The type as the message shows it: a TERM of any length makes a short line, and
// no byte of it can move the cursor or change the terminal.
std::string ShownName(const std::string& name) {
  std::string shown;
  for (char c : name.substr(0, kLongestShownName)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte >= 0x7F ? '?' : c;
  }
  if (name.size() > kLongestShownName) shown += "...";
  return shown;
}

// ncurses reports 0 for a type it does not know (or one too vague to use),
// -1 when it finds no terminal descriptions at all.
std::string UnknownTypeMessage(const std::string& name, int status) {
  if (status == -1) return "Geen terminalbeschrijvingen (terminfo) gevonden voor \"" + name + "\".";
  return "Het terminaltype \"" + name + "\" is onbekend.";
}

}  // namespace

void RequireUsableTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw TerminalUnavailable(
        "Er is hier geen terminal om in te spelen: start het spel in een terminal, of met "
        "--venster in een eigen venster.");
  const char* type = std::getenv("TERM");
  if (!type || !*type)
    throw TerminalUnavailable("Het terminaltype is onbekend: TERM is niet gezet.");
  const std::string name = ShownName(type);
  int status = 0;
  if (setupterm(type, STDOUT_FILENO, &status) != OK)
    throw TerminalUnavailable(UnknownTypeMessage(name, status));
  const char* moveCursor = tigetstr("cup");
  const bool canMoveCursor = moveCursor != nullptr && moveCursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!canMoveCursor)
    throw TerminalUnavailable("Het terminaltype \"" + name + "\" kan de cursor niet plaatsen.");
}

}  // namespace rooster::platform
