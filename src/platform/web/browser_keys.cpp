#include "platform/web/browser_keys.h"

#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/pc_keyboard.h"

namespace rooster::platform::web {

namespace {

using pc::FunctionKey;
using pc::ScanCodes;

struct NamedKey {
  std::string_view name;
  ScanCodes codes;
};

constexpr NamedKey kNamedKeys[] = {
    {"F1", FunctionKey(1)},   {"F2", FunctionKey(2)},     {"F3", FunctionKey(3)},
    {"F4", FunctionKey(4)},   {"F5", FunctionKey(5)},     {"F6", FunctionKey(6)},
    {"F7", FunctionKey(7)},   {"F8", FunctionKey(8)},     {"F9", FunctionKey(9)},
    {"F10", FunctionKey(10)}, {"F11", pc::kF11},          {"F12", pc::kF12},
    {"Home", pc::kHome},      {"ArrowUp", pc::kUp},       {"PageUp", pc::kPgUp},
    {"ArrowLeft", pc::kLeft}, {"ArrowRight", pc::kRight}, {"End", pc::kEnd},
    {"ArrowDown", pc::kDown}, {"PageDown", pc::kPgDn},    {"Insert", pc::kIns},
    {"Delete", pc::kDel},
};

// Keys that give a control character unless Alt is held.
struct ControlKey {
  std::string_view name;
  std::string_view plain;
};

constexpr ControlKey kControlKeys[] = {
    {"Enter", keys::kEnter},
    {"Escape", keys::kEsc},
    {"Backspace", keys::kBackspace},
    {"Tab", keys::kTab},
};

// The PC gives Alt with a letter, a digit, '-' or '=' as the key's scan code
// after character 0. Which key it is comes from its place on the keyboard.
std::optional<int> AltScanCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key") return pc::AltScanCode(code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return pc::AltScanCode(code[5]);
  if (code == "Minus") return pc::AltScanCode('-');
  if (code == "Equal") return pc::AltScanCode('=');
  return std::nullopt;
}

// A typed character as its CP437 code. The PC's pictographs among codes 1-31
// and 127 would arrive as Esc, Enter and the like, so they are no keys.
std::optional<std::string> TypedCharacter(std::string_view text) {
  std::size_t pos = 0;
  const std::optional<char32_t> character = cp437::DecodeUtf8(text, pos);
  if (!character || pos != text.size()) return std::nullopt;  // a name, or several characters
  const std::optional<std::uint8_t> code = cp437::FromUnicode(*character);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return std::string(1, static_cast<char>(*code));
}

}  // namespace

std::optional<std::string> KeyString(const BrowserKey& event) {
  const bool altGraph = event.ctrl && event.alt && !event.meta;
  if (altGraph) return TypedCharacter(event.key);
  if (event.ctrl || event.meta) return std::nullopt;

  for (const NamedKey& named : kNamedKeys) {
    if (event.key != named.name) continue;
    return keys::Extended(pc::ScanCodeWith(named.codes, event.shift, false, event.alt));
  }
  for (const ControlKey& control : kControlKeys) {
    if (event.key != control.name) continue;
    if (event.alt) return std::nullopt;
    if (control.name == "Tab" && event.shift) return keys::Extended(pc::kBackTab.plain);
    return std::string(control.plain);
  }
  if (event.alt) {
    const std::optional<int> scanCode = AltScanCode(event.code);
    if (!scanCode) return std::nullopt;
    return keys::Extended(*scanCode);
  }
  return TypedCharacter(event.key);
}

}  // namespace rooster::platform::web
