#include "platform/window/window_system.h"

#include <SDL_syswm.h>

namespace rooster::platform::window {

#if defined(ROOSTER_WINDOW_XLIB) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// SDL wakes its event wait from other threads with an event sent to the
// window over a second connection; one sent as the window goes arrives at a
// window no longer there (BadWindow), reported only as that connection closes.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::optional<ShownSize> AskShownSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0)
      return ShownSize{attributes.width, attributes.height};
  }
  return std::nullopt;
}

void OutliveLateXErrors() { XSetErrorHandler(IgnoreError); }

#else

std::optional<ShownSize> AskShownSize(SDL_Window*) { return std::nullopt; }
void OutliveLateXErrors() {}

#endif

}  // namespace rooster::platform::window
