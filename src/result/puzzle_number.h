// Puzzle numbers: a numbered puzzle is the same six words on every machine,
// and the number is what the command line, the record and the calendar of the
// puzzle of the day speak of.
#pragma once

#include <optional>
#include <string_view>

namespace rooster {

inline constexpr int kFirstPuzzleNumber = 1;
inline constexpr int kLastPuzzleNumber = 999999;
inline constexpr int kRandomPuzzle = 0;  // a puzzle from the clock, as every game once was

// A puzzle number as typed: decimal digits only, kFirstPuzzleNumber to
// kLastPuzzleNumber.
std::optional<int> ParsePuzzleNumber(std::string_view text);

}  // namespace rooster
