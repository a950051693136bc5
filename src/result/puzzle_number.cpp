/*
 * Turns a typed puzzle number into an int, or into nothing.
 */
#include "result/puzzle_number.h"

namespace rooster {

std::optional<int> ParsePuzzleNumber(std::string_view text) {
  // Six digits are enough for 999999 and keep number far from overflow.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int number = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  if (number < kFirstPuzzleNumber || number > kLastPuzzleNumber) return std::nullopt;
  return number;
}

}  // namespace rooster
