#include "screen/title_screen.h"

#include <string>

#include "platform/cp437.h"

namespace rooster {

namespace {

constexpr int kPanelPair = 3;
constexpr int kFramePair = 1;

void UseBorderColour(Console& console) {
  if (console.VideoSegment == kMonochromeSegment)
    console.SetColour(15, 0);
  else
    console.UsePair(kFramePair);
}

void PrintAt(Console& console, int row, int column, std::string_view text) {
  console.Locate(row, column);
  console.Print(text);
}

}  // namespace

void DrawBackdrop(Console& console) {
  console.SetColour(15, 0);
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
  console.UsePair(kPanelPair);
  const std::string blanks(71, ' ');
  for (int row = 3; row <= 22; ++row) PrintAt(console, row, 5, blanks);
}

void DrawBanner(Console& console) { console.UsePair(kPanelPair); }

void DrawTitleScreen(Console& console) {
  DrawBackdrop(console);
  DrawBanner(console);
}

void Beep(Console& console) { console.Tone(200, 2); }

}  // namespace rooster
