// The window's picture as SDL's software renderer has always drawn it, for
// tests to hold the window's pixels to.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontend.h"
#include "platform/pixels/vga_renderer.h"

namespace rooster::platform::window {

// A window of `width` x `height` showing `screen` in `phases`: the picture
// enlarged to a whole scale and scaled down linearly, or at a whole scale,
// where PlaceImage puts it, on black. 0xXXRRGGBB pixels, row by row.
std::vector<std::uint32_t> SoftwareDrawing(const ScreenView& screen, pixels::Phases phases,
                                           int width, int height);

}  // namespace rooster::platform::window
