// Reads a picture of the VGA text screen back into its 2000 cells, by
// matching each cell's pixels against the font and the palette: how tests of
// the window and the browser see what the user sees.
//
// A picture cannot tell everything a cell holds, so a reading is canonical:
// - Blinking is not seen: the attribute comes back without bit 7, and a
//   blinking cell caught in its hidden phase reads as a blank.
// - A cell of one colour only (a blank glyph such as 0, 32 or 255, a
//   foreground equal to its background, a hidden blink) reads as a space
//   whose foreground equals its background. One colour from 8 to 15 cannot be
//   a background, so such a cell reads as the full block 219 in that colour on
//   black.
// - Where several character and colour pairs draw the same pixels (the half
//   blocks 220 and 223 with their colours swapped, or two codes with the
//   same glyph) the lowest character code wins, then the lowest attribute.
// - The cursor covers scan lines 13 and 14. A cell whose pixels match no glyph
//   but do once those two lines are set aside reads as the character under the
//   cursor, and its position is reported; a cell that matches a glyph exactly
//   is taken as that glyph, cursor or not. Under the cursor the lowest code
//   that fits wins too: q reads as g and _ as a blank, and on the blocks 219
//   and 220 the cursor cannot be seen at all.
// CanonicalCell gives the reading of any cell, for comparing a reading with
// the screen the program drew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/frontend.h"
#include "platform/pixels/vga_renderer.h"

namespace rooster::platform::pixels {

enum class PixelFormat {
  kIndexed,  // one palette index (0-15) a pixel
  kRgb,      // R, G, B bytes
  kRgba,     // R, G, B, A bytes, the order of an HTML canvas and of PNG
  kBgra,     // B, G, R, A bytes: 0xAARRGGBB words in a little-endian memory
};

// A picture in memory, row by row; the screen sits somewhere inside it.
struct Picture {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes from one row to the next
  PixelFormat format = PixelFormat::kRgba;
};

// Where the 720 x 400 screen sits in the picture, each VGA pixel a square of
// scale x scale picture pixels.
struct Placement {
  int x = 0;
  int y = 0;
  int scale = 1;
};

struct CellReading {
  bool ok = false;
  ScreenImage cells{};
  // Where the cursor was seen, 1-based; nothing when it was not.
  std::optional<int> cursorRow;
  std::optional<int> cursorColumn;
  // When not ok: which cell (or which part of the picture) could not be read.
  std::string problem;
};

CellReading ReadCells(const Picture& picture, Placement placement = {});
// A picture straight from Render.
CellReading ReadCells(const IndexedImage& image);

// The reading a cell gives when drawn in the given blink phase (no cursor).
std::uint16_t CanonicalCell(std::uint16_t cell, bool blinkOn = true);
ScreenImage CanonicalScreen(const ScreenImage& cells, bool blinkOn = true);

}  // namespace rooster::platform::pixels
