// What the console needs from the machine it runs on: a place to show the
// screen and read keys, a clock, and a tone generator. The terminal, the
// window and the web page realise them in the program; the tests realise them
// with scripted keys, a clock they control and a list of the tones played.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rooster::platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenColumns;

// The screen in reading order, one cell per element as the PC keeps it: the
// character code in the low byte, the attribute (background * 16 + foreground,
// bit 7 blinking) in the high byte.
using ScreenImage = std::array<std::uint16_t, kScreenCells>;

constexpr std::uint8_t CellCharacter(std::uint16_t cell) { return cell & 0xFF; }
constexpr std::uint8_t CellAttribute(std::uint16_t cell) { return cell >> 8; }
constexpr std::uint16_t MakeCell(std::uint8_t character, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(attribute << 8 | character);
}

struct ScreenView {
  const ScreenImage& cells;
  int cursorRow;     // 1-25
  int cursorColumn;  // 1-80
  bool cursorVisible;
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Whether the display can show colours; decided once when the front end starts.
  virtual bool IsMonochrome() const = 0;
  // Brings what the user sees up to date with the screen.
  virtual void Present(const ScreenView& screen) = 0;
  // The next key as a key string (one character, or character 0 and a scan
  // code), or nothing when no key is waiting. Never blocks.
  virtual std::optional<std::string> PollKey() = 0;
  // Sleeps until input may be waiting or the time has passed, whichever is
  // first. maxSeconds may be infinite: the front end then sleeps until a key,
  // a resize or a signal, keeping up its own blinking meanwhile.
  virtual void WaitForInput(double maxSeconds) = 0;
  // Forgets every key typed ahead, and whatever the front end holds that
  // would still become one: a key sequence half arrived, an Esc waiting out
  // its delay, bytes the system has not handed over yet.
  virtual void DiscardTypeAhead() = 0;
  // The number of the puzzle now played, 0 for none or a random one, for a
  // front end to show around the screen (a title, a line beside it); never
  // in a cell of the screen.
  virtual void ShowPuzzleNumber(int /*puzzleNumber*/) {}
};

// What a window or a terminal's title says while a puzzle is played, in UTF-8.
inline std::string PuzzleTitle(int puzzleNumber) {
  std::string title = "Rooster Raadselspel";
  if (puzzleNumber > 0) title += " \xE2\x80\x93 puzzel " + std::to_string(puzzleNumber);
  return title;
}

class Clock {
 public:
  virtual ~Clock() = default;
  // Time of day; wraps to 0 at midnight.
  virtual double SecondsSinceMidnight() = 0;
  // Seconds from an arbitrary start, never going back: for measuring durations.
  virtual double MonotonicSeconds() = 0;
  virtual void Sleep(double seconds) = 0;
};

// Plays square-wave tones one after the other.
class ToneGenerator {
 public:
  virtual ~ToneGenerator() = default;
  // Appends a tone to the play queue; durations are in ticks of 1/18.2 s.
  virtual void Queue(double frequency, double ticks) = 0;
  // Tones queued that have not finished playing, the one playing included.
  virtual int Pending() = 0;
};

inline constexpr double kTicksPerSecond = 18.2;

// Thrown out of a key poll or wait when the user breaks the program off
// (Ctrl-C) or the system ends it (SIGTERM, SIGHUP): the program unwinds, runs
// its end sequence and exits with this status.
struct ProgramInterrupted {
  int exitStatus;
};

}  // namespace rooster::platform
