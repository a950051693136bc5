// The four pages of instructions behind menu choice 2: PgDn and PgUp turn
// them, Esc goes back.
#pragma once

#include "screen/console.h"

namespace rooster {

inline constexpr int kInstructionPages = 4;

// Opens at page 1 and returns when Esc is pressed, the page still on the screen.
void ShowInstructions(Console& console);
// Writes the lines of page 1-4 into the body rows in the current colours.
void DrawInstructionPage(Console& console, int page);

}  // namespace rooster
