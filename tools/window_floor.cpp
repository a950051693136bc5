// The least a program can do to show a blinking VGA screen in a window, for
// scripts/window-figures.sh to set the game's figures beside: both phases
// drawn once, already scaled, into pictures the window's size; on each phase
// only the rectangles of the cells that change go to the window
// (SDL_UpdateWindowSurfaceRects), with no GL anywhere. Not a test.
//
// Usage: window_floor check|entry (F11 toggles full screen, as in the game)
//   check: 21 cells of a grid blink, as after a check of an empty grid;
//   entry: only the cursor blinks, as in the entry field.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pixels/blink_schedule.h"
#include "platform/pixels/vga_renderer.h"
#include "platform/window/window_frontend.h"

namespace px = rooster::platform::pixels;
namespace pw = rooster::platform::window;
using rooster::platform::MakeCell;
using rooster::platform::ScreenImage;
using rooster::platform::ScreenView;

namespace {

// A screen of text boxes like the game's, with a grid of 21 cells in it.
ScreenImage FloorScreen(bool blinking) {
  ScreenImage cells{};
  cells.fill(MakeCell(' ', 0x07));
  for (int row = 2; row <= 7; ++row)
    for (int column = 5; column <= 60; ++column)
      cells[(row - 1) * 80 + column - 1] = MakeCell(column % 7 ? 'a' + column % 26 : ' ', 0x7F);
  for (int row = 10; row <= 20; row += 2)
    for (int column = 40; column <= 56; column += 4) {
      const bool inGrid = (row - 10) / 2 < 5 && ((row / 2) % 2 == 1 || (column / 4) % 2 == 0);
      cells[(row - 1) * 80 + column - 1] = MakeCell(0xFE, (inGrid && blinking ? 0x80 : 0) | 0x3F);
    }
  for (int column = 5; column <= 75; ++column) cells[23 * 80 + column - 1] = MakeCell(0xCD, 0x1F);
  return cells;
}

struct Pictures {
  SDL_Surface* phase[4] = {};  // by phase, blinkOn * 2 + cursorOn
  std::vector<SDL_Rect> rects;
  void Release() {
    for (SDL_Surface*& surface : phase) {
      if (surface) SDL_FreeSurface(surface);
      surface = nullptr;
    }
  }
};

int Index(px::Phases phases) { return (phases.blinkOn ? 2 : 0) + (phases.cursorOn ? 1 : 0); }

// Every phase that shows, drawn as the window draws it: enlarged to a whole
// scale and scaled down linearly where no whole scale fills the window.
void DrawPictures(const ScreenView& screen, px::Blinking blinking, SDL_Surface* window,
                  Pictures& pictures) {
  pictures.Release();
  const pw::Placement place = pw::PlaceImage(window->w, window->h);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  pictures.rects = pw::CellRectangles(px::ChangingCells(screen), place, target);
  px::IndexedImage indexed;
  std::vector<std::uint32_t> argb;
  for (int p = 0; p < 4; ++p) {
    const px::Phases phases{p / 2 == 1, p % 2 == 1};
    if ((!blinking.text && !phases.blinkOn) || (!blinking.cursor && !phases.cursorOn)) continue;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, window->format->format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // In the window's format, so that SDL scales without a copy of its own.
    const std::uint32_t format = window->format->format;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, 720, 400);
    px::Render(screen, phases, indexed);
    px::ToArgb(indexed, argb);
    SDL_UpdateTexture(texture, nullptr, argb.data(), 720 * 4);
    SDL_Texture* enlarged = nullptr;
    if (place.smooth) {
      enlarged = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, 720 * place.scale,
                                   400 * place.scale);
      SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
      SDL_SetRenderTarget(renderer, enlarged);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, enlarged ? enlarged : texture, nullptr, &target);
    SDL_RenderFlush(renderer);
    if (enlarged) SDL_DestroyTexture(enlarged);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    pictures.phase[p] = surface;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "check";
  const bool check = mode == "check";
  const ScreenView screen{FloorScreen(check), check ? 1 : 12, check ? 1 : 30, !check};
  const px::Blinking blinking = px::WhatBlinks(screen);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("rooster floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1440, 800, SDL_WINDOW_RESIZABLE);
  Pictures pictures;
  SDL_Surface* surface = nullptr;
  px::Phases shown{};
  bool anew = true;
  const double start = SDL_GetTicks64() / 1000.0;
  for (bool running = true; running;) {
    const double now = SDL_GetTicks64() / 1000.0 - start;
    const px::Phases phases = px::ShownPhases(now, blinking);
    if (anew) {
      surface = SDL_GetWindowSurface(window);
      if (!surface) break;
      DrawPictures(screen, blinking, surface, pictures);
      SDL_BlitSurface(pictures.phase[Index(phases)], nullptr, surface, nullptr);
      SDL_UpdateWindowSurface(window);
      anew = false;
    } else if (phases != shown) {
      for (SDL_Rect rect : pictures.rects) {
        SDL_Rect to = rect;
        SDL_BlitSurface(pictures.phase[Index(phases)], &rect, surface, &to);
      }
      SDL_UpdateWindowSurfaceRects(window, pictures.rects.data(),
                                   static_cast<int>(pictures.rects.size()));
    }
    shown = phases;
    const double next = px::NextShownChange(now, blinking);
    SDL_Event event;
    const int wait = static_cast<int>(std::ceil((next - now) * 1000));
    if (SDL_WaitEventTimeout(&event, std::max(wait, 1)) == 1) do {
        if (event.type == SDL_QUIT) running = false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
          const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_EXPOSED))
          anew = true;
      } while (SDL_PollEvent(&event) == 1);
  }
  pictures.Release();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
