#include "platform/window/window_keys.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace rooster::platform::window {

namespace {

constexpr char kCtrlC = '\x03';

// The scan codes an enhanced PC keyboard gives a key, plain and with each modifier.
struct ScanCodes {
  int plain, shift, ctrl, alt;
};

constexpr ScanCodes FunctionKey(int n) {  // F1-F10
  return {keys::scan::kF1 + n - 1, keys::scan::kShiftF1 + n - 1, keys::scan::kCtrlF1 + n - 1,
          keys::scan::kAltF1 + n - 1};
}

struct NamedKey {
  SDL_Keycode key;
  ScanCodes codes;
};

constexpr ScanCodes kHome{keys::scan::kHome, keys::scan::kHome, keys::scan::kCtrlHome, 151};
constexpr ScanCodes kUp{keys::scan::kUp, keys::scan::kUp, 141, 152};
constexpr ScanCodes kPgUp{keys::scan::kPgUp, keys::scan::kPgUp, keys::scan::kCtrlPgUp, 153};
constexpr ScanCodes kLeft{keys::scan::kLeft, keys::scan::kLeft, keys::scan::kCtrlLeft, 155};
constexpr ScanCodes kRight{keys::scan::kRight, keys::scan::kRight, keys::scan::kCtrlRight, 157};
constexpr ScanCodes kEnd{keys::scan::kEnd, keys::scan::kEnd, keys::scan::kCtrlEnd, 159};
constexpr ScanCodes kDown{keys::scan::kDown, keys::scan::kDown, 145, 160};
constexpr ScanCodes kPgDn{keys::scan::kPgDn, keys::scan::kPgDn, keys::scan::kCtrlPgDn, 161};
constexpr ScanCodes kIns{keys::scan::kIns, keys::scan::kIns, 146, 162};
constexpr ScanCodes kDel{keys::scan::kDel, keys::scan::kDel, 147, 163};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_F1, FunctionKey(1)},
    {SDLK_F2, FunctionKey(2)},
    {SDLK_F3, FunctionKey(3)},
    {SDLK_F4, FunctionKey(4)},
    {SDLK_F5, FunctionKey(5)},
    {SDLK_F6, FunctionKey(6)},
    {SDLK_F7, FunctionKey(7)},
    {SDLK_F8, FunctionKey(8)},
    {SDLK_F9, FunctionKey(9)},
    {SDLK_F10, FunctionKey(10)},
    {SDLK_F11, {keys::scan::kF11, 135, 137, 139}},
    {SDLK_F12, {keys::scan::kF12, 136, 138, 140}},
    {SDLK_HOME, kHome},
    {SDLK_UP, kUp},
    {SDLK_PAGEUP, kPgUp},
    {SDLK_LEFT, kLeft},
    {SDLK_RIGHT, kRight},
    {SDLK_END, kEnd},
    {SDLK_DOWN, kDown},
    {SDLK_PAGEDOWN, kPgDn},
    {SDLK_INSERT, kIns},
    {SDLK_DELETE, kDel},
};

// With Num Lock off the keypad is the PC's second set of cursor keys; with it
// on its digits arrive as text.
constexpr NamedKey kKeypadKeys[] = {
    {SDLK_KP_7, kHome},  {SDLK_KP_8, kUp},       {SDLK_KP_9, kPgUp}, {SDLK_KP_4, kLeft},
    {SDLK_KP_6, kRight}, {SDLK_KP_1, kEnd},      {SDLK_KP_2, kDown}, {SDLK_KP_3, kPgDn},
    {SDLK_KP_0, kIns},   {SDLK_KP_PERIOD, kDel},
};

std::optional<ScanCodes> CodesOf(SDL_Keycode key, std::uint16_t modifiers) {
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return named.codes;
  if (!(modifiers & KMOD_NUM))
    for (const NamedKey& named : kKeypadKeys)
      if (named.key == key) return named.codes;
  return std::nullopt;
}

// The PC's Alt+letter scan codes follow the rows of its keyboard.
std::optional<int> AltScanCode(SDL_Keycode key) {
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr int kRowStarts[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(static_cast<char>(key));
    if (key >= 'a' && key <= 'z' && at != std::string_view::npos)
      return kRowStarts[row] + static_cast<int>(at);
  }
  if (key >= '1' && key <= '9') return 120 + (key - '1');
  if (key == '0') return 129;
  if (key == '-') return 130;
  if (key == '=') return 131;
  return std::nullopt;
}

// A control character as the terminal's decoder would read it from the byte.
KeyPress ControlCharacter(char byte) {
  switch (byte) {
    case kCtrlC:
      return {KeyAction::kInterrupt, {}};
    case '\n':
    case '\r':
      return {KeyAction::kKey, std::string(keys::kEnter)};
    case '\b':
      return {KeyAction::kKey, std::string(keys::kBackspace)};
    default:
      return {KeyAction::kKey, std::string(1, byte)};
  }
}

std::optional<char> ControlByte(SDL_Keycode key) {
  if (key >= 'a' && key <= 'z') return static_cast<char>(key - 'a' + 1);
  if (key == '[') return '\x1B';
  if (key == '\\') return '\x1C';
  if (key == ']') return '\x1D';
  return std::nullopt;
}

KeyPress Key(std::string key) { return {KeyAction::kKey, std::move(key)}; }

}  // namespace

KeyPress KeyFromSdl(SDL_Keycode key, std::uint16_t modifiers) {
  // AltGr (Mode) is how many layouts type their characters: those come as text.
  const bool alt = (modifiers & KMOD_ALT) && !(modifiers & KMOD_MODE);
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;

  // Alt wins over Ctrl, Ctrl over Shift, as with the PC's BIOS.
  if (const auto codes = CodesOf(key, modifiers)) {
    const int code = alt ? codes->alt : ctrl ? codes->ctrl : shift ? codes->shift : codes->plain;
    return Key(keys::Extended(code));
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return {KeyAction::kToggleFullScreen, {}};
      return Key(std::string(keys::kEnter));
    case SDLK_ESCAPE:
      return alt ? KeyPress{} : Key(std::string(keys::kEsc));
    case SDLK_BACKSPACE:
      return alt ? KeyPress{} : Key(std::string(keys::kBackspace));
    case SDLK_TAB:
      if (alt) return {};
      return Key(shift ? keys::Extended(15) : std::string(keys::kTab));
    default:
      break;
  }
  if (alt) {
    if (const auto code = AltScanCode(key)) return Key(keys::Extended(*code));
    return {};
  }
  if (ctrl)
    if (const auto byte = ControlByte(key)) return ControlCharacter(*byte);
  return {};
}

std::vector<std::string> KeysFromText(std::string_view utf8) {
  std::vector<std::string> keys;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto character = cp437::DecodeUtf8(utf8, pos);
    if (!character) {
      ++pos;
      continue;
    }
    // The PC's pictographs share their codes with the control characters:
    // typed, they would arrive as Enter, Esc or Backspace.
    const auto code = cp437::FromUnicode(*character);
    if (code && *code >= 0x20 && *code != 0x7F) keys.emplace_back(1, static_cast<char>(*code));
  }
  return keys;
}

}  // namespace rooster::platform::window
