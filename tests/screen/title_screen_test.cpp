/*
 * Checks the two layers of the title screen cell by cell, on a colour and on a monochrome display.
 * DrawBackdrop gives the shaded border, the double-lined box and the empty panel; DrawTitleScreen
 * shows these with the banner and the caption added. Several tests first fill the screen with
 * other text, so that a cell left undrawn is found. The shared Expect functions hold the parts of
 * the layout that both screens have in common.
 */
#include "screen/title_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::RecordedTone;
using testing::TestConsole;

constexpr std::uint8_t kShade = 176;         // ░
constexpr std::uint8_t kDarkShade = 178;     // ▓
constexpr std::uint8_t kBlackScreen = 0x0F;  // 15 on 0

struct Display {
  bool monochrome;
  std::uint8_t frame;  // the border and the box
  std::uint8_t panel;  // pair 3
};
// On a colour display the frame is 15 on 1 and the panel 15 on 3. On a monochrome one both are 15
// on 0, the same as the black around them.
constexpr Display kDisplays[] = {{false, 0x1F, 0x3F}, {true, 0x0F, 0x0F}};

// Something of every kind on every cell, as a game screen would leave it.
void ScribbleOverTheWholeScreen(TestConsole& t) {
  t.console.SetColour(14, 5);
  t.console.Locate(1, 1);
  t.console.Print(std::string(kRows * kColumns, 'X'));
}

void ExpectCell(const TestConsole& t, int row, int column, std::uint8_t character,
                std::uint8_t attribute) {
  EXPECT_EQ(t.console.CharAt(row, column), character) << "at (" << row << ", " << column << ")";
  EXPECT_EQ(t.console.AttributeAt(row, column), attribute)
      << "at (" << row << ", " << column << ")";
}

// The frame is 79 columns by 24 rows, which leaves column 80 and row 25 over.
void ExpectOutsideTheFrameIsBlack(const TestConsole& t) {
  for (int row = 1; row <= 24; ++row) ExpectCell(t, row, 80, ' ', kBlackScreen);
  for (int column = 1; column <= kColumns; ++column) ExpectCell(t, 25, column, ' ', kBlackScreen);
}

void ExpectBoxAndSideShades(const TestConsole& t, std::uint8_t frame) {
  ExpectCell(t, 2, 4, 201, frame);    // ╔
  ExpectCell(t, 2, 76, 187, frame);   // ╗
  ExpectCell(t, 23, 4, 200, frame);   // ╚
  ExpectCell(t, 23, 76, 188, frame);  // ╝
  for (int column = 5; column <= 75; ++column) {
    ExpectCell(t, 2, column, 205, frame);
    ExpectCell(t, 23, column, 205, frame);
  }
  for (int row = 2; row <= 23; ++row) {
    for (int column : {1, 2, 3, 77, 78, 79}) ExpectCell(t, row, column, kShade, frame);
    // Rows 2 and 23 hold the corners, checked above, so the upright lines run from row 3 to row
    // 22.
    if (row >= 3 && row <= 22) {
      ExpectCell(t, row, 4, 186, frame);  // ║
      ExpectCell(t, row, 76, 186, frame);
    }
  }
}

TEST(DrawBackdrop, DrawsBorderBoxAndEmptyPanelOverWhateverWasThere) {
  for (const Display& display : kDisplays) {
    SCOPED_TRACE(display.monochrome ? "monochrome" : "colour");
    TestConsole t(display.monochrome);
    ScribbleOverTheWholeScreen(t);
    DrawBackdrop(t.console);
    for (int column = 1; column <= 79; ++column) {
      ExpectCell(t, 1, column, kShade, display.frame);
      ExpectCell(t, 24, column, kShade, display.frame);
    }
    ExpectBoxAndSideShades(t, display.frame);
    for (int row = 3; row <= 22; ++row)
      for (int column = 5; column <= 75; ++column) ExpectCell(t, row, column, ' ', display.panel);
    ExpectOutsideTheFrameIsBlack(t);
    // The panel's colours are left current, so text printed next over the backdrop needs no
    // SetColour of its own.
    EXPECT_EQ(t.console.CurrentAttribute(), display.panel);
    EXPECT_FALSE(t.console.CursorVisible());
  }
}

// The banner's letters as the player should read them, "#" for "▓"; E and L
// are two columns wide so that the name fits the 69 columns.
const std::map<char, std::vector<std::string>> kGlyphs = {
    {'R', {"## ", "# #", "## ", "# #", "# #"}}, {'O', {"###", "# #", "# #", "# #", "###"}},
    {'S', {"###", "#  ", "###", "  #", "###"}}, {'T', {"###", " # ", " # ", " # ", " # "}},
    {'E', {"##", "# ", "##", "# ", "##"}},      {'A', {"###", "# #", "###", "# #", "# #"}},
    {'D', {"## ", "# #", "# #", "# #", "## "}}, {'L', {"# ", "# ", "# ", "# ", "##"}},
    {'P', {"###", "# #", "###", "#  ", "#  "}},
};

// Builds one of the five rows of the banner: one blank between letters and four between the words.
// That gives 26 + 4 + 39 = 69 columns. A letter missing from kGlyphs makes at() throw.
std::string SpelledRow(int glyphRow) {
  std::string row;
  for (std::string_view word : {"ROOSTER", "RAADSELSPEL"}) {
    if (!row.empty()) row += "    ";
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (i > 0) row += ' ';
      row += kGlyphs.at(word[i])[glyphRow];
    }
  }
  return row;
}

// Only the dark shade becomes "#"; every other character stays itself, so a stray one makes the
// comparison fail instead of passing for a blank.
std::string BannerRowAsHashes(const TestConsole& t, int row) {
  std::string text;
  for (int column = 6; column <= 74; ++column)
    text += t.console.CharAt(row, column) == kDarkShade
                ? '#'
                : static_cast<char>(t.console.CharAt(row, column));
  return text;
}

TEST(DrawTitleScreen, BannerSpellsTheNameInDarkShadeAndBlanksOnly) {
  for (const Display& display : kDisplays) {
    SCOPED_TRACE(display.monochrome ? "monochrome" : "colour");
    TestConsole t(display.monochrome);
    DrawTitleScreen(t.console);
    for (int row = 5; row <= 9; ++row) {
      SCOPED_TRACE(row);
      // Guards the glyph table itself: a letter with a row of the wrong width would shift
      // everything after it.
      EXPECT_EQ(SpelledRow(row - 5).size(), 69u);
      EXPECT_EQ(BannerRowAsHashes(t, row), SpelledRow(row - 5));
      for (int column = 6; column <= 74; ++column)
        EXPECT_EQ(t.console.AttributeAt(row, column), display.panel);
      // The panel is 71 columns wide and the banner 69, so one blank column remains on each side.
      ExpectCell(t, row, 5, ' ', display.panel);
      ExpectCell(t, row, 75, ' ', display.panel);
    }
    for (int row : {3, 4, 10, 22}) EXPECT_EQ(t.RowText(row, 5, 71), std::string(71, ' '));
    ExpectOutsideTheFrameIsBlack(t);
  }
}

TEST(DrawTitleScreen, CaptionInterruptsTheBottomShadeRowInWhiteOnBlack) {
  for (const Display& display : kDisplays) {
    SCOPED_TRACE(display.monochrome ? "monochrome" : "colour");
    TestConsole t(display.monochrome);
    ScribbleOverTheWholeScreen(t);
    DrawTitleScreen(t.console);
    const std::string caption = " Een Nederlands woordspel ";
    // The caption is 26 characters with its outer blanks and starts at column 27, so it fills
    // columns 27 to 52.
    ASSERT_LE(caption.size(), 26u);
    const int end = 27 + static_cast<int>(caption.size());
    EXPECT_EQ(t.RowText(24, 27, static_cast<int>(caption.size())), caption);
    for (int column = 27; column < end; ++column)
      EXPECT_EQ(t.console.AttributeAt(24, column), kBlackScreen);
    // Around the caption the shade must go on in the colours of the frame, right up to its outer
    // blanks.
    for (int column = 1; column <= 79; ++column)
      if (column < 27 || column >= end) ExpectCell(t, 24, column, kShade, display.frame);
    ExpectBoxAndSideShades(t, display.frame);
    ExpectOutsideTheFrameIsBlack(t);
  }
}

TEST(Beep, QueuesALowShortToneAndDoesNotWait) {
  TestConsole t;
  const double before = t.clock.now;
  Beep(t.console);
  Beep(t.console);
  EXPECT_EQ(t.TakeTones(), (std::vector<RecordedTone>{{200, 2}, {200, 2}}));
  // The clock has not moved, so both tones were queued without waiting for the first to end.
  EXPECT_EQ(t.clock.now, before);
}

}  // namespace
}  // namespace rooster
