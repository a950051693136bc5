// The main menu, drawn over the lower part of the title screen's panel.
#pragma once

#include "shell/program.h"

namespace rooster {

// Expects the title screen on the screen. Returns as soon as 1, 2 or 9 is
// pressed, with MenuChoice set to it; every other key is refused with a beep.
void ShowMainMenu(Program& program);

}  // namespace rooster
