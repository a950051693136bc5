#include "shell/recorder.h"

#include <string>

#include "record/record.h"
#include "result/puzzle_number.h"

namespace rooster {

bool Recorder::GameEnded(const GameResult& result) {
  if (result.puzzleNumber != kRandomPuzzle) outcomes_.push_back(OutcomeLine(result));
  const std::int64_t endedAt = now_();
  const RecordedGame game{endedAt, result, startedAt_.value_or(endedAt)};
  startedAt_.reset();
  std::optional<std::string> failure = sink_.Keep(RecordLine(game));
  if (!failure) return false;
  ++lost_;
  if (reason_) return false;
  reason_ = std::move(failure);
  return true;
}

std::optional<std::string> Recorder::Trouble() const {
  if (lost_ == 0) return std::nullopt;
  const std::string games = lost_ == 1
                                ? "De uitslag van 1 spel is"
                                : "De uitslagen van " + std::to_string(lost_) + " spellen zijn";
  return games + " niet bewaard: " + *reason_ + ".";
}

}  // namespace rooster
