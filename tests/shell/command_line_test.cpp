#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "record/calendar.h"

namespace rooster {
namespace {

std::int64_t Utc(int year, int month, int day, int hour, int minute) {
  return DaysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60;
}

const std::int64_t kSomeDay = Utc(2026, 6, 1, 12, 0);

struct Case {
  std::vector<std::string_view> arguments;
  std::int64_t now;
  Task task;
  Place place;
  DisplayChoices display;
  int firstPuzzle;
  std::optional<int> exitNow;
  std::string_view error;  // a part of it; "" for no error
};

constexpr DisplayChoices kPlainDisplay{};
constexpr int kRandom = kRandomPuzzle;
constexpr auto kPlay = Task::kPlay;
constexpr auto kStart = Place::kChosenByStart;

const Case kCases[] = {
    {{}, kSomeDay, kPlay, kStart, kPlainDisplay, kRandom, std::nullopt, ""},
    {{"--venster"}, kSomeDay, kPlay, Place::kWindow, kPlainDisplay, kRandom, std::nullopt, ""},
    {{"--window", "--terminal"},
     kSomeDay,
     kPlay,
     Place::kTerminal,
     kPlainDisplay,
     kRandom,
     std::nullopt,
     ""},
    {{"--zwart-wit", "--stil", "--eigen-kleuren"},
     kSomeDay,
     kPlay,
     kStart,
     {true, true, true},
     kRandom,
     std::nullopt,
     ""},
    {{"--silent"}, kSomeDay, kPlay, kStart, {false, true, false}, kRandom, std::nullopt, ""},
    {{"--puzzel", "4711", "--mono"},
     kSomeDay,
     kPlay,
     kStart,
     {true, false, false},
     4711,
     std::nullopt,
     ""},
    {{"--uitslagen"}, kSomeDay, Task::kResults, kStart, kPlainDisplay, kRandom, std::nullopt, ""},
    {{"--print", "4711"}, kSomeDay, Task::kPrint, kStart, kPlainDisplay, 4711, std::nullopt, ""},
    // --print without a number of its own prints the one --today or --puzzle chooses.
    {{"--afdrukken", "--today"},
     Utc(2025, 1, 1, 23, 30),
     Task::kPrint,
     kStart,
     kPlainDisplay,
     2,
     std::nullopt,
     ""},
    {{"--puzzel", "724", "--print"},
     kSomeDay,
     Task::kPrint,
     kStart,
     kPlainDisplay,
     724,
     std::nullopt,
     ""},
    {{"--print"}, kSomeDay, kPlay, kStart, kPlainDisplay, kRandom, 2, "--print verwacht"},
    {{"--print", "1000000"},
     kSomeDay,
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     2,
     ", niet '1000000'"},
    {{"--print", "5", "--today"},
     kSomeDay,
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     2,
     "gaan niet samen"},
    // --help and --version end the reading at once, whatever follows them.
    {{"--help", "--bogus"},
     kSomeDay,
     Task::kHelp,
     kStart,
     kPlainDisplay,
     kRandom,
     std::nullopt,
     ""},
    {{"--mono", "--hulp", "--puzzle"},
     kSomeDay,
     Task::kHelp,
     kStart,
     {true, false, false},
     kRandom,
     std::nullopt,
     ""},
    {{"--versie", "--today", "--today"},
     kSomeDay,
     Task::kVersion,
     kStart,
     kPlainDisplay,
     kRandom,
     std::nullopt,
     ""},
    {{"--help", "--today"},
     Utc(2024, 6, 1, 12, 0),
     Task::kHelp,
     kStart,
     kPlainDisplay,
     kRandom,
     std::nullopt,
     ""},
    // The puzzle of the day follows the date in the Netherlands, not in UTC:
    // 23:30 UTC is already the next day there, in winter and in summer.
    {{"--vandaag"}, Utc(2024, 12, 31, 23, 30), kPlay, kStart, kPlainDisplay, 1, std::nullopt, ""},
    {{"--today"}, Utc(2025, 1, 1, 23, 30), kPlay, kStart, kPlainDisplay, 2, std::nullopt, ""},
    {{"--today"}, Utc(2025, 6, 30, 22, 30), kPlay, kStart, kPlainDisplay, 182, std::nullopt, ""},
    {{"--today"}, Utc(2025, 6, 30, 21, 30), kPlay, kStart, kPlainDisplay, 181, std::nullopt, ""},
    {{"--today"},
     Utc(2024, 12, 31, 22, 59),
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     1,
     "voor 1 januari 2025"},
    {{"--today"},
     DaysFromCivil(DayOfPuzzle(kLastPuzzleNumber)) * 86400 + 86400,
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     1,
     "er is geen puzzel van de dag meer"},
    {{"--today"},
     DaysFromCivil(DayOfPuzzle(kLastPuzzleNumber)) * 86400 + 12 * 3600,
     kPlay,
     kStart,
     kPlainDisplay,
     kLastPuzzleNumber,
     std::nullopt,
     ""},
    // GNU's --option=value.
    {{"--puzzle=4711", "--mono"},
     kSomeDay,
     kPlay,
     kStart,
     {true, false, false},
     4711,
     std::nullopt,
     ""},
    {{"--puzzel=12"}, kSomeDay, kPlay, kStart, kPlainDisplay, 12, std::nullopt, ""},
    // Wrong arguments: told in one line, exit status 2.
    {{"--mono", "--bogus"},
     kSomeDay,
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     2,
     "Onbekende optie '--bogus'"},
    {{"--puzzle"},
     kSomeDay,
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     2,
     "--puzzle verwacht een puzzelnummer van 1 tot en met 999999 (zie"},
    {{"--puzzel", "0"}, kSomeDay, kPlay, kStart, kPlainDisplay, kRandom, 2, ", niet '0'"},
    {{"--puzzle", "5", "--today"},
     kSomeDay,
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     2,
     "gaan niet samen"},
    {{"--puzzle", "5", "--puzzel", "6"},
     kSomeDay,
     kPlay,
     kStart,
     kPlainDisplay,
     kRandom,
     2,
     "gaan niet samen"},
};

std::string Joined(const std::vector<std::string_view>& arguments) {
  std::string text;
  for (std::string_view argument : arguments) text += std::string(argument) + " ";
  return text;
}

TEST(ParseCommandLine, ReadsEachArgumentList) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Joined(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments, c.now);
    EXPECT_EQ(line.exitNow, c.exitNow);
    if (c.error.empty()) {
      EXPECT_EQ(line.error, "");
    } else {
      EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
      continue;  // nothing else of a refused line is read
    }
    EXPECT_EQ(line.task, c.task);
    EXPECT_EQ(line.place, c.place);
    EXPECT_EQ(line.display, c.display);
    EXPECT_EQ(line.firstPuzzle, c.firstPuzzle);
  }
}

TEST(ParseCommandLine, TakesTheArgumentsAfterTheProgramsName) {
  char name[] = "rooster";
  char option[] = "--puzzle";
  char number[] = "12";
  char* argv[] = {name, option, number, nullptr};
  EXPECT_EQ(ArgumentsOf(3, argv), (std::vector<std::string_view>{"--puzzle", "12"}));
  EXPECT_EQ(ParseCommandLine(ArgumentsOf(3, argv), kSomeDay).firstPuzzle, 12);
}

// Meanings too long for one line fold at word ends under their own column.
TEST(Usage, FoldsWithinEightyColumnsUnderTheMeaningColumn) {
  std::istringstream lines(Usage());
  int folded = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    if (line.rfind(std::string(28, ' '), 0) == 0) {
      ++folded;
      EXPECT_NE(line[28], ' ') << line;
    }
  }
  EXPECT_GT(folded, 0);
  EXPECT_NE(Usage().find("  --puzzle N, --puzzel N    het eerste spel is puzzel N"),
            std::string::npos);
}

}  // namespace
}  // namespace rooster
