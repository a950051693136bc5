// The PC's VGA text mode in pixels: 80 x 25 cells of 9 x 16 pixels drawn
// with the 8 x 16 CP437 font and the 16-colour text palette, blinking as the
// VGA blinks. Plain C++, shared by every front end that draws pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frontend.h"
#include "platform/vga_palette.h"

namespace rooster::platform::pixels {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kImageWidth = kScreenColumns * kCellWidth;  // 720
inline constexpr int kImageHeight = kScreenRows * kCellHeight;   // 400

// The VGA's text palette as 0xRRGGBB, by colour number 0-15.
inline constexpr const std::array<std::uint32_t, 16>& kPalette = kVgaPalette;

// Scan lines of the underline cursor, counted from the top of the cell.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

// The line drawing characters 0xC0-0xDF stretch their eighth column into the
// ninth so that neighbouring cells join; the rest keep a gap between letters.
constexpr bool StretchesNinthColumn(std::uint8_t character) {
  return character >= 0xC0 && character <= 0xDF;
}

// The VGA counts its blinking in frames of its 70 Hz refresh: blinking text
// shows for 16 frames and hides for 16, the cursor twice as fast. This is the
// blink of every front end, the terminal's too, rather than a rounder half
// second: it is the rate the PC's hardware blinked at, the rate the game's
// screens were made to be seen at, and one rate means a screen blinks alike
// wherever it is shown.
inline constexpr double kFramesPerSecond = 70.0;
inline constexpr double kBlinkPhaseSeconds = 16 / kFramesPerSecond;
inline constexpr double kCursorPhaseSeconds = 8 / kFramesPerSecond;

// Which half of each blink the screen is in.
struct Phases {
  bool blinkOn = true;   // blinking text shows its foreground
  bool cursorOn = true;  // the cursor's two scan lines show
  bool operator==(const Phases&) const = default;
};

// The phases at `seconds` since the front end started; both begin "on".
Phases PhasesAt(double seconds);
// The first moment after `seconds` at which the blink or the cursor phase
// changes. Where the screen has nothing that blinks and no visible cursor a
// front end need not wake for it.
double NextPhaseChange(double seconds);
// Whether the picture of this screen depends on the phases at all.
bool ScreenBlinks(const ScreenView& screen);

// One palette index (0-15) per pixel, row by row, 720 x 400.
using IndexedImage = std::vector<std::uint8_t>;

// Draws the whole screen into `image` (resized to 720 x 400).
void Render(const ScreenView& screen, Phases phases, IndexedImage& image);
// The same image as 0xAARRGGBB pixels, alpha opaque.
void ToArgb(const IndexedImage& image, std::vector<std::uint32_t>& pixels);
// The same image as R, G, B, A bytes, the order of an HTML canvas.
void ToRgbaBytes(const IndexedImage& image, std::vector<std::uint8_t>& bytes);

// The 16 scan lines of a character's glyph, bit 7 the leftmost pixel.
const std::array<std::uint8_t, kCellHeight>& Glyph(std::uint8_t character);

}  // namespace rooster::platform::pixels
