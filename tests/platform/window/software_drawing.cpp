/*
 * Draws a screen into a memory surface with SDL's software renderer and returns its pixels. The
 * 720 x 400 picture is rendered to palette indices, turned into ARGB and uploaded as a texture,
 * then copied to where PlaceImage puts it. A smooth placement goes through a second, enlarged
 * texture first.
 */
#include "software_drawing.h"

#include <SDL.h>

#include <cstring>

#include "platform/window/window_frontend.h"

namespace rooster::platform::window {

std::vector<std::uint32_t> SoftwareDrawing(const ScreenView& screen, pixels::Phases phases,
                                           int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  // SDL reads this hint when a texture is created, so it must be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 720, 400);
  pixels::IndexedImage indexed;
  std::vector<std::uint32_t> argb;
  pixels::Render(screen, phases, indexed);
  pixels::ToArgb(indexed, argb);
  SDL_UpdateTexture(texture, nullptr, argb.data(), 720 * 4);
  const Placement place = PlaceImage(width, height);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_Texture* enlarged = nullptr;
  // Enlarging stays sharp because the source texture is nearest; only the step down to the target
  // is linear.
  if (place.smooth) {
    enlarged = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 720 * place.scale, 400 * place.scale);
    SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer, enlarged);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, enlarged ? enlarged : texture, nullptr, &target);
  // SDL may batch drawing commands; without the flush the surface could still lack them.
  SDL_RenderFlush(renderer);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // Copied by row because the surface's pitch may exceed width * 4.
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, width * 4);
  if (enlarged) SDL_DestroyTexture(enlarged);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return pixels;
}

}  // namespace rooster::platform::window
