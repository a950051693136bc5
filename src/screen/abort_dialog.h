// Esc during a game asks "Spel afbreken? (J/N)". N puts back the screen, the
// cursor and the colours exactly; J draws the title screen and leaves the game
// by throwing GameAbandoned, which the main loop catches.
#pragma once

#include "screen/console.h"

namespace rooster {

struct GameAbandoned {};

void ConfirmAbortGame(Console& console);

// Copies the whole screen into console.ScreenCopy and reports the cursor
// position and the current colour pair. The copy is taken after the probe cell
// (25, 79) has been cleared to a blank in 7 on 0, so that cell comes back as such.
void SaveScreen(Console& console, int& savedCursorRow, int& savedCursorColumn, int& savedBackground,
                int& savedForeground);
// Puts console.ScreenCopy back, then the cursor (hidden, as every Locate
// leaves it) and the colour pair.
void RestoreScreen(Console& console, int savedCursorRow, int savedCursorColumn, int savedBackground,
                   int savedForeground);

}  // namespace rooster
