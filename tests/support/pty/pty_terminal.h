// A program running in a pseudo-terminal whose output is fed into a terminal
// emulator (libvterm), so that tests can read the screen a user would see,
// cell by cell, and type at the program as a user would. The program is either
// a command line that is executed, or a function run in a forked copy of the
// test program.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace rooster::pty {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a sanitizer build on a loaded machine; only there to stop a
// test that would otherwise hang.
inline constexpr milliseconds kPatience{10000};

struct TerminalColour {
  enum class Kind { kDefault, kPalette, kRgb };
  Kind kind = Kind::kDefault;
  int index = -1;  // palette index (xterm order: 0 black, 1 red, 4 blue, 6 cyan, 15 white)
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  static TerminalColour Palette(int index);
  static TerminalColour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  bool IsDefault() const { return kind == Kind::kDefault; }
  bool operator==(const TerminalColour&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TerminalColour& colour);

struct ScreenCell {
  std::string glyph;  // UTF-8; a blank for an empty cell
  TerminalColour foreground;
  TerminalColour background;
  // The colours as 0xRRGGBB where they do not depend on the user's theme: a
  // 24-bit colour, or an entry 16-255 of the 256-colour palette as xterm
  // defines it; nothing for the default colours and entries 0-15.
  std::optional<std::uint32_t> foregroundRgb;
  std::optional<std::uint32_t> backgroundRgb;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

struct PtyOptions {
  std::vector<std::string> arguments;  // without the program name
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  // Added to the clean environment (PATH, HOME, TERM, LANG=C.UTF-8); an entry
  // with an empty value is left out, so a test can take a variable away.
  std::map<std::string, std::string> environment;
};

class PtyTerminal {
 public:
  // A function child has the pseudo-terminal as its controlling terminal and
  // standard input, output and error, and the test's environment; it may write
  // lines for the test to `report` (see Report); its result is its exit status.
  using Child = std::function<int(int report)>;

  // Executes the program in a clean environment.
  PtyTerminal(const std::string& program, PtyOptions options);
  PtyTerminal(int rows, int columns, const Child& child);
  // Kills the program if it is still running.
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  pid_t pid() const { return pid_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Writes the bytes to the program's terminal as typed keys, in one write so
  // that an escape sequence arrives whole.
  void Send(std::string_view bytes);

  // Reads what the program writes for as long as `timeout`, returning early
  // once something has arrived. False when nothing came.
  bool Pump(milliseconds timeout);
  // Reads what the program writes for the whole of `span`.
  void PumpFor(milliseconds span);
  // Reads output until the predicate holds or the timeout has passed. The
  // predicate may see a screen half redrawn: a program's update can reach the
  // terminal in several pieces.
  bool WaitUntil(const std::function<bool()>& done, milliseconds timeout = kPatience);
  // The text waits below return once the text is seen and the program has
  // then finished drawing and sits waiting (WaitUntilIdle).
  // Until the text (UTF-8) stands anywhere on the screen.
  bool WaitForText(std::string_view text, milliseconds timeout = kPatience);
  // Until the text stands at (row, column), 1-based.
  bool WaitForTextAt(int row, int column, std::string_view text, milliseconds timeout = kPatience);
  // Until the text is nowhere on the screen.
  bool WaitForTextGone(std::string_view text, milliseconds timeout = kPatience);
  // Until nothing has been sent or has come for `quiet`, and the program
  // sleeps in the kernel with all that was typed read: a key typed now is
  // read by the wait the screen shows, not discarded by a wait that is still
  // being set up. The sleep may be a pause (an answer shown for a while, a
  // beep waiting for its turn); keys read during one wait in the program's
  // buffer till it ends.
  bool WaitUntilIdle(milliseconds quiet = milliseconds(30), milliseconds timeout = kPatience);
  // Until the program is idle in a wait for input, past any pause: every key
  // it holds is worked through, so a key typed now comes after them all.
  bool WaitForKeyWait(milliseconds timeout = kPatience);
  // The bytes sent that the program has not read from its terminal yet; -1
  // when that cannot be told.
  int UnreadInput() const;
  // Until a function child has reported at least `count` lines.
  bool WaitForReports(std::size_t count, milliseconds timeout = kPatience);

  // The screen as the emulator shows it; rows and columns are 1-based.
  ScreenCell CellAt(int row, int column) const;
  // The cell's first code point; an empty cell is a blank.
  char32_t GlyphAt(int row, int column) const;
  std::string Text(int row, int column, int length) const;
  std::string RowText(int row) const;
  std::string TrimmedRowText(int row) const;  // without trailing blanks
  // Every row, one per line: for failure messages.
  std::string ScreenDump() const;
  bool ScreenContains(std::string_view text) const;
  int CursorRow() const;     // 1-based
  int CursorColumn() const;  // 1-based
  bool CursorVisible() const { return cursorVisible_; }
  bool OnAlternateScreen() const { return alternateScreen_; }
  int AlternateScreenEntries() const { return alternateScreenEntries_; }

  // Once the program has written `question`, the terminal answers `answer`
  // before the emulator's own answers: a test's stand-in for a terminal that
  // answers otherwise than this emulator does.
  void AnswerBeforeTheEmulator(std::string question, std::string answer);

  // Changes the window size: the emulator and the pty, which sends SIGWINCH.
  void Resize(int rows, int columns);
  void Signal(int signal);

  // Reads output until the program has ended; its end as StatusOf gives it
  // (the exit status, or minus the signal that ended it), or nothing on timeout.
  std::optional<int> WaitForExit(milliseconds timeout = kPatience);
  bool Exited() const { return exitStatus_.has_value(); }

  // Everything the program has written so far, and a count of it that a test
  // can take as a mark and compare later.
  const std::string& Output() const { return output_; }
  std::size_t BytesWritten() const { return output_.size(); }
  std::size_t BytesSince(std::size_t mark) const { return output_.size() - mark; }

  // The terminal's modes before the program started, and now.
  const termios& ModesBefore() const { return modesBefore_; }
  termios ModesNow() const;
  // The lines a function child has reported so far.
  const std::vector<std::string>& Reports() const { return reports_; }

 private:
  friend struct EmulatorCallbacks;

  void StartEmulator();
  void Fork(const std::function<void(int report)>& child, bool withReports);
  void Feed(const char* bytes, std::size_t length);
  bool ReadAvailable();
  void ReadReports();
  void ReapIfEnded();
  char ProcessState() const;
  bool SleepsWithoutWatchingInput() const;

  pid_t pid_ = -1;
  int master_ = -1;
  int reportRead_ = -1;
  bool endOfOutput_ = false;
  std::optional<int> exitStatus_;
  int rows_;
  int columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  termios modesBefore_{};
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  int alternateScreenEntries_ = 0;
  std::string output_;
  std::string question_;
  std::string answer_;
  Clock::time_point lastOutput_ = Clock::now();
  Clock::time_point lastSent_ = Clock::now();
  std::string reportBuffer_;
  std::vector<std::string> reports_;
};

// The environment a program under test starts with, as NAME=value entries:
// PATH, HOME and the test run's sanitizer settings, TERM and LANG=C.UTF-8,
// then `extra`, where an empty value takes a variable away.
std::vector<std::string> CleanEnvironment(const std::string& term,
                                          const std::map<std::string, std::string>& extra = {});
// What execve wants: pointers to the strings, ending in a null pointer.
std::vector<char*> ExecPointers(std::vector<std::string>& strings);

// The PC colour (0-15) whose VGA colour `rgb` shows: that colour exactly, or
// as near as the 256-colour palette comes (within 10 in each channel);
// nothing for a theme's colour or another colour.
std::optional<int> VgaColourOf(std::optional<std::uint32_t> rgb);

// Writes one line for the test to read from Reports().
void Report(int report, const std::string& line);

}  // namespace rooster::pty
