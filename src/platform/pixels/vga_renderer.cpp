#include "platform/pixels/vga_renderer.h"

#include <cmath>
#include <cstring>

namespace rooster::platform::pixels {
namespace {

using GlyphRows = std::array<std::uint8_t, kCellHeight>;

constexpr GlyphRows kFont[256] = {
#include "platform/pixels/vga_font.inc"
};

// Frames are counted with a little slack so that a moment handed out by
// NextPhaseChange, after its round trip through a double, falls in the new
// phase and not a hair before it.
// Times before the start (or NaN) count as frame 0; absurdly late ones stop
// at a frame that still fits the count.
constexpr double kLastFrame = 1e15;
long long FrameAt(double seconds) {
  if (!(seconds > 0)) return 0;
  const double frame = std::floor(seconds * kFramesPerSecond + 1e-6);
  return static_cast<long long>(frame < kLastFrame ? frame : kLastFrame);
}

// For each pattern of eight pixels, a mask with 0xFF in the bytes whose pixel
// is set, leftmost pixel first in memory, so a glyph row becomes two
// colours blended by the mask, eight pixels at a time.
struct RowMasks {
  std::uint64_t mask[256];
  constexpr RowMasks() : mask() {
    for (int pattern = 0; pattern < 256; ++pattern) {
      std::uint64_t bytes = 0;
      for (int x = 0; x < kGlyphWidth; ++x)
        if (pattern & (0x80 >> x)) bytes |= std::uint64_t{0xFF} << (8 * x);
      mask[pattern] = bytes;
    }
  }
};
constexpr RowMasks kRowMasks;

bool LittleEndian() {
  const std::uint16_t probe = 1;
  std::uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

// The screen index of the cell under a cursor that shows, or -1.
int CursorIndex(const ScreenView& screen) {
  if (!screen.cursorVisible || screen.cursorRow < 1 || screen.cursorRow > kScreenRows ||
      screen.cursorColumn < 1 || screen.cursorColumn > kScreenColumns)
    return -1;
  return (screen.cursorRow - 1) * kScreenColumns + screen.cursorColumn - 1;
}

}  // namespace

Phases PhasesAt(double seconds) {
  const long long frame = FrameAt(seconds);
  return {(frame / 16) % 2 == 0, (frame / 8) % 2 == 0};
}

double NextPhaseChange(double seconds) {
  if (std::isinf(seconds)) return seconds;
  // The blink changes only where the cursor does too, every 8 frames.
  const long long frame = FrameAt(seconds);
  return static_cast<double>((frame / 8 + 1) * 8) / kFramesPerSecond;
}

bool ScreenBlinks(const ScreenView& screen) {
  if (const int cursor = CursorIndex(screen); cursor >= 0) {
    const std::uint8_t attribute = CellAttribute(screen.cells[cursor]);
    if ((attribute & 0x0F) != ((attribute >> 4) & 0x07)) return true;
  }
  for (const std::uint16_t cell : screen.cells) {
    const std::uint8_t attribute = CellAttribute(cell);
    if (!(attribute & 0x80) || (attribute & 0x0F) == ((attribute >> 4) & 0x07)) continue;
    for (const std::uint8_t row : kFont[CellCharacter(cell)])
      if (row) return true;
  }
  return false;
}

void Render(const ScreenView& screen, Phases phases, IndexedImage& image) {
  image.resize(static_cast<std::size_t>(kImageWidth) * kImageHeight);
  const bool littleEndian = LittleEndian();
  const int cursorIndex = phases.cursorOn ? CursorIndex(screen) : -1;

  for (int index = 0; index < kScreenCells; ++index) {
    const std::uint16_t cell = screen.cells[index];
    const std::uint8_t character = CellCharacter(cell);
    const std::uint8_t attribute = CellAttribute(cell);
    const std::uint8_t foreground = attribute & 0x0F;
    // Bit 7 blinks instead of brightening the background.
    const std::uint8_t background = (attribute >> 4) & 0x07;
    const bool hidden = (attribute & 0x80) && !phases.blinkOn;
    const GlyphRows& glyph = kFont[character];
    const bool stretch = StretchesNinthColumn(character);
    const std::uint64_t foreground8 = foreground * 0x0101010101010101ULL;
    const std::uint64_t background8 = background * 0x0101010101010101ULL;

    std::uint8_t* out = image.data() + (index / kScreenColumns) * kCellHeight * kImageWidth +
                        (index % kScreenColumns) * kCellWidth;
    for (int line = 0; line < kCellHeight; ++line, out += kImageWidth) {
      std::uint8_t row = hidden ? 0 : glyph[line];
      if (index == cursorIndex && line >= kCursorFirstLine && line <= kCursorLastLine) {
        std::memset(out, foreground, kCellWidth);
        continue;
      }
      std::uint64_t mask = kRowMasks.mask[row];
      if (!littleEndian) {
        // The table puts the leftmost pixel in the lowest byte.
        std::uint64_t swapped = 0;
        for (int b = 0; b < 8; ++b) swapped |= ((mask >> (8 * b)) & 0xFF) << (8 * (7 - b));
        mask = swapped;
      }
      const std::uint64_t pixels = (foreground8 & mask) | (background8 & ~mask);
      std::memcpy(out, &pixels, kGlyphWidth);
      out[kGlyphWidth] = (stretch && (row & 1)) ? foreground : background;
    }
  }
}

void ToArgb(const IndexedImage& image, std::vector<std::uint32_t>& pixels) {
  std::uint32_t argb[16];
  for (int i = 0; i < 16; ++i) argb[i] = 0xFF000000u | kPalette[i];
  pixels.resize(image.size());
  const std::uint8_t* in = image.data();
  std::uint32_t* out = pixels.data();
  for (std::size_t i = 0, n = image.size(); i < n; ++i) out[i] = argb[in[i] & 0x0F];
}

void ToRgbaBytes(const IndexedImage& image, std::vector<std::uint8_t>& bytes) {
  // Each colour's four bytes as one word in memory order, copied whole.
  std::uint32_t rgba[16];
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(kPalette[i] >> 16),
                               static_cast<std::uint8_t>(kPalette[i] >> 8),
                               static_cast<std::uint8_t>(kPalette[i]), 0xFF};
    std::memcpy(&rgba[i], b, 4);
  }
  bytes.resize(image.size() * 4);
  const std::uint8_t* in = image.data();
  std::uint8_t* out = bytes.data();
  for (std::size_t i = 0, n = image.size(); i < n; ++i)
    std::memcpy(out + 4 * i, &rgba[in[i] & 0x0F], 4);
}

const std::array<std::uint8_t, kCellHeight>& Glyph(std::uint8_t character) {
  return kFont[character];
}

}  // namespace rooster::platform::pixels
