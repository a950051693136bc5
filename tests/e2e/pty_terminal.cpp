/*
 * Runs a program on a pseudo-terminal and keeps a libvterm screen in step with what it writes.
 * There is no reader thread: output and the program's end are noticed only while Pump runs, which
 * the waits call in a loop through WaitUntil. Bytes pass from ReadAvailable to Feed, which keeps
 * them raw in output_ and hands them to the emulator; its callbacks set the cursor and
 * alternate-screen flags and send replies back through Send. The closing of the terminal
 * (endOfOutput_) and the end of the process (exitStatus_) are tracked apart, since either can be
 * seen first.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace rooster::e2e {

namespace {

// Reads errno, so it has to be called straight after the failed call, before anything else can
// overwrite it.
[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Later assignments win, so a test's own entries override the inherited and fixed ones. Empty
// values are dropped at the end: {"HOME", ""} first replaces the inherited HOME and then leaves it
// out.
std::vector<std::string> ChildEnvironment(const PtyOptions& options) {
  std::map<std::string, std::string> variables;
  for (const char* name : {"PATH", "HOME"})
    if (const char* value = std::getenv(name)) variables[name] = value;
  // Sanitizer settings of the test run reach the program under test.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) variables[name] = value;
  variables["TERM"] = options.term;
  variables["LANG"] = "C.UTF-8";
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables)
    if (!value.empty()) entries.push_back(name + "=" + value);
  return entries;
}

// The result points into the strings' own buffers, so the vector passed in must outlive it and
// stay unchanged. The closing null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The signal case comes first because WEXITSTATUS means something only after a normal exit. A
// program killed by SIGKILL (9) gives 137, as a shell would report it.
int StatusOf(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return WEXITSTATUS(waitStatus);
}

// Rounds up, so that a remaining 0.4 ms becomes 1 and not 0, which would make poll return at once
// and WaitUntil spin until its deadline. The clamp turns a negative duration into 0 and keeps the
// value within int.
int Millis(Clock::duration d) {
  const auto ms = std::chrono::ceil<milliseconds>(d).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 1000000));
}

// The default mark is tested first because libvterm keeps it as a flag beside the indexed or RGB
// form, so a default colour would also pass for one of those.
TerminalColour ColourOf(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return {};
  if (VTERM_COLOR_IS_INDEXED(&colour)) return TerminalColour::Palette(colour.indexed.idx);
  return TerminalColour::Rgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

}  // namespace

struct EmulatorCallbacks {
  static int MoveCursor(VTermPos, VTermPos, int visible, void* user) {
    static_cast<PtyTerminal*>(user)->cursorVisible_ = visible != 0;
    return 1;
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* terminal = static_cast<PtyTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) terminal->alternateScreen_ = value->boolean != 0;
    // Returning 1 accepts the property; libvterm does not store a new value that the callback
    // turns down.
    return 1;
  }
  // Answers to the program's queries (cursor position, device attributes).
  static void Output(const char* bytes, std::size_t length, void* user) {
    auto* terminal = static_cast<PtyTerminal*>(user);
    // The callback is installed before Spawn has opened the pty, and after the end of output
    // nobody is left to read a reply.
    if (terminal->master_ >= 0 && !terminal->endOfOutput_)
      terminal->Send(std::string_view(bytes, length));
  }
};

namespace {

const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = EmulatorCallbacks::MoveCursor,
    .settermprop = EmulatorCallbacks::TermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

// The red, green and blue fields keep their defaults, so the memberwise comparison works on kind
// and index alone. A palette colour never equals an RGB one, even if both look the same on a
// screen.
TerminalColour TerminalColour::Palette(int index) {
  TerminalColour colour;
  colour.kind = Kind::kPalette;
  colour.index = index;
  return colour;
}

TerminalColour TerminalColour::Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  TerminalColour colour;
  colour.kind = Kind::kRgb;
  colour.red = red;
  colour.green = green;
  colour.blue = blue;
  return colour;
}

std::ostream& operator<<(std::ostream& out, const TerminalColour& colour) {
  switch (colour.kind) {
    case TerminalColour::Kind::kDefault:
      return out << "default";
    case TerminalColour::Kind::kPalette:
      return out << "palette " << colour.index;
    case TerminalColour::Kind::kRgb:
      // A std::uint8_t would be printed as a character, hence the conversion to int.
      return out << "rgb(" << int{colour.red} << "," << int{colour.green} << "," << int{colour.blue}
                 << ")";
  }
  return out;
}

// The lead byte tells the length and each further byte carries six bits. U+2013 takes the
// three-byte branch: 0xE0 | 2, 0x80 | 0 and 0x80 | 0x13 give E2 80 93.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

PtyTerminal::PtyTerminal(const std::string& program, PtyOptions options)
    : rows_(options.rows), columns_(options.columns) {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, EmulatorCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Without this libvterm refuses the switch to the alternate screen, and alternateScreen_ would
  // stay false.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);
  try {
    Spawn(program, options);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the emulator has to
    // be freed here.
    vterm_free(vterm_);
    throw;
  }
}

PtyTerminal::~PtyTerminal() {
  // Once the program has been reaped its pid may belong to another process, so the kill is limited
  // to one whose exit status is still open. The waitpid keeps a zombie from staying behind.
  if (!exitStatus_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vterm_);
}

void PtyTerminal::Spawn(const std::string& program, const PtyOptions& options) {
  // Everything the child needs is built before the fork.
  std::vector<std::string> arguments{program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);

  // The size is handed to forkpty, so the program finds the right window size from its first look.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) ThrowSystemError("forkpty");
  if (pid_ == 0) {
    // execve does not search PATH, so the program must be given as a path. When it fails, _exit
    // leaves without flushing the stdio buffers copied from the test process, and WaitForExit
    // reports 127.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Keeps programs started later by the same test process from inheriting this master, which would
  // hold the terminal open after it is closed here.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // ReadAvailable depends on this: it reads until EAGAIN, and a blocking read would hang there
  // once the waiting output is used up.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// Returns once the terminal has taken all the bytes. A short write goes on with the rest, a full
// buffer (EAGAIN) is waited on for up to 100 ms at a time, and EINTR simply tries again.
void PtyTerminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{master_, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (written < 0 && errno != EINTR) {
      ThrowSystemError("write to pty");
    }
  }
}

void PtyTerminal::Feed(const char* bytes, std::size_t length) {
  output_.append(bytes, length);
  // Each piece of output restarts the quiet period that WaitUntilIdle measures.
  lastOutput_ = Clock::now();
  // May call back into EmulatorCallbacks::Output, so a reply to a query is sent before this
  // returns.
  vterm_input_write(vterm_, bytes, length);
  vterm_screen_flush_damage(screen_);
}

// Drains what is waiting; true when something was read.
bool PtyTerminal::ReadAvailable() {
  bool any = false;
  char buffer[65536];
  while (!endOfOutput_) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      Feed(buffer, static_cast<std::size_t>(n));
      any = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      break;
    } else {
      // EIO: every slave descriptor has been closed, the program is gone.
      endOfOutput_ = true;
    }
  }
  return any;
}

bool PtyTerminal::Pump(milliseconds timeout) {
  if (endOfOutput_) {
    // The terminal is closed but the program may not have ended yet.
    if (!exitStatus_) poll(nullptr, 0, 1);
    ReapIfEnded();
    return false;
  }
  pollfd in{master_, POLLIN, 0};
  const int ready = poll(&in, 1, static_cast<int>(timeout.count()));
  // A closed terminal also makes poll return above zero; the read then fails, sets endOfOutput_
  // and yields false.
  const bool any = ready > 0 && ReadAvailable();
  ReapIfEnded();
  return any;
}

// Never blocks, and stores the status only once: a reaped pid must not be waited for again.
void PtyTerminal::ReapIfEnded() {
  if (exitStatus_ || pid_ <= 0) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    exitStatus_ = StatusOf(status);
    ReadAvailable();  // what it wrote just before it ended
  }
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& done, milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    if (endOfOutput_ && exitStatus_) return done();  // nothing can change any more
    // Waits in slices of at most 100 ms, because a predicate may turn true without new output. A
    // silent program with a quiet period of 30 ms is therefore seen as idle at the next slice, up
    // to 100 ms later.
    Pump(std::min(milliseconds(Millis(deadline - now)), milliseconds(100)));
  }
}

// The timeout covers only the search for the text; the idle wait after it has its own limit of
// kPatience.
bool PtyTerminal::WaitForText(std::string_view text, milliseconds timeout) {
  return WaitUntil([&] { return ScreenContains(text); }, timeout) && WaitUntilIdle();
}

bool PtyTerminal::WaitForTextAt(int row, int column, std::string_view text, milliseconds timeout) {
  return WaitUntil(
             [&] {
               // The size counts bytes while Text counts cells. As a glyph takes at least one
               // byte, this many cells are enough, and the comparison ignores what follows the
               // text.
               const std::string shown = Text(row, column, static_cast<int>(text.size()));
               return shown.compare(0, text.size(), text) == 0;
             },
             timeout) &&
         WaitUntilIdle();
}

bool PtyTerminal::WaitForTextGone(std::string_view text, milliseconds timeout) {
  return WaitUntil([&] { return !ScreenContains(text); }, timeout) && WaitUntilIdle();
}

char PtyTerminal::ProcessState() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name in parentheses may hold blanks; the state follows it.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return '?';
  return line[close + 2];
}

bool PtyTerminal::WaitUntilIdle(milliseconds quiet, milliseconds timeout) {
  return WaitUntil(
      [&] {
        if (Exited()) return true;
        // Silence alone would also fit a program busy computing; 'S' is the kernel's mark for an
        // interruptible sleep.
        return Clock::now() - lastOutput_ >= quiet && ProcessState() == 'S';
      },
      timeout);
}

ScreenCell PtyTerminal::CellAt(int row, int column) const {
  VTermScreenCell cell{};
  VTermPos pos{row - 1, column - 1};
  ScreenCell result;
  // A position off the screen reads as a blank in default colours, so Text may run past the right
  // edge.
  if (row < 1 || row > rows_ || column < 1 || column > columns_ ||
      !vterm_screen_get_cell(screen_, pos, &cell)) {
    result.glyph = " ";
    return result;
  }
  // A cell can hold a base character with combining marks, so one glyph may be several code
  // points; a zero ends the list early.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    result.glyph += Utf8(cell.chars[i]);
  if (result.glyph.empty()) result.glyph = " ";
  result.foreground = ColourOf(cell.fg, true);
  result.background = ColourOf(cell.bg, false);
  result.bold = cell.attrs.bold != 0;
  result.blink = cell.attrs.blink != 0;
  result.reverse = cell.attrs.reverse != 0;
  return result;
}

std::string PtyTerminal::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) text += CellAt(row, c).glyph;
  return text;
}

std::string PtyTerminal::RowText(int row) const { return Text(row, 1, columns_); }

std::string PtyTerminal::ScreenDump() const {
  std::ostringstream dump;
  for (int row = 1; row <= rows_; ++row) dump << RowText(row) << "\n";
  return dump.str();
}

// Looks at one row at a time, so text that wraps onto the next row is not found.
bool PtyTerminal::ScreenContains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row)
    if (RowText(row).find(text) != std::string::npos) return true;
  return false;
}

int PtyTerminal::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

int PtyTerminal::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

void PtyTerminal::Resize(int rows, int columns) {
  // CellAt checks positions against these two, so they have to change together with the emulator's
  // size.
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  vterm_screen_flush_damage(screen_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) ThrowSystemError("TIOCSWINSZ");
}

std::optional<int> PtyTerminal::WaitForExit(milliseconds timeout) {
  // Waits for both ends so that the last output is on the screen. If something else still holds
  // the terminal open, the wait times out but the known exit status is returned all the same.
  WaitUntil([&] { return Exited() && endOfOutput_; }, timeout);
  return exitStatus_;
}

}  // namespace rooster::e2e
