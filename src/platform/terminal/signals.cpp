#include "platform/terminal/signals.h"

#include <pthread.h>

#include <csignal>

namespace rooster::platform {

namespace {

volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t suspendRequested = 0;

constexpr std::array<int, 4> kCaught = kAnsweredSignals;

void NoteEndingSignal(int signal) { endingSignal = signal; }
void NoteSuspendRequest(int) { suspendRequested = 1; }

}  // namespace

SignalCatcher::SignalCatcher() {
  endingSignal = 0;
  suspendRequested = 0;
  const sigset_t answered = AnsweredSignals();
  pthread_sigmask(SIG_BLOCK, &answered, &previousMask_);
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    Saved& saved = saved_[i];
    saved.signal = kCaught[i];
    if (sigaction(saved.signal, nullptr, &saved.action) != 0) continue;
    if (saved.action.sa_handler == SIG_IGN) continue;  // e.g. nohup, or no job control
    struct sigaction action {};
    action.sa_handler = saved.signal == SIGTSTP ? NoteSuspendRequest : NoteEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a sleep is cut short and the flag looked at
    saved.replaced = sigaction(saved.signal, &action, nullptr) == 0;
  }
}

// The handlers go back first: a signal held since the last wait then acts as
// it would have without us.
SignalCatcher::~SignalCatcher() {
  for (const Saved& saved : saved_)
    if (saved.replaced) sigaction(saved.signal, &saved.action, nullptr);
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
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
