/*
 * Draws screens of cells as pixels, reads the pixels back into cells and compares the two. A
 * picture does not hold everything a cell does, such as a blink bit or the foreground of a blank,
 * so expectations go through CanonicalScreen or CanonicalCell, which give the one reading chosen
 * for cells that look alike. Framed builds larger, scaled pictures around a drawn screen, and the
 * last tests damage or misplace pictures and check the reported problem.
 */
#include "platform/pixels/cell_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/title_screen.h"
#include "support/test_console.h"

namespace rooster::platform::pixels {
namespace {

using rooster::testing::DifferingCells;
using rooster::testing::ScreenCell;
using rooster::testing::TestConsole;

// Without further arguments the cursor is hidden, so a test that wants one must give its position
// and visibility too.
IndexedImage Draw(const ScreenImage& cells, Phases phases = {}, int cursorRow = 1,
                  int cursorColumn = 1, bool cursorVisible = false) {
  IndexedImage image;
  Render({cells, cursorRow, cursorColumn, cursorVisible}, phases, image);
  return image;
}

ScreenImage TitleScreen() {
  TestConsole t;
  DrawTitleScreen(t.console);
  ScreenImage cells;
  t.console.ReadScreenCells(cells);
  return cells;
}

TEST(CellReader, ReadsTheTitleScreenBackToItsCells) {
  const ScreenImage cells = TitleScreen();
  const CellReading reading = ReadCells(Draw(cells));
  ASSERT_TRUE(reading.ok) << reading.problem;
  // Draw left the cursor hidden, so finding one would mean that part of a glyph was taken for it.
  EXPECT_FALSE(reading.cursorRow);
  EXPECT_EQ(DifferingCells(reading.cells, CanonicalScreen(cells)), std::vector<ScreenCell>{});

  // Every cell that draws a glyph in two colours comes back exactly; only
  // blanks and blocks, which a picture cannot tell apart, may read otherwise.
  int exact = 0;
  for (int i = 0; i < kScreenCells; ++i) {
    const std::uint8_t character = CellCharacter(cells[i]);
    const bool ambiguous = character == 0 || character == ' ' || character == 0xFF ||
                           (character >= 0xDB && character <= 0xDF);
    if (ambiguous) continue;
    // Compared with the cell as drawn, not with its canonical form, so a fault shared by the
    // reader and CanonicalScreen cannot hide here.
    EXPECT_EQ(reading.cells[i], cells[i]) << "row " << i / 80 + 1 << ", column " << i % 80 + 1;
    ++exact;
  }
  // Keeps the loop from passing because it skipped nearly everything.
  EXPECT_GT(exact, 500);  // the frame, the shades and the banner's text
}

// The whole range of cells, 2000 to a screen: each reads, and its reading
// draws the very same pixels as the cell did.
TEST(CellReader, EveryCellReadsAsOneThatLooksTheSame) {
  for (const bool blinkOn : {true, false}) {
    // This takes 33 screens. The last starts at cell 64000 and runs past 0xFFFF, so the mask fills
    // its final 464 places with cells from 0 again.
    for (int first = 0; first < 0x10000; first += kScreenCells) {
      ScreenImage cells;
      for (int i = 0; i < kScreenCells; ++i)
        cells[i] = static_cast<std::uint16_t>((first + i) & 0xFFFF);
      const IndexedImage image = Draw(cells, {blinkOn, true});
      const CellReading reading = ReadCells(image);
      ASSERT_TRUE(reading.ok) << reading.problem;
      // Readings carry no blink bit, so they draw alike in either blink phase and can be redrawn
      // with the default phases, even for a picture taken while blinking cells were hidden.
      ASSERT_EQ(Draw(reading.cells), image) << "from cell " << first;
      ASSERT_EQ(reading.cells, CanonicalScreen(cells, blinkOn)) << "from cell " << first;
      for (const std::uint16_t cell : reading.cells) ASSERT_FALSE(CellAttribute(cell) & 0x80);
    }
  }
}

TEST(CellReader, CanonicalReadings) {
  struct Case {
    std::uint16_t cell;
    bool blinkOn;
    std::uint16_t reading;
    const char* why;
  };
  // For ▀ in 0x41 the upper half is colour 1 and the lower 4, just as ▄ in 0x14 draws it. In 0x1E
  // the swap would need background 14, but backgrounds end at 7, since the top bit means blinking.
  // A full block shows its foreground alone: colour 4 can be a blank's background, giving 0x44,
  // while 14 cannot and stays a block.
  const Case cases[] = {
      {MakeCell('A', 0x1E), true, MakeCell('A', 0x1E), "a letter is itself"},
      {MakeCell('A', 0x9E), true, MakeCell('A', 0x1E), "blinking is not seen"},
      {MakeCell('A', 0x9E), false, MakeCell(' ', 0x11), "a hidden blink is a blank"},
      {MakeCell(' ', 0x1F), true, MakeCell(' ', 0x11), "a blank shows no foreground"},
      {MakeCell(0, 0x3F), true, MakeCell(' ', 0x33), "code 0 is a blank"},
      {MakeCell(0xFF, 0x3F), true, MakeCell(' ', 0x33), "code 255 is a blank"},
      {MakeCell('X', 0x44), true, MakeCell(' ', 0x44), "foreground on itself"},
      {MakeCell(0xDB, 0x1E), true, MakeCell(0xDB, 0x0E), "a bright block"},
      {MakeCell(0xDB, 0x14), true, MakeCell(' ', 0x44), "a dark block is a blank"},
      {MakeCell(0xDF, 0x41), true, MakeCell(0xDC, 0x14), "▀ is ▄ with the colours swapped"},
      {MakeCell(0xDF, 0x1E), true, MakeCell(0xDF, 0x1E),
       "unless the swap needs a bright background"},
      {MakeCell(0xDE, 0x23), true, MakeCell(0xDD, 0x32), "▐ is ▌ with the colours swapped"},
      {MakeCell(0xC4, 0x1F), true, MakeCell(0xC4, 0x1F), "a line"},
  };
  for (const Case& c : cases) {
    // Each case is checked twice, by the rule alone and through real pixels, so that the two
    // cannot drift apart.
    EXPECT_EQ(CanonicalCell(c.cell, c.blinkOn), c.reading) << c.why;
    ScreenImage cells;
    cells.fill(c.cell);
    const CellReading reading = ReadCells(Draw(cells, {c.blinkOn, true}));
    ASSERT_TRUE(reading.ok) << reading.problem;
    // The whole screen holds the same cell, so any index would do.
    EXPECT_EQ(reading.cells[1234], c.reading) << c.why;
  }
}

TEST(CellReader, FindsTheCursor) {
  struct Case {
    std::uint16_t cell;
    Phases phases;
    bool seen;
    std::uint16_t reading;
  };
  // The cursor is drawn in the cell's foreground, so it cannot be seen on a full block or where
  // foreground and background are equal. The second phase switches it off.
  const Case cases[] = {
      {MakeCell('A', 0x1E), {true, true}, true, MakeCell('A', 0x1E)},
      {MakeCell('g', 0x1E), {true, true}, true, MakeCell('g', 0x1E)},  // a descender under it
      {MakeCell(' ', 0x1F), {true, true}, true, MakeCell(' ', 0x11)},
      // Glyphs that differ only under the cursor give the lower code.
      {MakeCell('q', 0x1E), {true, true}, true, MakeCell('g', 0x1E)},
      {MakeCell('_', 0x1E), {true, true}, true, MakeCell(' ', 0x11)},
      {MakeCell(0xDB, 0x1E), {true, true}, false, MakeCell(0xDB, 0x0E)},  // nothing to see
      {MakeCell('A', 0x1E), {true, false}, false, MakeCell('A', 0x1E)},
      {MakeCell('A', 0x11), {true, true}, false, MakeCell(' ', 0x11)},  // no colour to see
  };
  for (const Case& c : cases) {
    ScreenImage cells = TitleScreen();
    // Index 4 * 80 + 9 is row 5, column 10, the position given to Draw below.
    cells[4 * kScreenColumns + 9] = c.cell;
    const CellReading reading = ReadCells(Draw(cells, c.phases, 5, 10, true));
    ASSERT_TRUE(reading.ok) << reading.problem;
    EXPECT_EQ(reading.cursorRow.has_value(), c.seen) << int{CellCharacter(c.cell)};
    if (c.seen) {
      EXPECT_EQ(*reading.cursorRow, 5);
      EXPECT_EQ(*reading.cursorColumn, 10);
    }
    EXPECT_EQ(reading.cells[4 * kScreenColumns + 9], c.reading) << int{CellCharacter(c.cell)};
    // With the expected reading put in its place, the whole screen is compared, so the cursor may
    // not disturb any neighbouring cell.
    cells[4 * kScreenColumns + 9] = c.reading;
    EXPECT_EQ(DifferingCells(reading.cells, CanonicalScreen(cells)), std::vector<ScreenCell>{});
  }
}

// A picture the size of a window, black around the screen, in each byte order.
std::vector<std::uint8_t> Framed(const IndexedImage& image, PixelFormat format, int width,
                                 int height, Placement at, int& stride) {
  const int bytes = format == PixelFormat::kIndexed ? 1 : format == PixelFormat::kRgb ? 3 : 4;
  // The stride is handed back to the caller in bytes: an RGB picture 800 wide has 2408 to a row. A
  // reader that assumed width times bytes would slip a little further on every row.
  stride = width * bytes + 8;  // rows padded, as some captures are
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(stride) * height, 0);
  for (int y = 0; y < kImageHeight * at.scale; ++y) {
    for (int x = 0; x < kImageWidth * at.scale; ++x) {
      // Dividing by the scale repeats each pixel: at scale 2, picture columns 0 and 1 both show
      // image column 0.
      const std::uint8_t index = image[(y / at.scale) * kImageWidth + x / at.scale];
      const std::uint32_t rgb = kPalette[index];
      // Nothing is clipped, so the caller's picture must hold the whole placed screen. At scale 3
      // from (20, 30) it reaches 2180 x 1230, inside 2200 x 1300.
      std::uint8_t* p =
          picture.data() + static_cast<std::size_t>(at.y + y) * stride + (at.x + x) * bytes;
      const std::uint8_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      switch (format) {
        case PixelFormat::kIndexed:
          p[0] = index;
          break;
        case PixelFormat::kRgb:
          p[0] = r, p[1] = g, p[2] = b;
          break;
        case PixelFormat::kRgba:
          p[0] = r, p[1] = g, p[2] = b, p[3] = 0xFF;
          break;
        case PixelFormat::kBgra:
          p[0] = b, p[1] = g, p[2] = r, p[3] = 0xFF;
          break;
      }
    }
  }
  return picture;
}

TEST(CellReader, ReadsScaledScreensInsideBiggerPictures) {
  const ScreenImage cells = TitleScreen();
  const IndexedImage image = Draw(cells);
  struct Case {
    PixelFormat format;
    int width, height;
    Placement at;
  };
  const Case cases[] = {
      {PixelFormat::kIndexed, 720, 400, {0, 0, 1}},  {PixelFormat::kRgb, 800, 500, {40, 50, 1}},
      {PixelFormat::kRgba, 1440, 800, {0, 0, 2}},    {PixelFormat::kBgra, 1600, 900, {80, 50, 2}},
      {PixelFormat::kRgba, 2200, 1300, {20, 30, 3}},
  };
  for (const Case& c : cases) {
    Picture picture;
    // Framed fills in picture.stride through its reference parameter. The picture only points at
    // the bytes, so they have to live until the last reading below.
    const std::vector<std::uint8_t> bytes =
        Framed(image, c.format, c.width, c.height, c.at, picture.stride);
    picture.data = bytes.data();
    picture.width = c.width;
    picture.height = c.height;
    picture.format = c.format;
    const CellReading reading = ReadCells(picture, c.at);
    ASSERT_TRUE(reading.ok) << reading.problem;
    EXPECT_EQ(DifferingCells(reading.cells, CanonicalScreen(cells)), std::vector<ScreenCell>{})
        << "scale " << c.at.scale;
    // One pixel off and the cells no longer line up.
    Placement off = c.at;
    // Where the picture is exactly as large as the screen, the shifted placement no longer fits;
    // in the framed cases it fits, but the pixels are out of step.
    off.x += 1;
    EXPECT_FALSE(ReadCells(picture, off).ok);
  }
}

TEST(CellReader, SaysWhichCellItCannotRead) {
  const IndexedImage image = Draw(TitleScreen());
  struct Case {
    int x, y;
    std::uint8_t index;  // 0xFF: a colour outside the palette
    int scale;
    const char* problem;
  };
  // A cell is 9 x 16 pixels, so x = 40 * 9 + 5 falls in column 41 and y = 16 + 9 in row 2. The
  // third case is the very last pixel, (719, 399).
  const Case cases[] = {
      // A pixel of the frame's ═ on row 2, column 41 turned into a third colour.
      {40 * 9 + 5, 1 * 16 + 9, 12, 1, "row 2, column 41: it shows more than two colours"},
      {0, 0, 0xFF, 1, "row 1, column 1: the pixel at (0, 0) is #123456, not a VGA colour"},
      {79 * 9 + 8, 24 * 16 + 15, 0xFF, 2, "row 25, column 80"},
      {0, 0, 0xFE, 2, "differs from the rest of its 2 x 2 square"},
  };
  for (const Case& c : cases) {
    const int width = kImageWidth * c.scale;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * kImageHeight * c.scale * 3);
    for (int y = 0; y < kImageHeight * c.scale; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t colour = kPalette[image[(y / c.scale) * kImageWidth + x / c.scale]];
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = colour >> 16, p[1] = (colour >> 8) & 0xFF, p[2] = colour & 0xFF;
      }
    // The damaged pixel: the whole scaled square, or (0xFE) one picture pixel of it.
    const std::uint32_t colour = c.index == 0xFF ? 0x123456 : kPalette[c.index & 0x0F];
    const int size = c.index == 0xFE ? 1 : c.scale;
    for (int dy = 0; dy < size; ++dy)
      for (int dx = 0; dx < size; ++dx) {
        // 0xFE damages the right-hand neighbour, picture pixel (1, 0), which leaves the square's
        // first pixel as it was.
        const int x = c.x * c.scale + dx + (c.index == 0xFE ? 1 : 0);
        const int y = c.y * c.scale + dy;
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = colour >> 16, p[1] = (colour >> 8) & 0xFF, p[2] = colour & 0xFF;
      }
    const Picture picture{rgb.data(), width, kImageHeight * c.scale, width * 3, PixelFormat::kRgb};
    const CellReading reading = ReadCells(picture, {0, 0, c.scale});
    EXPECT_FALSE(reading.ok);
    // A substring is enough, so a case may give just the part of the message that matters to it.
    EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
  }
}

TEST(CellReader, RefusesPlacementsOutsideThePicture) {
  const IndexedImage image = Draw(TitleScreen());
  const Picture picture{image.data(), kImageWidth, kImageHeight, kImageWidth,
                        PixelFormat::kIndexed};
  // Each placement breaks the fit in its own way: one pixel too far right, down or left, a scale
  // needing 1440 x 800, and a scale of zero.
  for (const Placement at : {Placement{1, 0, 1}, Placement{0, 1, 1}, Placement{0, 0, 2},
                             Placement{-1, 0, 1}, Placement{0, 0, 0}}) {
    const CellReading reading = ReadCells(picture, at);
    EXPECT_FALSE(reading.ok);
    EXPECT_NE(reading.problem.find("does not fit in a picture of 720 x 400"), std::string::npos)
        << reading.problem;
  }
  // An image must hold 720 * 400 pixels; 100 are refused.
  EXPECT_FALSE(ReadCells(IndexedImage(100, 0)).ok);
  // A glyph the font lacks: the letter A with one pixel moved.
  IndexedImage odd = image;
  ScreenImage cells;
  cells.fill(MakeCell('A', 0x1F));
  odd = Draw(cells);
  // The pixel is switched between 15 and 1, the two colours of attribute 0x1F. The cell still
  // shows only two colours, so it is the search for a matching glyph that has to fail.
  odd[5 * kImageWidth + 0] = odd[5 * kImageWidth + 0] == 15 ? 1 : 15;
  const CellReading reading = ReadCells(odd);
  EXPECT_FALSE(reading.ok);
  EXPECT_EQ(reading.problem,
            "the cell at row 1, column 1: its pixels match no character of the font");
}

}  // namespace
}  // namespace rooster::platform::pixels
