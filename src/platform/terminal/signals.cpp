#include "platform/terminal/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace rooster::platform {

namespace {

volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t suspendRequested = 0;

// Every other signal whose default action ends the process (SIGKILL aside);
// the real-time signals come on top.
constexpr int kFatal[] = {
    SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// What a handler needs to give the terminal back: the shell's modes and the
// bytes that undo the screen. Only async-signal-safe calls use it.
struct ModeBytes {
  char bytes[64] = {};
  std::size_t length = 0;
};

struct EmergencyHandBack {
  std::atomic<bool> armed{false};
  termios modes{};
  bool haveModes = false;
  char bytes[512] = {};
  std::size_t length = 0;
  // Two, so that a handler always reads a whole one while the other is
  // being written.
  ModeBytes modeBytes[2];
  std::atomic<int> currentModeBytes{0};
};
EmergencyHandBack emergency;

void WriteAll(const char* bytes, std::size_t length) {
  for (std::size_t done = 0; done < length;) {
    const ssize_t written = write(STDOUT_FILENO, bytes + done, length - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
}

void HandBackNow() {
  if (!emergency.armed.exchange(false)) return;
  const ModeBytes& modes = emergency.modeBytes[emergency.currentModeBytes.load()];
  WriteAll(modes.bytes, modes.length);
  WriteAll(emergency.bytes, emergency.length);
  if (emergency.haveModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &emergency.modes);
}

void NoteEndingSignal(int signal) { endingSignal = signal; }
void NoteSuspendRequest(int) { suspendRequested = 1; }

// The signal then acts as it would have without us, when the handler returns:
// the process ends with its status (and its core dump, where it makes one).
void HandBackAndEnd(int signal) {
  HandBackNow();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);
}

}  // namespace

SignalCatcher::SignalCatcher() {
  endingSignal = 0;
  suspendRequested = 0;
  const sigset_t answered = AnsweredSignals();
  pthread_sigmask(SIG_BLOCK, &answered, &previousMask_);
  for (std::size_t i = 0; i < kAnsweredSignals.size(); ++i) {
    Saved& saved = saved_[i];
    saved.signal = kAnsweredSignals[i];
    if (sigaction(saved.signal, nullptr, &saved.action) != 0) continue;
    if (saved.action.sa_handler == SIG_IGN) continue;  // e.g. nohup, or no job control
    struct sigaction action {};
    action.sa_handler = saved.signal == SIGTSTP ? NoteSuspendRequest : NoteEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a sleep is cut short and the flag looked at
    saved.replaced = sigaction(saved.signal, &action, nullptr) == 0;
  }
  // Only those left at their default: one ignored or handled by someone else
  // (a sanitizer's) does not end the process through us.
  std::vector<int> fatal(std::begin(kFatal), std::end(kFatal));
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) fatal.push_back(signal);
  for (int signal : fatal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0)
      continue;
    struct sigaction action {};
    action.sa_handler = HandBackAndEnd;
    sigfillset(&action.sa_mask);  // nothing else runs on the way out
    if (sigaction(signal, &action, nullptr) == 0) fatalReplaced_.push_back(signal);
  }
}

// The handlers go back first: a signal held since the last wait then acts as
// it would have without us.
SignalCatcher::~SignalCatcher() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int signal : fatalReplaced_) sigaction(signal, &standard, nullptr);
  for (const Saved& saved : saved_)
    if (saved.replaced) sigaction(saved.signal, &saved.action, nullptr);
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void ArmEmergencyHandBack(const termios* shellModes, std::string_view undoScreen) {
  emergency.armed = false;
  emergency.haveModes = shellModes != nullptr;
  if (shellModes) emergency.modes = *shellModes;
  emergency.length = std::min(undoScreen.size(), sizeof emergency.bytes);
  std::memcpy(emergency.bytes, undoScreen.data(), emergency.length);
  SetEmergencyModeBytes("");
  emergency.armed = true;
}

void SetEmergencyModeBytes(std::string_view undoModes) {
  const int next = 1 - emergency.currentModeBytes.load();
  ModeBytes& modes = emergency.modeBytes[next];
  modes.length = std::min(undoModes.size(), sizeof modes.bytes);
  std::memcpy(modes.bytes, undoModes.data(), modes.length);
  emergency.currentModeBytes = next;
}

void SendEmergencyModeBytes() {
  const ModeBytes& modes = emergency.modeBytes[emergency.currentModeBytes.load()];
  WriteAll(modes.bytes, modes.length);
  SetEmergencyModeBytes("");
}

void DisarmEmergencyHandBack() { emergency.armed = false; }

void RearmEmergencyHandBack() {
  if (emergency.length > 0 || emergency.haveModes) emergency.armed = true;
}

void LetPendingSignalsIn(const sigset_t& whileWaiting) {
  sigset_t pending;
  if (sigpending(&pending) != 0) return;
  const sigset_t answered = AnsweredSignals();
  bool any = false;
  for (int signal = 1; signal < NSIG && !any; ++signal)
    any = sigismember(&answered, signal) == 1 && sigismember(&pending, signal) == 1 &&
          sigismember(&whileWaiting, signal) == 0;
  if (!any) return;
  // Unblocking delivers them before the call returns.
  sigset_t held;
  pthread_sigmask(SIG_SETMASK, &whileWaiting, &held);
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
}

int TakeEndingSignal() {
  const int signal = endingSignal;
  endingSignal = 0;
  return signal;
}

bool TakeSuspendRequest() {
  const bool requested = suspendRequested != 0;
  suspendRequested = 0;
  return requested;
}

void StopProcess() {
  struct sigaction standard {};
  struct sigaction ours {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t previous;
  pthread_sigmask(SIG_UNBLOCK, &tstp, &previous);
  raise(SIGTSTP);  // the process stops here until `fg`
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace rooster::platform
