// The screen as text for a screen reader: each row's words in reading order,
// without the frames, blocks and shading that only make sense to the eye.
// Plain C++, built and tested on every build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frontend.h"

namespace rooster::platform::web {

// Whether a CP437 character only draws: the shades, the box-drawing lines and
// the block elements (codes 176-223).
constexpr bool OnlyDraws(std::uint8_t character) { return character >= 0xB0 && character <= 0xDF; }

// A row of CP437 characters as UTF-8 text: what only draws is left out, every
// run of blanks (with what was left out) becomes one blank, and the ends are
// trimmed. "║ 1. Rooster-raadselspelen spelen ║" reads
// "1. Rooster-raadselspelen spelen".
std::string ReadableText(std::string_view cp437Row);

// Row 1-25 of the screen, read as ReadableText reads it.
std::string ReadableRow(const ScreenImage& cells, int row);

// All 25 rows, each ended by a newline.
std::string ReadableScreen(const ScreenImage& cells);

}  // namespace rooster::platform::web
