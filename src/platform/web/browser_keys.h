// Turns a browser's keydown event into the console's key strings, as the PC's
// keyboard would give them: one CP437 character for a typed character, or
// character 0 and a scan code for a function, cursor or Alt key.
#pragma once

#include <optional>
#include <string>

namespace rooster::platform::web {

// The parts of a KeyboardEvent that decide the key: `key` is the character
// typed (UTF-8) or the key's name ("F9", "PageDown"), `code` the physical key
// ("KeyQ", "Digit1").
struct BrowserKey {
  std::string key;
  std::string code;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The key string, or nothing for an event that is no key of the PC's: a
// modifier alone, a character outside code page 437, an Alt combination the
// PC has no scan code for, and every Ctrl or Meta shortcut, which stays the
// browser's. (Ctrl and Alt together with a character is AltGr on Windows.)
std::optional<std::string> KeyString(const BrowserKey& event);

}  // namespace rooster::platform::web
