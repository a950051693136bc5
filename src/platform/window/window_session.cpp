#include "platform/window/window_session.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/desktop/no_colour.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/tones.h"
#include "platform/window/signal_watcher.h"
#include "platform/window/window_frontend.h"
#include "platform/window/window_system.h"

namespace rooster::platform::window {

namespace {

// SDL's video for as long as it lives; the program's own signal handling, not SDL's.
class SdlVideo {
 public:
  SdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A window that goes away when it loses focus in full screen would surprise.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    OutliveLateXErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw WindowUnavailable(std::string("Er is geen beeldscherm voor een venster: ") +
                              SDL_GetError());
    // The variable's name, not SDL_HINT_VIDEODRIVER: that is missing before SDL 2.0.22.
    const char* asked = SDL_GetHint("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !ShowsWindows(driver, asked ? asked : "")) {
      const std::string name = driver ? driver : "?";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw WindowUnavailable(
          "Er is geen beeldscherm voor een venster: SDL kan alleen onzichtbaar "
          "tekenen (\"" +
          name + "\")");
    }
  }
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace

bool ShowsWindows(std::string_view driver, std::string_view asked) {
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  if (driver.empty()) return false;
  for (std::size_t start = 0; start <= asked.size();) {
    const std::size_t comma = std::min(asked.find(',', start), asked.size());
    if (same(asked.substr(start, comma - start), driver)) return true;
    start = comma + 1;
  }
  for (std::string_view invisible : {"offscreen", "dummy", "evdev"})
    if (same(driver, invisible)) return false;
  return true;
}

// Built and torn down in member order: the signal watcher blocks the signals
// before SDL starts any thread, and the window closes before the sound stops.
struct WindowSession::Parts {
  SignalWatcher signals;
  SdlVideo video;
  SystemClock clock;
  TerminalTones tones;
  WindowFrontend frontend;

  explicit Parts(const WindowOptions& options)
      : tones(clock, options.silent),
        // A user who asks for no colours gets the monochrome scheme here as in the
        // terminal.
        frontend({options.forceMonochrome || NoColourWanted()}, signals) {
    clock.SetCompanion(&frontend);
  }
};

WindowSession::WindowSession(WindowOptions options) : parts_(std::make_unique<Parts>(options)) {}
WindowSession::~WindowSession() = default;

Frontend& WindowSession::frontend() { return parts_->frontend; }
Clock& WindowSession::clock() { return parts_->clock; }
ToneGenerator& WindowSession::tones() { return parts_->tones; }

}  // namespace rooster::platform::window
