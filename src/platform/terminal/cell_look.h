// How a PC screen cell looks on a terminal: the PC's colour numbers put into
// the order terminals use, or, without colour, the monochrome adapter's
// reverse video and intensity.
#pragma once

#include <cstdint>

namespace rooster::platform {

enum class ColourDepth {
  kNone,     // monochrome: no colour attributes at all
  kEight,    // eight colours; bright foregrounds through bold
  kSixteen,  // sixteen colours for the foreground
};

// Terminal colour numbers are those of ANSI and curses: 0 black, 1 red,
// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; 8-15 bright.
struct CellLook {
  int foreground = -1;  // -1 without colour
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// The terminal colour for PC colour 0-15 (the PC's brown is the terminal's
// dark yellow; 8-15 keep their brightness).
int TerminalColour(int pcColour);

// The look of a cell attribute (background * 16 + foreground; the blink bit is
// ignored here, as the front end blinks cells itself).
CellLook LookOf(std::uint8_t attribute, ColourDepth depth);

}  // namespace rooster::platform
