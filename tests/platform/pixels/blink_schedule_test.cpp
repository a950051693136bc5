/*
 * Checks which parts of a screen count as blinking, when the next visible change falls, and which
 * cells it touches. The first two tests run tables of cases against WhatBlinks, NextShownChange
 * and ShownPhases. The last one draws a screen in all four phase combinations and compares the
 * pixels, so ChangingCells is held to what Render draws and not just to a written list. Cells are
 * made from a character and an attribute byte: foreground in bits 0-3, background in bits 4-6,
 * blink in bit 7.
 */
#include "platform/pixels/blink_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rooster::platform::pixels {
namespace {

// A blink counts only if hiding it alters a pixel. 0x8F on a letter does (15 on 0, blink bit set),
// on a blank it has no foreground pixel to hide, and a cursor on 0x77 is drawn in 7 on 7.
TEST(Blinking, EachBlinkCountsOnlyWhereItChangesThePicture) {
  struct Case {
    const char* name;
    std::uint16_t cell;  // at row 1, column 1
    bool cursorVisible;
    int cursorColumn;
    Blinking expected;
  };
  const Case cases[] = {
      {"nothing", MakeCell('A', 0x07), false, 1, {false, false}},
      {"a faulty cell after a check", MakeCell('A', 0x8F), false, 1, {true, false}},
      {"a blinking blank", MakeCell(' ', 0x8F), false, 1, {false, false}},
      {"the entry field's cursor", MakeCell('A', 0x07), true, 5, {false, true}},
      {"the cursor on a blinking cell", MakeCell('A', 0x87), true, 1, {true, true}},
      {"the cursor in its cell's background colour", MakeCell('A', 0x77), true, 1, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenImage cells{};
    // Steady blanks everywhere else, so cells[0] is the one source of text blink; a cursor at
    // column 5 stands on a blank and still shows, as 7 on 0.
    cells.fill(MakeCell(' ', 0x07));
    cells[0] = c.cell;
    EXPECT_EQ(WhatBlinks({cells, 1, c.cursorColumn, c.cursorVisible}), c.expected);
  }
}

// The cursor changes every 8 frames and the text every 16, so a change of the part that does not
// blink has to be skipped: from frame 17 text alone waits until 32, while with a cursor the next
// change is 24.
TEST(Blinking, TheNextChangeIsTheNextOneThatShows) {
  constexpr double kFrame = 1 / pixels::kFramesPerSecond;
  struct Case {
    const char* name;
    double seconds;
    Blinking blinking;
    double expected;  // in VGA frames
  };
  const Case cases[] = {
      {"text alone, from the start", 0.01, {true, false}, 16},
      {"text alone, past a cursor change", 9 * kFrame, {true, false}, 16},
      {"text alone, in its off phase", 17 * kFrame, {true, false}, 32},
      {"cursor alone", 0.01, {false, true}, 8},
      {"both", 9 * kFrame, {true, true}, 16},
      {"both, between", 17 * kFrame, {true, true}, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(NextShownChange(c.seconds, c.blinking), c.expected * kFrame, 1e-9);
  }
  // With nothing blinking there is no next change, which is given as infinity.
  EXPECT_TRUE(std::isinf(NextShownChange(1.0, {false, false})));
  EXPECT_EQ(ShownPhases(17 * kFrame, {true, false}), (pixels::Phases{false, true}));
  EXPECT_EQ(ShownPhases(9 * kFrame, {false, true}), (pixels::Phases{true, false}));
}

// The cells a front end redraws on a phase are exactly those whose pixels
// differ between phases: outside them every phase's picture is the same.
TEST(Blinking, TheChangingCellsAreWherePhasesDiffer) {
  ScreenImage cells{};
  cells.fill(MakeCell(' ', 0x07));
  // Turns 1-based row and column into the cell's index: at(2, 80) is 1 * 80 + 79 = 159.
  const auto at = [](int row, int column) { return (row - 1) * kScreenColumns + column - 1; };
  cells[at(1, 1)] = MakeCell('A', 0x8F);         // shows and hides
  cells[at(1, 2)] = MakeCell(' ', 0x8F);         // a blinking blank
  cells[at(2, 80)] = MakeCell('B', 0x9E);        // at the end of a row
  cells[at(3, 1)] = MakeCell('C', 0x07);         // steady
  cells[at(4, 4)] = MakeCell('D', 0x81 | 0x10);  // foreground equal to its background
  // A blinking full block, 4 on 7, in the very last cell, index 1999.
  cells[at(25, 80)] = MakeCell(0xDB, 0xF4);
  struct Case {
    const char* name;
    int cursorRow, cursorColumn;
    bool cursorVisible;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"no cursor", 5, 5, false, {at(1, 1), at(2, 80), at(25, 80)}},
      {"the cursor on a steady cell", 3, 1, true, {at(1, 1), at(2, 80), at(3, 1), at(25, 80)}},
      {"the cursor on a blinking cell", 1, 1, true, {at(1, 1), at(2, 80), at(25, 80)}},
      {"the cursor in its cell's background", 4, 4, true, {at(1, 1), at(2, 80), at(25, 80)}},
      {"the cursor outside the screen", 26, 1, true, {at(1, 1), at(2, 80), at(25, 80)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenView view{cells, c.cursorRow, c.cursorColumn, c.cursorVisible};
    const std::vector<int> changing = ChangingCells(view);
    // Compared as whole vectors, so the indices must come in ascending order and without
    // duplicates: a cursor on the blinking cell at(1, 1) lists it once.
    EXPECT_EQ(changing, c.expected);
    IndexedImage phase[4];
    // p counts through {text, cursor} as on/on, on/off, off/on, off/off.
    for (int p = 0; p < 4; ++p) Render(view, {p / 2 == 0, p % 2 == 0}, phase[p]);
    for (int index = 0; index < kScreenCells; ++index) {
      bool differs = false;
      // Comparing each phase with phase 0 is enough: if none differs from it, all four are equal.
      for (int p = 1; p < 4; ++p)
        for (int line = 0; line < kCellHeight; ++line) {
          const std::size_t start = (index / kScreenColumns * kCellHeight + line) * kImageWidth +
                                    index % kScreenColumns * kCellWidth;
          differs = differs ||
                    !std::equal(phase[0].begin() + start, phase[0].begin() + start + kCellWidth,
                                phase[p].begin() + start);
        }
      const bool listed = std::count(changing.begin(), changing.end(), index) > 0;
      EXPECT_EQ(differs, listed) << "cell " << index;
    }
  }
}

}  // namespace
}  // namespace rooster::platform::pixels
