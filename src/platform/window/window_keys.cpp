#include "platform/window/window_keys.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/pc_keyboard.h"

namespace rooster::platform::window {

namespace {

constexpr char kCtrlC = '\x03';

using pc::FunctionKey;
using pc::ScanCodes;

struct NamedKey {
  SDL_Keycode key;
  ScanCodes codes;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_F1, FunctionKey(1)},   {SDLK_F2, FunctionKey(2)},  {SDLK_F3, FunctionKey(3)},
    {SDLK_F4, FunctionKey(4)},   {SDLK_F5, FunctionKey(5)},  {SDLK_F6, FunctionKey(6)},
    {SDLK_F7, FunctionKey(7)},   {SDLK_F8, FunctionKey(8)},  {SDLK_F9, FunctionKey(9)},
    {SDLK_F10, FunctionKey(10)}, {SDLK_F11, pc::kF11},       {SDLK_F12, pc::kF12},
    {SDLK_HOME, pc::kHome},      {SDLK_UP, pc::kUp},         {SDLK_PAGEUP, pc::kPgUp},
    {SDLK_LEFT, pc::kLeft},      {SDLK_RIGHT, pc::kRight},   {SDLK_END, pc::kEnd},
    {SDLK_DOWN, pc::kDown},      {SDLK_PAGEDOWN, pc::kPgDn}, {SDLK_INSERT, pc::kIns},
    {SDLK_DELETE, pc::kDel},
};

// With Num Lock off the keypad is the PC's second set of cursor keys; with it
// on its digits arrive as text.
constexpr NamedKey kKeypadKeys[] = {
    {SDLK_KP_7, pc::kHome},     {SDLK_KP_8, pc::kUp},    {SDLK_KP_9, pc::kPgUp},
    {SDLK_KP_4, pc::kLeft},     {SDLK_KP_6, pc::kRight}, {SDLK_KP_1, pc::kEnd},
    {SDLK_KP_2, pc::kDown},     {SDLK_KP_3, pc::kPgDn},  {SDLK_KP_0, pc::kIns},
    {SDLK_KP_PERIOD, pc::kDel},
};

std::optional<ScanCodes> CodesOf(SDL_Keycode key, std::uint16_t modifiers) {
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return named.codes;
  if (!(modifiers & KMOD_NUM))
    for (const NamedKey& named : kKeypadKeys)
      if (named.key == key) return named.codes;
  return std::nullopt;
}

// Alt with a letter, a digit, '-' or '=' (SDL's key codes for those keys are
// their unshifted characters).
std::optional<int> AltScanCode(SDL_Keycode key) {
  if (key < 0x20 || key > 0x7E) return std::nullopt;
  return pc::AltScanCode(static_cast<char>(key));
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

  // F11 as a browser or a video player has it; with a modifier it stays the PC's key.
  if (key == SDLK_F11 && !alt && !ctrl && !shift) return {KeyAction::kToggleFullScreen, {}};
  if (const auto codes = CodesOf(key, modifiers)) {
    return Key(keys::Extended(pc::ScanCodeWith(*codes, shift, ctrl, alt)));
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
      return Key(shift ? keys::Extended(pc::kBackTab.plain) : std::string(keys::kTab));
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
