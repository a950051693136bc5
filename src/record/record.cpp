#include "record/record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

#include "generator/generator.h"
#include "record/calendar.h"

namespace rooster {

namespace {

constexpr int kGamesListed = 10;
// More than a game can reach (the points stop at 32767), few enough digits to
// leave no room for overflow.
constexpr long kMostCounted = 999999999;

std::string Digits(long n) { return std::to_string(n); }

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string UtcStamp(std::int64_t unixSeconds) {
  const std::int64_t days =
      unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
  const std::int64_t secondOfDay = unixSeconds - days * 86400;
  const CivilDate date = CivilFromDays(days);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", date.year, date.month,
                date.day, static_cast<int>(secondOfDay / 3600),
                static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
  return text;
}

// A whole field of decimal digits only, no sign, no blanks.
std::optional<long> ParseCount(std::string_view text, long most) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > most)
    return std::nullopt;
  if (text.size() > 1 && text[0] == '0') return std::nullopt;
  return value;
}

std::optional<std::int64_t> ParseUtcStamp(std::string_view text) {
  // 2026-12-25T07:03:12Z
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  auto field = [&](std::size_t at, std::size_t length) -> int {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  return DaysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60 + second;
}

// "name=value" with exactly this name.
std::optional<std::string_view> Value(std::string_view field, std::string_view name) {
  if (field.size() <= name.size() || field.substr(0, name.size()) != name ||
      field[name.size()] != '=')
    return std::nullopt;
  return field.substr(name.size() + 1);
}

std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    fields.push_back(line.substr(start, blank - start));
    if (blank == std::string_view::npos) return fields;
    start = blank + 1;
  }
}

std::string PuzzleLabel(int puzzleNumber) {
  return puzzleNumber == kRandomPuzzle ? "willekeurig" : "puzzel " + Digits(puzzleNumber);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Times(int count) { return Digits(count) + " keer"; }

std::string DaysInARow(const std::vector<RecordedGame>& games, std::int64_t now) {
  std::set<int> solvedOnTheirDay;
  for (const RecordedGame& game : games)
    if (game.result.solved && WasPuzzleOfItsDay(game))
      solvedOnTheirDay.insert(game.result.puzzleNumber);
  const std::optional<int> today = PuzzleOfTheDay(AmsterdamTime(now).date);
  int streak = 0;
  if (today) {
    // Today's puzzle not solved yet leaves yesterday's run standing until the day is over.
    int day = solvedOnTheirDay.count(*today) ? *today : *today - 1;
    while (day >= kFirstPuzzleNumber && solvedOnTheirDay.count(day)) {
      ++streak;
      --day;
    }
  }
  return "Puzzel van de dag opgelost: " + Digits(streak) + (streak == 1 ? " dag" : " dagen") +
         " op rij\n";
}

std::string GameLine(const RecordedGame& game) {
  const LocalTime when = AmsterdamTime(game.endedAt);
  const GameResult& r = game.result;
  return "  " + TwoDigits(when.date.day) + "-" + TwoDigits(when.date.month) + "-" +
         Digits(when.date.year) + " " + TwoDigits(when.hour) + ":" + TwoDigits(when.minute) + "  " +
         Padded(PuzzleLabel(r.puzzleNumber), 13) + "  " +
         Padded(r.solved ? "opgelost" : "gestopt", 8) + " " +
         RightAligned(Digits(r.penaltyPoints), 5) + " strafpunten, " + Times(r.reveals) +
         " gespiekt, " + Times(r.checks) + " gecontroleerd\n";
}

}  // namespace

std::string RecordLine(const RecordedGame& game) {
  const GameResult& r = game.result;
  return UtcStamp(game.endedAt) + " puzzel=" +
         (r.puzzleNumber == kRandomPuzzle ? std::string("-") : Digits(r.puzzleNumber)) +
         " opgelost=" + (r.solved ? "ja" : "nee") + " strafpunten=" + Digits(r.penaltyPoints) +
         " gespiekt=" + Digits(r.reveals) + " gecontroleerd=" + Digits(r.checks) + "\n";
}

std::optional<RecordedGame> ParseRecordLine(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtBlanks(line);
  if (fields.size() != 6) return std::nullopt;
  RecordedGame game;
  const std::optional<std::int64_t> endedAt = ParseUtcStamp(fields[0]);
  const std::optional<std::string_view> puzzle = Value(fields[1], "puzzel");
  const std::optional<std::string_view> solved = Value(fields[2], "opgelost");
  const std::optional<std::string_view> points = Value(fields[3], "strafpunten");
  const std::optional<std::string_view> reveals = Value(fields[4], "gespiekt");
  const std::optional<std::string_view> checks = Value(fields[5], "gecontroleerd");
  if (!endedAt || !puzzle || !solved || !points || !reveals || !checks) return std::nullopt;
  game.endedAt = *endedAt;
  if (*puzzle == "-") {
    game.result.puzzleNumber = kRandomPuzzle;
  } else {
    const std::optional<long> number = ParseCount(*puzzle, kLastPuzzleNumber);
    if (!number || *number < kFirstPuzzleNumber) return std::nullopt;
    game.result.puzzleNumber = static_cast<int>(*number);
  }
  if (*solved != "ja" && *solved != "nee") return std::nullopt;
  game.result.solved = *solved == "ja";
  const std::optional<long> p = ParseCount(*points, kMostCounted);
  const std::optional<long> r = ParseCount(*reveals, kMostCounted);
  const std::optional<long> c = ParseCount(*checks, kMostCounted);
  if (!p || !r || !c) return std::nullopt;
  game.result.penaltyPoints = static_cast<int>(*p);
  game.result.reveals = static_cast<int>(*r);
  game.result.checks = static_cast<int>(*c);
  return game;
}

ReadRecord ParseRecord(std::string_view text) {
  ReadRecord record;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (std::optional<RecordedGame> game = ParseRecordLine(line))
      record.games.push_back(*game);
    else
      record.skippedLines.push_back(number);
  }
  return record;
}

bool WasPuzzleOfItsDay(const RecordedGame& game) {
  return game.result.puzzleNumber != kRandomPuzzle &&
         PuzzleOfTheDay(AmsterdamTime(game.endedAt).date) == game.result.puzzleNumber;
}

std::string Summary(const std::vector<RecordedGame>& games, std::int64_t now) {
  if (games.empty()) return "Nog geen spellen gespeeld.\n";
  long solved = 0;
  long total = 0;
  int best = 0;
  for (const RecordedGame& game : games) {
    if (!game.result.solved) continue;
    best = solved == 0 ? game.result.penaltyPoints : std::min(best, game.result.penaltyPoints);
    total += game.result.penaltyPoints;
    ++solved;
  }
  std::string text = "Gespeeld: " + Digits(static_cast<long>(games.size())) +
                     ", opgelost: " + Digits(solved) + "\n";
  if (solved > 0) {
    // One decimal, with the Dutch decimal comma.
    const long tenths = (total * 10 + solved / 2) / solved;
    text += "Strafpunten van de opgeloste spellen: beste " + Digits(best) + ", gemiddeld " +
            Digits(tenths / 10) + "," + Digits(tenths % 10) + "\n";
  } else {
    text += "Strafpunten van de opgeloste spellen: nog geen opgelost\n";
  }
  text += DaysInARow(games, now);
  const int listed = std::min<int>(kGamesListed, static_cast<int>(games.size()));
  text += "De laatste " + Digits(listed) + (listed == 1 ? " spel" : " spellen") +
          " (Nederlandse tijd, nieuwste eerst):\n";
  for (int i = 0; i < listed; ++i) text += GameLine(games[games.size() - 1 - i]);
  return text;
}

std::string OutcomeLine(const GameResult& result) {
  const std::string points = Digits(result.penaltyPoints) + " strafpunten";
  if (result.solved)
    return "Puzzel " + Digits(result.puzzleNumber) + ": opgelost met " + points + ".";
  return "Puzzel " + Digits(result.puzzleNumber) + ": niet opgelost, gestopt bij " + points + ".";
}

std::string ShareText(const GameResult& result) {
  return "Rooster Raadselspel, puzzel " + Digits(result.puzzleNumber) + ": " +
         (result.solved ? "opgelost met " : "gestopt bij ") + Digits(result.penaltyPoints) +
         " strafpunten, " + Times(result.reveals) + " gespiekt, " + Times(result.checks) +
         " gecontroleerd.";
}

}  // namespace rooster
