// The signals that end the program while it shows a window. A window program
// sleeps in SDL's event wait, which a signal does not cut short, so a thread
// of its own takes the signals and wakes that wait with an event.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace rooster::platform::window {

class SignalWatcher {
 public:
  // Blocks SIGINT, SIGTERM and SIGHUP in the calling thread (and so in every
  // thread started after it), leaving alone any the parent set to be
  // ignored. Must exist before any other thread is started.
  SignalWatcher();
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

  // From now on an arriving signal also pushes an SDL event of this type; 0
  // stops that, and once it returns no push is under way, so SDL may quit.
  void WakeWithEvent(std::uint32_t eventType);
  // The number of a signal that asks the program to end, once; 0 when none came.
  int TakeEndingSignal() { return signal_.exchange(0); }

 private:
  sigset_t watched_{};
  sigset_t previous_{};
  std::atomic<int> signal_{0};
  std::mutex pushing_;  // held while an event is pushed
  std::uint32_t eventType_ = 0;
  bool stopSignalIgnored_ = false;  // watched only to wake the thread at the end
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  void Watch();
};

}  // namespace rooster::platform::window
