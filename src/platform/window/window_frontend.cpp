#include "platform/window/window_frontend.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <csignal>
#include <limits>
#include <string_view>

#include "platform/window/window_keys.h"
#include "platform/window/window_system.h"

namespace rooster::platform::window {

namespace {

constexpr int kCtrlCExitStatus = 128 + SIGINT;
constexpr double kDesktopShare = 0.8;

// A GL that the processor rasterises (Mesa's llvmpipe where there is no
// graphics card) spends several milliseconds and a dozen threads on every
// frame; SDL's own software renderer draws the same frame for a fraction.
// Unless the user chose a renderer.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
  if (const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER); chosen && *chosen) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string_view text(reinterpret_cast<const char*>(name));
  for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (text.find(software) != std::string_view::npos) return true;
  return false;
}

}  // namespace

Placement PlaceImage(int areaWidth, int areaHeight) {
  constexpr int w = pixels::kImageWidth;
  constexpr int h = pixels::kImageHeight;
  if (areaWidth <= 0 || areaHeight <= 0) return {0, 0, w, h, 1, false};
  // Compared as cross products: the width limits where areaWidth / w is the
  // smaller factor.
  const bool widthLimits =
      static_cast<long long>(areaWidth) * h <= static_cast<long long>(areaHeight) * w;
  const int whole = std::min(areaWidth / w, areaHeight / h);
  const int limitingSide = widthLimits ? areaWidth : areaHeight;
  const int wholeSide = whole * (widthLimits ? w : h);
  if (whole >= 1 && 10LL * wholeSide >= 9LL * limitingSide)
    return {(areaWidth - whole * w) / 2,
            (areaHeight - whole * h) / 2,
            whole * w,
            whole * h,
            whole,
            false};
  const int width = widthLimits
                        ? areaWidth
                        : static_cast<int>((static_cast<long long>(areaHeight) * w + h / 2) / h);
  const int height = widthLimits
                         ? static_cast<int>((static_cast<long long>(areaWidth) * h + w / 2) / w)
                         : areaHeight;
  return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height, whole + 1, true};
}

Area ShownArea(int outputWidth, int outputHeight, int shownWidth, int shownHeight,
               bool rowsFromBottom) {
  if (shownWidth <= 0 || shownHeight <= 0) return {0, 0, outputWidth, outputHeight};
  const int width = std::min(outputWidth, shownWidth);
  const int height = std::min(outputHeight, shownHeight);
  return {0, rowsFromBottom ? outputHeight - height : 0, width, height};
}

Blinking WhatBlinks(const ScreenView& screen) {
  // Each blink asked about alone: the text without the cursor, the cursor
  // over cells that do not blink.
  ScreenView withoutCursor = screen;
  withoutCursor.cursorVisible = false;
  ScreenImage steady = screen.cells;
  for (std::uint16_t& cell : steady)
    cell = MakeCell(CellCharacter(cell), CellAttribute(cell) & 0x7F);
  return {
      pixels::ScreenBlinks(withoutCursor),
      pixels::ScreenBlinks({steady, screen.cursorRow, screen.cursorColumn, screen.cursorVisible})};
}

pixels::Phases ShownPhases(double seconds, Blinking blinking) {
  const pixels::Phases phases = pixels::PhasesAt(seconds);
  return {!blinking.text || phases.blinkOn, !blinking.cursor || phases.cursorOn};
}

// Blinking text alone changes every 16 VGA frames, the cursor every 8: a
// phase that shows nothing is no reason to draw.
double NextShownChange(double seconds, Blinking blinking) {
  if (!blinking.text && !blinking.cursor) return std::numeric_limits<double>::infinity();
  const pixels::Phases now = ShownPhases(seconds, blinking);
  double next = pixels::NextPhaseChange(seconds);
  for (int step = 0; step < 3 && ShownPhases(next, blinking) == now; ++step)
    next = pixels::NextPhaseChange(next);
  return next;
}

int OpeningScale(int desktopWidth, int desktopHeight) {
  const double scale = std::min(kDesktopShare * desktopWidth / pixels::kImageWidth,
                                kDesktopShare * desktopHeight / pixels::kImageHeight);
  return std::max(1, static_cast<int>(std::floor(scale)));
}

WindowFrontend::WindowFrontend(WindowFrontendOptions options, SignalWatcher& signals)
    : options_(options), signals_(signals) {
  SDL_Rect desktop{0, 0, pixels::kImageWidth, pixels::kImageHeight};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  const int scale = OpeningScale(desktop.w, desktop.h);
  // Sharp pixels: each VGA pixel becomes a square of whole screen pixels.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Hidden until the renderer is chosen: a GL renderer makes SDL destroy and
  // make the window anew, which the user would see flash past twice.
  window_ = SDL_CreateWindow(PuzzleTitle(0).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             scale * pixels::kImageWidth, scale * pixels::kImageHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && DrawsWithSoftwareGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_ && window_) {
    // Straight to the window through the X server, without a GL in between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_) {
    SDL_RendererInfo info{};
    rowsFromBottom_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                      std::string_view(info.name).rfind("opengl", 0) == 0;
  }
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 pixels::kImageWidth, pixels::kImageHeight);
  if (!texture_) {
    const std::string reason = SDL_GetError();
    Release();
    throw WindowUnavailable("Er kan geen venster worden geopend: " + reason);
  }
  SDL_SetWindowMinimumSize(window_, pixels::kImageWidth, pixels::kImageHeight);
  SDL_ShowWindow(window_);
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ != std::numeric_limits<std::uint32_t>::max()) signals_.WakeWithEvent(wakeEvent_);
  SDL_StartTextInput();
  startTime_ = SystemClock::Now();
  cells_.fill(MakeCell(' ', 0x07));
}

WindowFrontend::~WindowFrontend() {
  signals_.WakeWithEvent(0);  // SDL's event queue goes with the rest of SDL
  Release();
}

void WindowFrontend::Release() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  enlarged_ = nullptr;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

double WindowFrontend::SecondsShown() const { return SystemClock::Now() - startTime_; }

void WindowFrontend::Present(const ScreenView& screen) {
  const int row = std::clamp(screen.cursorRow, 1, kScreenRows);
  const int column = std::clamp(screen.cursorColumn, 1, kScreenColumns);
  if (!presented_ || screen.cells != cells_ || row != cursorRow_ || column != cursorColumn_ ||
      screen.cursorVisible != cursorVisible_) {
    cells_ = screen.cells;
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorVisible_ = screen.cursorVisible;
    blinking_ = WhatBlinks(View());
    presented_ = true;
    frameDue_ = true;
  }
  DrainEvents();
  DrawIfDue();
}

std::optional<std::string> WindowFrontend::PollKey() {
  AttendToRequests();
  DrainEvents();
  DrawIfDue();
  AttendToRequests();
  return keys_.Pop();
}

void WindowFrontend::ShowPuzzleNumber(int puzzleNumber) {
  // SDL hands the title to X11 in the encoding of the C library's locale, and
  // gives up on what that locale cannot hold, such as the dash in a C locale:
  // a UTF-8 one is set for the call alone.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current ? current : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
  SDL_SetWindowTitle(window_, PuzzleTitle(puzzleNumber).c_str());
  std::setlocale(LC_CTYPE, previous.c_str());
}

void WindowFrontend::DiscardTypeAhead() {
  discarding_ = true;
  DrainEvents();
  discarding_ = false;
  dropNextText_ = false;
  keys_.Clear();
}

void WindowFrontend::WaitForInput(double maxSeconds) {
  AttendToRequests();
  DrainEvents();
  DrawIfDue();
  if (!keys_.Empty() || closeRequested_ || interrupted_) return;
  const double now = SystemClock::Now();
  const double wake = std::min(now + std::max(0.0, maxSeconds), NextDutyTime());
  SDL_Event event;
  bool got = false;
  if (std::isinf(wake)) {
    got = SDL_WaitEvent(&event) == 1;
  } else {
    const double milliseconds = std::ceil((wake - now) * 1000.0);
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min(milliseconds, 1e9))) == 1;
  }
  if (got) Handle(event);
  DrainEvents();
  DrawIfDue();
  AttendToRequests();
}

double WindowFrontend::NextDutyTime() {
  if (!presented_) return std::numeric_limits<double>::infinity();
  return startTime_ + NextShownChange(SecondsShown(), blinking_);
}

// While the program sleeps: keep blinking, keep the window drawn. Keys and a
// closed window are noted for the next poll.
void WindowFrontend::DoDueDuties() {
  DrainEvents();
  DrawIfDue();
}

void WindowFrontend::AttendToRequests() {
  if (const int signal = signals_.TakeEndingSignal()) throw ProgramInterrupted{128 + signal};
  if (interrupted_) {
    interrupted_ = false;
    keys_.Clear();
    throw ProgramInterrupted{kCtrlCExitStatus};
  }
  if (closeRequested_) {
    closeRequested_ = false;  // the end sequence may still wait for time
    throw ProgramInterrupted{0};
  }
}

void WindowFrontend::DrainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) Handle(event);
}

void WindowFrontend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      // Whatever may have changed the size the window really has: the
      // picture is laid out again for it.
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          frameDue_ = true;
          sizeInDoubt_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      frameDue_ = true;
      break;
    default:
      break;
  }
}

void WindowFrontend::HandleKeyDown(const SDL_KeyboardEvent& event) {
  const std::uint16_t modifiers = event.keysym.mod;
  dropNextText_ = (modifiers & KMOD_ALT) && !(modifiers & KMOD_MODE);
  const KeyPress press = KeyFromSdl(event.keysym.sym, modifiers);
  switch (press.action) {
    case KeyAction::kKey:
      if (!discarding_) keys_.Push(press.key);
      break;
    case KeyAction::kInterrupt:
      interrupted_ = true;
      break;
    case KeyAction::kToggleFullScreen:
      if (!event.repeat) ToggleFullScreen();
      break;
    case KeyAction::kNone:
      break;
  }
}

void WindowFrontend::HandleText(const char* text) {
  if (dropNextText_) {
    dropNextText_ = false;
    return;
  }
  if (discarding_) return;
  for (std::string& key : KeysFromText(text)) keys_.Push(std::move(key));
}

void WindowFrontend::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  frameDue_ = true;
  sizeInDoubt_ = true;
}

void WindowFrontend::DrawIfDue() {
  if (!presented_) return;
  const pixels::Phases phases = ShownPhases(SecondsShown(), blinking_);
  if (frameDue_ || phases != drawnPhases_) Draw(phases);
}

void WindowFrontend::Draw(pixels::Phases phases) {
  pixels::Render(View(), phases, indexed_);
  pixels::ToArgb(indexed_, argb_);
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), pixels::kImageWidth * 4);
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
    SDL_GetWindowSize(window_, &width, &height);
  if (sizeInDoubt_) {
    shownSize_ = AskShownSize(window_);
    sizeInDoubt_ = false;
  }
  const Area area = ShownArea(width, height, shownSize_ ? shownSize_->width : 0,
                              shownSize_ ? shownSize_->height : 0, rowsFromBottom_);
  const Placement place = PlaceImage(area.width, area.height);
  const SDL_Rect target{area.x + place.x, area.y + place.y, place.width, place.height};
  if (!place.smooth && enlarged_) {  // a whole scale needs it no longer
    SDL_DestroyTexture(enlarged_);
    enlarged_ = nullptr;
    enlargedScale_ = 0;
  }
  SDL_Texture* picture = place.smooth ? Enlarged(place.scale) : nullptr;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, picture ? picture : texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  drawnPhases_ = phases;
  frameDue_ = false;
}

// The picture with each VGA pixel a square of `scale` pixels, filtered
// linearly when it is drawn smaller; nothing where the renderer cannot draw
// into a texture (the picture is then drawn straight, strokes uneven).
SDL_Texture* WindowFrontend::Enlarged(int scale) {
  if (scale != enlargedScale_) {
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  scale * pixels::kImageWidth, scale * pixels::kImageHeight);
    if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    enlargedScale_ = scale;
  }
  if (!enlarged_ || SDL_SetRenderTarget(renderer_, enlarged_) != 0) return nullptr;
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return enlarged_;
}

}  // namespace rooster::platform::window
