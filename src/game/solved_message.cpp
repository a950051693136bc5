#include "game/solved_message.h"

#include <string>
#include <string_view>

#include "screen/title_screen.h"

namespace rooster {

namespace {

constexpr int kPanelPair = 3;

}  // namespace

// FormatNumber never cuts a total wider than its four columns, so a five-digit
// total is shown whole and merely runs one column further right.
void ShowSolvedMessage(Console& console, const PuzzleModel& model) {
  DrawTitleScreen(console);
  console.UsePair(kPanelPair);
  PrintAt(console, 15, 15, "D E   O P L O S S I N G   I S   K O R R E K T   ! ! !");
  PrintAt(console, 17, 32, "Strafpunten :" + FormatNumber("####", model.PenaltyPoints));
  console.Locate(20, 32);
  console.PrintLine("Druk op een toets");
  console.DiscardWaitingKeys();
  while (console.ReadKey().empty()) {
  }
}

}  // namespace rooster
