#include "platform/window/window_session.h"

#include <SDL.h>

#include <string>

#include "platform/desktop/no_colour.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/tones.h"
#include "platform/window/signal_watcher.h"
#include "platform/window/window_frontend.h"

namespace rooster::platform::window {

namespace {

// SDL's video for as long as it lives; the program's own signal handling, not SDL's.
class SdlVideo {
 public:
  SdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A window that goes away when it loses focus in full screen would surprise.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw WindowUnavailable(std::string("Er is geen beeldscherm voor een venster: ") +
                              SDL_GetError());
  }
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace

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
