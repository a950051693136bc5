// What only the window system itself can say or settle, where SDL leaves it
// open. Xlib's headers, which define None, Status, True and the like as
// macros, stay behind this one.
#pragma once

#include <SDL_video.h>

#include <optional>

namespace rooster::platform::window {

struct ShownSize {
  int width, height;
};

// The size the window really has. SDL takes a full screen as granted the
// moment it asks for it; without a window manager to grant it the window
// keeps its old size, and SDL's figures are wrong until the next resize.
// Nothing where the window system cannot be asked (not X11, or built
// without Xlib): SDL's own size is then all there is.
std::optional<ShownSize> AskShownSize(SDL_Window* window);

// Before SDL's video starts. SDL handles X errors while its video runs and,
// as it closes its connection, hands them back to the handler it found:
// Xlib's own, which ends the program with status 1 for an error still on its
// way from the window's last requests. The program's end is no time for that.
void OutliveLateXErrors();

}  // namespace rooster::platform::window
