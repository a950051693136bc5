#pragma once

#include <string>
#include <string_view>

#include "puzzle/puzzle_model.h"
#include "screen/console.h"

namespace rooster {

inline constexpr int kEntryEnter = 1;
inline constexpr int kEntryReveal = 5;
inline constexpr int kEntryHome = 6;

// The overwrite-mode field at the cursor. Edits a copy of startText until
// Enter, Home or "?", sets model.EntryResult and returns the text filled up
// with blanks to maxLength.
std::string EditEntryField(Console& console, PuzzleModel& model, std::string_view startText,
                           int maxLength);

}  // namespace rooster
