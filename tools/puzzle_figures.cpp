// Prints figures of numbered puzzles in a pseudo-terminal: the time from
// starting `rooster --puzzle N` to its drawn game screen (start to menu, and
// the key "1" to the game screen), and the bytes the record takes per game.
// One line per figure.
//
// Usage: e2e_puzzle_figures [path-to-rooster]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

using Seconds = std::chrono::duration<double>;
constexpr int kRuns = 10;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Run(const std::string& program) {
  std::vector<double> toMenu;
  std::vector<double> toGame;
  const std::string stateHome = FreshStateHome();
  int games = 0;
  for (int run = 0; run < kRuns; ++run) {
    PtyOptions options = GameOptions({"--puzzle", std::to_string(4711 + run)});
    options.environment["XDG_STATE_HOME"] = stateHome;
    const auto start = Clock::now();
    PtyTerminal terminal(program, options);
    if (!terminal.WaitUntil([&] { return terminal.Text(20, 30, 21) == kMenuPrompt; })) {
      std::fprintf(stderr, "the menu never showed:\n%s\n", terminal.ScreenDump().c_str());
      return 1;
    }
    const auto menu = Clock::now();
    terminal.WaitUntilIdle();  // the menu's discard of keys typed ahead is over
    const auto keyTyped = Clock::now();
    terminal.Send("1");
    // Until the screen shows it, not until the program is idle after it.
    if (!terminal.WaitUntil([&] { return terminal.Text(6, 58, 13) == "Strafpunten :"; })) {
      std::fprintf(stderr, "the game screen never showed:\n%s\n", terminal.ScreenDump().c_str());
      return 1;
    }
    const auto game = Clock::now();
    toMenu.push_back(Seconds(menu - start).count());
    toGame.push_back(Seconds(game - keyTyped).count());
    terminal.WaitUntilIdle();
    terminal.Send(std::string(kEscape));
    terminal.WaitForText("Spel afbreken? (J/N)");
    terminal.Send("J");
    WaitForMenu(terminal);
    terminal.Send("9");
    terminal.WaitForExit();
    ++games;
  }
  const auto bytes =
      std::filesystem::file_size(std::filesystem::path(stateHome) / "rooster" / "uitslagen.txt");
  std::printf("start of rooster --puzzle N to the drawn menu: %.0f ms (median of %d)\n",
              Median(toMenu) * 1000, kRuns);
  std::printf("key 1 to the drawn game screen of puzzle N: %.1f ms (median of %d)\n",
              Median(toGame) * 1000, kRuns);
  std::printf("start of rooster --puzzle N to its drawn game screen (the two above): %.0f ms\n",
              (Median(toMenu) + Median(toGame)) * 1000);
  std::printf("record: %.1f bytes per game (%d games, %ju bytes)\n",
              static_cast<double>(bytes) / games, games, static_cast<std::uintmax_t>(bytes));
  std::filesystem::remove_all(stateHome);
  return 0;
}

}  // namespace
}  // namespace rooster::e2e

int main(int argc, char** argv) {
  return rooster::e2e::Run(argc > 1 ? argv[1] : rooster::e2e::RoosterBinary());
}
