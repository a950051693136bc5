#include "platform/pixels/vga_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace rooster::platform::pixels {
namespace {

// A screen of black spaces with a few cells set, and its cursor.
struct TestScreen {
  ScreenImage cells;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  TestScreen() { cells.fill(MakeCell(' ', 0x07)); }
  void Set(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    cells[(row - 1) * kScreenColumns + column - 1] = MakeCell(character, attribute);
  }
  ScreenView View() const { return {cells, cursorRow, cursorColumn, cursorVisible}; }
  IndexedImage Draw(Phases phases = {}) const {
    IndexedImage image;
    Render(View(), phases, image);
    return image;
  }
};

// The palette index at pixel (x, y) of the cell at row, column (1-based).
std::uint8_t PixelOf(const IndexedImage& image, int row, int column, int x, int y) {
  return image[((row - 1) * kCellHeight + y) * kImageWidth + (column - 1) * kCellWidth + x];
}

// The cell's pixels as 16 strings of 9: '#' foreground, '.' background.
std::vector<std::string> CellPicture(const IndexedImage& image, int row, int column,
                                     std::uint8_t foreground, std::uint8_t background) {
  std::vector<std::string> lines;
  for (int y = 0; y < kCellHeight; ++y) {
    std::string line;
    for (int x = 0; x < kCellWidth; ++x) {
      const std::uint8_t pixel = PixelOf(image, row, column, x, y);
      line += pixel == foreground ? '#' : pixel == background ? '.' : '?';
    }
    lines.push_back(line);
  }
  return lines;
}

// What the glyph table says the cell shows, with the given ninth column rule.
std::vector<std::string> ExpectedPicture(std::uint8_t character, bool ninthRepeatsEighth) {
  std::vector<std::string> lines;
  for (const std::uint8_t bits : Glyph(character)) {
    std::string line;
    for (int x = 0; x < kGlyphWidth; ++x) line += (bits & (0x80 >> x)) ? '#' : '.';
    line += (ninthRepeatsEighth && (bits & 1)) ? '#' : '.';
    lines.push_back(line);
  }
  return lines;
}

TEST(VgaFont, HoldsThePcGlyphs) {
  // The PC's own A, and the full block and horizontal line as their rows.
  const std::array<std::uint8_t, 16> letterA = {0x00, 0x00, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe,
                                                0xc6, 0xc6, 0xc6, 0xc6, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Glyph('A'), letterA);
  for (const std::uint8_t row : Glyph(0xDB)) EXPECT_EQ(row, 0xFF);
  for (const std::uint8_t blank : {0x00, 0x20, 0xFF})
    for (const std::uint8_t row : Glyph(blank)) EXPECT_EQ(row, 0) << int{blank};
  EXPECT_EQ(Glyph(0xC4)[7], 0xFF);  // ─ crosses the whole cell
}

struct GlyphCase {
  std::uint8_t character;
  bool ninthRepeatsEighth;
  const char* what;
};

TEST(VgaRenderer, DrawsGlyphsWithTheVgaNinthColumn) {
  const GlyphCase cases[] = {
      {'A', false, "a letter keeps a gap to its right"},
      {0xC0, true, "└, the first of the line drawing range, joins its neighbour"},
      {0xC4, true, "─ joins its neighbour"},
      {0xDF, true, "▀, the last of the range, joins too"},
      {0xCD, true, "═ joins its neighbour"},
      {0xDB, true, "█ fills the whole cell"},
      {0xB2, false, "▓ lies outside the line drawing range, so it keeps the gap"},
      {0xB3, false, "│ has no eighth column to repeat"},
  };
  for (const GlyphCase& c : cases) {
    TestScreen screen;
    screen.Set(7, 33, c.character, 0x1E);
    const IndexedImage image = screen.Draw();
    EXPECT_EQ(CellPicture(image, 7, 33, 14, 1), ExpectedPicture(c.character, c.ninthRepeatsEighth))
        << c.what;
    // The neighbours stay untouched.
    EXPECT_EQ(PixelOf(image, 7, 32, 8, 8), 0);
    EXPECT_EQ(PixelOf(image, 7, 34, 0, 8), 0);
  }
  // The ninth column really joins: ─ has it set where ▓ has its eighth column set but not the
  // ninth.
  TestScreen screen;
  screen.Set(1, 1, 0xC4, 0x0F);
  screen.Set(1, 2, 0xB2, 0x0F);
  const IndexedImage image = screen.Draw();
  EXPECT_EQ(PixelOf(image, 1, 1, 8, 7), 15);
  int eighthSet = 0;
  for (int y = 0; y < kCellHeight; ++y) {
    eighthSet += PixelOf(image, 1, 2, 7, y) == 15;
    EXPECT_EQ(PixelOf(image, 1, 2, 8, y), 0) << "line " << y;
  }
  EXPECT_GT(eighthSet, 0);
}

TEST(VgaRenderer, ShowsTheSixteenColoursAtCellCentres) {
  TestScreen screen;
  for (int colour = 0; colour < 16; ++colour) screen.Set(3, colour + 1, 0xDB, colour);
  for (int colour = 0; colour < 8; ++colour) screen.Set(4, colour + 1, ' ', colour << 4 | 15);
  const IndexedImage image = screen.Draw();
  std::vector<std::uint32_t> argb;
  ToArgb(image, argb);
  std::vector<std::uint8_t> rgba;
  ToRgbaBytes(image, rgba);
  ASSERT_EQ(argb.size(), std::size_t{kImageWidth} * kImageHeight);
  ASSERT_EQ(rgba.size(), argb.size() * 4);

  const auto centre = [](int row, int column) {
    return std::size_t((row - 1) * kCellHeight + 8) * kImageWidth + (column - 1) * kCellWidth + 4;
  };
  for (int colour = 0; colour < 16; ++colour) {
    const std::size_t at = centre(3, colour + 1);
    EXPECT_EQ(image[at], colour);
    EXPECT_EQ(argb[at], 0xFF000000u | kPalette[colour]) << colour;
    EXPECT_EQ(rgba[at * 4 + 0], kPalette[colour] >> 16);
    EXPECT_EQ(rgba[at * 4 + 1], (kPalette[colour] >> 8) & 0xFF);
    EXPECT_EQ(rgba[at * 4 + 2], kPalette[colour] & 0xFF);
    EXPECT_EQ(rgba[at * 4 + 3], 0xFF);
  }
  for (int colour = 0; colour < 8; ++colour) EXPECT_EQ(image[centre(4, colour + 1)], colour);
  // Brown, not the dark yellow a plain CGA-like palette would give.
  EXPECT_EQ(argb[centre(3, 7)], 0xFFAA5500u);
  EXPECT_EQ(argb[centre(3, 15)], 0xFFFFFF55u);
  EXPECT_EQ(argb[centre(3, 9)], 0xFF555555u);
}

TEST(VgaRenderer, BlinkingShowsAndHidesTheForeground) {
  TestScreen screen;
  screen.Set(10, 10, 'A', 0x80 | 0x1E);  // blinking yellow on blue
  screen.Set(10, 11, 'A', 0x1E);         // the same, steady
  const IndexedImage shown = screen.Draw({true, true});
  const IndexedImage hidden = screen.Draw({false, true});
  const std::vector<std::string> blank(kCellHeight, std::string(kCellWidth, '.'));
  EXPECT_EQ(CellPicture(shown, 10, 10, 14, 1), ExpectedPicture('A', false));
  EXPECT_EQ(CellPicture(hidden, 10, 10, 14, 1), blank);
  EXPECT_EQ(CellPicture(hidden, 10, 11, 14, 1), ExpectedPicture('A', false));
  // Bit 7 blinks rather than brightening the background: 0xF0 is blinking black on grey.
  screen.Set(11, 1, 0xDB, 0xF0);
  EXPECT_EQ(PixelOf(screen.Draw({true, true}), 11, 1, 4, 8), 0);
  EXPECT_EQ(PixelOf(screen.Draw({false, true}), 11, 1, 4, 8), 7);
}

TEST(VgaRenderer, DrawsTheCursorOnScanLinesThirteenAndFourteen) {
  TestScreen screen;
  screen.Set(12, 40, 'A', 0x4A);  // light green on red
  screen.cursorRow = 12;
  screen.cursorColumn = 40;
  screen.cursorVisible = true;
  std::vector<std::string> withCursor = ExpectedPicture('A', false);
  withCursor[13] = withCursor[14] = std::string(kCellWidth, '#');
  EXPECT_EQ(CellPicture(screen.Draw({true, true}), 12, 40, 10, 4), withCursor);
  EXPECT_EQ(CellPicture(screen.Draw({true, false}), 12, 40, 10, 4), ExpectedPicture('A', false));
  // The cursor keeps its own blink while the text's blink hides the letter.
  screen.Set(12, 40, 'A', 0xCA);
  std::vector<std::string> onlyCursor(kCellHeight, std::string(kCellWidth, '.'));
  onlyCursor[13] = onlyCursor[14] = std::string(kCellWidth, '#');
  EXPECT_EQ(CellPicture(screen.Draw({false, true}), 12, 40, 10, 4), onlyCursor);

  screen.cursorVisible = false;
  EXPECT_EQ(CellPicture(screen.Draw({true, true}), 12, 40, 10, 4), ExpectedPicture('A', false));
  // A cursor off the screen draws nothing and harms nothing.
  screen.cursorVisible = true;
  for (const auto& [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-5, 900}}) {
    screen.cursorRow = row;
    screen.cursorColumn = column;
    TestScreen plain = screen;
    plain.cursorVisible = false;
    EXPECT_EQ(screen.Draw(), plain.Draw()) << row << ", " << column;
  }
}

TEST(VgaPhases, FollowTheSeventyHertzFrameCount) {
  struct Case {
    double frames;
    Phases phases;
  };
  const Case cases[] = {
      {0, {true, true}},        {7.9, {true, true}}, {8, {true, false}},
      {15.9, {true, false}},    {16, {false, true}}, {24, {false, false}},
      {31.9, {false, false}},   {32, {true, true}},  {70 * 64, {true, true}},
      {70 * 60, {true, false}}, {-3, {true, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PhasesAt(c.frames / kFramesPerSecond), c.phases) << c.frames << " frames";
  EXPECT_NEAR(kBlinkPhaseSeconds, 0.2286, 1e-4);
  // Times no clock gives still answer.
  EXPECT_EQ(PhasesAt(std::nan("")), (Phases{true, true}));
  PhasesAt(std::numeric_limits<double>::infinity());
  PhasesAt(1e300);
}

TEST(VgaPhases, NextChangeIsTheFirstMomentTheyDiffer) {
  EXPECT_DOUBLE_EQ(NextPhaseChange(0), 8 / kFramesPerSecond);
  EXPECT_DOUBLE_EQ(NextPhaseChange(8 / kFramesPerSecond), 16 / kFramesPerSecond);
  EXPECT_DOUBLE_EQ(NextPhaseChange(-1), 8 / kFramesPerSecond);
  EXPECT_EQ(NextPhaseChange(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
  for (double t = 0; t < 20; t += 0.0137) {
    const double next = NextPhaseChange(t);
    ASSERT_GT(next, t);
    ASSERT_LE(next - t, kCursorPhaseSeconds + 1e-9);
    EXPECT_NE(PhasesAt(next), PhasesAt(t)) << t;
    EXPECT_EQ(PhasesAt(next - 1e-4), PhasesAt(t)) << t;
  }
}

TEST(VgaPhases, ScreenBlinksOnlyWhereThePictureChanges) {
  struct Case {
    std::uint8_t character;
    std::uint8_t attribute;
    bool cursor;
    bool blinks;
  };
  const Case cases[] = {
      {'A', 0x1E, false, false},  // nothing blinks
      {'A', 0x9E, false, true},   // a blinking letter
      {' ', 0x9E, false, false},  // a blinking blank looks the same in both phases
      {'A', 0x91, false, false},  // blinking blue on blue
      {'A', 0x1E, true, true},    // the cursor
      {'A', 0x11, true, false},   // the cursor in the background's colour
  };
  for (const Case& c : cases) {
    TestScreen screen;
    screen.Set(5, 5, c.character, c.attribute);
    screen.cursorRow = 5;
    screen.cursorColumn = 5;
    screen.cursorVisible = c.cursor;
    EXPECT_EQ(ScreenBlinks(screen.View()), c.blinks)
        << int{c.character} << " " << int{c.attribute} << " " << c.cursor;
    // Where it says the screen does not blink, the phases really change nothing.
    if (!c.blinks) {
      EXPECT_EQ(screen.Draw({true, true}), screen.Draw({false, false}));
      EXPECT_EQ(screen.Draw({true, true}), screen.Draw({false, true}));
    } else {
      EXPECT_NE(screen.Draw({true, true}), screen.Draw({false, false}));
    }
  }
}

}  // namespace
}  // namespace rooster::platform::pixels
