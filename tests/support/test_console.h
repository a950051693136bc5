// A console for tests: keys come from a script, the clock moves only when the
// program sleeps (or the test moves it), and every tone is recorded.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"
#include "platform/tone_queue.h"
#include "screen/console.h"

namespace rooster::testing {

// Thrown when the program waits for a key and the script has none left, or
// when it has waited on and on while a test's poll hook gave it none, so a
// test ends instead of hanging. The message says what the screen showed.
struct ScriptExhausted : std::runtime_error {
  explicit ScriptExhausted(const std::string& what = "the program waits for a key; none is left")
      : std::runtime_error(what) {}
};

// Thrown when the program reads the time of day more often than a test
// allows: a loop that would never end fails at once instead of hanging.
struct ClockReadLimitReached {};

class FakeClock : public platform::Clock {
 public:
  double now = 10 * 3600.0;   // ten in the morning
  long readsLeft = -1;        // readings of the time of day still allowed; no limit when negative
  double secondsPerRead = 0;  // how far the time of day moves on after each reading
  double SecondsSinceMidnight() override {
    if (readsLeft == 0) throw ClockReadLimitReached{};
    if (readsLeft > 0) --readsLeft;
    const double reading = now;
    now += secondsPerRead;
    return reading;
  }
  double MonotonicSeconds() override { return now; }
  void Sleep(double seconds) override {
    if (onSleep) onSleep(seconds);
    now += seconds;
  }
  // Called as each sleep begins: lets a test look at what the user sees while
  // the program waits.
  std::function<void(double)> onSleep;
};

struct RecordedTone {
  double frequency;
  double ticks;
  bool operator==(const RecordedTone&) const = default;
};

class RecordingTones : public platform::ToneGenerator {
 public:
  explicit RecordingTones(platform::Clock& clock) : timing_(clock) {}
  void Queue(double frequency, double ticks) override {
    played.push_back({frequency, ticks});
    timing_.Queue(frequency, ticks);
    if (onTone) onTone(played.size());
  }
  int Pending() override { return timing_.Pending(); }
  std::vector<RecordedTone> played;
  // Called as each tone starts to play, with the number played so far: lets a
  // test look at the screen or type a key while the tones sound.
  std::function<void(std::size_t)> onTone;

 private:
  platform::TimedToneQueue timing_;
};

// Keys reach the program in two ways, as with a real keyboard: typed ahead
// (already waiting in the buffer, so a screen that discards typed-ahead keys
// loses them), or scripted (typed while the program sits waiting for a key,
// one key each time it does).
class ScriptedFrontend : public platform::Frontend {
 public:
  bool monochrome = false;
  std::deque<std::string> waiting;  // typed ahead
  std::deque<std::string> script;   // typed when the program waits
  // A key the front end holds back, as a terminal holds a lone Esc for its
  // delay: it joins the waiting keys at the next wait unless discarded first.
  std::optional<std::string> held;
  // Called at every key poll, before the waiting keys are looked at.
  std::function<void(ScriptedFrontend&)> onPoll;
  int presents = 0;
  int polls = 0;
  int waits = 0;
  // Waits in a row that a poll hook let pass without a key; past this many
  // (about 40 minutes by the fake clock) the program waits for what the test
  // will never type.
  static constexpr int kMostIdleWaits = 100'000;
  double lastWaitLimit = 0;  // the longest the last wait was allowed to sleep

  bool IsMonochrome() const override { return monochrome; }
  // What the user sees: the screen as last presented.
  ScreenImage shown{};

  void Present(const platform::ScreenView& view) override {
    ++presents;
    shown = view.cells;
  }
  // The text of a row (1-25) of the screen last presented, as UTF-8.
  std::string ShownRowText(int row, int from = 1, int length = kColumns) const;
  std::optional<std::string> PollKey() override;
  void WaitForInput(double maxSeconds) override;
  void DiscardTypeAhead() override {
    waiting.clear();
    held.reset();
  }
  // Every puzzle number the program has asked to show, in order.
  std::vector<int> puzzleNumbersShown;
  void ShowPuzzleNumber(int puzzleNumber) override { puzzleNumbersShown.push_back(puzzleNumber); }

 private:
  FakeClock* clock_ = nullptr;
  int idleWaits_ = 0;
  friend struct TestConsole;
  [[noreturn]] void GiveUpWaiting(const std::string& why) const;
  // The PC's keyboard buffer holds 15 keys; those typed into a full one are lost.
  void DropKeysBeyondTheBuffer();
};

struct TestConsole {
  FakeClock clock;
  RecordingTones tones{clock};
  ScriptedFrontend frontend;
  Console console{frontend, clock, tones};

  explicit TestConsole(bool monochrome = false);

  // Keys the user types while the program waits, in order.
  void Script(std::initializer_list<std::string_view> keys);
  // Keys already in the buffer.
  void TypeAhead(std::initializer_list<std::string_view> keys);

  // The colour scheme and video segment that start-up would fix for this display.
  void UseStandardColours();

  // The text of a screen row (1-25) from column `from`, `length` cells, as UTF-8.
  std::string RowText(int row, int from = 1, int length = kColumns) const;
  // Whole screen as 25 lines of UTF-8, for failure messages.
  std::string Dump() const;
  std::vector<RecordedTone> TakeTones();
};

// A screen position, 1-based: where two screens differ.
struct ScreenCell {
  int row;
  int column;
  bool operator==(const ScreenCell&) const = default;
};

void PrintTo(const ScreenCell& cell, std::ostream* out);

// The cells in which the two images differ, in reading order.
std::vector<ScreenCell> DifferingCells(const ScreenImage& a, const ScreenImage& b);

}  // namespace rooster::testing
