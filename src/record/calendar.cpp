/*
 * Turns UTC seconds into Amsterdam clock time and calendar dates into puzzle numbers, and both
 * back on a single count of days since 1970-01-01. DaysFromCivil and CivilFromDays are each
 * other's inverse, and the other date functions work through them. Nothing here keeps state or
 * reads a clock, so the same input gives the same answer.
 */
#include "record/calendar.h"

#include "result/puzzle_number.h"

namespace rooster {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kChangeAtUtc = 3600;  // 01:00 UTC
constexpr int kWinterOffset = 3600;
constexpr int kSummerOffset = 7200;

// Rounds towards minus infinity, so times before 1970 fall on the right day.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  // Division truncates towards zero, so -1 / 86400 gives 0; the signs differ and a remainder is
  // left, hence -1, the day before 1970.
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// 0 Sunday ... 6 Saturday; 1970-01-01 was a Thursday.
int Weekday(std::int64_t days) {
  const std::int64_t weekday = (days + 4) % 7;
  // The remainder takes the sign of the dividend: day -5 gives -1, which becomes 6, a Saturday.
  return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

std::int64_t LastSundayOf(int year, int month) {
  const std::int64_t last = DaysFromCivil({year, month, DaysInMonth(year, month)});
  // A month ending on a Sunday loses nothing; October 2024 ends on a Thursday (4), giving the
  // 27th.
  return last - Weekday(last);
}

}  // namespace

// The algorithm of Howard Hinnant's "chrono-compatible low-level date algorithms".
std::int64_t DaysFromCivil(const CivilDate& date) {
  // Years are counted from March, so that a leap day comes last and shifts no other month.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDivide(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear =
      (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = FloorDivide(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing; for the era's last day, 146096, that leaves 145999 /
  // 365 = 399, not 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must be 1-12, as it indexes the table unchecked.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int AmsterdamOffsetSeconds(std::int64_t unixSeconds) {
  // The UTC year will do: around New Year, where the local year may differ, winter time holds in
  // both.
  const int year = CivilFromDays(FloorDivide(unixSeconds, kSecondsPerDay)).year;
  const std::int64_t summerStarts = LastSundayOf(year, 3) * kSecondsPerDay + kChangeAtUtc;
  const std::int64_t summerEnds = LastSundayOf(year, 10) * kSecondsPerDay + kChangeAtUtc;
  return unixSeconds >= summerStarts && unixSeconds < summerEnds ? kSummerOffset : kWinterOffset;
}

LocalTime AmsterdamTime(std::int64_t unixSeconds) {
  const std::int64_t local = unixSeconds + AmsterdamOffsetSeconds(unixSeconds);
  const std::int64_t days = FloorDivide(local, kSecondsPerDay);
  const std::int64_t secondOfDay = local - days * kSecondsPerDay;
  return {CivilFromDays(days), static_cast<int>(secondOfDay / 3600),
          static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60)};
}

std::optional<int> PuzzleOfTheDay(const CivilDate& date) {
  // Counted in 64 bits and checked before narrowing; the first puzzle day itself is number 1.
  const std::int64_t number = DaysFromCivil(date) - DaysFromCivil(kFirstPuzzleDay) + 1;
  if (number < kFirstPuzzleNumber || number > kLastPuzzleNumber) return std::nullopt;
  return static_cast<int>(number);
}

std::string_view DutchMonthName(int month) {
  static constexpr std::string_view kMonths[] = {"januari",   "februari", "maart",    "april",
                                                 "mei",       "juni",     "juli",     "augustus",
                                                 "september", "oktober",  "november", "december"};
  return kMonths[month - 1];
}

CivilDate DayOfPuzzle(int puzzleNumber) {
  // Undoes PuzzleOfTheDay, but without its range check.
  return CivilFromDays(DaysFromCivil(kFirstPuzzleDay) + puzzleNumber - 1);
}

}  // namespace rooster
