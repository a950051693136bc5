// The backdrop frame, the title screen drawn on it, and the beep with which
// every screen rejects a key it does not accept.
#pragma once

#include "screen/console.h"

namespace rooster {

// Clears the whole screen and draws the shade border, the double-line box and
// the empty panel; leaves pair 3 current.
void DrawBackdrop(Console& console);
// The ROOSTER RAADSELSPEL banner on rows 5-9 of the panel.
void DrawBanner(Console& console);
void DrawTitleScreen(Console& console);
// 200 Hz for 2 ticks; queued, so it returns at once.
void Beep(Console& console);

}  // namespace rooster
