#include "platform/terminal/cell_look.h"

namespace rooster::platform {

namespace {

constexpr int kLightGrey = 7;
constexpr int kBright = 8;

}  // namespace

int TerminalColour(int pcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, light grey.
  constexpr int kTerminalOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTerminalOrder[pcColour & 7] + (pcColour & kBright);
}

CellLook LookOf(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool bright = foreground >= kBright;
  CellLook look;
  switch (depth) {
    case ColourDepth::kNone:
      look.bold = bright;
      look.reverse = background == kLightGrey;
      break;
    case ColourDepth::kEight:
      look.foreground = TerminalColour(foreground & 7);
      look.background = TerminalColour(background);
      look.bold = bright;
      break;
    case ColourDepth::kSixteen:
      look.foreground = TerminalColour(foreground);
      look.background = TerminalColour(background);
      break;
  }
  return look;
}

}  // namespace rooster::platform
