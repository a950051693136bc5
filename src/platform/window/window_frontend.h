// The screen as the PC's VGA text mode in a desktop window (SDL2): drawn by
// the pixel renderer as large as the window allows, centred on black, and
// redrawn only when something the user would see has changed.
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
#include "platform/window/window_system.h"
#include "platform/window/window_unavailable.h"

namespace rooster::platform::window {

struct WindowFrontendOptions {
  bool monochrome = false;
};

// Where the 720 x 400 picture goes in a drawing area of the given size (in
// device pixels), centred. Where a whole number of device pixels per VGA
// pixel fills at least 90 % of the side that limits, that scale; otherwise
// the picture fills that side, drawn at the next whole scale up and scaled
// down smoothly, so that every stroke keeps the same width.
struct Placement {
  int x, y, width, height;
  int scale;    // device pixels per VGA pixel of the picture before any smoothing
  bool smooth;  // scaled down from `scale` with linear filtering
  bool operator==(const Placement&) const = default;
};
Placement PlaceImage(int areaWidth, int areaHeight);

// The part of a renderer's output of `outputWidth` x `outputHeight` that
// the window really shows when it is `shownWidth` x `shownHeight`: SDL may
// believe a window larger than it is (full screen that no window manager
// granted), and then a picture laid out for SDL's size is cropped. A GL
// renderer counts its rows from the bottom, so it loses the top.
struct Area {
  int x, y, width, height;
  bool operator==(const Area&) const = default;
};
Area ShownArea(int outputWidth, int outputHeight, int shownWidth, int shownHeight,
               bool rowsFromBottom);

// Which of the VGA's two blinks change the picture of a screen: the
// blinking text, the cursor, both or neither.
struct Blinking {
  bool text = false;
  bool cursor = false;
  bool operator==(const Blinking&) const = default;
};
Blinking WhatBlinks(const ScreenView& screen);
// The phases at `seconds` as far as they show: a blink that shows nothing
// stays in its "on" phase.
pixels::Phases ShownPhases(double seconds, Blinking blinking);
// The first moment after `seconds` at which the picture changes, or
// infinity where nothing blinks.
double NextShownChange(double seconds, Blinking blinking);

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
  // The picture at a whole scale, to be scaled down smoothly; made anew when
  // the scale changes.
  SDL_Texture* enlarged_ = nullptr;
  int enlargedScale_ = 0;
  bool rowsFromBottom_ = false;  // the renderer draws with GL
  // The size the window system gives the window, asked again whenever it
  // may have changed.
  std::optional<ShownSize> shownSize_;
  bool sizeInDoubt_ = true;
  std::uint32_t wakeEvent_ = 0;
  double startTime_ = 0;

  // What the program last presented, and the phases it was drawn in.
  ScreenImage cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  bool presented_ = false;
  Blinking blinking_;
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
  SDL_Texture* Enlarged(int scale);
  void ToggleFullScreen();
  void Release();
};

}  // namespace rooster::platform::window
