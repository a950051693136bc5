#include "platform/window/shown_size.h"

// Apart from the rest of the window's code: Xlib's headers define None,
// Status, True and the like as macros.
#include <SDL_syswm.h>

namespace rooster::platform::window {

std::optional<ShownSize> AskShownSize(SDL_Window* window) {
#if defined(ROOSTER_WINDOW_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0)
      return ShownSize{attributes.width, attributes.height};
  }
#else
  (void)window;
#endif
  return std::nullopt;
}

}  // namespace rooster::platform::window
