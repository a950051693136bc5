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

namespace rooster {

struct RecordedGame {
  std::int64_t endedAt = 0;  // seconds since 1970-01-01 UTC
  GameResult result;
};

// One line, ending in a line feed, for example
// "2026-12-25T07:03:12Z puzzel=4711 opgelost=ja strafpunten=36 gespiekt=1 gecontroleerd=3";
// a random game has "puzzel=-".
std::string RecordLine(const RecordedGame& game);
// A line as RecordLine writes it, without its line feed; nothing for any other text.
std::optional<RecordedGame> ParseRecordLine(std::string_view line);

struct ReadRecord {
  std::vector<RecordedGame> games;  // in the order of the lines
  std::vector<int> skippedLines;    // 1-based numbers of lines that are no game
};
// Empty lines are no games and no damage either.
ReadRecord ParseRecord(std::string_view text);

// In Dutch, several lines each ending in a line feed: games played and
// solved, the best and the average points of the solved ones, the days in a
// row on which the puzzle of the day was solved (until `now`), and the last
// ten games, newest first, in Dutch time.
std::string Summary(const std::vector<RecordedGame>& games, std::int64_t now);

// Whether a game was that day's puzzle, played on its own day.
bool WasPuzzleOfItsDay(const RecordedGame& game);

// "Puzzel 4711: opgelost met 36 strafpunten." and its like for a game given up.
std::string OutcomeLine(const GameResult& result);
// What a player sends a friend: the number, the points, how often revealed
// and checked; never an answer. The caller adds the link.
std::string ShareText(const GameResult& result);

}  // namespace rooster
