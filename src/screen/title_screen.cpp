#include "screen/title_screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace rooster {

namespace {

// ROOSTER RAADSELSPEL in a three-column block font, one blank column between
// letters. In that font alone the name needs at least 71 columns, two more
// than the banner has, with no room left to part the words; so E and L, open
// on the right anyway, are two columns wide, which leaves four blank columns
// between the words and keeps them apart at a glance.
constexpr std::size_t kBannerWidth = 69;
constexpr int kBannerTop = 5;
constexpr int kBannerLeft = 6;
// clang-format off
constexpr std::array<std::string_view, 5> kBannerRows = {
    "▓▓  ▓▓▓ ▓▓▓ ▓▓▓ ▓▓▓ ▓▓ ▓▓     ▓▓  ▓▓▓ ▓▓▓ ▓▓  ▓▓▓ ▓▓ ▓  ▓▓▓ ▓▓▓ ▓▓ ▓ "_cp437,
    "▓ ▓ ▓ ▓ ▓ ▓ ▓    ▓  ▓  ▓ ▓    ▓ ▓ ▓ ▓ ▓ ▓ ▓ ▓ ▓   ▓  ▓  ▓   ▓ ▓ ▓  ▓ "_cp437,
    "▓▓  ▓ ▓ ▓ ▓ ▓▓▓  ▓  ▓▓ ▓▓     ▓▓  ▓▓▓ ▓▓▓ ▓ ▓ ▓▓▓ ▓▓ ▓  ▓▓▓ ▓▓▓ ▓▓ ▓ "_cp437,
    "▓ ▓ ▓ ▓ ▓ ▓   ▓  ▓  ▓  ▓ ▓    ▓ ▓ ▓ ▓ ▓ ▓ ▓ ▓   ▓ ▓  ▓    ▓ ▓   ▓  ▓ "_cp437,
    "▓ ▓ ▓▓▓ ▓▓▓ ▓▓▓  ▓  ▓▓ ▓ ▓    ▓ ▓ ▓ ▓ ▓ ▓ ▓▓  ▓▓▓ ▓▓ ▓▓ ▓▓▓ ▓   ▓▓ ▓▓"_cp437,
};
// clang-format on
static_assert(std::all_of(kBannerRows.begin(), kBannerRows.end(),
                          [](std::string_view row) { return row.size() == kBannerWidth; }));

// Centred in the bottom shade row, which it interrupts.
constexpr int kCaptionRow = 24;
constexpr int kCaptionColumn = 27;
constexpr std::string_view kCaption = " Een Nederlands woordspel ";
static_assert(kCaption.size() <= 26);

void UseBorderColour(Console& console) {
  if (console.VideoSegment == kMonochromeSegment)
    console.SetColour(layout::kMonochromeTitleFrame);
  else
    console.UsePair(layout::kTitleFramePair);
}

}  // namespace

void DrawBackdrop(Console& console) {
  console.SetColour(layout::kClearedScreen);
  console.ClearScreen();
  UseBorderColour(console);
  const std::string shadeRow(79, '\xB0');
  PrintAt(console, 1, 1, shadeRow);
  PrintAt(console, 2, 1,
          "░░░╔═══════════════════════════════════════════════════════════════════════╗░░░"_cp437);
  for (int row = 3; row <= 22; ++row) {
    PrintAt(console, row, 1, "░░░║"_cp437);
    PrintAt(console, row, 76, "║░░░"_cp437);
  }
  PrintAt(console, 23, 1,
          "░░░╚═══════════════════════════════════════════════════════════════════════╝░░░"_cp437);
  PrintAt(console, 24, 1, shadeRow);
  console.UsePair(layout::kPanelPair);
  const std::string blanks(71, ' ');
  for (int row = 3; row <= 22; ++row) PrintAt(console, row, 5, blanks);
}

void DrawBanner(Console& console) {
  console.UsePair(layout::kPanelPair);
  for (int i = 0; i < static_cast<int>(kBannerRows.size()); ++i) {
    console.Locate(kBannerTop + i, kBannerLeft);
    console.PrintLine(kBannerRows[i]);
  }
}

void DrawTitleScreen(Console& console) {
  DrawBackdrop(console);
  DrawBanner(console);
  console.SetColour(layout::kCaption);
  PrintAt(console, kCaptionRow, kCaptionColumn, kCaption);
}

void Beep(Console& console) { console.Tone(200, 2); }

}  // namespace rooster
