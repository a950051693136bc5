/*
 * Runs a program on a pseudo-terminal and shows a test what a user would see. Bytes from the
 * master side go through Feed into a libvterm emulator, whose screen the cell and text methods
 * read; the emulator's replies and the test's keys go back through Send. No thread reads in the
 * background: state changes when Pump runs, directly or inside one of the waits. Waits repeat Pump
 * until a condition holds or time is up. A forked function can also send lines back over a
 * separate pipe.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "child_process.h"
#include "platform/cp437.h"
#include "platform/vga_palette.h"

namespace rooster::pty {

namespace {

// Takes errno as it is at the call, so cleanup done before it has to restore the value.
[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Rounds up, so that 0.3 ms left becomes 1 and not a zero timeout that spins. Negative spans
// become 0.
int Millis(Clock::duration d) {
  const auto ms = std::chrono::ceil<milliseconds>(d).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 1000000));
}

TerminalColour ColourOf(const VTermColor& colour, bool foreground) {
  // Tested first: libvterm marks a default colour with a flag beside its indexed or RGB type, so
  // the tests below would also accept one.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return {};
  if (VTERM_COLOR_IS_INDEXED(&colour)) return TerminalColour::Palette(colour.indexed.idx);
  return TerminalColour::Rgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// A cell's colour as xterm and most terminals show it. libvterm's own
// entries 16-255 are a cube of other levels, and its 0-15 stand in for a
// theme, so only 24-bit colours are taken from it as they are.
std::optional<std::uint32_t> RgbOf(const VTermColor& colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return std::nullopt;
  if (VTERM_COLOR_IS_RGB(&colour))
    return std::uint32_t{colour.rgb.red} << 16 | std::uint32_t{colour.rgb.green} << 8 |
           colour.rgb.blue;
  const int index = colour.indexed.idx;
  // These sixteen depend on the theme, so they have no fixed RGB value.
  if (index < 16) return std::nullopt;
  // The grey ramp: 232 gives 8, so 0x080808, and 255 gives 238, so 0xEEEEEE.
  if (index >= 232) return 0x010101u * static_cast<std::uint32_t>(8 + 10 * (index - 232));
  constexpr std::uint32_t kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  // Base 6 digits for red, green and blue: index 208 gives 192, digits 5, 2 and 0, so 0xFF8700.
  const int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

}  // namespace

// libvterm is a C library and takes plain functions; the user pointer given at registration is the
// PtyTerminal they act on. Returning 1 tells it that the event was handled.
struct EmulatorCallbacks {
  static int MoveCursor(VTermPos, VTermPos, int visible, void* user) {
    static_cast<PtyTerminal*>(user)->cursorVisible_ = visible != 0;
    return 1;
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* terminal = static_cast<PtyTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) {
      // Counts the change from main to alternate screen, so a program that asks for it twice in a
      // row counts once.
      if (value->boolean && !terminal->alternateScreen_) ++terminal->alternateScreenEntries_;
      terminal->alternateScreen_ = value->boolean != 0;
    }
    return 1;
  }
  // Answers to the program's queries (cursor position, device attributes).
  static void Output(const char* bytes, std::size_t length, void* user) {
    auto* terminal = static_cast<PtyTerminal*>(user);
    // Once the terminal has closed a write would fail, and Send's exception would have to pass
    // through libvterm's C frames.
    if (terminal->master_ >= 0 && !terminal->endOfOutput_)
      terminal->Send(std::string_view(bytes, length));
  }
};

namespace {

// Newer libvterm releases add callbacks (sb_clear in 0.3); starting from a
// zeroed struct and naming only the two the harness needs builds against all.
VTermScreenCallbacks MakeScreenCallbacks() {
  VTermScreenCallbacks callbacks{};
  callbacks.movecursor = EmulatorCallbacks::MoveCursor;
  callbacks.settermprop = EmulatorCallbacks::TermProp;
  return callbacks;
}

// libvterm keeps the pointer to this struct and does not copy it, so it must outlive every
// terminal.
const VTermScreenCallbacks kScreenCallbacks = MakeScreenCallbacks();

}  // namespace

std::vector<std::string> CleanEnvironment(const std::string& term,
                                          const std::map<std::string, std::string>& extra) {
  // A map, so that a later assignment replaces an earlier one and no name occurs twice.
  std::map<std::string, std::string> variables;
  for (const char* name : {"PATH", "HOME"})
    if (const char* value = std::getenv(name)) variables[name] = value;
  // Sanitizer settings of the test run reach the program under test.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) variables[name] = value;
  variables["TERM"] = term;
  variables["LANG"] = "C.UTF-8";
  // Last, so the caller's values win over everything above, TERM and LANG included.
  for (const auto& [name, value] : extra) variables[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables)
    if (!value.empty()) entries.push_back(name + "=" + value);
  return entries;
}

std::optional<int> VgaColourOf(std::optional<std::uint32_t> rgb) {
  if (!rgb) return std::nullopt;
  // Compares one channel with a margin of 10: 0xA8 and 0xAF differ by 7 and match. The casts to
  // int keep the subtraction from wrapping.
  auto near = [](std::uint32_t a, std::uint32_t b, int shift) {
    return std::abs(static_cast<int>((a >> shift) & 0xFF) -
                    static_cast<int>((b >> shift) & 0xFF)) <= 10;
  };
  // All three channels must match; if two entries are within reach, the lower number is returned.
  for (int pc = 0; pc < 16; ++pc) {
    const std::uint32_t vga = platform::kVgaPalette[static_cast<std::size_t>(pc)];
    if (near(*rgb, vga, 16) && near(*rgb, vga, 8) && near(*rgb, vga, 0)) return pc;
  }
  return std::nullopt;
}

// The pointers borrow the strings' own memory, so the vector must stay alive and unchanged until
// execve. The null at the end is how execve finds the end of the list.
std::vector<char*> ExecPointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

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
      // Cast to int, because a uint8_t would be printed as a character.
      return out << "rgb(" << int{colour.red} << "," << int{colour.green} << "," << int{colour.blue}
                 << ")";
  }
  return out;
}

PtyTerminal::PtyTerminal(const std::string& program, PtyOptions options)
    : rows_(options.rows), columns_(options.columns) {
  // Everything the child needs is built before the fork.
  std::vector<std::string> arguments{program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environment = CleanEnvironment(options.term, options.environment);
  std::vector<char*> argv = ExecPointers(arguments);
  std::vector<char*> envp = ExecPointers(environment);
  // Before Fork, whose failure path frees the emulator.
  StartEmulator();
  Fork(
      [&](int) {
        // Returns only on failure; 127 is then the status the test sees.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
      },
      false);
}

PtyTerminal::PtyTerminal(int rows, int columns, const Child& child)
    : rows_(rows), columns_(columns) {
  StartEmulator();
  // An exception out of the child must end the child, never reach the test
  // framework in this copy of the test program.
  Fork([&](int report) noexcept { _exit(child(report)); }, true);
}

// A child not yet reaped is killed and waited for, so no process and no zombie outlives the
// object.
PtyTerminal::~PtyTerminal() {
  if (!exitStatus_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (reportRead_ >= 0) close(reportRead_);
  vterm_free(vterm_);
}

void PtyTerminal::StartEmulator() {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, EmulatorCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Without this libvterm has no second buffer and a program's switch to the alternate screen
  // would not show.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // After the callbacks are set, so the properties the reset gives a value are reported to
  // TermProp too.
  vterm_screen_reset(screen_, 1);
}

// The parent keeps only the master side, so that reading it fails once the
// child and everything it started have closed the terminal.
void PtyTerminal::Fork(const std::function<void(int report)>& child, bool withReports) {
  // When a constructor throws, the destructor does not run, so the catch below has to release what
  // was opened so far and the emulator.
  try {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    int slave = -1;
    // The size is set before the program exists, so its first question about it gets the right
    // answer.
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) ThrowSystemError("openpty");
    // The modes before the child can change them, to compare with ModesNow later.
    tcgetattr(slave, &modesBefore_);
    // Stays at -1 without reports, and the code below takes a negative end as absent.
    int report[2] = {-1, -1};
    if (withReports && pipe(report) != 0) {
      close(slave);
      ThrowSystemError("pipe");
    }
    pid_ = fork();
    if (pid_ < 0) {
      // Saved across the closes, which may change errno before ThrowSystemError reads it.
      const int error = errno;
      close(slave);
      for (int end : report)
        if (end >= 0) close(end);
      errno = error;
      ThrowSystemError("fork");
    }
    if (pid_ == 0) {
      close(master_);
      if (report[0] >= 0) close(report[0]);
      // Starts a new session with the slave as controlling terminal and as standard input, output
      // and error.
      if (login_tty(slave) != 0) _exit(120);
      child(report[1]);
      _exit(127);
    }
    close(slave);
    // While the parent held this end open, reading the pipe would never show that the child has
    // closed it.
    if (report[1] >= 0) close(report[1]);
    reportRead_ = report[0];
    // Programs started later from this process must not inherit the master.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // Non-blocking, so that the drain in ReadAvailable stops with EAGAIN when nothing is left
    // instead of hanging.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (reportRead_ >= 0) {
      fcntl(reportRead_, F_SETFD, FD_CLOEXEC);
      fcntl(reportRead_, F_SETFL, fcntl(reportRead_, F_GETFL) | O_NONBLOCK);
    }
  } catch (...) {
    if (master_ >= 0) close(master_);
    if (reportRead_ >= 0) close(reportRead_);
    vterm_free(vterm_);
    throw;
  }
}

// Writes everything, in parts if the terminal takes only some. While its buffer is full it waits
// up to 100 ms for room and tries again.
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
  // WaitUntilIdle measures quiet from here as well, so keys just sent give the program time to
  // react.
  lastSent_ = Clock::now();
}

// Arms one answer; an empty question means that none is armed.
void PtyTerminal::AnswerBeforeTheEmulator(std::string question, std::string answer) {
  question_ = std::move(question);
  answer_ = std::move(answer);
}

void PtyTerminal::Feed(const char* bytes, std::size_t length) {
  output_.append(bytes, length);
  lastOutput_ = Clock::now();
  // Searches all output so far, not just this piece, because a question may be split over two
  // reads. It is cleared before sending, so the answer goes out once. The emulator gets the bytes
  // only afterwards, so its own reply comes second.
  if (!question_.empty() && output_.find(question_) != std::string::npos) {
    question_.clear();
    Send(answer_);
  }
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

void PtyTerminal::ReadReports() {
  char buffer[4096];
  // Ends on EAGAIN with the pipe still open, or on its end, after which reportRead_ is -1 and Pump
  // no longer polls it.
  while (reportRead_ >= 0) {
    const ssize_t n = read(reportRead_, buffer, sizeof buffer);
    if (n > 0) {
      reportBuffer_.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      break;
    } else {
      // The child has ended or closed its end: nothing more to poll for.
      close(reportRead_);
      reportRead_ = -1;
    }
  }
  // Takes whole lines only: after "a\nb" the report "a" is stored and "b" waits in the buffer for
  // its newline.
  for (std::size_t end; (end = reportBuffer_.find('\n')) != std::string::npos;) {
    reports_.push_back(reportBuffer_.substr(0, end));
    reportBuffer_.erase(0, end + 1);
  }
}

// One step of the harness: wait for input up to the timeout, read it, then see whether the child
// has ended. True means that terminal output was read; reports alone give false.
bool PtyTerminal::Pump(milliseconds timeout) {
  if (endOfOutput_) {
    // The terminal is closed but the program may not have ended yet.
    if (!exitStatus_) poll(nullptr, 0, 1);
    ReadReports();
    ReapIfEnded();
    return false;
  }
  pollfd in[2] = {{master_, POLLIN, 0}, {reportRead_, POLLIN, 0}};
  // The pipe is second in the array, so a count of 1 leaves it out when there is none.
  const int ready = poll(in, reportRead_ >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
  const bool any = ready > 0 && ReadAvailable();
  ReadReports();
  ReapIfEnded();
  return any;
}

void PtyTerminal::PumpFor(milliseconds span) {
  const Clock::time_point end = Clock::now() + span;
  // Short steps of at most 5 ms, so output is read soon after it comes and the program is not held
  // up by a full terminal.
  for (Clock::time_point now; (now = Clock::now()) < end;)
    Pump(std::min(milliseconds(Millis(end - now)), milliseconds(5)));
}

void PtyTerminal::ReapIfEnded() {
  if (exitStatus_ || pid_ <= 0) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    // Set before the last reads, and from then on the early return above keeps the pid from being
    // waited for again.
    exitStatus_ = StatusOf(status);
    ReadAvailable();  // what it wrote just before it ended
    ReadReports();
  }
}

// Tests the condition before the clock, so a timeout of zero still gives one look. It then pumps
// for at most 100 ms at a time, which also bounds how late a change without output, such as the
// child's end, is noticed.
bool PtyTerminal::WaitUntil(const std::function<bool()>& done, milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    // Checked once more, since the end may have come with output read after the first look.
    if (endOfOutput_ && exitStatus_) return done();  // nothing can change any more
    Pump(std::min(milliseconds(Millis(deadline - now)), milliseconds(100)));
  }
}

bool PtyTerminal::WaitForReports(std::size_t count, milliseconds timeout) {
  return WaitUntil([&] { return reports_.size() >= count; }, timeout);
}

bool PtyTerminal::WaitForText(std::string_view text, milliseconds timeout) {
  // The text may appear while the rest of the screen is still being drawn, so the wait goes on
  // until the program is idle.
  return WaitUntil([&] { return ScreenContains(text); }, timeout) && WaitUntilIdle();
}

bool PtyTerminal::WaitForTextAt(int row, int column, std::string_view text, milliseconds timeout) {
  return WaitUntil(
             [&] {
               // The size counts bytes and Text counts cells. Each cell gives at least one byte,
               // so this reads enough; for an accented letter of two bytes it reads one cell more,
               // and the comparison looks only at the front.
               const std::string shown = Text(row, column, static_cast<int>(text.size()));
               return shown.compare(0, text.size(), text) == 0;
             },
             timeout) &&
         WaitUntilIdle();
}

bool PtyTerminal::WaitForTextGone(std::string_view text, milliseconds timeout) {
  return WaitUntil([&] { return !ScreenContains(text); }, timeout) && WaitUntilIdle();
}

// The number of bytes typed that the program has not read, or -1 if it cannot be told, which
// WaitUntilIdle takes as none.
int PtyTerminal::UnreadInput() const {
  // The count is the terminal's side's: a moment's own opening of it, since a
  // side kept open here would keep the program's end from showing.
  const char* name = ptsname(master_);
  // O_NOCTTY keeps the terminal from becoming the test program's own controlling terminal.
  const int side = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  if (side < 0) return -1;
  int unread = -1;
  if (ioctl(side, FIONREAD, &unread) != 0) unread = -1;
  close(side);
  return unread;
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

// A timed sleep that watches no file: a pause, during which keys typed wait.
// Where the kernel does not tell (no /proc/PID/syscall), it counts as none.
bool PtyTerminal::SleepsWithoutWatchingInput() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  std::string files;
  std::string count;
  // The fields are the call's number and its first arguments in hexadecimal. A process that is
  // running shows a word instead of a number, so the read fails and it counts as no pause.
  if (!(in >> number >> files >> count)) return false;
  // For poll and ppoll the second argument is the number of files watched: poll(nullptr, 0, 5) has
  // 0 and is a pause.
  const bool watchesNothing = std::strtoul(count.c_str(), nullptr, 16) == 0;
  if (number == SYS_ppoll) return watchesNothing;
#ifdef SYS_poll
  if (number == SYS_poll) return watchesNothing;
#endif
#ifdef SYS_nanosleep
  if (number == SYS_nanosleep) return true;
#endif
  return number == SYS_clock_nanosleep;
}

// Idle takes three things at once: the process sleeps, it has read its input, and nothing was
// written or sent for the length of quiet. A program that has ended counts as idle.
bool PtyTerminal::WaitUntilIdle(milliseconds quiet, milliseconds timeout) {
  return WaitUntil(
      [&] {
        if (Exited()) return true;
        // Looked at before the Pump: output written before this look is then read below and moves
        // lastOutput_, so the quiet starts again.
        const bool waiting = ProcessState() == 'S' && UnreadInput() <= 0;
        // What it wrote before that look, still unread here, is no quiet.
        Pump(milliseconds(0));
        return waiting && Clock::now() - std::max(lastOutput_, lastSent_) >= quiet;
      },
      timeout);
}

// Idle alone is not enough, since a program in a timed pause is quiet too. The inner wait has a
// timeout of zero and so takes a single look; the outer one repeats it.
bool PtyTerminal::WaitForKeyWait(milliseconds timeout) {
  return WaitUntil(
      [&] {
        return Exited() ||
               (WaitUntilIdle(milliseconds(30), milliseconds(0)) && !SleepsWithoutWatchingInput());
      },
      timeout);
}

// Rows and columns count from 1, as on a terminal, and libvterm's from 0. A place outside the
// screen gives a blank in default colours, not an error.
ScreenCell PtyTerminal::CellAt(int row, int column) const {
  VTermScreenCell cell{};
  VTermPos pos{row - 1, column - 1};
  ScreenCell result;
  if (row < 1 || row > rows_ || column < 1 || column > columns_ ||
      !vterm_screen_get_cell(screen_, pos, &cell)) {
    result.glyph = " ";
    return result;
  }
  // A cell may hold a letter with combining marks, so all its code points are joined into one
  // glyph; an empty cell becomes a blank below.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    result.glyph += cp437::Utf8FromCodePoint(cell.chars[i]);
  if (result.glyph.empty()) result.glyph = " ";
  result.foreground = ColourOf(cell.fg, true);
  result.background = ColourOf(cell.bg, false);
  result.foregroundRgb = RgbOf(cell.fg);
  result.backgroundRgb = RgbOf(cell.bg);
  result.bold = cell.attrs.bold != 0;
  result.blink = cell.attrs.blink != 0;
  result.reverse = cell.attrs.reverse != 0;
  return result;
}

// Gives the first code point only, without combining marks, and a blank outside the screen or for
// an empty cell.
char32_t PtyTerminal::GlyphAt(int row, int column) const {
  VTermScreenCell cell{};
  if (row < 1 || row > rows_ || column < 1 || column > columns_ ||
      !vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell) || cell.chars[0] == 0)
    return U' ';
  return cell.chars[0];
}

std::string PtyTerminal::Text(int row, int column, int length) const {
  std::string text;
  // One glyph a cell, so the string can be longer in bytes than length.
  for (int c = column; c < column + length; ++c) text += CellAt(row, c).glyph;
  return text;
}

std::string PtyTerminal::RowText(int row) const { return Text(row, 1, columns_); }

std::string PtyTerminal::TrimmedRowText(int row) const {
  std::string text = RowText(row);
  // On a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string PtyTerminal::ScreenDump() const {
  std::ostringstream dump;
  for (int row = 1; row <= rows_; ++row) dump << RowText(row) << "\n";
  return dump.str();
}

// Looks row by row, so a text that runs on into the next row is not found.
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
  rows_ = rows;
  columns_ = columns;
  // The rows and columns the other methods check against and the emulator's own size have to
  // change together.
  vterm_set_size(vterm_, rows, columns);
  vterm_screen_flush_damage(screen_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The kernel signals a changed size to the terminal's foreground processes with SIGWINCH, which
  // is how the program learns of it.
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) ThrowSystemError("TIOCSWINSZ");
}

void PtyTerminal::Signal(int signal) { kill(pid_, signal); }

std::optional<int> PtyTerminal::WaitForExit(milliseconds timeout) {
  // Waits for the end of output as well, so the last screen is complete. If something the program
  // started keeps the terminal open, the time runs out and the status is returned all the same.
  WaitUntil([&] { return Exited() && endOfOutput_; }, timeout);
  return exitStatus_;
}

termios PtyTerminal::ModesNow() const {
  // On the master side these are the modes of the child's side.
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

// For the forked child. The newline is what ReadReports splits on, so a line that holds one
// arrives as two reports.
void Report(int report, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = write(report, text.data(), text.size());
}

}  // namespace rooster::pty
