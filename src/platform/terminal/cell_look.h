// How a PC screen cell looks on a terminal: the PC's own colours where the
// terminal can show them, else the PC's colour numbers put into the order
// terminals use, or, without colour, the monochrome adapter's reverse video
// and intensity.
#pragma once

#include <cstdint>
#include <string_view>

namespace rooster::platform {

enum class ColourDepth {
  kNone,     // monochrome: no colour attributes at all
  kEight,    // the terminal's eight colours; bright foregrounds through bold,
             // and never in the colour of their background
  kSixteen,  // the terminal's sixteen colours
  k256,      // the VGA colours as the nearest of the 256-colour cube and grey ramp
  kDirect,   // the VGA colours exactly, as 24-bit colour
};

// The colour numbers a cell is drawn with, by depth:
// - eight and sixteen colours: those of ANSI and curses: 0 black, 1 red,
//   2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; 8-15 bright;
// - 256 colours: entries 16-255 of the xterm 256-colour palette;
// - direct colour: the VGA colour as 0xRRGGBB.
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

// The entry of the 256-colour palette nearest to 0xRRGGBB, by squared
// distance in RGB, among the colour cube (16-231) and the grey ramp
// (232-255). Entries 0-15 are never chosen: they are the user's theme.
int Nearest256Colour(std::uint32_t rgb);

// The look of a cell attribute (background * 16 + foreground; the blink bit is
// ignored here, as the front end blinks cells itself).
CellLook LookOf(std::uint8_t attribute, ColourDepth depth);

// What the program knows of the terminal's colours when it starts.
struct ColourFacts {
  bool monochromeWanted = false;  // --mono, or NO_COLOR
  bool themeWanted = false;       // the player keeps the terminal's own palette
  bool hasColours = false;        // curses could start colour
  int colours = 0;                // COLORS
  int pairs = 0;                  // COLOR_PAIRS
  // The entry is the program's own with 24-bit colour: ncurses then takes
  // the colours of a pair as 24-bit values.
  bool describesDirectColour = false;
};

// The depth to draw with. Every foreground on every background needs
// 16 x 8 colour pairs besides pair 0.
ColourDepth ChooseColourDepth(const ColourFacts& facts);

// COLORTERM of "truecolor" or "24bit": the terminal takes 24-bit colour.
bool SaysDirectColour(std::string_view colorTerm);

}  // namespace rooster::platform
