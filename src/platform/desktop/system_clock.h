// The machine's clock, and sleeps that let the front end keep the screen
// alive (blinking, Ctrl-Z) while the program waits.
#pragma once

#include <signal.h>

#include <optional>

#include "platform/frontend.h"

namespace rooster::platform {

// Work that has to happen at given moments even while the program sleeps.
class SleepCompanion {
 public:
  virtual ~SleepCompanion() = default;
  // Monotonic time of the next duty; infinity when there is none.
  virtual double NextDutyTime() = 0;
  // Does whatever is due; called after every wake-up.
  virtual void DoDueDuties() = 0;
};

class SystemClock : public Clock {
 public:
  // Sleeps with `signalsWhileSleeping` as the signal mask, when given, so
  // that signals blocked otherwise can cut them short.
  explicit SystemClock(std::optional<sigset_t> signalsWhileSleeping = std::nullopt)
      : signalsWhileSleeping_(signalsWhileSleeping) {}

  double SecondsSinceMidnight() override;
  double MonotonicSeconds() override { return Now(); }
  void Sleep(double seconds) override;

  void SetCompanion(SleepCompanion* companion) { companion_ = companion; }

  // CLOCK_MONOTONIC in seconds, for those that need the time without a clock at hand.
  static double Now();

 private:
  std::optional<sigset_t> signalsWhileSleeping_;
  SleepCompanion* companion_ = nullptr;
};

}  // namespace rooster::platform
