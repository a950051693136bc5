// A program running on a pseudo-terminal, watched through a terminal emulator
// (libvterm), so that a test sees the screen, colours and cursor the user
// would see and can type at the program as the user would.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rooster::platform::testing {

class PtyTerminal {
 public:
  // The child runs in a forked process with the pseudo-terminal as its
  // controlling terminal and standard input, output and error; it may write
  // lines for the test to `report` (see Report); its result is its exit status.
  using Child = std::function<int(int report)>;

  PtyTerminal(int rows, int columns, const Child& child);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Feeds the child's output to the emulator until the condition holds;
  // false if it still does not after the timeout.
  bool WaitFor(const std::function<bool()>& condition, double timeoutSeconds = 10);
  // Feeds the child's output to the emulator for this long.
  void Pump(double seconds);
  bool WaitForReports(std::size_t count, double timeoutSeconds = 10);
  void Type(std::string_view bytes);
  void Resize(int rows, int columns);
  void Signal(int signal);
  // The exit status (128 + signal for a signal), once the child has ended.
  std::optional<int> WaitForExit(double timeoutSeconds = 10);

  std::uint32_t GlyphAt(int row, int column) const;  // 0-based; an empty cell is a blank
  std::string RowText(int row) const;                // UTF-8, without trailing blanks
  VTermScreenCell CellAt(int row, int column) const;
  bool AltScreen() const { return altScreen_; }
  int AltScreenEntries() const { return altScreenEntries_; }
  bool CursorVisible() const { return cursorVisible_; }
  VTermPos CursorPosition() const { return cursor_; }
  // Bytes the child has written to the terminal since the last call.
  std::size_t TakeBytesReceived();
  // The terminal's modes before the child started, and now.
  const termios& ModesBefore() const { return modesBefore_; }
  termios ModesNow() const;
  const std::vector<std::string>& Reports() const { return reports_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int reportRead_ = -1;
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  termios modesBefore_{};
  bool altScreen_ = false;
  int altScreenEntries_ = 0;
  bool cursorVisible_ = true;
  VTermPos cursor_{0, 0};
  std::size_t bytesReceived_ = 0;
  std::string reportBuffer_;
  std::vector<std::string> reports_;

  void ReadAvailable(int timeoutMilliseconds);
  void CheckExit();
  static int OnTermProperty(VTermProp property, VTermValue* value, void* self);
  static int OnCursorMove(VTermPos position, VTermPos old, int visible, void* self);
  static void OnOutput(const char* bytes, std::size_t length, void* self);
};

// Writes one line for the test to read from Reports().
void Report(int report, const std::string& line);

}  // namespace rooster::platform::testing
