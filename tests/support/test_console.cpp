/*
 * Feeds a program its keys and reads back what it drew. A poll takes keys only from the waiting
 * queue; a wait that finds that queue empty moves one key into it for the next poll, first a held
 * one, then the next of the script. With none left, a wait either lets fake time pass for the poll
 * hook or throws. Screen text is read either from the console's cells or from the image last
 * presented.
 */
#include "support/test_console.h"

#include <cmath>

#include "platform/cp437.h"
#include "platform/key_buffer.h"

namespace rooster::testing {

std::optional<std::string> ScriptedFrontend::PollKey() {
  ++polls;
  if (onPoll) onPoll(*this);
  // Trimming comes after the hook, so keys the hook has just typed fall under the same limit.
  DropKeysBeyondTheBuffer();
  if (waiting.empty()) return std::nullopt;
  idleWaits_ = 0;
  std::string key = std::move(waiting.front());
  waiting.pop_front();
  return key;
}

void ScriptedFrontend::GiveUpWaiting(const std::string& why) const {
  std::string screen;
  for (int row = 1; row <= kRows; ++row) {
    std::string text = ShownRowText(row);
    // A blank row gives npos, and npos + 1 wraps to 0, so the whole row is erased and then left
    // out.
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) screen += "\n" + std::to_string(row) + ": " + text;
  }
  throw ScriptExhausted(why + "; the screen shows:" + screen);
}

void ScriptedFrontend::WaitForInput(double maxSeconds) {
  ++waits;
  lastWaitLimit = maxSeconds;
  if (!waiting.empty()) return;
  if (held) {
    waiting.push_back(std::move(*held));
    held.reset();
    return;
  }
  if (!script.empty()) {
    waiting.push_back(std::move(script.front()));
    script.pop_front();
    return;
  }
  if (onPoll) {  // the test feeds keys itself; let its time pass
    if (++idleWaits_ > kMostIdleWaits)
      GiveUpWaiting("the program waited " + std::to_string(kMostIdleWaits) +
                    " times in a row for a key that the test never typed");
    // A wait without limit passes time in small steps, so that a test
    // feeding keys by the clock sees the moments it waits for.
    constexpr double kStep = 0.025;
    // Without a clock no time passes, but the count above still ends the loop.
    if (clock_) clock_->Sleep(std::isfinite(maxSeconds) ? maxSeconds : kStep);
    return;
  }
  GiveUpWaiting("the program waits for a key, and the script has none left");
}

// Removes from the back, so the keys typed first survive: of 17 waiting, the last two go.
void ScriptedFrontend::DropKeysBeyondTheBuffer() {
  while (waiting.size() > platform::KeyBuffer::kCapacity) waiting.pop_back();
}

TestConsole::TestConsole(bool monochrome) {
  frontend.monochrome = monochrome;
  frontend.clock_ = &clock;
  // Reads frontend.monochrome, so that must be set first.
  UseStandardColours();
}

void TestConsole::Script(std::initializer_list<std::string_view> keys) {
  for (auto key : keys) frontend.script.emplace_back(key);
}

void TestConsole::TypeAhead(std::initializer_list<std::string_view> keys) {
  for (auto key : keys) frontend.waiting.emplace_back(key);
  frontend.DropKeysBeyondTheBuffer();
}

void TestConsole::UseStandardColours() {
  for (int k = 1; k <= 7; ++k) {
    if (frontend.monochrome)
      console.ColourScheme[k] = k == 3 ? ColourPair{15, 0} : ColourPair{0, 7};
    else
      console.ColourScheme[k] = ColourPair{15, k};
  }
  console.VideoSegment = frontend.monochrome ? kMonochromeSegment : kColourSegment;
}

std::string TestConsole::RowText(int row, int from, int length) const {
  std::string bytes;
  // Stops at the right edge, so a length that runs past it gives a shorter text.
  for (int column = from; column < from + length && column <= kColumns; ++column)
    bytes += static_cast<char>(console.CharAt(row, column));
  return cp437::Utf8FromCp437(bytes);
}

std::string ScriptedFrontend::ShownRowText(int row, int from, int length) const {
  std::string bytes;
  for (int column = from; column < from + length && column <= kColumns; ++column)
    bytes += static_cast<char>(platform::CellCharacter(
        shown[static_cast<std::size_t>((row - 1) * kColumns + column - 1)]));
  return cp437::Utf8FromCp437(bytes);
}

std::string TestConsole::Dump() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += RowText(row) + "\n";
  return out;
}

std::vector<RecordedTone> TestConsole::TakeTones() {
  std::vector<RecordedTone> result;
  // The swap empties the record, so the next call returns just the tones queued since, and the
  // count given to onTone starts again at 1.
  result.swap(tones.played);
  return result;
}

void PrintTo(const ScreenCell& cell, std::ostream* out) {
  *out << "(" << cell.row << ", " << cell.column << ")";
}

std::vector<ScreenCell> DifferingCells(const ScreenImage& a, const ScreenImage& b) {
  std::vector<ScreenCell> cells;
  for (int i = 0; i < static_cast<int>(a.size()); ++i)
    if (a[i] != b[i]) cells.push_back({i / kColumns + 1, i % kColumns + 1});
  return cells;
}

}  // namespace rooster::testing
