// The window's keys: every key press and typed text the game can receive,
// against the key strings the terminal gives for the same keys.
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"

namespace rooster::platform::window {
namespace {

// Runs tables of SDL key codes and typed text through KeyFromSdl and KeysFromText and compares the
// resulting key strings. The two functions share the keyboard between them: a plain letter, digit
// or space gives nothing as a key press and arrives as text, while function keys, cursor keys and
// Ctrl or Alt combinations come from the press. Where a row holds an xterm sequence, the
// terminal's DecodeKeys must read it as the same key, which ties both front ends to one set of
// strings.
std::string Ext(int code) { return keys::Extended(code); }

// For rows that give the game a key. Rows for full screen and Ctrl+C write out their action
// instead, with an empty key string.
KeyPress Key(std::string key) { return {KeyAction::kKey, std::move(key)}; }
// What a press gives when it has no meaning or comes as text instead. It must stand above
// kKeyCases, which copies it while these objects are initialised in order of definition.
const KeyPress kNothing{};

// One key press with the modifiers SDL reports for it. A row that leaves the last field out is
// checked against the window's keys alone.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  KeyPress expected;
  // What an xterm sends for the same key, where the terminal can tell it:
  // the terminal's decoder must read it as the same key.
  std::string_view xterm = {};
};

// The extended codes follow the PC's: F1 to F10 are 59 to 68, with 25 added for Shift, 35 for Ctrl
// and 45 for Alt, so Ctrl+F5 is 63 + 35 = 98. F11 and F12 lie apart, from 133 on. When modifiers
// meet, Alt goes before Ctrl and Ctrl before Shift. Num Lock matters for the keypad's digits but
// not for F11. Ctrl with a letter gives its place in the alphabet, Z being 26 or 0x1A, except that
// J gives Enter and C breaks off.
const KeyCase kKeyCases[] = {
    {"F1", SDLK_F1, 0, Key(Ext(59)), "\x1BOP"},
    {"F9", SDLK_F9, 0, Key(Ext(67)), "\x1B[20~"},
    {"F10", SDLK_F10, 0, Key(Ext(68)), "\x1B[21~"},
    {"F11 alone toggles full screen", SDLK_F11, 0, {KeyAction::kToggleFullScreen, {}}},
    {"F11 with Num Lock toggles full screen",
     SDLK_F11,
     KMOD_NUM,
     {KeyAction::kToggleFullScreen, {}}},
    {"Shift+F11", SDLK_F11, KMOD_LSHIFT, Key(Ext(135)), "\x1B[23;2~"},
    {"F12", SDLK_F12, 0, Key(Ext(134)), "\x1B[24~"},
    {"Shift+F1", SDLK_F1, KMOD_LSHIFT, Key(Ext(84)), "\x1B[1;2P"},
    {"Shift+F12", SDLK_F12, KMOD_RSHIFT, Key(Ext(136)), "\x1B[24;2~"},
    {"Ctrl+F5", SDLK_F5, KMOD_LCTRL, Key(Ext(98)), "\x1B[15;5~"},
    {"Ctrl+F11", SDLK_F11, KMOD_RCTRL, Key(Ext(137)), "\x1B[23;5~"},
    {"Alt+F10", SDLK_F10, KMOD_LALT, Key(Ext(113)), "\x1B[21;3~"},
    {"Alt+F12", SDLK_F12, KMOD_LALT, Key(Ext(140)), "\x1B[24;3~"},
    {"Ctrl+Shift+F2 counts as Ctrl", SDLK_F2, KMOD_LCTRL | KMOD_LSHIFT, Key(Ext(95)), "\x1B[1;6Q"},
    {"Up", SDLK_UP, 0, Key(Ext(72)), "\x1B[A"},
    {"Down", SDLK_DOWN, 0, Key(Ext(80)), "\x1B[B"},
    {"Left", SDLK_LEFT, 0, Key(Ext(75)), "\x1B[D"},
    {"Right", SDLK_RIGHT, 0, Key(Ext(77)), "\x1B[C"},
    {"Shift+Right is Right", SDLK_RIGHT, KMOD_LSHIFT, Key(Ext(77)), "\x1B[1;2C"},
    {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, Key(Ext(115)), "\x1B[1;5D"},
    {"Alt+Down", SDLK_DOWN, KMOD_LALT, Key(Ext(160)), "\x1B[1;3B"},
    {"Home", SDLK_HOME, 0, Key(Ext(71)), "\x1B[H"},
    {"End", SDLK_END, 0, Key(Ext(79)), "\x1B[F"},
    {"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, Key(Ext(119)), "\x1B[1;5H"},
    {"PgUp", SDLK_PAGEUP, 0, Key(Ext(73)), "\x1B[5~"},
    {"PgDn", SDLK_PAGEDOWN, 0, Key(Ext(81)), "\x1B[6~"},
    {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, Key(Ext(132)), "\x1B[5;5~"},
    {"Ins", SDLK_INSERT, 0, Key(Ext(82)), "\x1B[2~"},
    {"Del", SDLK_DELETE, 0, Key(Ext(83)), "\x1B[3~"},
    {"Alt+Del", SDLK_DELETE, KMOD_RALT, Key(Ext(163)), "\x1B[3;3~"},
    {"Enter", SDLK_RETURN, 0, Key("\r"), "\r"},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Key("\r"), "\r"},
    {"Esc", SDLK_ESCAPE, 0, Key("\x1B")},
    {"Backspace", SDLK_BACKSPACE, 0, Key("\b"), "\x7F"},
    {"Tab", SDLK_TAB, 0, Key("\t"), "\t"},
    {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Key(Ext(15)), "\x1B[Z"},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, Key("\x01"), "\x01"},
    {"Ctrl+Shift+Z", SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, Key("\x1A"), "\x1A"},
    {"Ctrl+H is Backspace", SDLK_h, KMOD_LCTRL, Key("\b"), "\b"},
    {"Ctrl+J is Enter", SDLK_j, KMOD_LCTRL, Key("\r"), "\n"},
    {"Ctrl+[ is Esc", SDLK_LEFTBRACKET, KMOD_LCTRL, Key("\x1B")},
    {"Ctrl+C breaks off", SDLK_c, KMOD_LCTRL, {KeyAction::kInterrupt, {}}},
    {"Ctrl+5 is no key", SDLK_5, KMOD_LCTRL, kNothing},
    {"Alt+Q", SDLK_q, KMOD_LALT, Key(Ext(16))},
    {"Alt+P", SDLK_p, KMOD_LALT, Key(Ext(25))},
    {"Alt+A", SDLK_a, KMOD_LALT, Key(Ext(30))},
    {"Alt+L", SDLK_l, KMOD_RALT, Key(Ext(38))},
    {"Alt+Z", SDLK_z, KMOD_LALT, Key(Ext(44))},
    {"Alt+M", SDLK_m, KMOD_LALT, Key(Ext(50))},
    {"Alt+Shift+K", SDLK_k, KMOD_LALT | KMOD_LSHIFT, Key(Ext(37))},
    {"Ctrl+Alt+E counts as Alt", SDLK_e, KMOD_LALT | KMOD_LCTRL, Key(Ext(18))},
    {"Alt+1", SDLK_1, KMOD_LALT, Key(Ext(120))},
    {"Alt+9", SDLK_9, KMOD_LALT, Key(Ext(128))},
    {"Alt+0", SDLK_0, KMOD_LALT, Key(Ext(129))},
    {"Alt+-", SDLK_MINUS, KMOD_LALT, Key(Ext(130))},
    {"Alt+=", SDLK_EQUALS, KMOD_LALT, Key(Ext(131))},
    {"Alt+, is dropped", SDLK_COMMA, KMOD_LALT, kNothing},
    {"Alt+Esc is dropped", SDLK_ESCAPE, KMOD_LALT, kNothing},
    {"Alt+Tab is dropped", SDLK_TAB, KMOD_LALT, kNothing},
    {"AltGr+E comes as text", SDLK_e, KMOD_RALT | KMOD_MODE, kNothing},
    {"Alt+Enter toggles full screen", SDLK_RETURN, KMOD_LALT, {KeyAction::kToggleFullScreen, {}}},
    {"a letter comes as text", SDLK_a, 0, kNothing},
    {"Shift+letter comes as text", SDLK_a, KMOD_LSHIFT, kNothing},
    {"a digit comes as text", SDLK_9, 0, kNothing},
    {"space comes as text", SDLK_SPACE, 0, kNothing},
    {"keypad digit with Num Lock comes as text", SDLK_KP_8, KMOD_NUM, kNothing},
    {"keypad 8 without Num Lock is Up", SDLK_KP_8, 0, Key(Ext(72))},
    {"keypad . without Num Lock is Del", SDLK_KP_PERIOD, 0, Key(Ext(83))},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, kNothing},
    {"Caps Lock does not change a key", SDLK_F9, KMOD_CAPS, Key(Ext(67))},
};

TEST(WindowKeys, KeyPressesGiveTheKeyStringsOfThePc) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const KeyPress press = KeyFromSdl(c.key, c.modifiers);
    // The action is compared as well as the string, since full screen, Ctrl+C and no key at all
    // have the same empty string.
    EXPECT_EQ(press.action, c.expected.action);
    EXPECT_EQ(press.key, c.expected.key);
    if (!c.xterm.empty()) {
      const DecodeResult decoded = DecodeKeys(c.xterm, true);
      // Compares whole lists, so a sequence that falls apart into several keys fails as well as
      // one read as the wrong key.
      EXPECT_EQ(decoded.keys, std::vector<std::string>{c.expected.key}) << "the terminal differs";
    }
  }
}

// One piece of typed text in UTF-8 and the keys it becomes, each a string of one CP437 byte. An
// empty list means that nothing may reach the game.
struct TextCase {
  const char* name;
  std::string_view utf8;
  std::vector<std::string> expected;
};

TEST(WindowKeys, TypedTextBecomesCp437Keys) {
  // Control characters are dropped here because Enter and Esc already come as key presses. The
  // arrow and the note do exist in CP437, but at 0x1B and 0x0D, where the game would take them for
  // Esc and Enter. A malformed byte is skipped without losing the text around it; its literal is
  // split because a b straight after the escape would be read as another hex digit.
  const TextCase cases[] = {
      {"letters and digits", "aZ9", {"a", "Z", "9"}},
      {"space and punctuation", " ?-", {" ", "?", "-"}},
      {"e with diaeresis", "ë", {"\x89"}},
      {"accented capitals", "ÉÄ", {"\x90", "\x8E"}},
      {"box drawing", "╔", {"\xC9"}},
      {"a character CP437 lacks", "€", {}},
      {"lacking between others", "a€b", {"a", "b"}},
      {"a control character", "\x1B\r\x7F", {}},
      {"a pictograph in the control range", "←♪", {}},
      {"a malformed byte",
       "a\xFF"
       "b",
       {"a", "b"}},
      {"a character outside the basic plane", "😀", {}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An exact comparison of the lists: a character that cannot be shown must vanish, not leave an
    // empty string or a substitute in its place.
    EXPECT_EQ(KeysFromText(c.utf8), c.expected);
  }
}

}  // namespace
}  // namespace rooster::platform::window
