/*
 * Wipes the part of the panel below the banner, writes the three choices there and polls the
 * keyboard until one of them is pressed. The choice is stored only at the very end, so a call left
 * by an exception leaves MenuChoice as it was.
 */
#include "shell/menu.h"

#include <string>
#include <string_view>

#include "screen/title_screen.h"

namespace rooster {

namespace {

constexpr int kPanelLeft = 5;
constexpr int kPanelWidth = 71;
constexpr int kFirstMenuRow = 10;  // below the banner
constexpr int kLastMenuRow = 22;

void ClearBelowBanner(Console& console) {
  const std::string blanks(kPanelWidth, ' ');
  for (int row = kFirstMenuRow; row <= kLastMenuRow; ++row) {
    console.Locate(row, kPanelLeft);
    console.Print(blanks);
  }
}

void DrawMenu(Console& console) {
  console.UsePair(layout::kPanelPair);
  ClearBelowBanner(console);
  console.Locate(15, 27);
  console.PrintLine("1. Rooster-raadselspelen spelen");
  console.Locate(16, 27);
  console.PrintLine("2. Instrukties");
  console.Locate(17, 27);
  console.PrintLine("9. Einde programma");
  console.Locate(20, 30);
  console.Print("Kies een mogelijkheid");
}

bool IsChoice(const std::string& key) { return key == "1" || key == "2" || key == "9"; }

// Every other key is refused with a beep; a poll that finds no key waits on.
std::string AwaitChoice(Console& console) {
  std::string key;
  while (!IsChoice(key)) {
    key = console.ReadKey();
    if (!IsChoice(key) && !key.empty()) {
      Beep(console);
      key.clear();
    }
  }
  return key;
}

}  // namespace

void ShowMainMenu(Program& program) {
  DrawMenu(program.console);
  // Keys typed before the menu stood on the screen must not choose from it.
  program.console.DiscardWaitingKeys();
  // AwaitChoice returns only one-digit strings, so the index is valid: "9" gives 9.
  program.MenuChoice = AwaitChoice(program.console)[0] - '0';
}

}  // namespace rooster
