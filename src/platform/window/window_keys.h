// What the window's key and text events mean to the program: the same key
// strings the terminal's decoder gives, with the PC's Alt scan codes besides.
// Printable characters come only from text input, so that a letter typed once
// arrives once; key presses give everything else.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rooster::platform::window {

enum class KeyAction {
  kNone,              // not a key of the game, or one that comes as text
  kKey,               // `key` holds the key string
  kInterrupt,         // Ctrl-C: the program is broken off
  kToggleFullScreen,  // Alt+Enter, or F11 alone
};

struct KeyPress {
  KeyAction action = KeyAction::kNone;
  std::string key;
  bool operator==(const KeyPress&) const = default;
};

// A key press as SDL reports it: the key on the user's layout and the
// modifiers held (SDL_Keymod bits).
KeyPress KeyFromSdl(SDL_Keycode key, std::uint16_t modifiers);

// Typed text (UTF-8) as CP437 keys, one per character; a character CP437
// lacks, and the control range, give none.
std::vector<std::string> KeysFromText(std::string_view utf8);

}  // namespace rooster::platform::window
