/*
 * Runs a child function on a pseudo-terminal and feeds what it prints to a libvterm screen, which
 * the accessors then read. The constructor forks the child; in the parent, ReadAvailable moves
 * data from the terminal and the report pipe into the members and notes the child's exit. Nothing
 * runs in the background, so the screen, the reports and the exit status change only while
 * WaitFor, Pump or a method built on them is running. Typing goes the other way, through the
 * master side to the child's input.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <stdexcept>

namespace rooster::platform::testing {

namespace {

// A steady clock keeps the deadlines right when the system time is changed during a test.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Splits the code point into groups of six bits behind a lead byte that tells the length. U+2550
// falls in the third branch and gives E2 95 90.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Follows the shell's convention, so a child ended by SIGKILL, signal 9, gives 137 and can be told
// from one that exits with 9.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

// The newline is what ReadAvailable splits at, so a line containing one would arrive as two
// reports.
void Report(int report, const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] const ssize_t written = write(report, text.data(), text.size());
}

PtyTerminal::PtyTerminal(int rows, int columns, const Child& child) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("no pseudo-terminal");
  // Taken before the fork, while the child cannot have changed the modes yet, so a test can
  // compare them with ModesNow later.
  tcgetattr(slave_, &modesBefore_);
  int report[2];
  if (pipe(report) != 0) throw std::runtime_error("no pipe");
  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    close(report[0]);
    // Makes the slave the controlling terminal and standard input, output and error of a new
    // session; without that, Ctrl-C and size changes would raise no signals in the child.
    if (login_tty(slave_) != 0) _exit(120);
    // An exception out of the child must end the child, never reach the test
    // framework in this copy of the test program.
    [&]() noexcept { _exit(child(report[1])); }();
  }
  close(report[1]);
  reportRead_ = report[0];
  // ReadAvailable reads until nothing is left, which on a blocking descriptor would hang after the
  // last byte.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(reportRead_, F_SETFL, fcntl(reportRead_, F_GETFL) | O_NONBLOCK);

  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer instead of copying the table. The instances share it
  // and are told apart by the user pointer.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.movecursor = OnCursorMove;
    c.settermprop = OnTermProperty;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Unless this is enabled, libvterm's screen layer ignores switches to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  // A known exit status means the child has been reaped and its number may belong to another
  // process, so it must not be killed then. Otherwise the wait after the kill keeps a zombie from
  // staying behind.
  if (pid_ > 0 && !exitStatus_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  vterm_free(vt_);
  close(master_);
  close(slave_);
  close(reportRead_);
}

// The emulator's answers to queries, such as one for the cursor position, go to the child as
// input, as from a real terminal.
void PtyTerminal::OnOutput(const char* bytes, std::size_t length, void* self) {
  [[maybe_unused]] const ssize_t written =
      write(static_cast<PtyTerminal*>(self)->master_, bytes, length);
}

int PtyTerminal::OnTermProperty(VTermProp property, VTermValue* value, void* self) {
  auto* terminal = static_cast<PtyTerminal*>(self);
  if (property == VTERM_PROP_ALTSCREEN) {
    // Counts only the change from off to on, so a repeated request to enter is not a second entry.
    if (value->boolean && !terminal->altScreen_) ++terminal->altScreenEntries_;
    terminal->altScreen_ = value->boolean;
  } else if (property == VTERM_PROP_CURSORVISIBLE) {
    terminal->cursorVisible_ = value->boolean;
  }
  return 1;
}

int PtyTerminal::OnCursorMove(VTermPos position, VTermPos, int visible, void* self) {
  auto* terminal = static_cast<PtyTerminal*>(self);
  terminal->cursor_ = position;
  terminal->cursorVisible_ = visible != 0;
  return 1;
}

void PtyTerminal::ReadAvailable(int timeoutMilliseconds) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {reportRead_, POLLIN, 0}};
  // The result is not needed: the poll only limits the wait, and the reads below find out for
  // themselves what has arrived.
  poll(fds, 2, timeoutMilliseconds);
  char buffer[4096];
  for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) {
    bytesReceived_ += static_cast<std::size_t>(n);
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
  }
  for (ssize_t n; (n = read(reportRead_, buffer, sizeof buffer)) > 0;)
    reportBuffer_.append(buffer, static_cast<std::size_t>(n));
  // Moves complete lines out and keeps an unfinished one for the next call: with "a\nb" buffered,
  // a becomes a report and b stays.
  for (std::size_t end; (end = reportBuffer_.find('\n')) != std::string::npos;) {
    reports_.push_back(reportBuffer_.substr(0, end));
    reportBuffer_.erase(0, end + 1);
  }
  CheckExit();
}

// Never waits again once a status is stored, because a child can be reaped only once.
void PtyTerminal::CheckExit() {
  if (exitStatus_ || pid_ <= 0) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) exitStatus_ = StatusOf(status);
}

bool PtyTerminal::WaitFor(const std::function<bool()>& condition, double timeoutSeconds) {
  const double end = Now() + timeoutSeconds;
  ReadAvailable(0);
  while (!condition()) {
    if (Now() >= end) return false;
    // Short waits make sure that a condition which no descriptor announces, such as the exit, is
    // soon tested again.
    ReadAvailable(10);
  }
  return true;
}

void PtyTerminal::Pump(double seconds) {
  const double end = Now() + seconds;
  do {
    ReadAvailable(5);
  } while (Now() < end);
}

bool PtyTerminal::WaitForReports(std::size_t count, double timeoutSeconds) {
  return WaitFor([&] { return reports_.size() >= count; }, timeoutSeconds);
}

void PtyTerminal::Type(std::string_view bytes) {
  [[maybe_unused]] const ssize_t written = write(master_, bytes.data(), bytes.size());
}

void PtyTerminal::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The emulator changes size first, so that what the child redraws on the signal meets a screen
  // of the new size.
  vterm_set_size(vt_, rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends the child SIGWINCH
}

void PtyTerminal::Signal(int signal) { kill(pid_, signal); }

std::optional<int> PtyTerminal::WaitForExit(double timeoutSeconds) {
  WaitFor([&] { return exitStatus_.has_value(); }, timeoutSeconds);
  Pump(0.05);  // what it wrote last
  return exitStatus_;
}

std::uint32_t PtyTerminal::GlyphAt(int row, int column) const {
  const std::uint32_t c = CellAt(row, column).chars[0];
  return c == 0 ? U' ' : c;
}

std::string PtyTerminal::RowText(int row) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  std::string text;
  for (int column = 0; column < columns; ++column) AppendUtf8(text, GlyphAt(row, column));
  // In a blank row the search gives npos, and adding 1 wraps it to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

VTermScreenCell PtyTerminal::CellAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell;
}

std::size_t PtyTerminal::TakeBytesReceived() {
  const std::size_t bytes = bytesReceived_;
  bytesReceived_ = 0;
  return bytes;
}

termios PtyTerminal::ModesNow() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

}  // namespace rooster::platform::testing
