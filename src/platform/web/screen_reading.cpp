/*
 * Reads the text screen back into data and writes that data as one JSON string. ReadScreen looks
 * for the game's title first: with it, the cells become either a dialog's lines or a full board,
 * and without it each row is cut at its frame characters into lines of text. The board's parts are
 * found purely by their places in the layout, so a change to the layout or to how the game draws
 * shows up here. ReadingJson then appends members to a single growing string, and the helpers
 * decide on commas by looking at that string's last character. No state is kept between calls.
 */
#include "platform/web/screen_reading.h"

#include <cctype>

#include "platform/cp437.h"
#include "platform/web/screen_text.h"
#include "screen/layout.h"

namespace rooster::platform::web {

namespace {

namespace game = layout::game;

// The JSON is written straight into one string: temporaries would each cost
// the page code of their own.
void AppendNumber(std::string& out, int value) {
  char digits[12];
  int length = 0;
  // The digits come out lowest first, so 407 is stored as 7, 0, 4 and the second loop writes it
  // backwards. Testing after the first digit lets 0 come out as "0". No sign is written, so values
  // must be zero or more.
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && length < 11);
  while (length > 0) out += digits[--length];
}

constexpr std::string_view kTitleText = "ROOSTER RAADSELSPEL";
// The reading structs in the header have fixed sizes of 5 and 25 that must agree with this.
constexpr int kGridSize = 5;

constexpr std::uint8_t kBlock = 0xDB;      // "█"
constexpr std::uint8_t kEmptyMark = 0xDC;  // "▄", where a check found a cell empty
// The top bit of the attribute byte, which makes a character blink on the PC.
constexpr std::uint8_t kBlinking = 0x80;

// Rows and columns count from 1, as on the PC: row 2, column 3 is index 82 on a screen 80 wide.
// Nothing checks the range, so callers must stay on the screen.
std::uint16_t CellAt(const ScreenImage& cells, int row, int column) {
  return cells[(row - 1) * kScreenColumns + column - 1];
}

// Both ends are included. The result stays in CP437, one byte for each cell, because RowParts and
// ReadableText judge characters by those codes.
std::string RowCharacters(const ScreenImage& cells, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column)
    text += static_cast<char>(CellCharacter(CellAt(cells, row, column)));
  return text;
}

// The text of a box's cells on one of its rows.
std::string Inside(const ScreenImage& cells, const ScreenBox& box, int row) {
  return ReadableText(RowCharacters(cells, row, box.left, box.Right()));
}

// Blank rows are dropped, so a line's index here does not tell its row in the box.
std::vector<std::string> SayingLines(const ScreenImage& cells, const ScreenBox& box) {
  std::vector<std::string> lines;
  for (int row = box.top; row <= box.Bottom(); ++row) {
    std::string line = Inside(cells, box, row);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::string Letter(std::uint8_t character) {
  // All the codes that look blank, and the mark for an empty cell, read as no letter. The mark
  // itself is still reported, through the cell's blink bit.
  if (character == ' ' || character == 0 || character == 0xFF || character == kEmptyMark) return "";
  return cp437::Utf8FromCodePoint(cp437::ToUnicode(character));
}

bool IsGameScreen(const ScreenImage& cells) {
  // The comparison is exact, so a title drawn in other words would make the game screen read as
  // plain lines.
  return Inside(cells, game::kTitleBox, game::kTitleBox.top + 1) == kTitleText;
}

// The clue without its number: " 1. Kano" reads "Kano".
std::string ClueText(const ScreenImage& cells, int slot) {
  // ReadableText has trimmed the row, so the number stands at the very start. Text that does not
  // start with the expected number is kept whole.
  std::string text = Inside(cells, game::kClueList, game::ClueRow(slot));
  std::string number;
  AppendNumber(number, slot);
  number += ". ";
  if (text.compare(0, number.size(), number) == 0) text.erase(0, number.size());
  return text;
}

// Slots 1-3 go across rows 1, 3 and 5; slots 4-6 down columns 1, 3 and 5.
ClueReading Clue(const ScreenImage& cells, int slot) {
  ClueReading clue;
  clue.number = slot;
  clue.across = slot <= 3;
  clue.clue = ClueText(cells, slot);
  // The row or column counted from 0. Slot 2 gives 2 and covers cells 10 to 14; slot 5 also gives
  // 2 but runs down, covering cells 2, 7, 12, 17 and 22.
  const int line = 2 * ((slot - 1) % 3);
  for (int k = 0; k < kGridSize; ++k)
    clue.cells[k] = clue.across ? line * kGridSize + k : k * kGridSize + line;
  return clue;
}

GameReading ReadBoard(const ScreenView& view) {
  const ScreenImage& cells = view.cells;
  GameReading board;
  for (int slot = 1; slot <= 6; ++slot) board.clues[slot - 1] = Clue(cells, slot);
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      const std::uint16_t cell = CellAt(cells, game::CellRow(row), game::CellColumn(column));
      CellReading& reading = board.cells[(row - 1) * kGridSize + column - 1];
      reading.block = CellCharacter(cell) == kBlock;
      // A block must be caught before Letter, which would hand back the block character as if it
      // were typed.
      reading.letter = reading.block ? "" : Letter(CellCharacter(cell));
      reading.marked = (CellAttribute(cell) & kBlinking) != 0;
      reading.attribute = CellAttribute(cell);
    }
  }
  board.penalty = Inside(cells, game::kPenaltyTotal, game::kPenaltyTotal.top);
  board.message = SayingLines(cells, game::kMessage);
  board.keys = SayingLines(cells, game::kKeyBoxInside);
  const ScreenBox& field = game::kEntryField;
  // The second bound keeps a wider field from running past the five places of `entry`.
  for (int k = 0; k < field.width && k < 5; ++k)
    board.entry[k] = Letter(CellCharacter(CellAt(cells, field.top, field.left + k)));
  const std::uint8_t prompt = CellCharacter(CellAt(cells, field.top, game::kSlotPromptColumn));
  // The field counts as open only with a visible cursor on its row and a slot digit in front of
  // it. Otherwise both numbers stay 0. With the cursor on the field's first column, cursorPlace is
  // 1.
  if (view.cursorVisible && view.cursorRow == field.top && prompt >= '1' && prompt <= '6') {
    board.entrySlot = prompt - '0';
    board.cursorPlace = view.cursorColumn - field.left + 1;
  }
  // Each region's colour is taken from its top left cell alone.
  board.clueAttribute = CellAttribute(CellAt(cells, game::kClueList.top, game::kClueList.left));
  board.boxAttribute = CellAttribute(CellAt(cells, game::kTitleBox.top, game::kTitleBox.left));
  board.entryAttribute = CellAttribute(CellAt(cells, field.top, field.left));
  return board;
}

std::string RowText(const ScreenImage& cells, int row) {
  return RowCharacters(cells, row, 1, kScreenColumns);
}

std::uint8_t FirstLetterAttribute(const ScreenImage& cells) {
  for (const std::uint16_t cell : cells) {
    const std::uint8_t character = CellCharacter(cell);
    if (std::isalnum(character)) return CellAttribute(cell);
  }
  // A screen without a letter or digit gets the PC's usual light grey on black.
  return 0x07;
}

// "D E   O P L O S S I N G" is "De oplossing": letters a blank apart, words
// three blanks apart. Empty for text that is not spelled out.
std::string AsWords(std::string_view part) {
  std::string words;
  std::size_t letters = 0, count = 0;
  for (std::size_t start = 0; start != std::string_view::npos; ++count) {
    const std::size_t gap = part.find("   ", start);
    const std::string_view word = part.substr(start, gap == part.npos ? gap : gap - start);
    start = gap == part.npos ? gap : gap + 3;
    // A word of n letters with single blanks between them is 2n - 1 long, so an even length cannot
    // be spelled out. This also turns away an empty word.
    if (word.size() % 2 == 0) return "";
    bool lettered = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // Blanks must stand at every odd place and nowhere else, so ordinary text fails here,
      // usually within its first few characters.
      if ((word[i] == ' ') != (i % 2 == 1)) return "";
      lettered = lettered || std::isalnum(static_cast<unsigned char>(word[i]));
    }
    if (lettered && !words.empty()) words += ' ';  // punctuation stays with the word before it
    for (std::size_t i = 0; i < word.size(); i += 2, ++letters) {
      const auto character = static_cast<unsigned char>(word[i]);
      words += words.empty() ? word[i] : static_cast<char>(std::tolower(character));
    }
  }
  // Fewer than three letters prove nothing, and as many letters as words means single characters
  // set apart, such as "1   2   3". Both are left as they were.
  return letters < 3 || letters == count ? "" : words;
}

void AddPart(std::vector<std::string>& parts, std::string_view raw) {
  std::size_t begin = raw.find_first_not_of(' ');
  if (begin == std::string_view::npos) return;
  const std::size_t end = raw.find_last_not_of(' ');
  // AsWords counts places from the first letter, so leading blanks have to go first.
  const std::string_view trimmed = raw.substr(begin, end - begin + 1);
  const std::string spelled = AsWords(trimmed);
  std::string text = ReadableText(spelled.empty() ? trimmed : spelled);
  if (!text.empty()) parts.push_back(std::move(text));
}

std::vector<std::string> ScreenLines(const ScreenImage& cells) {
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row)
    for (std::string& part : RowParts(RowText(cells, row))) lines.push_back(std::move(part));
  return lines;
}

// The abort question stands over the game screen in a box of its own.
std::vector<std::string> DialogLines(const ScreenImage& cells) {
  const ScreenBox& box = layout::kAbortDialog;
  std::vector<std::string> lines;
  for (int row = box.top; row <= box.Bottom(); ++row)
    for (std::string& part : RowParts(RowCharacters(cells, row, box.left, box.Right())))
      lines.push_back(std::move(part));
  // The box's area is read whether or not a dialog is there, and only the "(J/N)" prompt proves
  // that one is. Without it the lines are just pieces of the game screen, and the empty result
  // tells ReadScreen so.
  for (const std::string& line : lines)
    if (line.find("(J/N)") != std::string::npos) return lines;
  return {};
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // JSON allows no raw control characters in a string, so they become blanks. Without the cast,
    // UTF-8 bytes from 0x80 up would be negative where char is signed, and would be blanked too.
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  out += '"';
}

// `,"name":` after the object's first member, `"name":` before it.
void AppendKey(std::string& out, std::string_view name) {
  // `out` must not be empty here. A bracket inside a text cannot mislead this test, since every
  // string ends with its closing quote.
  if (out.back() != '{' && out.back() != '[') out += ',';
  AppendJsonString(out, name);
  out += ':';
}

void AppendMember(std::string& out, std::string_view name, int value) {
  AppendKey(out, name);
  AppendNumber(out, value);
}

void AppendFlag(std::string& out, std::string_view name, bool value) {
  AppendKey(out, name);
  out += value ? "true" : "false";
}

void AppendMember(std::string& out, std::string_view name, std::string_view text) {
  AppendKey(out, name);
  AppendJsonString(out, text);
}

// `"name":[...]`, each item written by `appendItem`, commas between them.
template <typename Items, typename AppendItem>
void AppendArray(std::string& out, std::string_view name, const Items& items,
                 AppendItem appendItem) {
  AppendKey(out, name);
  out += '[';
  for (const auto& item : items) {
    if (out.back() != '[') out += ',';
    appendItem(item);
  }
  out += ']';
}

template <typename Texts>
void AppendStrings(std::string& out, std::string_view name, const Texts& texts) {
  AppendArray(out, name, texts, [&out](const std::string& text) { AppendJsonString(out, text); });
}

// Writes into the object the caller has open, so the board's members stand beside "game" and
// "lines" rather than in an object of their own.
void AppendBoard(std::string& out, const GameReading& board) {
  AppendArray(out, "clues", board.clues, [&out](const ClueReading& clue) {
    out += '{';
    AppendMember(out, "number", clue.number);
    AppendFlag(out, "across", clue.across);
    AppendMember(out, "clue", clue.clue);
    AppendArray(out, "cells", clue.cells, [&out](int cell) { AppendNumber(out, cell); });
    out += '}';
  });
  AppendArray(out, "cells", board.cells, [&out](const CellReading& cell) {
    out += '{';
    AppendMember(out, "letter", cell.letter);
    AppendFlag(out, "block", cell.block);
    AppendFlag(out, "marked", cell.marked);
    AppendMember(out, "attribute", cell.attribute);
    out += '}';
  });
  AppendMember(out, "penalty", board.penalty);
  AppendStrings(out, "message", board.message);
  AppendStrings(out, "keys", board.keys);
  AppendStrings(out, "entry", board.entry);
  AppendMember(out, "entrySlot", board.entrySlot);
  AppendMember(out, "cursorPlace", board.cursorPlace);
  AppendMember(out, "clueAttribute", board.clueAttribute);
  AppendMember(out, "boxAttribute", board.boxAttribute);
  AppendMember(out, "entryAttribute", board.entryAttribute);
}

}  // namespace

std::vector<std::string> RowParts(std::string_view cp437Row) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Runs one step past the end so that the last part is closed like the others. Neighbouring frame
  // characters give empty parts, which AddPart drops.
  for (std::size_t i = 0; i <= cp437Row.size(); ++i) {
    if (i < cp437Row.size() && !OnlyDraws(static_cast<std::uint8_t>(cp437Row[i]))) continue;
    AddPart(parts, cp437Row.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

ScreenReading ReadScreen(const ScreenView& view) {
  ScreenReading reading;
  reading.attribute = FirstLetterAttribute(view.cells);
  if (IsGameScreen(view.cells)) {
    reading.lines = DialogLines(view.cells);
    reading.dialog = !reading.lines.empty();
    reading.game = !reading.dialog;
    // Under a dialog the board keeps its defaults, since the box covers part of what would be
    // read.
    if (reading.game) reading.board = ReadBoard(view);
    return reading;
  }
  reading.lines = ScreenLines(view.cells);
  return reading;
}

std::string ReadingJson(const ScreenReading& reading) {
  std::string out = "{";
  AppendFlag(out, "game", reading.game);
  AppendFlag(out, "dialog", reading.dialog);
  AppendMember(out, "attribute", reading.attribute);
  AppendStrings(out, "lines", reading.lines);
  // The board's members are left out altogether unless `game` is true, so a reader of the JSON has
  // to look at that flag first.
  if (reading.game) AppendBoard(out, reading.board);
  out += '}';
  return out;
}

}  // namespace rooster::platform::web
