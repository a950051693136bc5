// Turns the bytes a terminal sends for key presses into the console's key
// strings: one CP437 character for an ordinary key, character 0 and a PC scan
// code for an extended key. Knows the xterm, VT220 / Linux console and rxvt
// encodings; anything it does not recognise is skipped without a key. Alt
// with a letter, a digit, '-' or '=' (ESC and the key, as terminals send it)
// gives the PC's extended key; other Alt combinations give none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_keyboard.h"

namespace rooster::platform {

// A key string a terminal's own description names, and the PC key it is.
struct KeyString {
  std::string bytes;  // starts with ESC
  pc::ScanCodes codes;
};
using KeyStrings = std::vector<KeyString>;

struct DecodeResult {
  std::vector<std::string> keys;
  // Bytes used up, from the front; the rest is the start of a sequence that
  // has not fully arrived and should be offered again with more bytes.
  std::size_t consumed = 0;
  // Ctrl-C was typed. It is no key: decoding stops right after it.
  bool interrupted = false;
};

// `final` says no more bytes belong to what has arrived (the Esc delay has run
// out): a trailing incomplete sequence is then decoded as far as it goes (a
// lone ESC is the Esc key) or dropped, and everything is consumed.
// The terminal's own key strings come first: where one of them, the longest
// that fits, stands at an ESC it is that key, whatever the built-in table
// would make of the bytes.
DecodeResult DecodeKeys(std::string_view bytes, bool final, const KeyStrings& terminalKeys = {});

}  // namespace rooster::platform
