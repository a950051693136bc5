#include "platform/random.h"

#include <cstring>

namespace rooster::platform {

void RandomSource::Seed(double value) {
  // The seed's bit pattern, copied rather than cast so every toolchain builds it.
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  state_ = bits ^ 0x9E3779B97F4A7C15ULL;
}

// splitmix64: small, fast, and passes the usual statistical batteries.
double RandomSource::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace rooster::platform
