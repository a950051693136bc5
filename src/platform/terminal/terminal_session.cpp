#include "platform/terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "platform/desktop/no_colour.h"
#include "platform/desktop/quiet_stderr.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/tones.h"
#include "platform/terminal/cell_look.h"
#include "platform/terminal/colour_entry.h"
#include "platform/terminal/curses_frontend.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_check.h"
#include "platform/terminal/terminal_description.h"

namespace rooster::platform {

namespace {

constexpr double kLongestEscDelay = 0.05;

// The delay after a lone ESC before it counts as the Esc key; ESCDELAY (in
// milliseconds) is the user's own choice, as in every ncurses program.
double EscDelaySeconds() {
  if (const char* text = std::getenv("ESCDELAY"); text && *text) {
    char* end = nullptr;
    const long milliseconds = std::strtol(text, &end, 10);
    if (*end == '\0' && milliseconds >= 0 && milliseconds <= 60'000) return milliseconds / 1000.0;
  }
  return kLongestEscDelay;
}

// The screen's glyphs are Unicode; a terminal set up without a locale (a bare
// "C") would show them as '?', so fall back to C.UTF-8, which glibc always has.
class Utf8Characters {
 public:
  Utf8Characters() {
    if (const char* current = std::setlocale(LC_CTYPE, nullptr)) previous_ = current;
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~Utf8Characters() {
    if (!previous_.empty()) std::setlocale(LC_CTYPE, previous_.c_str());
  }
  Utf8Characters(const Utf8Characters&) = delete;
  Utf8Characters& operator=(const Utf8Characters&) = delete;

 private:
  std::string previous_;
};

// The colours the program's own entry adds to the terminal's, if any: only
// where those colours are to be shown.
AddedColours ColoursWanted(const TerminalOptions& options, const std::string& type) {
  ColourWishes wishes;
  wishes.colour = !options.forceMonochrome && !NoColourWanted();
  wishes.vgaColours = !options.themeColours;
  const char* colorTerm = std::getenv("COLORTERM");
  wishes.saysDirect = colorTerm && SaysDirectColour(colorTerm);
  if (!wishes.colour) return AddedColours::kNone;
  return ColoursToAdd(ColourFactsOf(type), wishes);
}

// TERMINFO names the folder of the program's entry while ncurses reads it,
// and then is as the user had it.
SCREEN* OpenScreenFrom(const std::string& folder, const std::string& type) {
  const char* previous = std::getenv("TERMINFO");
  const std::optional<std::string> saved =
      previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("TERMINFO", folder.c_str(), 1);
  SCREEN* screen = newterm(type.c_str(), stdout, stdin);
  if (saved) {
    setenv("TERMINFO", saved->c_str(), 1);
  } else {
    unsetenv("TERMINFO");
  }
  return screen;
}

// The terminal's own entry, with the program's colours where they are wanted
// and can be had; nullptr where ncurses cannot work the terminal.
SCREEN* OpenScreen(const TerminalOptions& options) {
  const char* type = std::getenv("TERM");
  if (type && *type) {
    const AddedColours added = ColoursWanted(options, type);
    if (added != AddedColours::kNone) {
      const CompiledColourEntry entry(type, added);
      if (entry.folder())
        if (SCREEN* screen = OpenScreenFrom(*entry.folder(), ColourEntryName(added))) return screen;
    }
  }
  return newterm(nullptr, stdout, stdin);
}

// The ncurses screen, in the modes the program needs: keys one by one without
// echo; Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-\ as plain bytes; Ctrl-Z still
// the terminal's suspend key.
class CursesScreen {
 public:
  explicit CursesScreen(const TerminalOptions& options) {
    haveShellModes_ = tcgetattr(STDIN_FILENO, &shellModes_) == 0;
    sigaction(SIGWINCH, nullptr, &previousWinch_);
    screen_ = OpenScreen(options);
    if (!screen_) throw TerminalUnavailable("De terminal kan niet als scherm worden gebruikt.");
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    PassControlKeysThrough();
    def_prog_mode();  // so that ncurses restores these modes after a suspend
    ArmEmergencyHandBack(haveShellModes_ ? &shellModes_ : nullptr, UndoScreenBytes());
  }
  ~CursesScreen() {
    HandBack();
    delscreen(screen_);
    sigaction(SIGWINCH, &previousWinch_, nullptr);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Safe to call more than once, and from the terminate handler.
  void HandBack() {
    DisarmEmergencyHandBack();
    if (!isendwin()) {
      fflush(stdout);
      SendEmergencyModeBytes();
      endwin();
    }
    if (haveShellModes_) tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
  }

 private:
  SCREEN* screen_ = nullptr;
  termios shellModes_{};
  bool haveShellModes_ = false;
  struct sigaction previousWinch_ {};

  // What endwin would send, for a signal handler to send instead: a sequence
  // ncurses was in the middle of is cancelled first (CAN), then colours,
  // cursor, alternate screen and keypad go back to the shell's.
  static std::string UndoScreenBytes() {
    std::string bytes = "\x18";
    AppendCapability(bytes, StringCapability("sgr0"));
    AppendCapability(bytes, StringCapability("op"));
    if (const char* move = StringCapability("cup"))
      AppendCapability(bytes, tiparm(move, LINES - 1, 0));
    AppendCapability(bytes, StringCapability("cnorm"));
    AppendCapability(bytes, StringCapability("rmcup"));
    AppendCapability(bytes, StringCapability("rmkx"));
    return bytes;
  }

  // Without its padding ($<5>), which only slow terminals ever needed.
  static void AppendCapability(std::string& bytes, const char* capability) {
    if (!capability) return;
    for (const char* c = capability; *c; ++c) {
      if (c[0] == '$' && c[1] == '<') {
        if (const char* end = std::strchr(c, '>')) {
          c = end;
          continue;
        }
      }
      bytes += *c;
    }
  }

  static void PassControlKeysThrough() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ISTRIP | INLCR | IGNCR | ICRNL);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
};

}  // namespace

// Built and torn down in member order: the terminal is handed back only after
// the sound has stopped, and the signal handlers go back only after that.
struct TerminalSession::Parts {
  Utf8Characters characters;
  // Output to a file or pipe is left alone; on the terminal it would scribble over the screen.
  QuietStandardError quietErrors{QuietStandardError::When::kOnlyIfTerminal};
  SignalCatcher signals;
  CursesScreen screen;
  SystemClock clock;
  TerminalTones tones;
  CursesFrontend frontend;

  explicit Parts(const TerminalOptions& options)
      : screen(options),
        clock(signals.WhileWaiting()),
        tones(clock, options.silent),
        frontend({options.forceMonochrome, options.themeColours, EscDelaySeconds(),
                  [this] { tones.Silence(); }, signals.WhileWaiting()}) {
    clock.SetCompanion(&frontend);
  }

  void HandBackInEmergency() {
    tones.Silence();
    screen.HandBack();
    quietErrors.Restore();
  }
};

namespace {

std::atomic<TerminalSession::Parts*> activeSession{nullptr};
std::terminate_handler previousTerminate = nullptr;

void HandBackActiveSession() {
  if (TerminalSession::Parts* parts = activeSession.exchange(nullptr)) parts->HandBackInEmergency();
}

// The program is about to die of an exception nobody caught: give the shell
// its terminal back first, so that the message and the prompt can be read.
[[noreturn]] void HandBackThenTerminate() {
  HandBackActiveSession();
  if (previousTerminate) previousTerminate();
  std::abort();
}

}  // namespace

TerminalSession::TerminalSession(TerminalOptions options) {
  RequireUsableTerminal();
  parts_ = std::make_unique<Parts>(options);
  activeSession = parts_.get();
  const std::terminate_handler previous = std::set_terminate(HandBackThenTerminate);
  if (previous != HandBackThenTerminate) previousTerminate = previous;
  // exit() from anywhere skips our destructor.
  static const bool atExitRegistered = std::atexit(HandBackActiveSession) == 0;
  (void)atExitRegistered;
}

TerminalSession::~TerminalSession() {
  activeSession = nullptr;
  // previousTerminate stays: an exception thrown while the session was alive
  // may still reach the terminate handler it saw, after this destructor ran.
  std::set_terminate(previousTerminate);
  parts_.reset();
}

Frontend& TerminalSession::frontend() { return parts_->frontend; }
Clock& TerminalSession::clock() { return parts_->clock; }
ToneGenerator& TerminalSession::tones() { return parts_->tones; }

}  // namespace rooster::platform
