#include "platform/tone_queue.h"

#include <gtest/gtest.h>

#include "support/test_console.h"

namespace rooster::platform {
namespace {

TEST(TimedToneQueue, TonesFollowEachOtherByTheClock) {
  testing::FakeClock clock;
  TimedToneQueue queue(clock);
  queue.Queue(440, 18.2);  // one second
  queue.Queue(440, 9.1);   // half a second, after it
  EXPECT_EQ(queue.Pending(), 2);
  clock.now += 0.99;
  EXPECT_EQ(queue.Pending(), 2);
  clock.now += 0.02;
  EXPECT_EQ(queue.Pending(), 1);
  clock.now += 0.5;
  EXPECT_EQ(queue.Pending(), 0);
}

// What was cut off is forgotten: nothing is pending, and the next tone
// starts at once instead of after the ones that no longer play.
TEST(TimedToneQueue, SilenceForgetsEveryQueuedTone) {
  testing::FakeClock clock;
  TimedToneQueue queue(clock);
  for (int i = 0; i < 3; ++i) queue.Queue(440, 18.2);
  clock.now += 0.5;
  queue.Silence();
  EXPECT_EQ(queue.Pending(), 0);
  queue.Queue(440, 9.1);
  EXPECT_EQ(queue.Pending(), 1);
  clock.now += 0.51;
  EXPECT_EQ(queue.Pending(), 0);
}

}  // namespace
}  // namespace rooster::platform
