// The signals the terminal session answers. Handlers only note what arrived;
// the front end acts on it at its next key poll or wait, where it is safe to
// touch the terminal and to unwind. The signals are let through only while
// the program waits, so that one coming just before a wait, after the last
// look at the notes, still ends that wait instead of waiting for a key.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <string_view>
#include <vector>

#include "platform/desktop/signal_set.h"

namespace rooster::platform {

// Catches SIGTERM, SIGHUP, SIGINT (which ends the program as Ctrl-C does) and
// SIGTSTP while it exists, leaving alone any the parent set to be ignored, and
// puts the earlier handlers back when it goes. Meanwhile these and SIGWINCH
// are blocked in the thread that made it except in waits that unblock them
// with WhileWaiting(). Every other signal that would end the process where it
// stands (SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, a crash, ...) still does, in
// whatever thread it comes, but hands the terminal back first (see
// ArmEmergencyHandBack) and ends with the status it would have had.
class SignalCatcher {
 public:
  SignalCatcher();
  ~SignalCatcher();
  SignalCatcher(const SignalCatcher&) = delete;
  SignalCatcher& operator=(const SignalCatcher&) = delete;

  // The signal mask for ppoll and the like: the one the thread had before.
  const sigset_t& WhileWaiting() const { return previousMask_; }

 private:
  struct Saved {
    int signal = 0;
    struct sigaction action {};
    bool replaced = false;
  };
  std::array<Saved, kAnsweredSignals.size()> saved_{};
  std::vector<int> fatalReplaced_;
  sigset_t previousMask_{};
};

// What a signal that ends the process at once writes to standard output and
// the modes it puts back on standard input (none when null), from inside its
// handler, where ncurses cannot be used. Disarmed while the terminal is not
// the program's: once handed back, and during a suspend.
void ArmEmergencyHandBack(const termios* shellModes, std::string_view undoScreen);
// What the same handler writes before that, for modes changed since: the
// user's title popped back, a key mode put back. Kept until changed again.
void SetEmergencyModeBytes(std::string_view undoModes);
// Writes those bytes now, on a way out that is no signal, and forgets them.
void SendEmergencyModeBytes();
void DisarmEmergencyHandBack();
void RearmEmergencyHandBack();

// Lets the answered signals that are pending act now, as they would in a
// wait with this mask: a wait that returns at once never lets them in.
void LetPendingSignalsIn(const sigset_t& whileWaiting);

// The number of a signal that asks the program to end, once; 0 when none came.
int TakeEndingSignal();
// Whether the user asked to suspend (Ctrl-Z) since the last call.
bool TakeSuspendRequest();
// Stops the process as SIGTSTP would have without our handler; returns once
// the shell continues it.
void StopProcess();

}  // namespace rooster::platform
