#include "platform/desktop/system_clock.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cmath>

namespace rooster::platform {

namespace {

timespec ToTimespec(double seconds) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(std::floor(seconds));
  ts.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
  if (ts.tv_nsec >= 1'000'000'000L) {
    ++ts.tv_sec;
    ts.tv_nsec -= 1'000'000'000L;
  }
  return ts;
}

}  // namespace

double SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double SystemClock::SecondsSinceMidnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Sleeps to a deadline that the clock is read against after every wake-up,
// so neither signals nor duties done on the way make the sleep longer or
// shorter than asked.
void SystemClock::Sleep(double seconds) {
  if (!(seconds > 0)) return;
  const double end = Now() + seconds;
  const sigset_t* mask = signalsWhileSleeping_ ? &*signalsWhileSleeping_ : nullptr;
  for (double now = Now(); now < end; now = Now()) {
    double wake = end;
    if (companion_) wake = std::min(wake, companion_->NextDutyTime());
    if (wake > now) {
      const timespec span = ToTimespec(wake - now);
      ppoll(nullptr, 0, &span, mask);
    }
    if (companion_) companion_->DoDueDuties();
  }
}

}  // namespace rooster::platform
