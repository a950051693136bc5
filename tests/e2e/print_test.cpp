// Puzzles on paper from the real binary: no terminal or display needed, and
// the days a daily player prints are fit for daily play.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "captured_run.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

using Answers = std::array<std::string, 6>;

Answers AnswersOnTheSheet(const std::string& html) {
  Answers answers;
  const std::regex line("<p class=\"antwoord\">([1-6])\\. ([A-Z]{5})</p>");
  int found = 0;
  for (auto m = std::sregex_iterator(html.begin(), html.end(), line); m != std::sregex_iterator();
       ++m, ++found)
    answers[std::stoi((*m)[1]) - 1] = (*m)[2];
  EXPECT_EQ(found, 6);
  return answers;
}

TEST(Print, APuzzleIsOnePageOnStandardOutputWithoutATerminalOrADisplay) {
  const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {"--afdrukken", "4711"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.standardOutput.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(AnswersOnTheSheet(run.standardOutput),
            (Answers{"KAJAK", "REGIE", "TONEN", "KORST", "JAGEN", "KLEIN"}));
  // With --today, the day's puzzle and its date; 1 January 2025 had the first.
  const CapturedRun today = RunWithoutTerminal(RoosterBinary(), {"--print", "--today"});
  EXPECT_EQ(today.exitStatus, 0);
  EXPECT_NE(today.standardOutput.find(", de puzzel van "), std::string::npos);
}

// Two years of days from 1 January 2027 (puzzle 731), as a player who prints
// every day's puzzle meets them.
TEST(Print, TwoYearsOfDaysShowNoWordTwiceNoEarlyReturnAndNoRepeatedDay) {
  constexpr int kFirst = 731;
  constexpr int kDays = 730;
  std::map<std::string, int> lastDay;
  std::set<std::vector<std::string>> days;
  for (int day = kFirst; day < kFirst + kDays; ++day) {
    SCOPED_TRACE(day);
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {"--print", std::to_string(day)});
    ASSERT_EQ(run.exitStatus, 0);
    const Answers answers = AnswersOnTheSheet(run.standardOutput);
    std::vector<std::string> sorted(answers.begin(), answers.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a word twice";
    EXPECT_TRUE(days.insert(sorted).second) << "the same six answers as an earlier day";
    for (const std::string& answer : answers) {
      if (const auto last = lastDay.find(answer); last != lastDay.end()) {
        EXPECT_GT(day - last->second, 60) << answer << " back after " << day - last->second;
      }
      lastDay[answer] = day;
    }
  }
}

}  // namespace
}  // namespace rooster::e2e
