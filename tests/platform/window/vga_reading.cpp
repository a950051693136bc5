/*
 * Turns a window capture back into the VGA picture and tells what that picture shows. PictureAt
 * undoes the enlargement and maps colours to palette indices; its result then goes to RowText and
 * Dump, which read characters from it, or to ShowsScreen, which renders the expected screen and
 * compares. BlackAround looks at the rest of the capture and needs the same position and scale.
 */
#include "vga_reading.h"

#include "platform/cp437.h"
#include "platform/pixels/cell_reader.h"

namespace rooster::window_test {

namespace px = platform::pixels;

namespace {

std::optional<std::uint8_t> PaletteIndex(std::uint32_t rgb) {
  for (std::size_t i = 0; i < px::kPalette.size(); ++i)
    if (px::kPalette[i] == rgb) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

}  // namespace

std::optional<px::IndexedImage> PictureAt(const Capture& capture, int x, int y, int scale) {
  // Checked before the first pixel is read, so that the reads below stay inside the capture.
  if (scale < 1 || x < 0 || y < 0 || x + scale * px::kImageWidth > capture.width ||
      y + scale * px::kImageHeight > capture.height)
    return std::nullopt;
  px::IndexedImage picture(static_cast<std::size_t>(px::kImageWidth) * px::kImageHeight);
  for (int py = 0; py < px::kImageHeight; ++py)
    for (int pxl = 0; pxl < px::kImageWidth; ++pxl) {
      // The square's top left pixel speaks for the rest: at scale 2, picture pixel (3, 1) covers x
      // + 6 to x + 7 and y + 2 to y + 3, and one differing colour there rejects the capture.
      const std::uint32_t rgb = capture.At(x + pxl * scale, y + py * scale);
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          if (capture.At(x + pxl * scale + dx, y + py * scale + dy) != rgb) return std::nullopt;
      const auto index = PaletteIndex(rgb);
      if (!index) return std::nullopt;
      picture[py * px::kImageWidth + pxl] = *index;
    }
  return picture;
}

bool BlackAround(const Capture& capture, int x, int y, int scale) {
  for (int cy = 0; cy < capture.height; ++cy)
    for (int cx = 0; cx < capture.width; ++cx) {
      const bool inside = cx >= x && cx < x + scale * px::kImageWidth && cy >= y &&
                          cy < y + scale * px::kImageHeight;
      if (!inside && capture.At(cx, cy) != 0) return false;
    }
  return true;
}

std::string RowText(const px::IndexedImage& picture, int row) {
  // The whole picture is read for a single row, so a failed reading gives its problem in angle
  // brackets whichever row is asked for.
  const px::CellReading reading = px::ReadCells(picture);
  if (!reading.ok) return "<" + reading.problem + ">";
  std::string text;
  for (int column = 0; column < platform::kScreenColumns; ++column)
    text += static_cast<char>(
        platform::CellCharacter(reading.cells[(row - 1) * platform::kScreenColumns + column]));
  return cp437::Utf8FromCp437(text);
}

std::string Dump(const px::IndexedImage& picture) {
  std::string text;
  for (int row = 1; row <= platform::kScreenRows; ++row) text += RowText(picture, row) + "\n";
  return text;
}

bool ShowsScreen(const px::IndexedImage& picture, const platform::ScreenView& screen) {
  px::IndexedImage expected;
  // A capture doesn't tell its phase, so the four combinations are tried in turn.
  for (bool blinkOn : {true, false})
    for (bool cursorOn : {true, false}) {
      px::Render(screen, {blinkOn, cursorOn}, expected);
      if (expected == picture) return true;
    }
  return false;
}

}  // namespace rooster::window_test
