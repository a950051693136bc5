/*
 * Puts its own ppoll in front of the C library's, so that a test can make a signal arrive just
 * before an endless wait on one descriptor, or have that wait claim input.
 */
#include "signal_before_wait.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace rooster::platform {
namespace {

std::atomic<int> armed{0};
std::atomic<bool> claimInput{false};

void Send(int signal) {
  if (signal == SIGWINCH) {
    winsize size{};
    size.ws_row = 20;
    size.ws_col = 60;
    ioctl(STDIN_FILENO, TIOCSWINSZ, &size);  // the terminal signals its process group
  } else {
    kill(getpid(), signal);
  }
}

}  // namespace

void SignalBeforeNextEndlessWait(int signal) { armed = signal; }

void ClaimInputAtEveryEndlessWait() { claimInput = true; }

}  // namespace rooster::platform

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  using rooster::platform::armed;
  if (count == 1 && timeout == nullptr) {
    // The exchange disarms as it reads, so one request sends one signal.
    if (const int signal = armed.exchange(0)) rooster::platform::Send(signal);
    if (rooster::platform::claimInput) {
      fds[0].revents = POLLIN;
      return 1;
    }
  }
  // The kernel writes the time left back; the caller's stays as it was.
  timespec left{};
  if (timeout) left = *timeout;
  // The raw call wants the size of the kernel's signal mask, which is smaller than the library's
  // sigset_t.
  return static_cast<int>(
      syscall(SYS_ppoll, fds, count, timeout ? &left : nullptr, mask, _NSIG / 8));
}
