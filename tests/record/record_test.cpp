// The lines of the record, what is made of them, and the short texts about one game.
#include "record/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/calendar.h"

namespace rooster {
namespace {

// Takes no seconds, so tests that need them add them to the result: Utc(2026, 12, 25, 7, 3) + 12
// is 07:03:12. Days are counted from 1 January 1970, so Utc(2025, 1, 1, 0, 0) is 20089 * 86400 =
// 1735689600.
std::int64_t Utc(int year, int month, int day, int hour, int minute) {
  return DaysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60;
}

// The end is filled in twice, the second time as the start, so a game counts as begun at the
// moment it ended unless StartedAt gives it another start.
RecordedGame Game(std::int64_t endedAt, int number, bool solved, int points, int reveals = 0,
                  int checks = 1) {
  return {endedAt, GameResult{number, solved, points, reveals, checks}, endedAt};
}

// Changes and returns its own copy, so it can wrap Game inside an initializer list.
RecordedGame StartedAt(std::int64_t startedAt, RecordedGame game) {
  game.startedAt = startedAt;
  return game;
}

TEST(RecordLine, WritesOneLineThatReadsBackTheSame) {
  // An ordinary game, one with number 0 and every count at zero, and one with the highest puzzle
  // number. The seconds are added by hand.
  const RecordedGame games[] = {
      StartedAt(Utc(2026, 12, 25, 6, 51) + 40,
                Game(Utc(2026, 12, 25, 7, 3) + 12, 4711, true, 36, 1, 3)),
      Game(Utc(2025, 1, 1, 0, 0), 0, false, 0, 0, 0),
      StartedAt(Utc(2030, 6, 30, 22, 0),
                Game(Utc(2030, 6, 30, 23, 59) + 59, 999999, true, 32767, 12, 40)),
  };
  EXPECT_EQ(RecordLine(games[0]),
            "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 "
            "gecontroleerd=3 begonnen=2026-12-25T06:51:40Z\n");
  // Number 0, a random game, is written as "-" and not as "0", which the reader refuses. The start
  // is written even when it equals the end.
  EXPECT_EQ(RecordLine(games[1]),
            "2025-01-01T00:00:00Z puzzel=- opgelost=nee strafpunten=0 gespiekt=0 "
            "gecontroleerd=0 begonnen=2025-01-01T00:00:00Z\n");
  for (const RecordedGame& game : games) {
    std::string line = RecordLine(game);
    // RecordLine ends its text with a line feed, while ParseRecordLine is given a line without
    // one.
    line.pop_back();
    const std::optional<RecordedGame> read = ParseRecordLine(line);
    // Must be an ASSERT: the checks below look inside the optional, which may not be done when it
    // is empty.
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(read->endedAt, game.endedAt);
    EXPECT_EQ(read->startedAt, game.startedAt);
    EXPECT_EQ(read->result.puzzleNumber, game.result.puzzleNumber);
    EXPECT_EQ(read->result.solved, game.result.solved);
    EXPECT_EQ(read->result.penaltyPoints, game.result.penaltyPoints);
    EXPECT_EQ(read->result.reveals, game.result.reveals);
    EXPECT_EQ(read->result.checks, game.result.checks);
  }
}

// Lines written before games kept their start: the start is taken to be the end.
TEST(RecordLine, ALineWithoutItsStartStillReads) {
  const std::optional<RecordedGame> read = ParseRecordLine(
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->endedAt, Utc(2026, 12, 25, 7, 3) + 12);
  // The start decides for which day a puzzle counts, so it may not be left at zero: that would
  // place the game in 1970 and drop it from the days in a row.
  EXPECT_EQ(read->startedAt, read->endedAt);
  EXPECT_EQ(read->result.penaltyPoints, 36);
}

TEST(RecordLine, AnythingElseIsNoGame) {
  // Mostly a good line with one thing wrong, so that each rule of the reader is tried by itself.
  // "-0" and "-00" have the value zero, so a range check after conversion would let them through;
  // the sign itself has to be refused. The start may be left out, but when something stands in its
  // place it must be a whole, valid "begonnen=" field: the reader does not fall back on the end of
  // the game then.
  const char* const lines[] = {
      "",
      "hello",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1",  // cut short
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3 x",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=",
      "2026-12-25T07:03:12Z puzzel=04711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=0 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=1000000 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=misschien strafpunten=36 gespiekt=1 "
      "gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=-3 gespiekt=1 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=+3 gespiekt=1 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=-00 gespiekt=-0 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=-0 gespiekt=0 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=-1 opgelost=ja strafpunten=0 gespiekt=0 gecontroleerd=3",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=1 gespiekt=0 gecontroleerd= 3",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3 "
      "begonnen=",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3 "
      "begonnen=gisteren",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3 "
      "gestart=2026-12-25T06:51:40Z",
      "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=99999999999 gespiekt=1 "
      "gecontroleerd=3",
      "2026-02-30T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3",
      "2026-12-25 07:03:12 puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3",
      "2026-12-25T07:03:12Z  puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3",
      "2026-12-25T07:03:12Z gespiekt=1 puzzel=4711 opgelost=ja strafpunten=36 gecontroleerd=3",
  };
  for (const char* line : lines) EXPECT_FALSE(ParseRecordLine(line)) << line;
}

TEST(ParseRecord, SkipsDamagedLinesByNumberAndKeepsTheGamesAroundThem) {
  // Five lines: a game, a foreign line, an empty one, a game ending in a carriage return and line
  // feed, and a piece without a line feed.
  const std::string text =
      "2026-12-24T07:00:00Z puzzel=- opgelost=nee strafpunten=3 gespiekt=0 gecontroleerd=1\n"
      "# een regel van iemand anders\n"
      "\n"
      "2026-12-25T07:00:00Z puzzel=724 opgelost=ja strafpunten=9 gespiekt=0 gecontroleerd=2\r\n"
      "2026-12-25T08:00:00Z puzzel=725 opgel";  // a write cut short at the end
  const ReadRecord record = ParseRecord(text);
  ASSERT_EQ(record.games.size(), 2u);
  // The "-" of a random game comes back as number 0.
  EXPECT_EQ(record.games[0].result.puzzleNumber, 0);
  EXPECT_EQ(record.games[1].result.puzzleNumber, 724);
  EXPECT_EQ(record.skippedLines, (std::vector<long>{2, 5}));
  EXPECT_EQ(record.skippedCount, 2);
}

// However much of the record is damaged, one sentence names the first few
// lines and counts the rest.
TEST(SkippedLinesNote, NamesTheFirstFewAndCountsTheRest) {
  struct Case {
    int junkLines;
    std::string note;
  };
  const Case cases[] = {
      {0, ""},
      {1, "Regel 2 van f is geen uitslag; die regel blijft staan en wordt overgeslagen."},
      {3,
       "3 regels van f zijn geen uitslag (regel 2, 3 en 4); ze blijven staan en worden "
       "overgeslagen."},
      {118934,
       "118934 regels van f zijn geen uitslag (regel 2, 3, 4, 5, 6 en meer); ze blijven "
       "staan en worden overgeslagen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.junkLines);
    std::string text =
        "2026-12-24T07:00:00Z puzzel=- opgelost=nee strafpunten=3 gespiekt=0 gecontroleerd=1\n";
    for (int i = 0; i < c.junkLines; ++i) text += "kapot\n";
    const ReadRecord record = ParseRecord(text);
    EXPECT_EQ(record.games.size(), 1u);
    EXPECT_EQ(record.skippedCount, c.junkLines);
    // The list of line numbers is capped while skippedCount goes on counting, so a badly damaged
    // file does not fill the memory with numbers. The note therefore has to take its total from
    // the count and not from the length of the list.
    EXPECT_LE(record.skippedLines.size(), kSkippedLinesNamed);
    EXPECT_EQ(SkippedLinesNote(record, "van f"), c.note);
  }
}

TEST(Summary, CountsGamesPointsAndTheLastTenNewestFirst) {
  std::vector<RecordedGame> games;
  // Game i is played on day 1 + i at 09:30 UTC. Every third one is random, the even ones are
  // solved, and the points run from 10 to 21, so that each column can be traced back to i.
  for (int i = 0; i < 12; ++i)
    games.push_back(Game(Utc(2026, 12, 1 + i, 9, 30), i % 3 == 0 ? 0 : 100 + i, i % 2 == 0, 10 + i,
                         i % 4, 1 + i % 2));
  const std::string summary = Summary(games, Utc(2026, 12, 25, 12, 0));
  // Solved: i = 0, 2, 4, 6, 8, 10 with 10, 12, 14, 16, 18, 20 points.
  EXPECT_NE(summary.find("Gespeeld: 12, opgelost: 6\n"), std::string::npos) << summary;
  // The solved games have 90 points together, and 90 / 6 = 15, written with a decimal comma.
  // Counting the games given up as well would make it 15,5.
  EXPECT_NE(summary.find("beste 10, gemiddeld 15,0\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("De laatste 10 spellen"), std::string::npos) << summary;
  // Newest first, in Dutch time (UTC+1 in December), and the two oldest left out.
  const std::size_t newest = summary.find("12-12-2026 10:30  111  ");
  // The tenth game from the end: i = 2, played on 3 December with number 102.
  const std::size_t oldestListed = summary.find("03-12-2026 10:30  102  ");
  EXPECT_NE(newest, std::string::npos) << summary;
  // Needed before the comparison below: npos is the largest size_t, so a missing row would pass
  // there as standing last.
  EXPECT_NE(oldestListed, std::string::npos) << summary;
  EXPECT_LT(newest, oldestListed);
  EXPECT_EQ(summary.find("02-12-2026"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("01-12-2026"), std::string::npos) << summary;
  // Game i = 11: number 111, odd and so given up, 10 + 11 = 21 points, 11 % 4 = 3 reveals and 1 +
  // 1 = 2 checks. The line feeds at both ends pin down the whole row.
  EXPECT_NE(summary.find("\n  12-12-2026 10:30  111          afgebroken           21        3   "
                         "          2\n"),
            std::string::npos)
      << summary;
  // Game i = 9 is divisible by three, so a word stands where the number would be, and the columns
  // after it must not shift.
  EXPECT_NE(summary.find("\n  10-12-2026 10:30  willekeurig  afgebroken           19        1   "
                         "          2\n"),
            std::string::npos)
      << summary;
}

// A terminal of 80 columns shows every line whole, also with the widest numbers.
TEST(Summary, EveryLineFitsIn80Columns) {
  // Both kinds of puzzle column are tried: the longest number, and the word for a random game,
  // which is longer still.
  const std::vector<RecordedGame> games = {
      Game(Utc(2026, 12, 24, 9, 0), 999999, false, 32767, 999999999, 999999999),
      Game(Utc(2026, 12, 25, 9, 0), 0, true, 32767, 999999999, 999999999),
  };
  const std::string summary = Summary(games, Utc(2026, 12, 25, 12, 0));
  std::size_t start = 0;
  // Walks from line feed to line feed; the length leaves out the line feed itself. It counts
  // bytes, so a letter of two bytes in UTF-8 weighs double and the test is on the strict side.
  for (std::size_t end = summary.find('\n'); end != std::string::npos;
       start = end + 1, end = summary.find('\n', start))
    EXPECT_LE(end - start, 80u) << summary.substr(start, end - start);
}

// The list of games shows when a game was begun, and the column names stand
// over their numbers.
TEST(Summary, TheListShowsTheStartUnderItsColumnNames) {
  // Begun at 08:50 UTC, which is 09:50 in the Netherlands. Had the row shown the end, it would
  // read 10:20.
  const std::string summary = Summary(
      {StartedAt(Utc(2026, 12, 25, 8, 50), Game(Utc(2026, 12, 25, 9, 20), 724, true, 7, 2, 1))},
      Utc(2026, 12, 25, 12, 0));
  const std::string header =
      "  datum      tijd   puzzel       uitslag     strafpunten gespiekt gecontroleerd\n";
  const std::string row =
      "  25-12-2026 09:50  724          opgelost              7        2             1\n";
  // Searched for as one text, so the row must follow directly below the column names.
  EXPECT_NE(summary.find(header + row), std::string::npos) << summary;
}

TEST(Summary, WithoutGamesOrWithoutASolvedOneSaysSo) {
  EXPECT_EQ(Summary({}, Utc(2026, 12, 25, 12, 0)), "Nog geen spellen gespeeld.\n");
  // With one game, none of them solved, there is no best or average to give, and the heading of
  // the list is in the singular.
  const std::string summary =
      Summary({Game(Utc(2026, 12, 25, 9, 0), 0, false, 7)}, Utc(2026, 12, 25, 12, 0));
  EXPECT_NE(summary.find("Gespeeld: 1, opgelost: 0\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("nog geen opgelost"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Het laatste spel (Nederlandse tijd):\n"), std::string::npos) << summary;
}

// Puzzle 724 is that of 25 December 2026; 723 of the 24th, and so on.
TEST(Summary, DaysInARowCountOnlyPuzzlesOfTheDaySolvedOnTheirOwnDay) {
  struct Case {
    const char* what;
    std::vector<RecordedGame> games;
    std::int64_t now;
    int days;
  };
  // 21:00 in the Netherlands, so today is still the 25th.
  const std::int64_t christmas = Utc(2026, 12, 25, 20, 0);
  // Dutch midnight falls at 23:00 UTC in December. A game begun at 22:59 UTC on the 24th thus
  // belongs to the 24th, and 724, the puzzle of the 25th, does not count for it. Puzzle 723 begun
  // at 22:55 UTC does count, though it ended on the 25th. A run may end today or yesterday: seen
  // from the 26th, one that ended on the 24th is over and gives 0.
  const Case cases[] = {
      {"none", {}, christmas, 0},
      {"three days up to today",
       {Game(Utc(2026, 12, 23, 9, 0), 722, true, 5), Game(Utc(2026, 12, 24, 9, 0), 723, true, 5),
        Game(Utc(2026, 12, 25, 9, 0), 724, true, 5)},
       christmas,
       3},
      {"today not yet played leaves yesterday's run",
       {Game(Utc(2026, 12, 23, 9, 0), 722, true, 5), Game(Utc(2026, 12, 24, 9, 0), 723, true, 5)},
       christmas,
       2},
      {"a day missed ends the run",
       {Game(Utc(2026, 12, 22, 9, 0), 721, true, 5), Game(Utc(2026, 12, 24, 9, 0), 723, true, 5),
        Game(Utc(2026, 12, 25, 9, 0), 724, true, 5)},
       christmas,
       2},
      {"given up is not solved",
       {Game(Utc(2026, 12, 24, 9, 0), 723, true, 5), Game(Utc(2026, 12, 25, 9, 0), 724, false, 5)},
       christmas,
       1},
      {"yesterday's puzzle solved today is not the puzzle of its day",
       {Game(Utc(2026, 12, 24, 9, 0), 723, true, 5), Game(Utc(2026, 12, 25, 9, 0), 723, true, 5)},
       Utc(2026, 12, 26, 9, 0),
       0},
      {"23:30 UTC on the 24th is already the 25th in the Netherlands",
       {Game(Utc(2026, 12, 24, 23, 30), 724, true, 5)},
       christmas,
       1},
      {"random games do not count", {Game(Utc(2026, 12, 25, 9, 0), 0, true, 5)}, christmas, 0},
      {"a game begun before midnight counts for the day it began",
       {StartedAt(Utc(2026, 12, 24, 22, 59), Game(Utc(2026, 12, 24, 23, 0) + 30, 724, true, 5))},
       christmas,
       0},
      {"yesterday's puzzle finished at 00:00:30 keeps the run",
       {Game(Utc(2026, 12, 23, 9, 0), 722, true, 5),
        StartedAt(Utc(2026, 12, 24, 22, 55), Game(Utc(2026, 12, 24, 23, 0) + 30, 723, true, 5))},
       christmas,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text before the number and the line feed after it keep 2 from matching inside 12. Only 1
    // takes the singular; 0 takes the plural.
    const std::string expected = "Puzzel van de dag opgelost: " + std::to_string(c.days) +
                                 (c.days == 1 ? " dag" : " dagen") + " op rij\n";
    const std::string summary = Summary(c.games, c.now);
    // Without games the summary is a single sentence with no line about days, so the first case
    // looks for that sentence instead.
    EXPECT_NE(summary.find(c.games.empty() ? "Nog geen" : expected), std::string::npos) << summary;
  }
}

TEST(OutcomeLine, SaysTheNumberAndHowTheGameEnded) {
  // The values are the puzzle number, solved or not, penalty points, reveals and checks. The last
  // two do not show in this line.
  EXPECT_EQ(OutcomeLine({4711, true, 36, 1, 3}), "Puzzel 4711: opgelost met 36 strafpunten.");
  EXPECT_EQ(OutcomeLine({12, false, 9, 0, 1}),
            "Puzzel 12: niet opgelost, afgebroken bij 9 strafpunten.");
  EXPECT_EQ(OutcomeLine({5, true, 1, 0, 0}), "Puzzel 5: opgelost met 1 strafpunt.");
  EXPECT_EQ(OutcomeLine({5, false, 0, 0, 0}),
            "Puzzel 5: niet opgelost, afgebroken bij 0 strafpunten.");
}

TEST(ShareText, TellsNumberPointsRevealsAndChecks) {
  // Unlike "strafpunt", the word "keer" stays the same after 0, 1 and 3.
  EXPECT_EQ(ShareText({4711, true, 36, 1, 3}),
            "Rooster Raadselspel, puzzel 4711: opgelost met 36 strafpunten, 1 keer gespiekt, 3 "
            "keer gecontroleerd.");
  EXPECT_EQ(ShareText({9, false, 1, 0, 1}),
            "Rooster Raadselspel, puzzel 9: afgebroken bij 1 strafpunt, 0 keer gespiekt, 1 keer "
            "gecontroleerd.");
}

TEST(NoPuzzleOfTheDay, SaysWhetherTheClockIsBeforeTheFirstDayOrAfterTheLast) {
  EXPECT_EQ(NoPuzzleOfTheDay({2024, 12, 31}),
            "De klok van deze computer staat voor 1 januari 2025: er is nog geen puzzel van de "
            "dag.");
  // Worked out from the highest puzzle number instead of written down. It is 27 November 4762, so
  // the clock below stands at the 28th.
  const CivilDate last = DayOfPuzzle(999999);
  // Goes through the day count, so the next day is right at the end of a month or year too.
  const CivilDate after = CivilFromDays(DaysFromCivil(last) + 1);
  const std::string text = NoPuzzleOfTheDay(after);
  EXPECT_NE(text.find("staat na " + std::to_string(last.day) + " "), std::string::npos) << text;
  EXPECT_NE(text.find(std::to_string(last.year) + ", de dag van de laatste puzzel (999999)"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace rooster
