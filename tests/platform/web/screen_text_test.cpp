/*
 * Checks the conversion of CP437 screen cells into plain Unicode text. Drawing characters count as
 * blanks, a run of blanks shrinks to one space, and blanks at either end go. Picked rows come
 * first, then a sweep over the codes, then a whole screen image.
 */
#include "platform/web/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace rooster::platform::web {
namespace {

struct Case {
  const char* row;  // UTF-8, turned into CP437 first
  const char* readable;
};

TEST(ReadableText, LeavesOutWhatOnlyDrawsAndCollapsesBlanks) {
  const Case cases[] = {
      {"║ 1. Rooster-raadselspelen spelen ║", "1. Rooster-raadselspelen spelen"},
      {"░░░▒▒▓▓██▄▌▐▀", ""},
      {"╔══════╗", ""},
      {"", ""},
      {"      ", ""},
      {"║ [1]-[6] = Invoeren    ║", "[1]-[6] = Invoeren"},
      {"Fouten:  1   Leeg:  3", "Fouten: 1 Leeg: 3"},
      // Grid letters between lines stay apart, a block between them too.
      {"║ K │ A │ T ║", "K A T"},
      {"K█T", "K T"},
      // Letters outside ASCII come out as Unicode; symbols that are no
      // drawing stay.
      {"zëbra ■ ±½", "zëbra ■ ±½"},
      {"Strafpunten :     0", "Strafpunten : 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableText(cp437::Cp437FromUtf8(c.row)), c.readable) << c.row;
  }
}

TEST(ReadableText, TheFullRangeOfDrawingCodesAndNothingElseIsLeftOut) {
  // The letters on both sides show that a drawing code separates words instead of vanishing: 0xB3
  // gives "a b", not "ab". 0xFF is CP437's no-break space.
  for (int code = 1; code < 256; ++code) {
    const std::string row = "a" + std::string(1, static_cast<char>(code)) + "b";
    const bool blank = code == ' ' || code == 0xFF || (code >= 0xB0 && code <= 0xDF);
    const std::string expected =
        blank ? "a b" : "a" + cp437::Utf8FromCodePoint(cp437::ToUnicode(code)) + "b";
    EXPECT_EQ(ReadableText(row), expected) << code;
  }
  // The length is passed because a plain literal would stop at the zero byte and leave only "a".
  EXPECT_EQ(ReadableText(std::string("a\0b", 3)), "a b");
}

TEST(ReadableScreen, GivesEveryRowInOrder) {
  ScreenImage cells;
  cells.fill(MakeCell(' ', 0x07));
  const std::string first = cp437::Cp437FromUtf8("╔═ Menu ═╗");
  for (std::size_t i = 0; i < first.size(); ++i)
    cells[i] = MakeCell(static_cast<std::uint8_t>(first[i]), 0x1F);
  // Cell indices count rows from 0, while ReadableRow counts from 1, so this is row 25.
  cells[24 * kScreenColumns + 79] = MakeCell('Z', 0x8F);  // blinking, last cell
  EXPECT_EQ(ReadableRow(cells, 1), "Menu");
  EXPECT_EQ(ReadableRow(cells, 25), "Z");
  // Blank rows keep their newline: rows 2 to 24 give the 23 in the middle.
  EXPECT_EQ(ReadableScreen(cells), "Menu\n" + std::string(23, '\n') + "Z\n");
}

}  // namespace
}  // namespace rooster::platform::web
