// Code page 437 text.
//
// Everything the program shows or compares is a string of CP437 bytes, one
// byte per screen cell. Literals are written in UTF-8 in the source and turned
// into CP437 at compile time with the _cp437 suffix; a character that has no
// CP437 code is a compile error. Front ends map CP437 to Unicode when they draw
// and back when a key arrives.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rooster::cp437 {

// The Unicode glyph of every CP437 code. Code 0 is drawn as a blank; codes
// 1-31 and 127 are the PC's pictographs, never control characters.
// clang-format off
inline constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

constexpr char32_t ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

// The CP437 code of a Unicode character: ASCII maps to itself (control
// characters included, so key strings survive), everything else is looked up
// among the glyphs of codes 128-255, then among the pictographs of 1-31 and 127.
constexpr std::optional<std::uint8_t> FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  for (int code = 128; code < 256; ++code)
    if (kGlyphs[code] == c) return static_cast<std::uint8_t>(code);
  for (int code = 1; code < 32; ++code)
    if (kGlyphs[code] == c) return static_cast<std::uint8_t>(code);
  if (c == kGlyphs[127]) return std::uint8_t{127};
  return std::nullopt;
}

// Decodes one UTF-8 sequence starting at text[pos]. Returns the code point and
// advances pos, or nullopt (pos unchanged) for a malformed or incomplete one.
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  pos += length;
  return value;
}

// A UTF-8 string literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&text)[N]) { std::copy_n(text, N, bytes); }
};

// CP437 bytes converted at compile time; never longer than the UTF-8 source.
template <std::size_t N>
struct Cp437Literal {
  char bytes[N]{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes, size}; }
};

template <std::size_t N>
consteval Cp437Literal<N> ConvertLiteral(const Utf8Literal<N>& source) {
  Cp437Literal<N> result;
  const std::string_view text(source.bytes, N - 1);  // without the literal's closing NUL
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = DecodeUtf8(text, pos);
    if (!c) throw "literal is not valid UTF-8";
    const auto code = FromUnicode(*c);
    if (!code) throw "literal holds a character that code page 437 lacks";
    result.bytes[result.size++] = static_cast<char>(*code);
  }
  return result;
}

template <Utf8Literal S>
inline constexpr auto kConverted = ConvertLiteral(S);

// Runtime conversions, for front ends, tests and diagnostics.
std::string Utf8FromCodePoint(char32_t codePoint);
std::string Utf8FromCp437(std::string_view text);
// Characters with no CP437 code, and malformed bytes, are dropped.
std::string Cp437FromUtf8(std::string_view text);

}  // namespace rooster::cp437

namespace rooster {

// "╔═╗"_cp437 is the three CP437 bytes 201, 205, 187, as a string_view into
// static storage.
template <cp437::Utf8Literal S>
constexpr std::string_view operator""_cp437() {
  return cp437::kConverted<S>.view();
}

}  // namespace rooster
