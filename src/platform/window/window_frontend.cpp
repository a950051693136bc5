#include "platform/window/window_frontend.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
// frame; the window's own pixels show the same frame for a fraction.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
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

// How far a cell's colours reach past its edges once scaled down linearly,
// in window pixels: a pixel blends at most its neighbours' colours. For
// SDL's scaling the edges rounded outwards already hold them (the tests
// check it); the pixel more is for a scaling that reaches further.
constexpr int kSpill = 1;

// Hands `copy` each row of `rects` in the surface's pixels in turn, with the
// row's length in bytes; false where the pixels could not be locked.
template <typename Copy>
bool ForEachRow(SDL_Surface* surface, const std::vector<SDL_Rect>& rects, Copy copy) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int bytesPerPixel = surface->format->BytesPerPixel;
  for (const SDL_Rect& rect : rects) {
    const std::size_t rowBytes = static_cast<std::size_t>(rect.w) * bytesPerPixel;
    for (int y = rect.y; y < rect.y + rect.h; ++y)
      copy(
          static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + rect.x * bytesPerPixel,
          rowBytes);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace

DrawingWay ChooseDrawing(const char* rendererHint, const char* glAlwaysSoftware,
                         bool graphicsCardPresent) {
  if (rendererHint && *rendererHint)
    return std::string_view(rendererHint) == "software" ? DrawingWay::kSurface
                                                        : DrawingWay::kRenderer;
  if (glAlwaysSoftware && *glAlwaysSoftware && std::string_view(glAlwaysSoftware) != "0")
    return DrawingWay::kSurface;
  return graphicsCardPresent ? DrawingWay::kTryRenderer : DrawingWay::kSurface;
}

bool GraphicsCardPresent(const std::string& devices) {
  std::error_code error;
  if (std::filesystem::exists(devices + "/nvidiactl", error)) return true;
  for (std::filesystem::directory_iterator entry(devices + "/dri", error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

std::vector<SDL_Rect> CellRectangles(const std::vector<int>& cells, const Placement& place,
                                     const SDL_Rect& target) {
  // A VGA column or row edge in window pixels, rounded outwards.
  auto edge = [](int vga, int length, int vgaLength, bool up) {
    const long long scaled = static_cast<long long>(vga) * length;
    return static_cast<int>(up ? (scaled + vgaLength - 1) / vgaLength : scaled / vgaLength);
  };
  const int spill = place.smooth ? kSpill : 0;
  std::vector<SDL_Rect> rects;
  for (std::size_t i = 0; i < cells.size();) {
    const int row = cells[i] / kScreenColumns;
    const int first = cells[i] % kScreenColumns;
    int last = first;
    while (++i < cells.size() && cells[i] == row * kScreenColumns + last + 1) ++last;
    const int left =
        std::max(0, edge(first * pixels::kCellWidth, target.w, pixels::kImageWidth, false) - spill);
    const int right = std::min(
        target.w,
        edge((last + 1) * pixels::kCellWidth, target.w, pixels::kImageWidth, true) + spill);
    const int top =
        std::max(0, edge(row * pixels::kCellHeight, target.h, pixels::kImageHeight, false) - spill);
    const int bottom = std::min(
        target.h,
        edge((row + 1) * pixels::kCellHeight, target.h, pixels::kImageHeight, true) + spill);
    rects.push_back({target.x + left, target.y + top, right - left, bottom - top});
  }
  return rects;
}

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
  // Where there is no graphics card any GL is the processor's: made only to
  // find that out, it would cost start-up time, memory and idle threads.
  drawing_ = ChooseDrawing(SDL_GetHint(SDL_HINT_RENDER_DRIVER),
                           std::getenv("LIBGL_ALWAYS_SOFTWARE"), GraphicsCardPresent("/dev"));
  if (window_ && drawing_ != DrawingWay::kSurface) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && drawing_ == DrawingWay::kTryRenderer && DrawsWithSoftwareGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  drawing_ = renderer_ ? DrawingWay::kRenderer : DrawingWay::kSurface;
  if (renderer_) {
    SDL_RendererInfo info{};
    rowsFromBottom_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                      std::string_view(info.name).rfind("opengl", 0) == 0;
    // The picture of a screen at rest, made now so that a renderer that
    // cannot hold one is known before the window shows.
    Kept({true, true}).picture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          pixels::kImageWidth, pixels::kImageHeight);
  } else if (window_) {
    // Straight to the window through the window system, without a GL in
    // between; SDL would otherwise put a GL texture behind the window's pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    MakeCanvas();
  }
  if (!texture_ && !Kept({true, true}).picture) {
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
  ReleaseCanvas();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void WindowFrontend::ReleaseCanvas() {
  for (KeptPhase& phase : kept_) {
    if (phase.picture) SDL_DestroyTexture(phase.picture);
    if (phase.enlarged) SDL_DestroyTexture(phase.enlarged);
    phase = KeptPhase{};
  }
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  enlarged_ = nullptr;
  enlargedScale_ = 0;
  texture_ = nullptr;
  renderer_ = nullptr;
  canvas_ = nullptr;
  pictureFormat_ = SDL_PIXELFORMAT_ARGB8888;
}

// A software renderer on the window's pixels as they are now; false where
// the window has none to give.
bool WindowFrontend::MakeCanvas() {
  ReleaseCanvas();
  canvasInDoubt_ = false;
  canvas_ = SDL_GetWindowSurface(window_);
  if (canvas_) renderer_ = SDL_CreateSoftwareRenderer(canvas_);
  // The pictures in the window's own format where the ARGB pixels fit it
  // (X11's is RGB888: the same bits, without alpha): SDL then scales straight
  // into the window instead of through a window-sized copy of its own.
  pictureFormat_ = SDL_PIXELFORMAT_ARGB8888;
  if (canvas_ && canvas_->format->format == SDL_PIXELFORMAT_RGB888)
    pictureFormat_ = SDL_PIXELFORMAT_RGB888;
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, pictureFormat_, SDL_TEXTUREACCESS_STREAMING,
                                 pixels::kImageWidth, pixels::kImageHeight);
  if (texture_) return true;
  ReleaseCanvas();
  return false;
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
    blinking_ = pixels::WhatBlinks(View());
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
  return startTime_ + pixels::NextShownChange(SecondsShown(), blinking_);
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
          canvasInDoubt_ = true;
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
  canvasInDoubt_ = true;
}

void WindowFrontend::DrawIfDue() {
  if (!presented_) return;
  const pixels::Phases phases = pixels::ShownPhases(SecondsShown(), blinking_);
  if (frameDue_)
    DrawAnew(phases);
  else if (phases != drawnPhases_)
    ShowPhase(phases);
}

// A new screen or a new size: everything kept is of the old one.
void WindowFrontend::DrawAnew(pixels::Phases phases) {
  frameDue_ = false;
  drawnPhases_ = phases;
  ForgetKeptPhases();
  if (sizeInDoubt_) {
    shownSize_ = AskShownSize(window_);
    sizeInDoubt_ = false;
  }
  if (drawing_ == DrawingWay::kRenderer) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
      SDL_GetWindowSize(window_, &width, &height);
    LayOut(width, height);
    PaintPhaseTextures(phases);
    PresentPhaseTextures(phases);
    return;
  }
  // The window's old pixels stay SDL's until it is next asked for them.
  if ((canvasInDoubt_ || !canvas_) && !MakeCanvas()) return;
  LayOut(canvas_->w, canvas_->h);
  PaintOnCanvas(phases);
  if (SDL_UpdateWindowSurface(window_) != 0) frameDue_ = canvasInDoubt_ = true;
  KeepFromCanvas(phases);
}

// Only the cells that blink change: each phase is drawn once, then only its
// changing rectangles go to the window.
void WindowFrontend::ShowPhase(pixels::Phases phases) {
  drawnPhases_ = phases;
  KeptPhase& kept = Kept(phases);
  if (drawing_ == DrawingWay::kRenderer) {
    if (!kept.kept) PaintPhaseTextures(phases);
    PresentPhaseTextures(phases);
    return;
  }
  if (!canvas_) return;
  if (kept.kept) {
    const std::uint8_t* from = kept.changing.data();
    const bool copied =
        ForEachRow(canvas_, changingRects_, [&](std::uint8_t* row, std::size_t bytes) {
          std::memcpy(row, from, bytes);
          from += bytes;
        });
    if (!copied) return;
  } else {
    PaintOnCanvas(phases);
    KeepFromCanvas(phases);
  }
  if (!changingRects_.empty() &&
      SDL_UpdateWindowSurfaceRects(window_, changingRects_.data(),
                                   static_cast<int>(changingRects_.size())) != 0)
    frameDue_ = canvasInDoubt_ = true;  // the window's pixels went with a change of size
}

void WindowFrontend::LayOut(int outputWidth, int outputHeight) {
  const Area area = ShownArea(outputWidth, outputHeight, shownSize_ ? shownSize_->width : 0,
                              shownSize_ ? shownSize_->height : 0, rowsFromBottom_);
  place_ = PlaceImage(area.width, area.height);
  target_ = {area.x + place_.x, area.y + place_.y, place_.width, place_.height};
  changingRects_ = CellRectangles(pixels::ChangingCells(View()), place_, target_);
  // Clipped to the output, which a cropped window may be smaller than.
  for (SDL_Rect& rect : changingRects_) {
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    SDL_Rect clipped{};
    if (!SDL_IntersectRect(&rect, &output, &clipped)) clipped = {0, 0, 0, 0};
    rect = clipped;
  }
  changingRects_.erase(std::remove_if(changingRects_.begin(), changingRects_.end(),
                                      [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
                       changingRects_.end());
}

void WindowFrontend::ForgetKeptPhases() {
  for (KeptPhase& phase : kept_) phase.kept = false;
}

void WindowFrontend::UploadPicture(pixels::Phases phases, SDL_Texture* texture) {
  pixels::Render(View(), phases, indexed_);
  pixels::ToArgb(indexed_, argb_);
  SDL_UpdateTexture(texture, nullptr, argb_.data(), pixels::kImageWidth * 4);
}

// The whole picture in this phase, into the window's pixels, not yet shown.
void WindowFrontend::PaintOnCanvas(pixels::Phases phases) {
  UploadPicture(phases, texture_);
  CopyOnBlack(Shown(texture_, enlarged_, enlargedScale_));
  SDL_RenderFlush(renderer_);
}

// The changing rectangles of the picture just painted, kept for this phase.
void WindowFrontend::KeepFromCanvas(pixels::Phases phases) {
  KeptPhase& kept = Kept(phases);
  kept.changing.clear();
  const bool copied =
      ForEachRow(canvas_, changingRects_, [&](std::uint8_t* row, std::size_t bytes) {
        kept.changing.insert(kept.changing.end(), row, row + bytes);
      });
  if (!copied) return;
  // The enlarged picture stays for the next screen: made anew for each, it
  // would leave the memory of the last one behind, not given back.
  kept.kept = true;
}

// This phase's picture into textures of its own, enlarged where it is to be
// scaled down, for the renderer to scale whenever the phase comes round.
void WindowFrontend::PaintPhaseTextures(pixels::Phases phases) {
  KeptPhase& kept = Kept(phases);
  if (!kept.picture)
    kept.picture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          pixels::kImageWidth, pixels::kImageHeight);
  if (!kept.picture) return;
  UploadPicture(phases, kept.picture);
  Shown(kept.picture, kept.enlarged, kept.enlargedScale);
  kept.kept = true;
}

void WindowFrontend::PresentPhaseTextures(pixels::Phases phases) {
  const KeptPhase& kept = Kept(phases);
  CopyOnBlack(place_.smooth && kept.enlarged ? kept.enlarged : kept.picture);
  SDL_RenderPresent(renderer_);
}

// What goes to the window for `picture`: its enlargement where it is to be
// scaled down smoothly and one can be made, else the picture itself, and an
// enlargement it needs no longer is given up.
SDL_Texture* WindowFrontend::Shown(SDL_Texture* picture, SDL_Texture*& enlarged,
                                   int& enlargedScale) {
  if (place_.smooth)
    if (SDL_Texture* made = Enlarged(picture, enlarged, enlargedScale, place_.scale)) return made;
  if (enlarged) {
    SDL_DestroyTexture(enlarged);
    enlarged = nullptr;
    enlargedScale = 0;
  }
  return picture;
}

void WindowFrontend::CopyOnBlack(SDL_Texture* picture) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (picture) SDL_RenderCopy(renderer_, picture, nullptr, &target_);
}

// The picture with each VGA pixel a square of `scale` pixels, filtered
// linearly when it is drawn smaller; nothing where the renderer cannot draw
// into a texture (the picture is then drawn straight, strokes uneven).
SDL_Texture* WindowFrontend::Enlarged(SDL_Texture* picture, SDL_Texture*& enlarged,
                                      int& enlargedScale, int scale) {
  if (scale != enlargedScale) {
    if (enlarged) SDL_DestroyTexture(enlarged);
    enlarged = SDL_CreateTexture(renderer_, pictureFormat_, SDL_TEXTUREACCESS_TARGET,
                                 scale * pixels::kImageWidth, scale * pixels::kImageHeight);
    if (enlarged) SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
    enlargedScale = scale;
  }
  if (!enlarged || SDL_SetRenderTarget(renderer_, enlarged) != 0) return nullptr;
  SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return enlarged;
}

}  // namespace rooster::platform::window
