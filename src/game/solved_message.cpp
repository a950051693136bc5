#include "game/solved_message.h"

#include <string>
#include <string_view>

#include "screen/title_screen.h"

namespace rooster {

// FormatNumber never cuts a total wider than its four columns, so a five-digit
// total is shown whole and merely runs one column further right.
void ShowSolvedMessage(Console& console, const PuzzleModel& model) {
  DrawTitleScreen(console);
  using namespace layout::solved;
  console.UsePair(layout::kPanelPair);
  PrintAt(console, kMessageRow, kMessageColumn,
          "D E   O P L O S S I N G   I S   K O R R E K T   ! ! !");
  PrintAt(console, kTotalRow, kTotalColumn,
          "Strafpunten :" + FormatNumber("####", model.PenaltyPoints));
  console.Locate(kPromptRow, kTotalColumn);
  console.PrintLine("Druk op een toets");
  console.DiscardWaitingKeys();
  while (console.ReadKey().empty()) {
  }
}

}  // namespace rooster
