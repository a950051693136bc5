// Reading the VGA picture in a window capture back as the screen it shows.
#pragma once

#include <optional>
#include <string>

#include "platform/frontend.h"
#include "platform/pixels/vga_renderer.h"
#include "x_display.h"

namespace rooster::window_test {

// The 720 x 400 picture as palette indices, taken at `scale` from (x, y) of
// the capture; nothing unless every pixel is a palette colour and every
// enlarged pixel a square of one colour.
std::optional<platform::pixels::IndexedImage> PictureAt(const Capture& capture, int x, int y,
                                                        int scale);
// Whether everything in the capture outside that picture is black.
bool BlackAround(const Capture& capture, int x, int y, int scale);

// The characters of a row (1-25) as the cell reader reads them, in UTF-8.
std::string RowText(const platform::pixels::IndexedImage& picture, int row);
std::string Dump(const platform::pixels::IndexedImage& picture);

// Whether the picture is the screen in one of its blink and cursor phases.
bool ShowsScreen(const platform::pixels::IndexedImage& picture, const platform::ScreenView& screen);

}  // namespace rooster::window_test
