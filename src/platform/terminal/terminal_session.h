// The program's hold on the real terminal: its screen and keyboard through
// ncurses, the system clock, and tones through the sound card.
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/frontend.h"

namespace rooster::platform {

struct TerminalOptions {
  bool forceMonochrome = false;
  bool silent = false;
  // The terminal's own palette for the 16 colours, not the VGA's.
  bool themeColours = false;
};

// The terminal cannot be used; the message is one line, fit to show the user.
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes the terminal over for as long as it lives and then hands it back as
// it was: screen, cursor, colours, modes, signal handlers. It is also handed
// back before the program dies of an uncaught exception, and while the user
// has the program suspended (Ctrl-Z). Ctrl-C, SIGINT, SIGTERM and SIGHUP
// surface as ProgramInterrupted from the front end's key poll or wait.
class TerminalSession {
 public:
  // Throws TerminalUnavailable, having drawn nothing, when standard input or
  // output is no terminal or ncurses cannot work the terminal type.
  explicit TerminalSession(TerminalOptions options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  Frontend& frontend();
  Clock& clock();
  ToneGenerator& tones();

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace rooster::platform
