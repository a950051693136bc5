// Ends a test that is stuck where nothing it can hook runs (a search that
// loops without ever reading a key or the clock): the test program stops with
// a message naming what it waited for, instead of hanging until ctest's
// time-out. A test program runs one test, so only that test fails.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace rooster::testing {

// Far longer than any call it guards takes, even under the sanitizers on a
// loaded machine.
inline constexpr std::chrono::seconds kWatchdogPatience{10};

class Watchdog {
 public:
  explicit Watchdog(std::string waitingFor,
                    std::chrono::steady_clock::duration patience = kWatchdogPatience);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
#ifndef __EMSCRIPTEN__  // no threads there: the guard is the native build's
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread thread_;
#endif
};

}  // namespace rooster::testing
