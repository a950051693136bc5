// The record of one's games: one line of text per game that ended, the
// summary made from them, and the short texts about one game that are shown
// after a run or shared. Plain text in and out; where the lines are kept is
// the caller's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/game_result.h"
#include "record/calendar.h"

namespace rooster {

struct RecordedGame {
  std::int64_t endedAt = 0;  // seconds since 1970-01-01 UTC
  GameResult result;
  // A game counts for the day it began on, even when it ends after midnight.
  std::int64_t startedAt = 0;
};

// One line, ending in a line feed, for example
// "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3
// begonnen=2026-12-25T06:51:40Z"; a random game has "puzzel=-".
std::string RecordLine(const RecordedGame& game);
// A line as RecordLine writes it, without its line feed, or as it was written
// before games kept their start (which is then taken to be their end);
// nothing for any other text.
std::optional<RecordedGame> ParseRecordLine(std::string_view line);

// The first lines that are no game are named by number, the rest only counted.
inline constexpr std::size_t kSkippedLinesNamed = 5;
struct ReadRecord {
  std::vector<RecordedGame> games;  // in the order of the lines
  std::vector<long> skippedLines;   // 1-based numbers of the first lines that are no game
  long skippedCount = 0;            // all of them
};
// Empty lines are no games and no damage either.
ReadRecord ParseRecord(std::string_view text);

// One sentence about the lines that are no game, `where` being for example
// "van /home/an/.local/state/rooster/uitslagen.txt"; empty when there are none.
std::string SkippedLinesNote(const ReadRecord& record, std::string_view where);

// Why there is no puzzle of the day on the date: before the first or after the last.
std::string NoPuzzleOfTheDay(const CivilDate& date);

// In Dutch, several lines each ending in a line feed: games played and
// solved, the best and the average points of the solved ones, the days in a
// row on which the puzzle of the day was solved (until `now`), and the last
// ten games, newest first, in Dutch time.
std::string Summary(const std::vector<RecordedGame>& games, std::int64_t now);

// Whether a game was that day's puzzle, begun on its own day.
bool WasPuzzleOfItsDay(const RecordedGame& game);

// "Puzzel 4711: opgelost met 36 strafpunten." and its like for a game broken off.
std::string OutcomeLine(const GameResult& result);
// What a player sends a friend: the number, the points, how often revealed
// and checked; never an answer. The caller adds the link.
std::string ShareText(const GameResult& result);

}  // namespace rooster
