// The screen as a reader (and the page's large view) takes it in: on the game
// screen the clues, the 25 cells of the grid, the penalty total, the message,
// the key help and the entry field, each read from where the game draws it;
// on every other screen its lines of text, one for each box a row crosses.
// Plain C++, built and tested on every build.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"

namespace rooster::platform::web {

struct CellReading {
  std::string letter;   // UTF-8; empty for a blank cell and a block
  bool block = false;   // one of the four solid cells
  bool marked = false;  // blinking: a check found it wrong or empty
  std::uint8_t attribute = 0;
};

struct ClueReading {
  int number = 0;
  bool across = true;
  std::string clue;
  std::array<int, 5> cells{};  // indices into GameReading::cells, in reading order of the word
};

struct GameReading {
  std::array<ClueReading, 6> clues;
  std::array<CellReading, 25> cells;  // grid rows 1-5, each from column 1 to 5
  std::string penalty;                // the total as shown
  std::vector<std::string> message;   // the message box's lines that say something
  std::vector<std::string> keys;      // the key help's lines that say something
  std::array<std::string, 5> entry;   // the entry field's places, empty where blank
  int entrySlot = 0;                  // whose word is being typed; 0 while the field is closed
  int cursorPlace = 0;                // 1-6 while typing
  // Colours of the regions, as the screen draws them: the clue box, the side
  // boxes, the entry field.
  std::uint8_t clueAttribute = 0;
  std::uint8_t boxAttribute = 0;
  std::uint8_t entryAttribute = 0;
};

struct ScreenReading {
  bool game = false;               // the game screen, with nothing over it
  GameReading board;               // when `game`
  std::vector<std::string> lines;  // every other screen; a dialog over the game alone
  bool dialog = false;             // a question over the game screen
  std::uint8_t attribute = 0;      // the colour of the lines' first letter
};

ScreenReading ReadScreen(const ScreenView& view);

// The same as the page's script takes it.
std::string ReadingJson(const ScreenReading& reading);

// A row's text between its frame characters, each part read as ReadableText
// reads it and empty parts left out. Text spelled out with a blank between
// its letters, as the solved message is, comes out as words.
std::vector<std::string> RowParts(std::string_view cp437Row);

}  // namespace rooster::platform::web
