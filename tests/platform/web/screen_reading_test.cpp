/*
 * Checks how a text screen is turned into a structured reading: the game's board, a dialog or
 * plain lines. Most readings come from really playing a made-up puzzle with scripted keys; Play
 * keeps each changed picture together with its cursor, and a test decodes the moment it wants, the
 * first, the last or the first that meets a condition. The title screen is drawn and read without
 * a game. Splitting a row into parts and writing a reading as JSON are tested on their own with
 * fixed input.
 */
#include "platform/web/screen_reading.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/made_up_puzzle.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen/title_screen.h"
#include "support/test_console.h"

namespace rooster::platform::web {
namespace {

using rooster::testing::ScriptExhausted;
using rooster::testing::TestConsole;

// Holds the cells by value, so a kept moment stays as it was while the game draws on. Reading is
// done on demand, from the same four values a front end is shown.
struct Moment {
  ScreenImage cells;
  int row, column;
  bool visible;
  ScreenReading Read() const { return ReadScreen({cells, row, column, visible}); }
};

// The made-up puzzle played with `keys`, one typed at each wait; every
// screen the game showed meanwhile, in order.
std::vector<Moment> Play(std::initializer_list<std::string_view> keys) {
  TestConsole t;
  t.UseStandardColours();
  PuzzleModel model;
  testing::SetUpMadeUpPuzzle(model);
  // Slots count from 1, so the entry at index 0 is a filler that the loop skips.
  const char* clues[] = {"", "Kano", "Regie", "Tonen", "Korst", "Jagen", "Klein"};
  for (int slot = 1; slot <= kSlotCount; ++slot) model.SlotClue[slot] = clues[slot];
  testing::DrawFreshGameScreen(t.console, model);
  std::vector<Moment> moments;
  // Runs at each poll for input. A moment is added only when it differs from the last one kept, so
  // repeated polls of a still screen add nothing, while a screen that comes back later is kept
  // again.
  t.frontend.onPoll = [&](testing::ScriptedFrontend& frontend) {
    const Moment now{frontend.shown, t.console.CursorRow(), t.console.CursorColumn(),
                     t.console.CursorVisible()};
    if (moments.empty() || now.cells != moments.back().cells ||
        now.column != moments.back().column || now.visible != moments.back().visible)
      moments.push_back(now);
  };
  t.Script(keys);
  // The game loop is left by the exception thrown when the keys run out. That is the normal end
  // here, and the last moment is therefore the screen after the last key.
  EXPECT_THROW(RunGameLoop(t.console, model), ScriptExhausted);
  return moments;
}

// The result refers into `moments`, which must outlive it and must not be empty. When nothing
// matches, the test is marked as failed and the last moment is returned, so the caller can go on.
const Moment& First(const std::vector<Moment>& moments,
                    const std::function<bool(const ScreenReading&)>& condition) {
  for (const Moment& moment : moments)
    if (condition(moment.Read())) return moment;
  ADD_FAILURE() << "no such screen";
  return moments.back();
}

bool Says(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(ReadScreen, TheGameScreenReadsAsCluesGridFieldsAndEntry) {
  const std::vector<Moment> moments =
      Play({"1", "A", "B", keys::kEnter, "4", "X", keys::kEnter, "2", "Q"});

  const ScreenReading fresh = moments.front().Read();
  ASSERT_TRUE(fresh.game);
  const char* clues[] = {"Kano", "Regie", "Tonen", "Korst", "Jagen", "Klein"};
  for (int slot = 1; slot <= 6; ++slot) {
    const ClueReading& clue = fresh.board.clues[slot - 1];
    EXPECT_EQ(clue.number, slot);
    EXPECT_EQ(clue.across, slot <= 3);
    EXPECT_EQ(clue.clue, clues[slot - 1]);
  }
  // Cells are numbered row by row, five to a row, from 0. Slot 2 runs across the third row, 10 to
  // 14; slot 6 runs down the last column, 4 to 24 in steps of 5.
  EXPECT_EQ(fresh.board.clues[1].cells, (std::array<int, 5>{10, 11, 12, 13, 14}));
  EXPECT_EQ(fresh.board.clues[5].cells, (std::array<int, 5>{4, 9, 14, 19, 24}));
  EXPECT_EQ(fresh.board.penalty, "0");
  EXPECT_EQ(fresh.board.message, std::vector<std::string>{});
  EXPECT_EQ(fresh.board.keys,
            (std::vector<std::string>{"[1]-[6] = Invoeren", "[F9] = Kontroleren"}));
  EXPECT_EQ(fresh.board.entrySlot, 0);
  for (int i : {6, 8, 16, 18}) EXPECT_TRUE(fresh.board.cells[i].block) << i;
  EXPECT_FALSE(fresh.board.cells[0].block);

  // Typing into slot 2, after slot 1 got "AB" and slot 4 "X" over its A.
  const Moment& typing = First(moments, [](const ScreenReading& r) {
    return r.game && r.board.entrySlot == 2 && r.board.entry[0] == "Q";
  });
  const ScreenReading typed = typing.Read();
  // Places count from 1: with Q in the first, the cursor waits at the second. The entry is not
  // confirmed with Enter, so it is read from the entry field.
  EXPECT_EQ(typed.board.cursorPlace, 2);
  EXPECT_EQ(typed.board.entry, (std::array<std::string, 5>{"Q", "", "", "", ""}));
  EXPECT_EQ(typed.board.cells[0].letter, "X");
  EXPECT_EQ(typed.board.cells[1].letter, "B");
  EXPECT_EQ(typed.board.cells[2].letter, "");
  EXPECT_EQ(typed.board.cells[6].letter, "");
  EXPECT_TRUE(Says(typed.board.keys, "Spieken")) << typed.board.keys.front();
}

TEST(ReadScreen, AfterACheckTheMarkedCellsAndTheCountsAreRead) {
  // Slot 1 holds X B and three blanks: one wrong letter, 19 empty cells.
  const std::vector<Moment> moments = Play({"1", "X", "B", keys::kEnter, keys::kF9});
  const ScreenReading checked = moments.back().Read();
  ASSERT_TRUE(checked.game);
  EXPECT_EQ(checked.board.message,
            (std::vector<std::string>{"Fouten: 1 Leeg: 19", "Strafpunten erbij: 22"}));
  EXPECT_EQ(checked.board.penalty, "22");
  EXPECT_EQ(checked.board.keys, std::vector<std::string>{"Druk op een toets"});
  int marked = 0;
  for (int i = 0; i < 25; ++i) {
    const CellReading& cell = checked.board.cells[i];
    marked += cell.marked;
    EXPECT_FALSE(cell.block && cell.marked) << i;
  }
  EXPECT_EQ(marked, 20);
  EXPECT_TRUE(checked.board.cells[0].marked);
  EXPECT_EQ(checked.board.cells[0].letter, "X");
  EXPECT_FALSE(checked.board.cells[1].marked);
  EXPECT_TRUE(checked.board.cells[2].marked);
  EXPECT_EQ(checked.board.cells[2].letter, "") << "the empty mark is no letter";
}

TEST(ReadScreen, TheAbortQuestionOverTheGameIsReadAlone) {
  const std::vector<Moment> moments = Play({keys::kEsc});
  // The board is still partly on the screen behind the question, yet the reading must give the
  // question alone, as a dialog and not as a game.
  const ScreenReading asked = moments.back().Read();
  EXPECT_FALSE(asked.game);
  EXPECT_TRUE(asked.dialog);
  EXPECT_EQ(asked.lines, std::vector<std::string>{"Spel afbreken? (J/N)"});
}

TEST(ReadScreen, OtherScreensReadAsTheirLines) {
  TestConsole t;
  t.UseStandardColours();
  DrawTitleScreen(t.console);
  ScreenImage cells;
  t.console.ReadScreenCells(cells);
  const ScreenReading title = ReadScreen({cells, 1, 1, false});
  EXPECT_FALSE(title.game);
  EXPECT_FALSE(title.dialog);
  ASSERT_FALSE(title.lines.empty());
  EXPECT_TRUE(Says(title.lines, "Een Nederlands woordspel")) << title.lines.back();
  // The shading around the title's box is decoration and must not end up in the text.
  for (const std::string& line : title.lines) EXPECT_EQ(line.find("░"), std::string::npos) << line;
}

struct PartsCase {
  const char* row;  // UTF-8, turned into CP437 first
  std::vector<std::string> parts;
};

TEST(RowParts, EachBoxOnARowIsAPartAndSpelledOutTextBecomesWords) {
  // Letters with single blanks between them join into a word, and the wider gaps part the words:
  // "D E   O P L" starts "De opl". The result gets one capital, and the loose exclamation marks
  // join the last word. In ordinary text a run of blanks shrinks to one.
  const PartsCase cases[] = {
      {"║ 1. Kano        ║  ║  ROOSTER RAADSELSPEL  ║", {"1. Kano", "ROOSTER RAADSELSPEL"}},
      {"░░░║ Een Nederlands woordspel ║░░░", {"Een Nederlands woordspel"}},
      {"╔══════╗", {}},
      {"", {}},
      {"  D E   O P L O S S I N G   I S   K O R R E K T   ! ! !  ", {"De oplossing is korrekt!!!"}},
      // Not spelled out: numbers far apart, a word with a blank inside, single letters.
      {"4       5       6", {"4 5 6"}},
      {"ALGEMEEN   : De bedoeling", {"ALGEMEEN : De bedoeling"}},
      {"a b", {"a b"}},
      {"J   N", {"J N"}},
      {"Fouten:  1   Leeg:  3", {"Fouten: 1 Leeg: 3"}},
  };
  for (const PartsCase& c : cases)
    EXPECT_EQ(RowParts(cp437::Cp437FromUtf8(c.row)), c.parts) << c.row;
}

TEST(ReadingJson, QuotesAndBackslashesAreEscaped) {
  ScreenReading reading;
  reading.lines = {"Een \"IJ\" is een Y", "a\\b"};
  // JSON has no hexadecimal numbers, so 0x3F must come out as 63. With `game` false the lines are
  // written and no board.
  reading.attribute = 0x3F;
  EXPECT_EQ(ReadingJson(reading),
            "{\"game\":false,\"dialog\":false,\"attribute\":63,"
            "\"lines\":[\"Een \\\"IJ\\\" is een Y\",\"a\\\\b\"]}");
}

}  // namespace
}  // namespace rooster::platform::web
