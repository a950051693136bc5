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

// A line read as asked: what the run is to do, with the rest at its defaults
// unless the row says otherwise.
struct Accepted {
  std::vector<std::string_view> arguments;
  std::int64_t now;
  Task task;
  int firstPuzzle;
  DisplayChoices display = {};
  Place place = Place::kChosenByStart;
};

// A line refused in one message: its exit status and a part of the message.
struct Refusal {
  std::vector<std::string_view> arguments;
  std::int64_t now;
  int exitNow;
  std::string_view error;
};

constexpr int kRandom = kRandomPuzzle;
constexpr auto kPlay = Task::kPlay;
constexpr DisplayChoices kMono{true, false, false};

const Accepted kAccepted[] = {
    {{}, kSomeDay, kPlay, kRandom},
    {{"--venster"}, kSomeDay, kPlay, kRandom, {}, Place::kWindow},
    {{"--window", "--terminal"}, kSomeDay, kPlay, kRandom, {}, Place::kTerminal},
    {{"--zwart-wit", "--stil", "--eigen-kleuren"}, kSomeDay, kPlay, kRandom, {true, true, true}},
    {{"--silent"}, kSomeDay, kPlay, kRandom, {false, true, false}},
    {{"--puzzel", "4711", "--mono"}, kSomeDay, kPlay, 4711, kMono},
    {{"--uitslagen"}, kSomeDay, Task::kResults, kRandom},
    {{"--print", "4711"}, kSomeDay, Task::kPrint, 4711},
    // --print without a number of its own prints the one --today or --puzzle chooses.
    {{"--afdrukken", "--today"}, Utc(2025, 1, 1, 23, 30), Task::kPrint, 2},
    {{"--puzzel", "724", "--print"}, kSomeDay, Task::kPrint, 724},
    // --help and --version end the reading at once, whatever follows them.
    {{"--help", "--bogus"}, kSomeDay, Task::kHelp, kRandom},
    {{"--mono", "--hulp", "--puzzle"}, kSomeDay, Task::kHelp, kRandom, kMono},
    {{"--versie", "--today", "--today"}, kSomeDay, Task::kVersion, kRandom},
    {{"--help", "--today"}, Utc(2024, 6, 1, 12, 0), Task::kHelp, kRandom},
    // The puzzle of the day follows the date in the Netherlands, not in UTC:
    // 23:30 UTC is already the next day there, in winter and in summer.
    {{"--vandaag"}, Utc(2024, 12, 31, 23, 30), kPlay, 1},
    {{"--today"}, Utc(2025, 1, 1, 23, 30), kPlay, 2},
    {{"--today"}, Utc(2025, 6, 30, 22, 30), kPlay, 182},
    {{"--today"}, Utc(2025, 6, 30, 21, 30), kPlay, 181},
    {{"--today"},
     DaysFromCivil(DayOfPuzzle(kLastPuzzleNumber)) * 86400 + 12 * 3600,
     kPlay,
     kLastPuzzleNumber},
    // GNU's --option=value.
    {{"--puzzle=4711", "--mono"}, kSomeDay, kPlay, 4711, kMono},
    {{"--puzzel=12"}, kSomeDay, kPlay, 12},
};

const Refusal kRefusals[] = {
    {{"--print"}, kSomeDay, 2, "--print verwacht"},
    {{"--print", "1000000"}, kSomeDay, 2, ", niet '1000000'"},
    {{"--print", "5", "--today"}, kSomeDay, 2, "gaan niet samen"},
    {{"--today"}, Utc(2024, 12, 31, 22, 59), 1, "voor 1 januari 2025"},
    {{"--today"},
     DaysFromCivil(DayOfPuzzle(kLastPuzzleNumber)) * 86400 + 86400,
     1,
     "er is geen puzzel van de dag meer"},
    // Wrong arguments: told in one line, exit status 2.
    {{"--mono", "--bogus"}, kSomeDay, 2, "Onbekende optie '--bogus'"},
    {{"--puzzle"}, kSomeDay, 2, "--puzzle verwacht een puzzelnummer van 1 tot en met 999999 (zie"},
    {{"--puzzel", "0"}, kSomeDay, 2, ", niet '0'"},
    {{"--puzzle", "5", "--today"}, kSomeDay, 2, "gaan niet samen"},
    {{"--puzzle", "5", "--puzzel", "6"}, kSomeDay, 2, "gaan niet samen"},
};

std::string Joined(const std::vector<std::string_view>& arguments) {
  std::string text;
  for (std::string_view argument : arguments) text += std::string(argument) + " ";
  return text;
}

TEST(ParseCommandLine, ReadsEachArgumentList) {
  for (const Accepted& c : kAccepted) {
    SCOPED_TRACE(Joined(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments, c.now);
    EXPECT_EQ(line.exitNow, std::nullopt);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.task, c.task);
    EXPECT_EQ(line.place, c.place);
    EXPECT_EQ(line.display, c.display);
    EXPECT_EQ(line.firstPuzzle, c.firstPuzzle);
  }
}

TEST(ParseCommandLine, RefusesEachWrongArgumentListInOneMessage) {
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(Joined(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments, c.now);
    EXPECT_EQ(line.exitNow, c.exitNow);
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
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
