/*
 * Turns each ended game into a record line for the sink.
 */
#include "shell/recorder.h"

#include "record/record.h"
#include "result/puzzle_number.h"

namespace rooster {

bool Recorder::GameEnded(const GameResult& result) {
  // Added before the sink is tried, so a failed write still leaves the outcome.
  if (result.puzzleNumber != kRandomPuzzle) outcomes_.push_back(OutcomeLine(result));
  std::optional<std::string> failure = sink_.Keep(RecordLine(RecordedGame{now_(), result}));
  if (!failure || trouble_) return false;
  trouble_ = std::move(failure);
  return true;
}

}  // namespace rooster
