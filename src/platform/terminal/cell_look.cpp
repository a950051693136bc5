#include "platform/terminal/cell_look.h"

#include <array>

#include "platform/vga_palette.h"

namespace rooster::platform {

namespace {

constexpr int kLightGrey = 7;
constexpr int kBright = 8;
constexpr int kPairsNeeded = 16 * 8 + 1;

// The xterm 256-colour palette: a 6 x 6 x 6 cube from entry 16, a ramp of 24
// greys from entry 232.
constexpr std::array<int, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreys = 24;

int Red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// The root is not needed, since distances are only compared. The largest possible sum, 195075,
// fits an int easily.
int SquaredDistance(std::uint32_t rgb, int red, int green, int blue) {
  const int r = Red(rgb) - red;
  const int g = Green(rgb) - green;
  const int b = Blue(rgb) - blue;
  return r * r + g * g + b * b;
}

constexpr int kDirectColours = 1 << 24;

int DirectColour(int pcColour) {
  return static_cast<int>(kVgaPalette[static_cast<std::size_t>(pcColour)]);
}

// A bright foreground on the background of its own base colour is text the
// PC shows (white on light grey, yellow on brown), and that bold alone cannot
// show where bold is not drawn bright: it would be invisible. Black or light
// grey, whichever stands out from the background, keeps it readable.
int ReadableEightColourForeground(int pcForeground, int pcBackground) {
  constexpr int kBlack = 0;
  const bool bright = pcForeground >= kBright;
  if (!bright || (pcForeground & 7) != pcBackground) return TerminalColour(pcForeground & 7);
  // green, cyan, brown and light grey are the light backgrounds
  const bool lightBackground = pcBackground == 2 || pcBackground == 3 || pcBackground >= 6;
  return TerminalColour(lightBackground ? kBlack : kLightGrey);
}

// The terminals' own palettes make their bright white and their white nearly
// the same (1.02 : 1 in konsole, 1.26 : 1 in xterm, 1.40 : 1 in alacritty,
// against the VGA's 2.32 : 1): the PC's white on light grey, the clue box,
// would be unreadable in every one of them. Black on it is readable in all.
int ThemeForeground(int pcForeground, int pcBackground) {
  constexpr int kWhite = 15;
  if (pcForeground == kWhite && pcBackground == kLightGrey) return TerminalColour(0);
  return TerminalColour(pcForeground);
}

}  // namespace

// The two orders differ by exchanging bits 0 and 2, blue and red. PC 12, bright red, has low bits
// 4, which map to 1, and the brightness bit makes it 9.
int TerminalColour(int pcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, light grey.
  constexpr int kTerminalOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTerminalOrder[pcColour & 7] + (pcColour & kBright);
}

int Nearest256Colour(std::uint32_t rgb) {
  int best = kCubeStart;
  int bestDistance = SquaredDistance(rgb, 0, 0, 0);
  auto consider = [&](int entry, int red, int green, int blue) {
    const int distance = SquaredDistance(rgb, red, green, blue);
    // The strict comparison keeps the earlier entry on a tie, so the cube wins over the grey ramp.
    if (distance < bestDistance) {
      best = entry;
      bestDistance = distance;
    }
  };
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        consider(kCubeStart + 36 * r + 6 * g + b, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  for (int i = 0; i < kGreys; ++i) {
    // The ramp runs from 8 to 238. For 0xAAAAAA the closest cube grey is 175, at distance 75, but
    // level 168 is at distance 12, so entry 248 wins.
    const int level = 8 + 10 * i;
    consider(kGreyStart + i, level, level, level);
  }
  return best;
}

namespace {

// The entries for the 16 VGA colours, worked out once: every drawn cell asks.
int Nearest256OfPcColour(int pcColour) {
  static const std::array<int, 16> kNearest = [] {
    std::array<int, 16> nearest{};
    for (std::size_t pc = 0; pc < nearest.size(); ++pc)
      nearest[pc] = Nearest256Colour(kVgaPalette[pc]);
    return nearest;
  }();
  return kNearest[static_cast<std::size_t>(pcColour)];
}

}  // namespace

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
      look.foreground = ReadableEightColourForeground(foreground, background);
      look.background = TerminalColour(background);
      look.bold = bright;
      break;
    case ColourDepth::kSixteen:
      look.foreground = ThemeForeground(foreground, background);
      look.background = TerminalColour(background);
      break;
    case ColourDepth::k256:
      look.foreground = Nearest256OfPcColour(foreground);
      look.background = Nearest256OfPcColour(background);
      break;
    case ColourDepth::kDirect:
      look.foreground = DirectColour(foreground);
      look.background = DirectColour(background);
      break;
  }
  return look;
}

// The tests go from the most to the least demanding, and whatever fails them falls through to
// eight colours. A wish for the terminal's own theme rules out both depths that use VGA colours.
ColourDepth ChooseColourDepth(const ColourFacts& facts) {
  if (facts.monochromeWanted || !facts.hasColours || facts.colours < 8 || facts.pairs < 2)
    return ColourDepth::kNone;
  const bool everyPair = facts.pairs >= kPairsNeeded;
  if (!facts.themeWanted && everyPair && facts.colours >= kDirectColours &&
      facts.describesDirectColour)
    return ColourDepth::kDirect;
  // Exactly 256, because the entry numbers are those of that palette. A count such as 88 goes on
  // to the sixteen-colour test.
  if (!facts.themeWanted && everyPair && facts.colours == 256) return ColourDepth::k256;
  // Direct-colour terminals number only their first eight colours the ANSI way.
  if (everyPair && facts.colours >= 16 && facts.colours <= 256) return ColourDepth::kSixteen;
  return ColourDepth::kEight;
}

bool SaysDirectColour(std::string_view colorTerm) {
  return colorTerm == "truecolor" || colorTerm == "24bit";
}

}  // namespace rooster::platform
