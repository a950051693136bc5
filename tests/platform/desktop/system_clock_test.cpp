/*
 * Measures the real clock and real sleeps, so lower limits are exact while upper limits leave room
 * for a busy machine. Ticker records when the sleeping clock calls it.
 */
#include "platform/desktop/system_clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace rooster::platform {
namespace {

TEST(SystemClock, TimeOfDayIsTheLocalClock) {
  SystemClock clock;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  const double seconds = clock.SecondsSinceMidnight();
  EXPECT_GE(seconds, 0);
  EXPECT_LT(seconds, 86400);
  // allow for a minute turning over at midnight between the two readings
  EXPECT_TRUE(std::abs(seconds - expected) < 2 || std::abs(seconds - expected) > 86398) << seconds;
}

TEST(SystemClock, SleepsAsLongAsAskedAndNoLonger) {
  SystemClock clock;
  double start = clock.MonotonicSeconds();
  // Zero and negative lengths must return at once.
  clock.Sleep(0);
  clock.Sleep(-1);
  EXPECT_LT(clock.MonotonicSeconds() - start, 0.005);
  start = clock.MonotonicSeconds();
  clock.Sleep(0.05);
  const double slept = clock.MonotonicSeconds() - start;
  EXPECT_GE(slept, 0.05);
  EXPECT_LT(slept, 0.5);
}

// A companion that has a duty every 20 ms, as the blinking screen has.
class Ticker : public SleepCompanion {
 public:
  explicit Ticker(double start) : next_(start + 0.02) {}
  double NextDutyTime() override { return next_; }
  void DoDueDuties() override {
    const double now = SystemClock::Now();
    if (now < next_) return;
    doneAt.push_back(now);
    // Steps from the planned time, not from now, so one late duty does not push back those after
    // it.
    next_ += 0.02;
  }
  std::vector<double> doneAt;

 private:
  double next_;
};

TEST(SystemClock, SleepDoesTheCompanionsDutiesOnTime) {
  SystemClock clock;
  const double start = SystemClock::Now();
  Ticker ticker(start);
  clock.SetCompanion(&ticker);
  clock.Sleep(0.105);
  const double slept = SystemClock::Now() - start;
  EXPECT_GE(slept, 0.105);
  EXPECT_LT(slept, 0.5);
  // Duties fall due at 0.02, 0.04, 0.06, 0.08 and 0.10 s, five within 0.105 s; one fewer is
  // tolerated.
  ASSERT_GE(ticker.doneAt.size(), 4u);
  EXPECT_LE(ticker.doneAt.size(), 5u);
  // No duty may run early: entry 0 not before 0.02 s, entry 1 not before 0.04 s.
  for (std::size_t i = 0; i < ticker.doneAt.size(); ++i)
    EXPECT_GE(ticker.doneAt[i], start + 0.02 * static_cast<double>(i + 1));
}

}  // namespace
}  // namespace rooster::platform
