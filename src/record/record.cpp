/*
 * Turns finished games into lines of text and back, and makes the Dutch sentences and table shown
 * about them. ParseRecordLine reads what RecordLine writes, by position and by name, so a change
 * to one needs the same change in the other. ParseRecord runs it over a whole text and sets aside
 * the lines that fail, which SkippedLinesNote reports. Summary takes the parsed games and the
 * current time and gives totals, the run of days and a table. No clock or file is read here: times
 * come in as UTC seconds and become Dutch time for the table and for finding a day's puzzle.
 */
#include "record/record.h"

#include <algorithm>
#include <charconv>

#include "record/calendar.h"
#include "result/puzzle_number.h"

namespace rooster {

namespace {

constexpr int kGamesListed = 10;
// More than a game can reach (the points stop at 32767), few enough digits to
// leave no room for overflow.
constexpr long kMostCounted = 999999999;

// Every text here is built by appending to one string: no temporaries and
// no printf, which keeps the page's code small.
void Put(std::string& out, std::string_view text, std::size_t width = 0) {
  // Padding follows the text, so it stands left-aligned; a text longer than the width is kept
  // whole and pushes the rest of its line to the right. The width counts bytes, which are columns
  // only for plain ASCII.
  out.append(text);
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// Right-aligned in `width` columns, filled with `fill`.
void PutNumber(std::string& out, long n, std::size_t width = 0, char fill = ' ') {
  // Room for the 20 characters of the lowest 64-bit number. to_chars writes no closing zero, so
  // the length comes from the pointer it returns.
  char digits[24];
  const std::size_t size =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  if (size < width) out.append(width - size, fill);
  out.append(digits, size);
}

void PutUtcStamp(std::string& out, std::int64_t unixSeconds) {
  // Days are rounded down, also before 1970, where plain division would round towards zero. For -1
  // this gives -((1 + 86399) / 86400) = -1, which leaves second 86399 of 1969-12-31.
  const std::int64_t days =
      unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
  const std::int64_t secondOfDay = unixSeconds - days * 86400;
  const CivilDate date = CivilFromDays(days);
  PutNumber(out, date.year, 4, '0');
  Put(out, "-");
  PutNumber(out, date.month, 2, '0');
  Put(out, "-");
  PutNumber(out, date.day, 2, '0');
  Put(out, "T");
  PutNumber(out, static_cast<long>(secondOfDay / 3600), 2, '0');
  Put(out, ":");
  PutNumber(out, static_cast<long>(secondOfDay / 60 % 60), 2, '0');
  Put(out, ":");
  PutNumber(out, static_cast<long>(secondOfDay % 60), 2, '0');
  Put(out, "Z");
}

// A whole field of decimal digits only, as RecordLine writes them: no sign,
// no blanks, no leading zero.
std::optional<long> ParseCount(std::string_view text, long most) {
  // Nine digits at most keep value within 999999999, so it cannot overflow even a 32-bit long; a
  // larger `most` would not let longer numbers in.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  long value = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  if (value > most) return std::nullopt;
  return value;
}

// The fixed length and separators are checked first, because the lambda indexes the text without a
// bounds check of its own.
std::optional<std::int64_t> ParseUtcStamp(std::string_view text) {
  // 2026-12-25T07:03:12Z
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  // Gives -1 for anything but digits, which the range checks below refuse along with real numbers
  // out of range.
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
  // The month is checked before DaysInMonth is asked, so that it gets only 1 to 12. 2027-02-29
  // fails here, and so does a leap second written as 60.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  return DaysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60 + second;
}

// "name=value" with exactly this name.
std::optional<std::string_view> Value(std::string_view field, std::string_view name) {
  // The size test comes first so that field[name.size()] exists. "puzzel=" passes with an empty
  // value, which the caller has to refuse.
  if (field.size() <= name.size() || field.substr(0, name.size()) != name ||
      field[name.size()] != '=')
    return std::nullopt;
  return field.substr(name.size() + 1);
}

// Two blanks in a row give an empty field between them. A record line with a stray blank therefore
// has an empty field or one too many, and ParseRecordLine refuses it.
std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    // At the last field blank is npos; the length is then at least what is left, and substr stops
    // at the end of the line.
    fields.push_back(line.substr(start, blank - start));
    if (blank == std::string_view::npos) return fields;
    start = blank + 1;
  }
}

void PutPoints(std::string& out, int points) {
  PutNumber(out, points);
  Put(out, points == 1 ? " strafpunt" : " strafpunten");
}

void PutCounts(std::string& out, const GameResult& r) {
  PutPoints(out, r.penaltyPoints);
  Put(out, ", ");
  PutNumber(out, r.reveals);
  Put(out, " keer gespiekt, ");
  PutNumber(out, r.checks);
  Put(out, " keer gecontroleerd");
}

// The list of games is a table, so that a line of it fits in 80 columns.
constexpr std::string_view kListHeader =
    "  datum      tijd   puzzel       uitslag     strafpunten gespiekt gecontroleerd\n";
// Widths of the columns under kListHeader: "willekeurig" has 11 letters, "afgebroken" 10, and the
// last three equal their headings. With date, time and gaps a line comes to 79 characters; a
// change here needs the header changed too.
constexpr std::size_t kPuzzleWidth = 11;
constexpr std::size_t kOutcomeWidth = 10;
constexpr std::size_t kPointsWidth = 11;
constexpr std::size_t kRevealsWidth = 8;
constexpr std::size_t kChecksWidth = 13;

// Counts back from today by puzzle number, which works because each day's number is one more than
// that of the day before.
void PutDaysInARow(std::string& out, const std::vector<RecordedGame>& games, std::int64_t now) {
  std::vector<int> solvedOnTheirDay;
  for (const RecordedGame& game : games)
    if (game.result.solved && WasPuzzleOfItsDay(game))
      solvedOnTheirDay.push_back(game.result.puzzleNumber);
  // Sorted for the binary search. A puzzle solved twice on its day is in the list twice, which
  // does no harm as only its presence is asked.
  std::sort(solvedOnTheirDay.begin(), solvedOnTheirDay.end());
  const auto solved = [&](int day) {
    return std::binary_search(solvedOnTheirDay.begin(), solvedOnTheirDay.end(), day);
  };
  const std::optional<int> today = PuzzleOfTheDay(AmsterdamTime(now).date);
  int streak = 0;
  if (today) {
    // Today's puzzle not solved yet leaves yesterday's run standing until the day is over.
    int day = solved(*today) ? *today : *today - 1;
    // With today 10 and puzzles 7, 8 and 9 solved, day starts at 9 and the streak is 3; solving 10
    // as well makes it 4. A gap or the first puzzle ends the count.
    while (day >= kFirstPuzzleNumber && solved(day)) {
      ++streak;
      --day;
    }
  }
  Put(out, "Puzzel van de dag opgelost: ");
  PutNumber(out, streak);
  Put(out, streak == 1 ? " dag op rij\n" : " dagen op rij\n");
}

void PutGameLine(std::string& out, const RecordedGame& game) {
  // The start is shown, not the end, in keeping with WasPuzzleOfItsDay, which judges a game by its
  // start.
  const LocalTime when = AmsterdamTime(game.startedAt);
  const GameResult& r = game.result;
  Put(out, "  ");
  PutNumber(out, when.date.day, 2, '0');
  Put(out, "-");
  PutNumber(out, when.date.month, 2, '0');
  Put(out, "-");
  PutNumber(out, when.date.year);
  Put(out, " ");
  PutNumber(out, when.hour, 2, '0');
  Put(out, ":");
  PutNumber(out, when.minute, 2, '0');
  Put(out, "  ");
  // Built apart first, because PutNumber would align the number to the right and this column is
  // aligned to the left.
  std::string puzzle;
  if (r.puzzleNumber == kRandomPuzzle)
    puzzle = "willekeurig";
  else
    PutNumber(puzzle, r.puzzleNumber);
  Put(out, puzzle, kPuzzleWidth);
  Put(out, "  ");
  Put(out, r.solved ? "opgelost" : "afgebroken", kOutcomeWidth);
  Put(out, "  ");
  PutNumber(out, r.penaltyPoints, kPointsWidth);
  Put(out, " ");
  PutNumber(out, r.reveals, kRevealsWidth);
  Put(out, " ");
  PutNumber(out, r.checks, kChecksWidth);
  Put(out, "\n");
}

}  // namespace

std::string RecordLine(const RecordedGame& game) {
  const GameResult& r = game.result;
  std::string line;
  PutUtcStamp(line, game.endedAt);
  Put(line, " puzzel=");
  // kRandomPuzzle is 0, which ParseRecordLine refuses as a number, so a random game gets a dash.
  if (r.puzzleNumber == kRandomPuzzle)
    Put(line, "-");
  else
    PutNumber(line, r.puzzleNumber);
  Put(line, r.solved ? " opgelost=ja strafpunten=" : " opgelost=nee strafpunten=");
  PutNumber(line, r.penaltyPoints);
  Put(line, " gespiekt=");
  PutNumber(line, r.reveals);
  Put(line, " gecontroleerd=");
  PutNumber(line, r.checks);
  Put(line, " begonnen=");
  PutUtcStamp(line, game.startedAt);
  Put(line, "\n");
  return line;
}

// All or nothing: one field that is missing, misnamed, out of place or malformed makes the whole
// line no game.
std::optional<RecordedGame> ParseRecordLine(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtBlanks(line);
  // Seven fields are a full line; six are one without "begonnen", which is accepted too.
  if (fields.size() != 6 && fields.size() != 7) return std::nullopt;
  RecordedGame game;
  const std::optional<std::int64_t> endedAt = ParseUtcStamp(fields[0]);
  const std::optional<std::string_view> puzzle = Value(fields[1], "puzzel");
  const std::optional<std::string_view> solved = Value(fields[2], "opgelost");
  const std::optional<std::string_view> points = Value(fields[3], "strafpunten");
  const std::optional<std::string_view> reveals = Value(fields[4], "gespiekt");
  const std::optional<std::string_view> checks = Value(fields[5], "gecontroleerd");
  if (!endedAt || !puzzle || !solved || !points || !reveals || !checks) return std::nullopt;
  game.endedAt = *endedAt;
  // Stands when there is no "begonnen": the day of such a game is then judged by when it ended.
  game.startedAt = *endedAt;
  if (fields.size() == 7) {
    const std::optional<std::string_view> started = Value(fields[6], "begonnen");
    const std::optional<std::int64_t> startedAt = started ? ParseUtcStamp(*started) : std::nullopt;
    if (!startedAt) return std::nullopt;
    game.startedAt = *startedAt;
  }
  if (*puzzle == "-") {
    game.result.puzzleNumber = kRandomPuzzle;
  } else {
    const std::optional<long> number = ParseCount(*puzzle, kLastPuzzleNumber);
    // ParseCount guards the upper end and this the lower, so "puzzel=0" is refused.
    if (!number || *number < kFirstPuzzleNumber) return std::nullopt;
    game.result.puzzleNumber = static_cast<int>(*number);
  }
  if (*solved != "ja" && *solved != "nee") return std::nullopt;
  game.result.solved = *solved == "ja";
  const std::optional<long> p = ParseCount(*points, kMostCounted);
  const std::optional<long> r = ParseCount(*reveals, kMostCounted);
  const std::optional<long> c = ParseCount(*checks, kMostCounted);
  if (!p || !r || !c) return std::nullopt;
  // The casts lose nothing, as ParseCount let through 999999999 at most and that fits a 32-bit
  // int.
  game.result.penaltyPoints = static_cast<int>(*p);
  game.result.reveals = static_cast<int>(*r);
  game.result.checks = static_cast<int>(*c);
  return game;
}

ReadRecord ParseRecord(std::string_view text) {
  ReadRecord record;
  long number = 0;
  while (!text.empty()) {
    // Empty lines are counted too, so that the numbers match those in a text editor.
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Moved on before the line is judged, or the continue for an empty line would loop for ever. A
    // last line without a line feed leaves text empty and is still read.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Lines ending in CR LF are read as well; left in place, the carriage return would spoil the
    // last field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (std::optional<RecordedGame> game = ParseRecordLine(line)) {
      record.games.push_back(*game);
    } else {
      // Only the first kSkippedLinesNamed numbers are kept, while skippedCount counts on.
      // SkippedLinesNote compares the two to see whether it names them all.
      if (record.skippedLines.size() < kSkippedLinesNamed) record.skippedLines.push_back(number);
      ++record.skippedCount;
    }
  }
  return record;
}

// The start decides: a game begun at 23:50 Dutch time and solved after midnight counts for the day
// it began. On a date without a puzzle the optional is empty and equals no number.
bool WasPuzzleOfItsDay(const RecordedGame& game) {
  return game.result.puzzleNumber != kRandomPuzzle &&
         PuzzleOfTheDay(AmsterdamTime(game.startedAt).date) == game.result.puzzleNumber;
}

// Empty when nothing was skipped. `where` is put in as it is, so it has to read well after both
// "Regel 5" and "3 regels".
std::string SkippedLinesNote(const ReadRecord& record, std::string_view where) {
  std::string text;
  if (record.skippedCount == 0) return text;
  if (record.skippedCount == 1) {
    Put(text, "Regel ");
    PutNumber(text, record.skippedLines.front());
    Put(text, " ");
    Put(text, where);
    Put(text, " is geen uitslag; die regel blijft staan en wordt overgeslagen.");
    return text;
  }
  PutNumber(text, record.skippedCount);
  Put(text, " regels ");
  Put(text, where);
  Put(text, " zijn geen uitslag (regel ");
  for (std::size_t i = 0; i < record.skippedLines.size(); ++i) {
    // "en" comes before the last number only when the list is complete: "2, 5 en 9", but "2, 5, 9
    // en meer" when more lines were skipped than are named.
    if (i > 0)
      Put(text, i + 1 == record.skippedLines.size() &&
                        record.skippedCount == static_cast<long>(record.skippedLines.size())
                    ? " en "
                    : ", ");
    PutNumber(text, record.skippedLines[i]);
  }
  if (record.skippedCount > static_cast<long>(record.skippedLines.size())) Put(text, " en meer");
  Put(text, "); ze blijven staan en worden overgeslagen.");
  return text;
}

// Meant for a date on which PuzzleOfTheDay gives nothing: any date from kFirstPuzzleDay on gets
// the second text. The first text spells out its date, so it has to change along with
// kFirstPuzzleDay.
std::string NoPuzzleOfTheDay(const CivilDate& date) {
  if (DaysFromCivil(date) < DaysFromCivil(kFirstPuzzleDay))
    return "De klok van deze computer staat voor 1 januari 2025: er is nog geen puzzel van de "
           "dag.";
  const CivilDate last = DayOfPuzzle(kLastPuzzleNumber);
  std::string text = "De klok van deze computer staat na ";
  PutNumber(text, last.day);
  Put(text, " ");
  Put(text, DutchMonthName(last.month));
  Put(text, " ");
  PutNumber(text, last.year);
  Put(text, ", de dag van de laatste puzzel (");
  PutNumber(text, kLastPuzzleNumber);
  Put(text, "): er is geen puzzel van de dag meer.");
  return text;
}

std::string Summary(const std::vector<RecordedGame>& games, std::int64_t now) {
  if (games.empty()) return "Nog geen spellen gespeeld.\n";
  long solved = 0;
  long total = 0;
  int best = 0;
  for (const RecordedGame& game : games) {
    if (!game.result.solved) continue;
    // The first solved game sets best outright; compared with the initial 0, no game could ever
    // raise it.
    best = solved == 0 ? game.result.penaltyPoints : std::min(best, game.result.penaltyPoints);
    total += game.result.penaltyPoints;
    ++solved;
  }
  std::string text = "Gespeeld: ";
  PutNumber(text, static_cast<long>(games.size()));
  Put(text, ", opgelost: ");
  PutNumber(text, solved);
  Put(text, "\nStrafpunten van de opgeloste spellen: ");
  // Without a solved game there is nothing to divide by. The average is worked out in tenths,
  // rounded half up: 20 points over 3 games give (200 + 1) / 3 = 67, shown as "6,7".
  if (solved > 0) {
    // One decimal, with the Dutch decimal comma.
    const long tenths = (total * 10 + solved / 2) / solved;
    Put(text, "beste ");
    PutNumber(text, best);
    Put(text, ", gemiddeld ");
    PutNumber(text, tenths / 10);
    Put(text, ",");
    PutNumber(text, tenths % 10);
    Put(text, "\n");
  } else {
    Put(text, "nog geen opgelost\n");
  }
  PutDaysInARow(text, games, now);
  const int listed = std::min<int>(kGamesListed, static_cast<int>(games.size()));
  if (listed == 1) {
    Put(text, "Het laatste spel (Nederlandse tijd):\n");
  } else {
    Put(text, "De laatste ");
    PutNumber(text, listed);
    Put(text, " spellen (Nederlandse tijd, nieuwste eerst):\n");
  }
  Put(text, kListHeader);
  // Newest first holds only if games runs from old to new, as in a record that is appended to. i
  // stays below games.size(), so the index cannot wrap.
  for (int i = 0; i < listed; ++i) PutGameLine(text, games[games.size() - 1 - i]);
  return text;
}

// The number is printed as it is; kRandomPuzzle has no wording of its own here.
std::string OutcomeLine(const GameResult& result) {
  std::string line = "Puzzel ";
  PutNumber(line, result.puzzleNumber);
  Put(line, result.solved ? ": opgelost met " : ": niet opgelost, afgebroken bij ");
  PutPoints(line, result.penaltyPoints);
  Put(line, ".");
  return line;
}

std::string ShareText(const GameResult& result) {
  std::string text = "Rooster Raadselspel, puzzel ";
  PutNumber(text, result.puzzleNumber);
  Put(text, result.solved ? ": opgelost met " : ": afgebroken bij ");
  PutCounts(text, result);
  Put(text, ".");
  return text;
}

}  // namespace rooster
