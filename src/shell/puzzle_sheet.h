// A numbered puzzle on paper: one self-contained HTML page, in Dutch, laid
// out for A4, with the empty grid and the clues on the first sheet and the
// solution on a sheet of its own.
#pragma once

#include <optional>
#include <string>

#include "puzzle/puzzle_model.h"
#include "record/calendar.h"

namespace rooster {

// The puzzle a number stands for, made without a screen or a clock.
// The number must be kFirstPuzzleNumber to kLastPuzzleNumber.
PuzzleModel MakeNumberedPuzzle(int puzzleNumber);

// The page for a puzzle already made; `day` is the date it is the puzzle of,
// shown when given.
std::string PuzzleSheet(const PuzzleModel& model, int puzzleNumber,
                        const std::optional<CivilDate>& day);

// The same for a number, made first.
std::string PuzzleSheet(int puzzleNumber, const std::optional<CivilDate>& day);

}  // namespace rooster
