#pragma once

#include <cstdint>

namespace rooster::platform {

// A seedable uniform generator of values in [0, 1). The same seed always gives
// the same sequence, so tests can replay a game.
class RandomSource {
 public:
  void Seed(double value);
  double Next();

 private:
  std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

}  // namespace rooster::platform
