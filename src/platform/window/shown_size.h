// What the window system itself says of a window's size. SDL takes a full
// screen as granted the moment it asks for it; without a window manager to
// grant it the window keeps its old size, and SDL's own figures are wrong
// until the window is next resized.
#pragma once

#include <SDL_video.h>

#include <optional>

namespace rooster::platform::window {

struct ShownSize {
  int width, height;
};

// Nothing where the window system cannot be asked (not X11, or built
// without Xlib): SDL's own size is then all there is.
std::optional<ShownSize> AskShownSize(SDL_Window* window);

}  // namespace rooster::platform::window
