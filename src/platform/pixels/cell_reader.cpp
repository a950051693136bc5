/*
 * Turns a picture of an 80 by 25 text screen back into character cells by matching pixels against
 * the font. ReadCells checks that the screen fits, reduces each cell's pixels to palette indices
 * and hands them to ReadCell, which looks the resulting bitmaps up in a FontIndex. Different cells
 * can look alike, so a reading is one agreed representative of its picture. CanonicalCell and
 * CanonicalScreen map known cells to the same representatives by drawing them and reading them
 * back, which makes the two comparable.
 */
#include "platform/pixels/cell_reader.h"

#include <map>
#include <string>

namespace rooster::platform::pixels {
namespace {

// A cell's pixels of one colour: 16 rows of 9 bits, bit 8 the leftmost.
using Bitmap = std::array<std::uint16_t, kCellHeight>;
// A cell's pixels as palette indices.
using CellColours = std::array<std::array<std::uint8_t, kCellWidth>, kCellHeight>;

constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kFullBlock = 0xDB;

// The font's eight bits move up to bits 8-1, and bit 0, the ninth column, repeats the eighth for
// characters that stretch and stays background for others. A row of 0xFF becomes 0x1FF when
// stretched, otherwise 0x1FE.
Bitmap GlyphBitmap(std::uint8_t character) {
  const auto& glyph = Glyph(character);
  const bool stretch = StretchesNinthColumn(character);
  Bitmap bitmap{};
  for (int line = 0; line < kCellHeight; ++line)
    bitmap[line] = static_cast<std::uint16_t>(glyph[line] << 1 | (stretch ? glyph[line] & 1 : 0));
  return bitmap;
}

// Applied both to the index keys and to the bitmap looked up; masking only one side would make the
// lookup miss.
Bitmap WithoutCursorLines(Bitmap bitmap) {
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) bitmap[line] = 0;
  return bitmap;
}

// Glyph pictures to the lowest code drawing them; the second index forgets
// the cursor's scan lines.
struct FontIndex {
  std::map<Bitmap, std::uint8_t> exact;
  std::map<Bitmap, std::uint8_t> underCursor;
  // emplace leaves an existing key alone, so counting upwards keeps the lowest code where several
  // characters share a picture.
  FontIndex() {
    for (int code = 0; code < 256; ++code) {
      const Bitmap bitmap = GlyphBitmap(static_cast<std::uint8_t>(code));
      exact.emplace(bitmap, static_cast<std::uint8_t>(code));
      underCursor.emplace(WithoutCursorLines(bitmap), static_cast<std::uint8_t>(code));
    }
  }
};

// Bits are laid out as in GlyphBitmap, leftmost pixel at 0x100, so the result can serve directly
// as a key in the font index.
Bitmap BitmapOf(const CellColours& colours, std::uint8_t colour) {
  Bitmap bitmap{};
  for (int line = 0; line < kCellHeight; ++line)
    for (int x = 0; x < kCellWidth; ++x)
      if (colours[line][x] == colour) bitmap[line] |= static_cast<std::uint16_t>(0x100 >> x);
  return bitmap;
}

// When ok is false only problem has meaning; when it is true problem is empty.
struct CellResult {
  bool ok = false;
  std::uint16_t cell = 0;
  bool cursor = false;
  std::string problem;
};

// A solid cell does not tell which character drew it, so one fixed answer is given per colour.
// Colour 4 gives a space with attribute 0x44, cell 0x4420; colour 12 gives a full block with
// attribute 0x0C, cell 0x0CDB.
std::uint16_t OneColour(std::uint8_t colour) {
  // Only colours 0-7 can be a background; a bright one must be foreground.
  if (colour < 8) return MakeCell(kSpace, static_cast<std::uint8_t>(colour << 4 | colour));
  return MakeCell(kFullBlock, colour);
}

// Reads one cell from its palette indices, without the cursor unless allowed.
CellResult ReadCell(const FontIndex& font, const CellColours& colours, bool allowCursor) {
  // Indices must be below 16 to fit this mask; PaletteIndexAt and the attribute nibbles both
  // ensure it.
  std::uint16_t seen = 0;  // bit per colour present
  for (const auto& line : colours)
    for (const std::uint8_t colour : line) seen |= static_cast<std::uint16_t>(1 << colour);
  std::uint8_t present[16];
  int count = 0;
  for (int colour = 0; colour < 16; ++colour)
    if (seen & (1 << colour)) present[count++] = static_cast<std::uint8_t>(colour);
  // Settled before the font lookup, which needs two colours to tell foreground from background.
  if (count == 1) return {true, OneColour(present[0]), false, {}};
  if (count > 2) return {false, 0, false, "it shows more than two colours"};

  bool found = false;
  std::uint16_t best = 0;
  // Either colour may be the foreground, since one glyph can be the inverse of another. With
  // colours 1 and 14 only 14 on 1 is tried, because 14 cannot be a background; with 1 and 7 both
  // ways are, and the ordering below decides if both match.
  for (int pick = 0; pick < 2; ++pick) {
    const std::uint8_t foreground = present[pick];
    const std::uint8_t background = present[1 - pick];
    if (background >= 8) continue;
    const auto match = font.exact.find(BitmapOf(colours, foreground));
    if (match == font.exact.end()) continue;
    const std::uint16_t cell =
        MakeCell(match->second, static_cast<std::uint8_t>(background << 4 | foreground));
    // The lowest code wins, then the lowest attribute.
    const auto order = [](std::uint16_t c) { return CellCharacter(c) << 8 | CellAttribute(c); };
    // Cells are not compared directly because their high byte is the attribute, which would then
    // outweigh the character.
    if (!found || order(cell) < order(best)) best = cell;
    found = true;
  }
  if (found) return {true, best, false, {}};

  // Comes after the exact lookup, so a character whose own pixels fill the cursor lines is read as
  // that character and not as a cursor.
  if (allowCursor) {
    // The cursor is a bar of the foreground across the cell's full width.
    const std::uint8_t foreground = colours[kCursorFirstLine][0];
    bool bar = true;
    for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line)
      for (const std::uint8_t colour : colours[line]) bar = bar && colour == foreground;
    // The foreground was taken from the cell itself, so it is one of the two colours present and
    // the other must be the background.
    const std::uint8_t background = present[0] == foreground ? present[1] : present[0];
    if (bar && background < 8) {
      // The bar hides what the glyph has on these lines, so only the remaining lines can identify
      // the character; among candidates that differ only there, the lowest code is returned.
      const auto match = font.underCursor.find(WithoutCursorLines(BitmapOf(colours, foreground)));
      if (match != font.underCursor.end())
        return {true,
                MakeCell(match->second, static_cast<std::uint8_t>(background << 4 | foreground)),
                true,
                {}};
    }
  }
  return {false, 0, false, "its pixels match no character of the font"};
}

// Digits are filled in from the right, so leading zeros remain: 0x00AA55 gives "00AA55".
std::string Hex6(std::uint32_t rgb) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(6, '0');
  for (int i = 5; i >= 0; --i, rgb >>= 4) text[i] = kDigits[rgb & 0xF];
  return text;
}

// The palette index of one picture pixel, or -1 with its colour in `rgb`.
int PaletteIndexAt(const Picture& picture, int x, int y, std::uint32_t& rgb) {
  // The stride counts bytes per picture row, which may include padding. Widening y first keeps the
  // product from overflowing int in large pictures.
  const std::uint8_t* p = picture.data + static_cast<std::size_t>(y) * picture.stride;
  switch (picture.format) {
    case PixelFormat::kIndexed:
      // For indexed pictures rgb carries the raw index instead of a colour, and the error message
      // in ReadCells prints it that way.
      rgb = p[x];
      return p[x] < 16 ? p[x] : -1;
    case PixelFormat::kRgb:
      p += static_cast<std::size_t>(x) * 3;
      rgb = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
      break;
    case PixelFormat::kRgba:
      p += static_cast<std::size_t>(x) * 4;
      rgb = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
      break;
    case PixelFormat::kBgra:
      p += static_cast<std::size_t>(x) * 4;
      rgb = static_cast<std::uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
      break;
  }
  // The match is exact on all 24 bits, with no nearest colour, so a smoothed or lossily compressed
  // picture is rejected. Alpha has been left out by now and plays no part.
  for (int index = 0; index < 16; ++index)
    if (kPalette[index] == rgb) return index;
  return -1;
}

int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::kIndexed:
      return 1;
    case PixelFormat::kRgb:
      return 3;
    default:
      return 4;
  }
}

std::string CellName(int row, int column) {
  return "the cell at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// The cell as the renderer draws it (without the cursor), read back.
std::uint16_t CanonicalWith(const FontIndex& font, std::uint16_t cell, bool blinkOn) {
  const std::uint8_t attribute = CellAttribute(cell);
  const std::uint8_t foreground = attribute & 0x0F;
  const std::uint8_t background = (attribute >> 4) & 0x07;
  // In the off phase of a blink the glyph is not drawn and the cell becomes one solid background
  // colour. Cell 0x9E41 (blinking, 14 on 1) then reads as 0x1120, a space in colour 1. In the on
  // phase the blink bit is still lost, as pixels cannot show it.
  const bool hidden = (attribute & 0x80) && !blinkOn;
  const Bitmap glyph = GlyphBitmap(CellCharacter(cell));
  CellColours colours;
  for (int line = 0; line < kCellHeight; ++line)
    for (int x = 0; x < kCellWidth; ++x)
      colours[line][x] = (!hidden && (glyph[line] & (0x100 >> x))) ? foreground : background;
  // A cell drawn from the font always reads.
  return ReadCell(font, colours, false).cell;
}

}  // namespace

CellReading ReadCells(const Picture& picture, Placement placement) {
  CellReading reading;
  // Computed in long long so that a huge scale cannot overflow and slip past the bounds check.
  // Once the check holds, the int pixel coordinates in the loops below stay inside the picture.
  const long long right = placement.x + static_cast<long long>(kImageWidth) * placement.scale;
  const long long bottom = placement.y + static_cast<long long>(kImageHeight) * placement.scale;
  if (!picture.data || placement.scale < 1 || placement.x < 0 || placement.y < 0 ||
      right > picture.width || bottom > picture.height ||
      picture.stride < picture.width * BytesPerPixel(picture.format)) {
    reading.problem = "a " + std::to_string(kImageWidth) + " x " + std::to_string(kImageHeight) +
                      " screen at (" + std::to_string(placement.x) + ", " +
                      std::to_string(placement.y) + ") scaled " + std::to_string(placement.scale) +
                      " does not fit in a picture of " + std::to_string(picture.width) + " x " +
                      std::to_string(picture.height);
    return reading;
  }

  // Built once per picture, after the cheap checks, since it draws all 256 glyphs and fills two
  // maps.
  const FontIndex font;
  const int scale = placement.scale;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      CellColours colours;
      for (int line = 0; line < kCellHeight; ++line) {
        for (int x = 0; x < kCellWidth; ++x) {
          const int left = placement.x + (column * kCellWidth + x) * scale;
          const int top = placement.y + (row * kCellHeight + line) * scale;
          std::uint32_t rgb = 0;
          const int index = PaletteIndexAt(picture, left, top, rgb);
          if (index < 0) {
            reading.problem =
                CellName(row + 1, column + 1) + ": the pixel at (" + std::to_string(left) + ", " +
                std::to_string(top) + ") is " +
                (picture.format == PixelFormat::kIndexed ? "index " + std::to_string(rgb)
                                                         : "#" + Hex6(rgb)) +
                ", not a VGA colour";
            return reading;
          }
          // A scaled pixel must be a whole square of one colour.
          for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
              std::uint32_t other = 0;
              // A colour outside the palette gives -1, which never equals the valid index, so it
              // is reported here as well.
              if (PaletteIndexAt(picture, left + dx, top + dy, other) != index) {
                reading.problem = CellName(row + 1, column + 1) + ": the pixel at (" +
                                  std::to_string(left + dx) + ", " + std::to_string(top + dy) +
                                  ") differs from the rest of its " + std::to_string(scale) +
                                  " x " + std::to_string(scale) + " square";
                return reading;
              }
            }
          }
          colours[line][x] = static_cast<std::uint8_t>(index);
        }
      }
      // A cursor is accepted only while none has been found. A later cell that could be read only
      // as having one fails, and the whole reading with it.
      const CellResult cell = ReadCell(font, colours, !reading.cursorRow);
      if (!cell.ok) {
        reading.problem = CellName(row + 1, column + 1) + ": " + cell.problem;
        return reading;
      }
      if (cell.cursor) {
        reading.cursorRow = row + 1;
        reading.cursorColumn = column + 1;
        // The match under the cursor ignored some scan lines and tried one colour order, so it may
        // not be the representative an uncovered cell would get. Redrawing settles that: a blank
        // glyph matched as 7 on 0 becomes 0x0020, the same as a black cell elsewhere.
        reading.cells[row * kScreenColumns + column] = CanonicalWith(font, cell.cell, true);
      } else {
        reading.cells[row * kScreenColumns + column] = cell.cell;
      }
    }
  }
  // Set only after the last cell; on an earlier return the cells may be partly filled and problem
  // says why.
  reading.ok = true;
  return reading;
}

CellReading ReadCells(const IndexedImage& image) {
  Picture picture;
  picture.data = image.data();
  picture.width = kImageWidth;
  // An image of the wrong size is given height 0, so the bounds check refuses it with a message
  // before any pixel is read.
  picture.height =
      image.size() == static_cast<std::size_t>(kImageWidth) * kImageHeight ? kImageHeight : 0;
  picture.stride = kImageWidth;
  picture.format = PixelFormat::kIndexed;
  return ReadCells(picture);
}

// Builds a whole font index for one cell; for many cells CanonicalScreen shares one.
std::uint16_t CanonicalCell(std::uint16_t cell, bool blinkOn) {
  return CanonicalWith(FontIndex(), cell, blinkOn);
}

// To compare with a picture, blinkOn must match the blink phase it was drawn in, because hidden
// characters read as solid background.
ScreenImage CanonicalScreen(const ScreenImage& cells, bool blinkOn) {
  const FontIndex font;  // one for the whole screen rather than one per cell
  ScreenImage result;
  for (int i = 0; i < kScreenCells; ++i) result[i] = CanonicalWith(font, cells[i], blinkOn);
  return result;
}

}  // namespace rooster::platform::pixels
