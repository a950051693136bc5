// Esc during a game asks "Spel afbreken? (J/N)". N puts back the screen, the
// cursor and the colours exactly; J draws the title screen and leaves the game
// by throwing GameAbandoned, which the main loop catches.
#pragma once

#include "screen/console.h"

namespace rooster {

struct GameAbandoned {};

void ConfirmAbortGame(Console& console);

}  // namespace rooster
