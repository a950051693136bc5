/*
 * Converts text at run time between UTF-8 and CP437 bytes, using the glyph table and decoder of
 * the header.
 */
#include "platform/cp437.h"

namespace rooster::cp437 {

// The size of the code point decides the number of bytes: U+2554 takes three, E2 95 94.
std::string Utf8FromCodePoint(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  // Code 0 comes out as a space, so it does not survive a round trip.
  for (char byte : text) out += Utf8FromCodePoint(ToUnicode(static_cast<std::uint8_t>(byte)));
  return out;
}

std::string Cp437FromUtf8(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = DecodeUtf8(text, pos);
    if (!c) {
      // DecodeUtf8 leaves pos alone on failure; stepping one byte keeps the loop moving and
      // retries at the next.
      ++pos;
      continue;
    }
    if (const auto code = FromUnicode(*c)) out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace rooster::cp437
