/*
 * Keeps a text screen in memory, each cell a character with its colour attribute, next to a cursor
 * and a current attribute. Drawing changes only this memory and sets dirty_; Present passes it to
 * the frontend when something changed. ReadKey and Wait present first, and so does Tone before it
 * waits for room, so that the user sees what was drawn before the program pauses. Arguments out of
 * range throw a ConsoleError.
 */
#include "screen/console.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace rooster {

namespace {

constexpr int kToneQueueLimit = 32;
constexpr double kLowestTone = 37.0;

void Require(bool condition, const char* what) {
  if (!condition) throw ConsoleError(kIllegalFunctionCall, what);
}

}  // namespace

Console::Console(platform::Frontend& frontend, platform::Clock& clock,
                 platform::ToneGenerator& tones)
    : frontend_(frontend), clock_(clock), tones_(tones) {
  cells_.fill(platform::MakeCell(' ', attribute_));
}

// Rows and columns count from 1, so (1, 1) is cell 0 and, at 80 columns, (2, 1) is cell 80.
// Nothing is checked here; the callers keep to the screen.
std::size_t Console::IndexOf(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
}

// Resets cursor and colour but leaves the cells as they are; ClearScreen blanks them.
void Console::InitialiseConsole() {
  NoteActivity();
  attribute_ = 0x07;
  cursorRow_ = 1;
  cursorColumn_ = 1;
  cursorVisible_ = false;
  dirty_ = true;
}

bool Console::DisplayIsMonochrome() const { return frontend_.IsMonochrome(); }

// Each cell takes two bytes, character first: offset 2 is the character of the second cell and
// offset 3 its attribute. Any other segment, a colour display or an offset past the screen reads
// as 0.
std::uint8_t Console::PeekVideoMemory(std::uint16_t segment, std::uint16_t offset) const {
  if (segment != kMonochromeSegment || !DisplayIsMonochrome() || offset >= 2 * cells_.size())
    return 0;
  const std::uint16_t cell = cells_[offset / 2];
  return offset % 2 == 0 ? platform::CellCharacter(cell) : platform::CellAttribute(cell);
}

void Console::Locate(int row, int column) {
  NoteActivity();
  Require(row >= 1 && row <= kRows && column >= 1 && column <= kColumns,
          "cursorpositie buiten het scherm");
  cursorRow_ = row;
  cursorColumn_ = column;
  // Moving a hidden cursor changes nothing visible, so it needs no new Present.
  if (cursorVisible_) dirty_ = true;
  cursorVisible_ = false;
}

void Console::ShowCursor() {
  NoteActivity();
  if (!cursorVisible_) dirty_ = true;
  cursorVisible_ = true;
}

void Console::SetColour(int foreground, int background) {
  NoteActivity();
  Require(foreground >= 0 && foreground <= 31 && background >= 0 && background <= 15,
          "kleur buiten het bereik");
  const int blink = foreground >= 16 ? 0x80 : 0;
  // Foregrounds 16 to 31 are 0 to 15 with the blink bit. 20 on 1 gives 0x80 | 0x10 | 4 = 0x94.
  // Only three bits are left for the background, so 8 to 15 fold onto 0 to 7.
  attribute_ = static_cast<std::uint8_t>(blink | (background & 7) << 4 | (foreground & 15));
}

void Console::UsePair(int k) {
  Require(k >= 1 && k <= 7, "kleurpaar bestaat niet");
  SetColour(ColourScheme[k].foreground, ColourScheme[k].background);
}

// Blanks take the current attribute, so the colour has to be set before the call.
void Console::ClearScreen() {
  NoteActivity();
  cells_.fill(platform::MakeCell(' ', attribute_));
  cursorRow_ = 1;
  cursorColumn_ = 1;
  cursorVisible_ = false;
  dirty_ = true;
}

// Text never runs past (25, 80): the screen does not scroll, and a character
// that would fall beyond the last cell is dropped.
void Console::PutCharacter(char character) {
  // Row kRows + 1 is a mark that lives only within one Print, which sets the cursor back to the
  // last cell before anything else can use it as an index.
  if (cursorRow_ > kRows) return;
  cells_[IndexOf(cursorRow_, cursorColumn_)] =
      platform::MakeCell(static_cast<std::uint8_t>(character), attribute_);
  if (cursorColumn_ < kColumns) {
    ++cursorColumn_;
  } else if (cursorRow_ < kRows) {
    cursorColumn_ = 1;
    ++cursorRow_;
  } else {
    cursorRow_ = kRows + 1;  // past the last cell for the rest of this Print
  }
}

void Console::Print(std::string_view text) {
  NoteActivity();
  for (char character : text) PutCharacter(character);
  if (cursorRow_ > kRows) {
    cursorRow_ = kRows;
    cursorColumn_ = kColumns;
  }
  dirty_ = true;
}

// A text that fills its row to the last column has already moved the cursor down, so one row is
// then left blank. On the bottom row the cursor only returns to column 1.
void Console::PrintLine(std::string_view text) {
  Print(text);
  cursorColumn_ = 1;
  if (cursorRow_ < kRows) ++cursorRow_;
}

std::string Console::ReadKey() {
  Present();
  if (std::optional<std::string> key = frontend_.PollKey()) {
    NoteActivity();
    return *key;
  }
  // A loop that asks again and again with nothing else to do is waiting for
  // the user: let it sleep until a key arrives instead of spinning.
  if (++emptyPolls_ > kPollsBeforeSleeping) {
    try {
      frontend_.WaitForInput(std::numeric_limits<double>::infinity());
    } catch (...) {
      NoteActivity();  // whoever catches this starts a new wait afresh
      throw;
    }
    // What woke the wait need not be a key, so the poll may still find nothing and the caller gets
    // "" as usual.
    Present();
    if (std::optional<std::string> key = frontend_.PollKey()) {
      NoteActivity();
      return *key;
    }
  }
  return "";
}

void Console::DiscardWaitingKeys() {
  NoteActivity();
  frontend_.DiscardTypeAhead();
  while (!ReadKey().empty()) {
  }
}

std::uint8_t Console::CharAt(int row, int column) const {
  Require(row >= 1 && row <= kRows && column >= 1 && column <= kColumns, "vakje buiten het scherm");
  return platform::CellCharacter(cells_[IndexOf(row, column)]);
}

std::uint8_t Console::AttributeAt(int row, int column) const {
  Require(row >= 1 && row <= kRows && column >= 1 && column <= kColumns, "vakje buiten het scherm");
  return platform::CellAttribute(cells_[IndexOf(row, column)]);
}

void Console::ReadScreenCells(ScreenImage& image) const { image = cells_; }

void Console::WriteScreenCells(const ScreenImage& image) {
  NoteActivity();
  cells_ = image;
  dirty_ = true;
}

// Returns at once while fewer than kToneQueueLimit tones are pending; otherwise it sleeps a
// quarter tick at a time until one has gone.
void Console::Tone(double frequency, double ticks) {
  NoteActivity();
  Require(frequency >= kLowestTone && ticks >= 0, "toon buiten het bereik");
  if (tones_.Pending() >= kToneQueueLimit) {
    Present();
    while (tones_.Pending() >= kToneQueueLimit) clock_.Sleep(0.25 / platform::kTicksPerSecond);
  }
  tones_.Queue(frequency, ticks);
}

void Console::Wait(double seconds) {
  NoteActivity();
  Present();
  if (seconds > 0) clock_.Sleep(seconds);
}

double Console::SecondsSinceMidnight() {
  NoteActivity();
  return clock_.SecondsSinceMidnight();
}

void Console::Seed(double value) {
  NoteActivity();
  random_.Seed(value);
}

double Console::Random() {
  NoteActivity();
  return random_.Next();
}

// Costs next to nothing when the screen is unchanged, so ReadKey can call it at every poll.
void Console::Present() {
  if (!dirty_) return;
  dirty_ = false;
  frontend_.Present({cells_, cursorRow_, cursorColumn_, cursorVisible_});
}

void PrintAt(Console& console, int row, int column, std::string_view text) {
  console.Locate(row, column);
  console.Print(text);
}

// A negative count gives an empty string; cast unchecked, it would become a huge size.
std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

// Only the number of # signs counts: "###" makes 7 into "  7", while 1234 stays whole and comes
// out wider than the pattern.
std::string FormatNumber(std::string_view pattern, long n) {
  const auto width = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '#'));
  std::string digits = std::to_string(n);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace rooster
