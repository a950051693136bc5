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
#include "platform/pixels/blink_schedule.h"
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

// How the window draws. Where the processor draws anyway, straight into the
// window's own pixels in memory, which the window system copies to the
// screen; elsewhere through a renderer that may use a graphics card.
enum class DrawingWay {
  kSurface,      // the window's pixels, sent to the screen by the window system
  kRenderer,     // SDL's renderer, of the driver the user chose
  kTryRenderer,  // SDL's renderer, unless it turns out to be a GL the processor rasterises
};
// From SDL's renderer hint as the user set it (null when not), Mesa's
// LIBGL_ALWAYS_SOFTWARE (null when not set) and whether the machine has a
// graphics card's device at all: without one, any GL is the processor's.
DrawingWay ChooseDrawing(const char* rendererHint, const char* glAlwaysSoftware,
                         bool graphicsCardPresent);
// Whether `devices` (/dev) holds a node of a graphics card's driver: a DRM
// card or render node, or NVIDIA's own.
bool GraphicsCardPresent(const std::string& devices);

// The rectangles of `target` (where the picture goes, placed by `place`) that
// hold the pixels of the given cells (screen indices in order), each widened
// by the pixels a smooth scaling lets a cell's colours spill into, and
// cells side by side in a row joined into one.
std::vector<SDL_Rect> CellRectangles(const std::vector<int>& cells, const Placement& place,
                                     const SDL_Rect& target);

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
  DrawingWay drawing_ = DrawingWay::kSurface;
  // With kSurface a software renderer on the window's pixels, which are sent
  // to the screen by SDL_UpdateWindowSurface(Rects); made anew with them.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* canvas_ = nullptr;
  bool canvasInDoubt_ = false;  // the window's size changed, and with it its pixels
  std::uint32_t pictureFormat_ = SDL_PIXELFORMAT_ARGB8888;  // of texture_ and every enlarged
  SDL_Texture* texture_ = nullptr;  // kSurface: the picture at VGA size, of every phase in turn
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
  pixels::Blinking blinking_;
  bool frameDue_ = true;
  pixels::Phases drawnPhases_{};
  pixels::IndexedImage indexed_;
  std::vector<std::uint32_t> argb_;

  // Where the picture of the screen now shown goes, and the parts of it that
  // blink; each phase's picture drawn once and kept until the screen or the
  // window's size changes.
  Placement place_{};
  SDL_Rect target_{};
  std::vector<SDL_Rect> changingRects_;
  struct KeptPhase {
    bool kept = false;
    std::vector<std::uint8_t> changing;  // kSurface: the pixels of changingRects_ in turn
    SDL_Texture* picture = nullptr;      // kRenderer: the picture at VGA size
    SDL_Texture* enlarged = nullptr;     // kRenderer: and enlarged to be scaled down
    int enlargedScale = 0;
  };
  KeptPhase kept_[4];  // by phase: blinkOn * 2 + cursorOn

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
  void DrawAnew(pixels::Phases phases);
  void ShowPhase(pixels::Phases phases);
  bool MakeCanvas();
  void LayOut(int outputWidth, int outputHeight);
  void PaintOnCanvas(pixels::Phases phases);
  void KeepFromCanvas(pixels::Phases phases);
  void PaintPhaseTextures(pixels::Phases phases);
  void PresentPhaseTextures(pixels::Phases phases);
  void UploadPicture(pixels::Phases phases, SDL_Texture* texture);
  SDL_Texture* Enlarged(SDL_Texture* picture, SDL_Texture*& enlarged, int& enlargedScale,
                        int scale);
  SDL_Texture* Shown(SDL_Texture* picture, SDL_Texture*& enlarged, int& enlargedScale);
  void CopyOnBlack(SDL_Texture* picture);
  KeptPhase& Kept(pixels::Phases phases) {
    return kept_[(phases.blinkOn ? 2 : 0) + (phases.cursorOn ? 1 : 0)];
  }
  void ForgetKeptPhases();
  void ReleaseCanvas();
  void ToggleFullScreen();
  void Release();
};

}  // namespace rooster::platform::window
