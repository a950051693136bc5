#include "platform/web/browser_keys.h"

#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace rooster::platform::web {

namespace {

namespace scan = keys::scan;

// The scan codes an enhanced PC keyboard gives a key, plain and with each
// modifier; the same as the terminal's.
struct ScanCodes {
  int plain, shift, ctrl, alt;
};

constexpr ScanCodes F(int n) {  // F1-F10
  return {scan::kF1 + n - 1, scan::kShiftF1 + n - 1, scan::kCtrlF1 + n - 1, scan::kAltF1 + n - 1};
}

struct NamedKey {
  std::string_view name;
  ScanCodes codes;
};

constexpr NamedKey kNamedKeys[] = {
    {"F1", F(1)},
    {"F2", F(2)},
    {"F3", F(3)},
    {"F4", F(4)},
    {"F5", F(5)},
    {"F6", F(6)},
    {"F7", F(7)},
    {"F8", F(8)},
    {"F9", F(9)},
    {"F10", F(10)},
    {"F11", {scan::kF11, 135, 137, 139}},
    {"F12", {scan::kF12, 136, 138, 140}},
    {"Home", {scan::kHome, scan::kHome, scan::kCtrlHome, 151}},
    {"ArrowUp", {scan::kUp, scan::kUp, 141, 152}},
    {"PageUp", {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 153}},
    {"ArrowLeft", {scan::kLeft, scan::kLeft, scan::kCtrlLeft, 155}},
    {"ArrowRight", {scan::kRight, scan::kRight, scan::kCtrlRight, 157}},
    {"End", {scan::kEnd, scan::kEnd, scan::kCtrlEnd, 159}},
    {"ArrowDown", {scan::kDown, scan::kDown, 145, 160}},
    {"PageDown", {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 161}},
    {"Insert", {scan::kIns, scan::kIns, 146, 162}},
    {"Delete", {scan::kDel, scan::kDel, 147, 163}},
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
  constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr int kFirstOfRow[] = {16, 30, 44};
  if (code.size() == 4 && code.substr(0, 3) == "Key") {
    for (int row = 0; row < 3; ++row) {
      const std::size_t at = kRows[row].find(code[3]);
      if (at != std::string_view::npos) return kFirstOfRow[row] + static_cast<int>(at);
    }
    return std::nullopt;
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return code[5] == '0' ? 129 : 120 + (code[5] - '1');
  }
  if (code == "Minus") return 130;
  if (code == "Equal") return 131;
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
    if (event.alt) return keys::Extended(named.codes.alt);
    if (event.shift) return keys::Extended(named.codes.shift);
    return keys::Extended(named.codes.plain);
  }
  for (const ControlKey& control : kControlKeys) {
    if (event.key != control.name) continue;
    if (event.alt) return std::nullopt;
    if (control.name == "Tab" && event.shift) return keys::Extended(15);  // back-tab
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
