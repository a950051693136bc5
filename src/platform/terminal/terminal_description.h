// What the terminal's terminfo entry says, for the ncurses screen that is
// current: its key strings, whether it takes 24-bit colour, and its keypad
// modes. Kept apart because <term.h> turns every capability name into a macro.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/colour_entry.h"
#include "platform/terminal/key_decoder.h"

namespace rooster::platform {

// The strings the entry names for the PC's keys (kdch1, kich1, khome, kend,
// kpp, knp, the arrows, kf1-kf10), in application keypad mode. Only those
// that start with ESC: a single byte or a printable character would swallow
// typed text.
KeyStrings DescribedKeyStrings();

// The entry is the program's own direct-colour entry: it takes colours as
// 24-bit values, written in the form every terminal reads.
bool DescribesDirectColour();

// What the entry of that type says of its colours; all zero where the
// database has no such entry.
EntryColourFacts ColourFactsOf(const std::string& type);

// The keypad in application mode (smkx) or back in its normal mode (rmkx),
// where the entry names them; the key strings hold only in application mode.
void TransmitKeypad(bool on);

// The entry's string capability of that name; nullptr where the entry lacks
// it or the name is no string capability.
const char* StringCapability(const char* name);

// To the terminal, between ncurses' updates of the screen; a byte that cannot
// be written is let go, as none of these is worth a failure.
void WriteToTerminal(std::string_view bytes);

}  // namespace rooster::platform
