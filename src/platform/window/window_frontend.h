// The screen as the PC's VGA text mode in a desktop window (SDL2): drawn by
// the pixel renderer at the largest whole scale that fits, centred on black,
// and redrawn only when something the user would see has changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/system_clock.h"
#include "platform/frontend.h"
#include "platform/key_buffer.h"
#include "platform/pixels/vga_renderer.h"
#include "platform/window/signal_watcher.h"
#include "platform/window/window_unavailable.h"

namespace rooster::platform::window {

struct WindowFrontendOptions {
  bool monochrome = false;
};

// Where the 720 x 400 picture goes in a drawing area of the given size (in
// pixels): the largest whole scale that fits, at least 1, centred.
struct Placement {
  int x, y, scale;
  bool operator==(const Placement&) const = default;
};
Placement PlaceImage(int areaWidth, int areaHeight);
// The largest whole scale at which the window fits in about 80 % of the desktop.
int OpeningScale(int desktopWidth, int desktopHeight);

// Needs SDL's video started; the signal watcher ends the program's waits when
// a signal asks it to end.
class WindowFrontend : public Frontend, public SleepCompanion {
 public:
  WindowFrontend(WindowFrontendOptions options, SignalWatcher& signals);
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  bool IsMonochrome() const override { return options_.monochrome; }
  void Present(const ScreenView& screen) override;
  std::optional<std::string> PollKey() override;
  void WaitForInput(double maxSeconds) override;
  void DiscardTypeAhead() override;
  // In the window's title: "Rooster Raadselspel – puzzel 4711".
  void ShowPuzzleNumber(int puzzleNumber) override;

  double NextDutyTime() override;
  void DoDueDuties() override;

 private:
  WindowFrontendOptions options_;
  SignalWatcher& signals_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::uint32_t wakeEvent_ = 0;
  double startTime_ = 0;

  // What the program last presented, and the phases it was drawn in.
  ScreenImage cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  bool presented_ = false;
  bool blinks_ = false;
  bool frameDue_ = true;
  pixels::Phases drawnPhases_{};
  pixels::IndexedImage indexed_;
  std::vector<std::uint32_t> argb_;

  KeyBuffer keys_;
  // A key pressed with Alt that also sends its character as text.
  bool dropNextText_ = false;
  bool discarding_ = false;
  bool closeRequested_ = false;
  bool interrupted_ = false;

  ScreenView View() const { return {cells_, cursorRow_, cursorColumn_, cursorVisible_}; }
  double SecondsShown() const;
  void AttendToRequests();
  void Handle(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& event);
  void HandleText(const char* text);
  void DrainEvents();
  void DrawIfDue();
  void Draw(pixels::Phases phases);
  void ToggleFullScreen();
  void Release();
};

}  // namespace rooster::platform::window
