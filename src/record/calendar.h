// Dates and times as they are in the Netherlands, worked out from UTC by the
// European summer-time rule alone, so that every machine and the page agree
// without a time-zone database; and the puzzle of the day that follows from
// the date.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rooster {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  bool operator==(const CivilDate&) const = default;
};

struct LocalTime {
  CivilDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Days since 1970-01-01 (negative before it), in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(std::int64_t days);
int DaysInMonth(int year, int month);
// "januari" for 1 to "december" for 12.
std::string_view DutchMonthName(int month);

// Europe/Amsterdam: UTC+1, and UTC+2 from 01:00 UTC on the last Sunday of
// March to 01:00 UTC on the last Sunday of October (the rule in force since
// 1996, taken for every year).
int AmsterdamOffsetSeconds(std::int64_t unixSeconds);
LocalTime AmsterdamTime(std::int64_t unixSeconds);

// Puzzle of the day: 1 on 1 January 2025 and one more every day after,
// counted on the calendar of the Netherlands. Nothing before that date, or
// after the last puzzle number's day.
inline constexpr CivilDate kFirstPuzzleDay{2025, 1, 1};
std::optional<int> PuzzleOfTheDay(const CivilDate& date);
// The date whose puzzle of the day the number is.
CivilDate DayOfPuzzle(int puzzleNumber);

}  // namespace rooster
