/*
 * Checks how KeyString turns a browser's key event into the key string the program reads: one
 * CP437 byte for a character, an extended key for a PC scan code, or nothing. Each test is a table
 * of events with the expected result, run through ExpectTable, which compares both sides as text
 * made by Show. The tables also settle which rule wins when modifiers meet: Alt alone goes by the
 * key's place, Ctrl with Alt by the character it types, and Ctrl or Meta otherwise gives no key.
 */
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/keys.h"

namespace rooster::platform::web {
namespace {

// Separate bits, so that a row can combine them with |: kCtrl | kAlt is 6, and ExpectTable takes
// the flags apart again.
enum Modifiers { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

struct Case {
  // What the key means under the user's layout, a character in UTF-8 or a name such as "Enter".
  const char* key;
  // The key's place on the keyboard, whatever the layout prints on it.
  const char* code;
  int modifiers;
  std::optional<std::string> expected;
};

std::optional<std::string> Ext(int scanCode) { return keys::Extended(scanCode); }
// Takes an int because codes above 127 don't fit a signed char; the cast keeps the byte, and Show
// reads it back as unsigned.
std::optional<std::string> Char(int cp437) { return std::string(1, static_cast<char>(cp437)); }
const std::optional<std::string> kNoKey = std::nullopt;

// Writes the bytes as numbers, since control characters and CP437 codes would be unreadable in a
// failure message: Char(137) gives "137 ". No key has words of its own, so it can't pass for an
// empty string.
std::string Show(const std::optional<std::string>& key) {
  if (!key) return "no key";
  std::string shown;
  for (unsigned char c : *key) shown += std::to_string(c) + " ";
  return shown;
}

void ExpectTable(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const BrowserKey event{c.key,
                           c.code,
                           (c.modifiers & kShift) != 0,
                           (c.modifiers & kCtrl) != 0,
                           (c.modifiers & kAlt) != 0,
                           (c.modifiers & kMeta) != 0};
    EXPECT_EQ(Show(KeyString(event)), Show(c.expected))
        << "key \"" << c.key << "\" code " << c.code << " modifiers " << c.modifiers;
  }
}

// F1 to F10 run on from 59, so F9 is 59 + 8 = 67, but F11 and F12 jump to 133 and 134. Shift and
// Alt have ranges of their own: F9 becomes 92 and 112. Home counts by its name, also when it comes
// from the numeric keypad.
TEST(BrowserKeys, FunctionCursorAndEditingKeysGiveThePcScanCodes) {
  ExpectTable({
      {"F1", "F1", kNone, Ext(59)},
      {"F5", "F5", kNone, Ext(63)},
      {"F9", "F9", kNone, Ext(67)},
      {"F10", "F10", kNone, Ext(68)},
      {"F11", "F11", kNone, Ext(133)},
      {"F12", "F12", kNone, Ext(134)},
      {"F9", "F9", kShift, Ext(92)},
      {"F9", "F9", kAlt, Ext(112)},
      {"F12", "F12", kShift, Ext(136)},
      {"Home", "Home", kNone, Ext(71)},
      {"End", "End", kNone, Ext(79)},
      {"PageUp", "PageUp", kNone, Ext(73)},
      {"PageDown", "PageDown", kNone, Ext(81)},
      {"ArrowUp", "ArrowUp", kNone, Ext(72)},
      {"ArrowDown", "ArrowDown", kNone, Ext(80)},
      {"ArrowLeft", "ArrowLeft", kNone, Ext(75)},
      {"ArrowRight", "ArrowRight", kNone, Ext(77)},
      {"Insert", "Insert", kNone, Ext(82)},
      {"Delete", "Delete", kNone, Ext(83)},
      {"Home", "Numpad7", kShift, Ext(71)},
      {"PageDown", "PageDown", kAlt, Ext(161)},
  });
}

// Shift turns Tab into an extended key, while Alt with Esc or Enter must not slip through as the
// plain control character.
TEST(BrowserKeys, EnterEscBackspaceAndTabAreTheirControlCharacters) {
  ExpectTable({
      {"Enter", "Enter", kNone, Char(13)},
      {"Enter", "NumpadEnter", kNone, Char(13)},
      {"Escape", "Escape", kNone, Char(27)},
      {"Backspace", "Backspace", kNone, Char(8)},
      {"Tab", "Tab", kNone, Char(9)},
      {"Tab", "Tab", kShift, Ext(15)},
      {"Escape", "Escape", kAlt, kNoKey},
      {"Enter", "Enter", kAlt, kNoKey},
  });
}

// CP437 has pictures at the control codes too, so a plain table lookup would turn a typed arrow
// into Esc. Text of more than one character gives no key either.
TEST(BrowserKeys, TypedCharactersBecomeCodePage437) {
  ExpectTable({
      {"a", "KeyA", kNone, Char('a')},
      {"A", "KeyA", kShift, Char('A')},
      {"1", "Digit1", kNone, Char('1')},
      {"?", "Slash", kShift, Char('?')},
      {" ", "Space", kNone, Char(' ')},
      {"~", "Backquote", kShift, Char('~')},
      {"\xC3\xAB", "KeyE", kNone, Char(137)},    // ë
      {"\xC3\x89", "KeyE", kShift, Char(144)},   // É
      {"\xC2\xBD", "Digit5", kNone, Char(171)},  // ½
      {"\xE2\x82\xAC", "KeyE", kNone, kNoKey},   // € has no CP437 code
      {"\xE2\x86\x90", "KeyY", kNone, kNoKey},   // ← would be Esc (27)
      {"\xE2\x99\xAA", "KeyM", kNone, kNoKey},   // ♪ would be Enter (13)
      {"\xE2\x8C\x82", "KeyH", kNone, kNoKey},   // ⌂ would be Del (127)
      {"ab", "KeyA", kNone, kNoKey},
  });
}

// Scan codes run along each row of keys: Q is 16 and P, nine places on, 25; A is 30 and J, six on,
// 36. The digits start at 120 for 1, with 0 after 9 at 129. Only the code field may be used for
// this, as the AZERTY row shows.
TEST(BrowserKeys, AltWithALetterOrDigitIsItsScanCodeByPlaceOnTheKeyboard) {
  ExpectTable({
      {"q", "KeyQ", kAlt, Ext(16)},
      {"p", "KeyP", kAlt, Ext(25)},
      {"a", "KeyA", kAlt, Ext(30)},
      {"l", "KeyL", kAlt, Ext(38)},
      {"z", "KeyZ", kAlt, Ext(44)},
      {"m", "KeyM", kAlt, Ext(50)},
      {"J", "KeyJ", kAlt | kShift, Ext(36)},
      {"a", "KeyQ", kAlt, Ext(16)},  // AZERTY: the key in Q's place
      {"1", "Digit1", kAlt, Ext(120)},
      {"9", "Digit9", kAlt, Ext(128)},
      {"0", "Digit0", kAlt, Ext(129)},
      {"-", "Minus", kAlt, Ext(130)},
      {"=", "Equal", kAlt, Ext(131)},
      {",", "Comma", kAlt, kNoKey},
      {"9", "Numpad9", kAlt, kNoKey},
      {" ", "Space", kAlt, kNoKey},
  });
}

// Ctrl and Meta also take away keys that have a scan code of their own, such as F5 and PageDown.
// Names like "Dead" and "Shift" are longer than one character and must not be taken for typed
// text.
TEST(BrowserKeys, CtrlAndMetaShortcutsAndModifiersAloneAreNoKeys) {
  ExpectTable({
      {"c", "KeyC", kCtrl, kNoKey},
      {"r", "KeyR", kCtrl, kNoKey},
      {"PageDown", "PageDown", kCtrl, kNoKey},
      {"F5", "F5", kCtrl, kNoKey},
      {"v", "KeyV", kMeta, kNoKey},
      {"Backspace", "Backspace", kMeta, kNoKey},
      // Ctrl and Alt are AltGr only without Meta: with it, a shortcut
      {"@", "KeyQ", kCtrl | kAlt | kMeta, kNoKey},
      {"q", "KeyQ", kCtrl | kAlt | kMeta, kNoKey},
      {"Shift", "ShiftLeft", kShift, kNoKey},
      {"Control", "ControlLeft", kCtrl, kNoKey},
      {"Alt", "AltLeft", kAlt, kNoKey},
      {"CapsLock", "CapsLock", kNone, kNoKey},
      {"Dead", "BracketLeft", kNone, kNoKey},
      {"Unidentified", "", kNone, kNoKey},
  });
}

// Browsers can report AltGr as Ctrl and Alt together. The typed character then wins over Alt's
// scan code, so "q" is the letter and not 16; F9 types nothing and gives no key, not Alt's 112.
TEST(BrowserKeys, AltGraphCharactersAreTyped) {
  ExpectTable({
      {"@", "KeyQ", kCtrl | kAlt, Char('@')},
      {"\xC2\xA3", "Digit3", kCtrl | kAlt, Char(156)},  // £
      {"q", "KeyQ", kCtrl | kAlt, Char('q')},
      {"F9", "F9", kCtrl | kAlt, kNoKey},
  });
}

}  // namespace
}  // namespace rooster::platform::web
