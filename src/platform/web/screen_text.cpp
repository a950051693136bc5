/*
 * Turns screen cells into text: ReadableScreen joins the rows, and ReadableRow gathers one row's
 * character codes for ReadableText to tidy and convert.
 */
#include "platform/web/screen_text.h"

#include "platform/cp437.h"

namespace rooster::platform::web {

std::string ReadableText(std::string_view cp437Row) {
  std::string text;
  bool gap = false;
  for (const char byte : cp437Row) {
    const auto character = static_cast<std::uint8_t>(byte);
    // Code 0 and 255 show as blanks, as the blank itself does.
    if (OnlyDraws(character) || character == ' ' || character == 0 || character == 0xFF) {
      gap = true;
      continue;
    }
    // The blank is written only when a later character follows, so blanks at either end vanish.
    if (gap && !text.empty()) text += ' ';
    gap = false;
    text += cp437::Utf8FromCodePoint(cp437::ToUnicode(character));
  }
  return text;
}

std::string ReadableRow(const ScreenImage& cells, int row) {
  std::string characters(kScreenColumns, ' ');
  // Rows count from 1, columns here from 0: row 2, column 5 is cell 80 + 5 = 85.
  for (int column = 0; column < kScreenColumns; ++column)
    characters[column] =
        static_cast<char>(CellCharacter(cells[(row - 1) * kScreenColumns + column]));
  return ReadableText(characters);
}

std::string ReadableScreen(const ScreenImage& cells) {
  std::string screen;
  for (int row = 1; row <= kScreenRows; ++row) screen += ReadableRow(cells, row) + '\n';
  return screen;
}

}  // namespace rooster::platform::web
