// The command line: every option with its Dutch alias, the text --help shows,
// and the reading of the arguments into what the run is asked to do. Shared by
// the desktop program and the page, which passes the puzzle of its address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/puzzle_number.h"

namespace rooster {

inline constexpr int kFailureStatus = 1;
inline constexpr int kUsageErrorStatus = 2;

enum class Place { kChosenByStart, kTerminal, kWindow };
enum class Task { kPlay, kHelp, kVersion, kResults, kPrint };

// How the screen is shown, whichever front end shows it.
struct DisplayChoices {
  bool forceMonochrome = false;
  bool silent = false;
  bool themeColours = false;  // the terminal's own palette for the 16 colours
  bool operator==(const DisplayChoices&) const = default;
};

struct CommandLine {
  Task task = Task::kPlay;
  Place place = Place::kChosenByStart;
  DisplayChoices display;
  int firstPuzzle = kRandomPuzzle;  // or the number of the first game
  bool today = false;               // firstPuzzle is the puzzle of the day
  // Set when the arguments alone settle the run, with the one line to tell on
  // standard error ("" for none).
  std::optional<int> exitNow;
  std::string error;
};

// The arguments after the program's name. `now` (seconds since 1970 UTC) is
// the moment whose Dutch date --today plays the puzzle of.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments, std::int64_t now);
std::vector<std::string_view> ArgumentsOf(int argc, char** argv);

// What --help shows, every line within 80 columns.
std::string Usage();

}  // namespace rooster
