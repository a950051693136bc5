// The signals that the desktop front ends answer themselves, and a way to keep
// them away from the threads that libraries start.
#pragma once

#include <signal.h>

#include <array>

namespace rooster::platform {

// Ending the program (SIGTERM, SIGHUP, SIGINT) and suspending it (SIGTSTP).
inline constexpr std::array<int, 4> kAnsweredSignals = {SIGTERM, SIGHUP, SIGINT, SIGTSTP};

// Those and the resize, which ncurses catches.
sigset_t AnsweredSignals();

// Keeps the answered signals blocked while it exists, so that threads started
// meanwhile (the sound library's) never receive them and the main thread's
// sleeps are the ones cut short.
class SignalsBlocked {
 public:
  SignalsBlocked();
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace rooster::platform
