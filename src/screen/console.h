// The text console every screen is drawn on: an 80 x 25 screen of CP437 cells
// kept in memory, with a cursor and the current colours. Drawing only changes
// that screen; the front end shows it when the program next waits for a key or
// for time, so a screen built from many small prints reaches the user at once.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/random.h"
#include "screen/layout.h"

namespace rooster {

inline constexpr int kRows = platform::kScreenRows;
inline constexpr int kColumns = platform::kScreenColumns;
using platform::ScreenImage;

// A failing console operation, with the error number the program reports.
struct ConsoleError : std::runtime_error {
  int code;
  ConsoleError(int errorCode, const char* what) : std::runtime_error(what), code(errorCode) {}
};
inline constexpr int kIllegalFunctionCall = 5;

// Segment addresses of the PC's text memory, recorded to tell which display start-up found.
inline constexpr std::uint16_t kMonochromeSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;

class Console {
 public:
  Console(platform::Frontend& frontend, platform::Clock& clock, platform::ToneGenerator& tones);

  void InitialiseConsole();
  bool DisplayIsMonochrome() const;
  // The byte a PC would hold at segment:offset of its text memory. Only the
  // monochrome adapter's memory at 0xB000 exists here, and only on a
  // monochrome display, where it mirrors the screen; elsewhere it reads 0.
  // It exists only for start-up's display probe, which the old program made
  // this way and which is kept so the display is found as it was found then.
  std::uint8_t PeekVideoMemory(std::uint16_t segment, std::uint16_t offset) const;

  void Locate(int row, int column);
  void ShowCursor();
  // Foreground 0-15, or 16-31 for the same colour blinking; background 0-7.
  void SetColour(int foreground, int background);
  void SetColour(ColourPair colours) { SetColour(colours.foreground, colours.background); }
  // SetColour with pair k (1-7) of the colour scheme.
  void UsePair(int k);
  void ClearScreen();
  void Print(std::string_view text);
  void PrintLine(std::string_view text);

  std::string ReadKey();
  // Forgets the keys typed in advance, and whatever the front end holds that
  // would still become one (an Esc waiting out its delay, a sequence half
  // arrived), then polls until a poll finds no key: how every wait for a key
  // begins.
  void DiscardWaitingKeys();

  std::uint8_t CharAt(int row, int column) const;
  std::uint8_t AttributeAt(int row, int column) const;
  void ReadScreenCells(ScreenImage& image) const;
  void WriteScreenCells(const ScreenImage& image);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return cursorVisible_; }
  std::uint8_t CurrentAttribute() const { return attribute_; }

  void Tone(double frequency, double ticks);
  void Wait(double seconds);
  double SecondsSinceMidnight();
  void Seed(double value);
  double Random();

  // Shows the screen now if anything changed since it was last shown.
  void Present();
  // Passed to the front end, which shows it outside the screen (0: none).
  void ShowPuzzleNumber(int puzzleNumber) { frontend_.ShowPuzzleNumber(puzzleNumber); }

  // Fixed once by start-up and read by every screen.
  std::array<ColourPair, 8> ColourScheme{};  // pairs 1-7; element 0 unused
  std::uint16_t VideoSegment = kColourSegment;
  // The abort dialog's copy of the whole screen.
  ScreenImage ScreenCopy{};

  // Number of consecutive empty key polls, with no other console call between
  // them, after which a poll sleeps until input arrives. Such a loop only
  // waits for a key, so the sleep has no time limit: a loop that also watches
  // the clock makes a console call between its polls and never sleeps here.
  static constexpr int kPollsBeforeSleeping = 2;

 private:
  platform::Frontend& frontend_;
  platform::Clock& clock_;
  platform::ToneGenerator& tones_;
  platform::RandomSource random_;
  ScreenImage cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  std::uint8_t attribute_ = 0x07;
  bool dirty_ = true;
  int emptyPolls_ = 0;

  void NoteActivity() { emptyPolls_ = 0; }
  void PutCharacter(char character);
  static std::size_t IndexOf(int row, int column);
};

// Locate, then Print: how nearly every line of every screen is written.
void PrintAt(Console& console, int row, int column, std::string_view text);
// A run of blanks, none for a count below 1.
std::string Blanks(int count);

// n right-aligned in as many columns as the pattern has "#". A number wider
// than the field is shown with all its digits rather than cut.
std::string FormatNumber(std::string_view pattern, long n);

}  // namespace rooster
