// A program running in a pseudo-terminal whose output is fed into a terminal
// emulator (libvterm), so that tests can read the screen a user would see,
// cell by cell, and type at the program as a user would.
#pragma once

#include <sys/types.h>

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

namespace rooster::e2e {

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
  PtyTerminal(const std::string& program, PtyOptions options);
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
  // Until no output has come for `quiet` and the program sleeps in the
  // kernel, waiting: a key typed now is read by the wait the screen shows,
  // not discarded by a wait that is still being set up.
  bool WaitUntilIdle(milliseconds quiet = milliseconds(30), milliseconds timeout = kPatience);

  // The screen as the emulator shows it; rows and columns are 1-based.
  ScreenCell CellAt(int row, int column) const;
  std::string Text(int row, int column, int length) const;
  std::string RowText(int row) const;
  // Every row, one per line: for failure messages.
  std::string ScreenDump() const;
  bool ScreenContains(std::string_view text) const;
  int CursorRow() const;     // 1-based
  int CursorColumn() const;  // 1-based
  bool CursorVisible() const { return cursorVisible_; }
  bool OnAlternateScreen() const { return alternateScreen_; }

  // Changes the window size: the emulator and the pty, which sends SIGWINCH.
  void Resize(int rows, int columns);

  // Reads output until the program has ended; its exit status, 128 + the
  // signal number when a signal ended it, or nothing on timeout.
  std::optional<int> WaitForExit(milliseconds timeout = kPatience);
  bool Exited() const { return exitStatus_.has_value(); }

  // Everything the program has written so far, and a count of it that a test
  // can take as a mark and compare later.
  const std::string& Output() const { return output_; }
  std::size_t BytesWritten() const { return output_.size(); }
  std::size_t BytesSince(std::size_t mark) const { return output_.size() - mark; }

 private:
  friend struct EmulatorCallbacks;

  void Spawn(const std::string& program, const PtyOptions& options);
  void Feed(const char* bytes, std::size_t length);
  bool ReadAvailable();
  void ReapIfEnded();
  char ProcessState() const;

  pid_t pid_ = -1;
  int master_ = -1;
  bool endOfOutput_ = false;
  std::optional<int> exitStatus_;
  int rows_;
  int columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  std::string output_;
  Clock::time_point lastOutput_ = Clock::now();
};

// UTF-32 code point as UTF-8.
std::string Utf8(char32_t codePoint);

}  // namespace rooster::e2e
