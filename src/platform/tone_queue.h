#pragma once

#include <array>
#include <cstddef>

#include "platform/frontend.h"

namespace rooster::platform {

// Keeps the timing of a tone queue by the clock alone: each tone starts when
// the one before it ends. Serves as the tone generator where no sound can be
// played, so the program waits exactly as long as it would with sound.
class TimedToneQueue : public ToneGenerator {
 public:
  explicit TimedToneQueue(Clock& clock) : clock_(clock) {}
  void Queue(double frequency, double ticks) override;
  int Pending() override;
  // Forgets every queued tone, as when sound is cut off.
  void Silence();

 private:
  static constexpr std::size_t kCapacity = 64;
  Clock& clock_;
  std::array<double, kCapacity> endTimes_{};  // ring buffer of finish times
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  void DropFinished(double now);
};

}  // namespace rooster::platform
