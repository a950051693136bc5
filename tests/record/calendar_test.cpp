// The Dutch calendar worked out from UTC, and the puzzle of the day.
#include "record/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rooster {
namespace {

std::int64_t Utc(int year, int month, int day, int hour, int minute, int second = 0) {
  return DaysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(Calendar, DaysCountFromTheFirstOfJanuary1970BothWays) {
  struct Case {
    CivilDate date;
    std::int64_t days;
  };
  const Case cases[] = {
      {{1970, 1, 1}, 0},     {{1969, 12, 31}, -1},  {{2000, 2, 29}, 11016}, {{2000, 3, 1}, 11017},
      {{2025, 1, 1}, 20089}, {{2100, 3, 1}, 47541}, {{1900, 3, 1}, -25508},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(DaysFromCivil(c.date), c.days);
    EXPECT_EQ(CivilFromDays(c.days), c.date);
  }
}

// Summer time begins and ends at 01:00 UTC on the last Sunday of March and of
// October, the same instant all over the European Union.
TEST(Calendar, DutchTimeFollowsTheEuropeanSummerTimeRule) {
  struct Case {
    std::int64_t utc;
    int offsetHours;
    CivilDate date;
    int hour;
  };
  const Case cases[] = {
      {Utc(2026, 3, 29, 0, 59, 59), 1, {2026, 3, 29}, 1},  // last Sunday of March 2026
      {Utc(2026, 3, 29, 1, 0), 2, {2026, 3, 29}, 3},
      {Utc(2026, 10, 25, 0, 59, 59), 2, {2026, 10, 25}, 2},  // last Sunday of October
      {Utc(2026, 10, 25, 1, 0), 1, {2026, 10, 25}, 2},
      {Utc(2025, 3, 30, 1, 0), 2, {2025, 3, 30}, 3},  // March 2025 ends on a Monday
      {Utc(2027, 3, 28, 0, 30), 1, {2027, 3, 28}, 1},
      // Months whose 31st is the last Sunday: not the Sunday a week before.
      {Utc(2027, 10, 24, 1, 0), 2, {2027, 10, 24}, 3},
      {Utc(2027, 10, 31, 0, 59, 59), 2, {2027, 10, 31}, 2},
      {Utc(2027, 10, 31, 1, 0), 1, {2027, 10, 31}, 2},
      {Utc(2024, 3, 24, 1, 0), 1, {2024, 3, 24}, 2},
      {Utc(2024, 3, 31, 1, 0), 2, {2024, 3, 31}, 3},
      {Utc(2026, 12, 31, 23, 30), 1, {2027, 1, 1}, 0},  // the new year comes an hour early
      {Utc(2026, 7, 1, 22, 0), 2, {2026, 7, 2}, 0},     // and a summer day two hours early
      {Utc(2026, 7, 1, 21, 59), 2, {2026, 7, 1}, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(AmsterdamOffsetSeconds(c.utc), c.offsetHours * 3600);
    const LocalTime local = AmsterdamTime(c.utc);
    EXPECT_EQ(local.date, c.date);
    EXPECT_EQ(local.hour, c.hour);
  }
}

TEST(Calendar, ThePuzzleOfTheDayCountsDaysFromTheFirstOfJanuary2025) {
  struct Case {
    CivilDate date;
    std::optional<int> number;
  };
  const Case cases[] = {
      {{2024, 12, 31}, std::nullopt},
      {{2025, 1, 1}, 1},
      {{2025, 1, 2}, 2},
      {{2025, 12, 31}, 365},
      {{2026, 12, 25}, 724},
      {{2028, 2, 29}, 1155},
      {{4762, 11, 27}, 999999},
      {{4762, 11, 28}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.year * 10000 + c.date.month * 100 + c.date.day);
    EXPECT_EQ(PuzzleOfTheDay(c.date), c.number);
    if (c.number) {
      EXPECT_EQ(DayOfPuzzle(*c.number), c.date);
    }
  }
}

}  // namespace
}  // namespace rooster
