/*
 * Keeps a ring of tone end times in clock seconds; finished ones are dropped only when a tone is
 * queued or the pending count is asked for.
 */
#include "platform/tone_queue.h"

#include <algorithm>

namespace rooster::platform {

void TimedToneQueue::DropFinished(double now) {
  while (count_ > 0 && endTimes_[first_] <= now) {
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
}

void TimedToneQueue::Queue(double /*frequency*/, double ticks) {
  const double now = clock_.MonotonicSeconds();
  DropFinished(now);
  const double start =
      count_ == 0 ? now : std::max(now, endTimes_[(first_ + count_ - 1) % kCapacity]);
  if (count_ == kCapacity) {  // the console never queues this many; keep the newest timing
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  // With first_ 63 and count_ 2, the new end time goes in slot 65 % 64 = 1.
  endTimes_[(first_ + count_) % kCapacity] = start + ticks / kTicksPerSecond;
  ++count_;
}

int TimedToneQueue::Pending() {
  DropFinished(clock_.MonotonicSeconds());
  return static_cast<int>(count_);
}

void TimedToneQueue::Silence() {
  first_ = 0;
  count_ = 0;
}

}  // namespace rooster::platform
