/*
 * Unpacks a scheduled day's three bytes, high byte first, into slot 1's entry and a place, from
 * which GridAt rebuilds the grid.
 */
#include "generator/daily_schedule.h"

#include <array>
#include <cstdint>

namespace rooster {
namespace {

constexpr std::uint8_t kDays[] = {
#include "generator/daily_schedule.inc"
};

static_assert(sizeof kDays == 3 * kScheduledDays, "three bytes for each day");

}  // namespace

std::optional<GridEntries> ScheduledGrid(int puzzleNumber) {
  if (puzzleNumber < 1 || puzzleNumber > kScheduledDays) return std::nullopt;
  const std::uint8_t* day = &kDays[3 * (puzzleNumber - 1)];
  // Bytes 0, 32, 5 give 8197: entry 1, place 5.
  const int stored = day[0] << 16 | day[1] << 8 | day[2];
  return GridAt(stored >> kPlaceBits, stored & ((1 << kPlaceBits) - 1));
}

}  // namespace rooster
