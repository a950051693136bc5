/*
 * Runs a recorder against a sink that follows a script, so refusals come at chosen moments without
 * touching a disk. A game passes through GameEnded to the sink as one line, and the sink's answer,
 * nothing or a reason, decides what the recorder reports as trouble. The clock is a fixed
 * function, which makes the expected line exact. The file sink itself is tried just for the case
 * of having no path.
 */
#include "shell/recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "record/record.h"

namespace rooster {
namespace {

// Answers each line with the next of its scripted answers, and keeps the lines.
struct ScriptedSink : RecordSink {
  // One answer is taken for each line kept; front() on an empty deque is undefined, so a script
  // needs at least as many answers as there are games.
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> lines;

  std::optional<std::string> Keep(const std::string& line) override {
    lines.push_back(line);
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

constexpr std::int64_t kNow = 1798185600;  // 2026-12-25T00:00:00Z

const GameResult kNumbered{4711, true, 36, 1, 3};
const GameResult kRandom{0, false, 12, 0, 1};

TEST(Recorder, EveryGameGoesToTheSinkAndTheFirstTroubleIsTheOneTold) {
  // In the last case "weg" follows "vol": the second refusal is no new trouble and the first
  // reason stays the one told.
  const struct {
    const char* name;
    std::vector<std::optional<std::string>> answers;
    std::vector<bool> newTrouble;
    std::optional<std::string> trouble;
  } cases[] = {
      {"all kept", {std::nullopt, std::nullopt, std::nullopt}, {false, false, false}, std::nullopt},
      {"the second refused", {std::nullopt, "vol", std::nullopt}, {false, true, false}, "vol"},
      {"refused, then another reason", {"vol", "weg", std::nullopt}, {true, false, false}, "vol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSink sink;
    sink.answers.assign(c.answers.begin(), c.answers.end());
    Recorder recorder(sink, [] { return kNow; });
    // The unnumbered game sits in the middle, so the outcomes must skip it and still keep both its
    // neighbours.
    const GameResult games[] = {kNumbered, kRandom, kNumbered};
    std::vector<bool> newTrouble;
    for (const GameResult& game : games) newTrouble.push_back(recorder.GameEnded(game));
    EXPECT_EQ(newTrouble, c.newTrouble);
    EXPECT_EQ(recorder.Trouble(), c.trouble);
    ASSERT_EQ(sink.lines.size(), 3u) << "a refused line does not stop the record";
    EXPECT_EQ(sink.lines[1], RecordLine(RecordedGame{kNow, kRandom}));
    // Only numbered games are told, each as its outcome.
    EXPECT_EQ(recorder.Outcomes(),
              (std::vector<std::string>{OutcomeLine(kNumbered), OutcomeLine(kNumbered)}));
  }
}

TEST(FileRecordSink, WithoutARecordPathEveryLineIsRefusedWithTheReason) {
  FileRecordSink sink(std::nullopt);
  // The refusal comes back as a value and names the two variables that could have given a path.
  const std::optional<std::string> failure = sink.Keep("x\n");
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("HOME en XDG_STATE_HOME"), std::string::npos) << *failure;
}

}  // namespace
}  // namespace rooster
