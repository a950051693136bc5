// The program's hold on a desktop window: the screen and keyboard through
// SDL's video, the system clock, and tones through the sound card, as in the
// terminal. SDL's headers stay behind this one.
#pragma once

#include <memory>
#include <string_view>

#include "platform/frontend.h"
#include "platform/window/window_unavailable.h"

namespace rooster::platform::window {

struct WindowOptions {
  bool forceMonochrome = false;
  bool silent = false;
};

// Whether a window drawn through SDL's video driver `driver` is one the user
// sees. Where no display answers, SDL falls back to drivers that draw
// nowhere ("offscreen", "dummy"): the program would wait for keys nobody can
// give. Those count only where `asked` (SDL_VIDEODRIVER, a list separated by
// commas) names them.
bool ShowsWindows(std::string_view driver, std::string_view asked);

// Opens the window for as long as it lives. Ctrl-C in the window, SIGINT,
// SIGTERM and SIGHUP surface as ProgramInterrupted from the front end's key
// poll or wait, and so does closing the window, with exit status 0.
class WindowSession {
 public:
  // Throws WindowUnavailable, with nothing left open, when no display can be
  // reached or the window cannot be made.
  explicit WindowSession(WindowOptions options);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  Frontend& frontend();
  Clock& clock();
  ToneGenerator& tones();

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace rooster::platform::window
