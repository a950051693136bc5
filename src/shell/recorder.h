// Where the games of a run go: each game that ends becomes a line of the
// record, kept by a sink (a file on the desktop, the page's storage in a
// browser), and what the player is to be told of it is kept for the front end
// to tell when it suits the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "result/game_result.h"

namespace rooster {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Keeps one record line (ending in a line feed); on failure, the one line to
  // tell the player, in Dutch.
  virtual std::optional<std::string> Keep(const std::string& line) = 0;
};

// The desktop's sink: the record file, or the lack of one.
class FileRecordSink : public RecordSink {
 public:
  explicit FileRecordSink(std::optional<std::string> path) : path_(std::move(path)) {}
  std::optional<std::string> Keep(const std::string& line) override;

 private:
  std::optional<std::string> path_;
};

class Recorder {
 public:
  // `now` gives the seconds since 1970 UTC at which a game is recorded.
  Recorder(RecordSink& sink, std::function<std::int64_t()> now)
      : sink_(sink), now_(std::move(now)) {}

  // Every game is offered to the sink, also after one it could not keep; the
  // first trouble is the one to tell. True when this game brought it.
  bool GameEnded(const GameResult& result);

  // "Puzzel 4711: opgelost ..." for each numbered game, in order.
  const std::vector<std::string>& Outcomes() const { return outcomes_; }
  const std::optional<std::string>& Trouble() const { return trouble_; }

 private:
  RecordSink& sink_;
  std::function<std::int64_t()> now_;
  std::vector<std::string> outcomes_;
  std::optional<std::string> trouble_;
};

}  // namespace rooster
