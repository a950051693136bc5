/*
 * Tests CheckGrid, which compares the letters on the screen with the puzzle's answers, charges
 * penalty points or declares the game won, and then waits for a key. The fixture draws a game
 * screen on a test console and writes letters straight into the grid cells. A test then either
 * lets the key script run dry, so that ScriptExhausted stops the check at its wait with the marks
 * and messages still showing, or scripts a key and looks at what is left afterwards. Points and
 * the game-over flag are read from the model, tones from the console's recorder.
 */
#include "game/check.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_screen.h"
#include "made_up_puzzle.h"
#include "platform/keys.h"
#include "puzzle/puzzle_model.h"
#include "screen/abort_dialog.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::DifferingCells;
using testing::RecordedTone;
using testing::ScreenCell;
using testing::ScriptExhausted;
using testing::TestConsole;

// The check compares letters, so the answers need not be words.
constexpr const auto& kAnswers = testing::kMadeUpAnswers;

constexpr std::uint8_t kEmptyMark = 220;  // "▄"
constexpr std::uint8_t kBlinkBit = 0x80;

// Ten rounds of four tones and a closing one: 41 in all.
std::vector<RecordedTone> Melody() {
  std::vector<RecordedTone> tones;
  for (int round = 0; round < 10; ++round)
    for (double frequency : {300, 500, 700, 500}) tones.push_back({frequency, 0.5});
  tones.push_back({300, 0.5});
  return tones;
}

// Both ends are included: (700 - 50) / 10 + 1 = 66 tones.
std::vector<RecordedTone> FaultSweep() {
  std::vector<RecordedTone> tones;
  for (int frequency = 700; frequency >= 50; frequency -= 10)
    tones.push_back({1.0 * frequency, 0.3});
  return tones;
}

// A freshly drawn game screen with kAnswers behind it and nothing entered.
class CheckGridTest : public ::testing::Test {
 public:
  // The model must hold the puzzle before the screen is drawn from it.
  explicit CheckGridTest(bool monochrome = false) : t(monochrome) {
    testing::SetUpMadeUpPuzzle(model);
    DrawFreshScreen();
  }

  void DrawFreshScreen() { testing::DrawFreshGameScreen(t.console, model); }

  // Puts letters into grid cells the way the player's entries reach the screen.
  void ShowLetter(int row, int column, char letter) {
    // Leaves pair 3 current and the cursor moved, so the check has to choose its own colours and
    // positions.
    const GridCell at = CellScreenPosition(row, column);
    t.console.UsePair(3);
    t.console.Locate(at.row, at.column);
    t.console.Print(std::string_view(&letter, 1));
  }
  // The word needs at least five characters: k counts from 1 as SlotCell does, the string from 0.
  // A crossing cell keeps the letter of whichever slot was shown last.
  void Show(int slot, std::string_view word) {
    for (int k = 1; k <= 5; ++k) {
      const GridCell cell = SlotCell(model, slot, k);
      ShowLetter(cell.row, cell.column, word[k - 1]);
    }
  }
  void ShowAllAnswers() {
    for (int slot = 1; slot <= kSlotCount; ++slot) Show(slot, kAnswers[slot]);
  }
  // Everything right but for two wrong letters and three empty cells, none of them a crossing.
  void ShowTwoWrongThreeEmpty() {
    // The answers go in first, because each later letter replaces one of them. The result costs 2
    // x 3 + 3 x 1 = 9 points.
    ShowAllAnswers();
    ShowLetter(1, 2, 'X');
    ShowLetter(5, 4, 'Y');
    ShowLetter(2, 1, ' ');
    ShowLetter(3, 2, ' ');
    ShowLetter(4, 5, ' ');
  }

  std::uint8_t CharacterOf(int row, int column) const {
    const GridCell at = CellScreenPosition(row, column);
    return t.console.CharAt(at.row, at.column);
  }
  std::uint8_t AttributeOf(int row, int column) const {
    const GridCell at = CellScreenPosition(row, column);
    return t.console.AttributeAt(at.row, at.column);
  }
  ScreenImage Screen() const {
    ScreenImage image;
    t.console.ReadScreenCells(image);
    return image;
  }

  // Runs the check as far as its wait for a key, where no key comes.
  void CheckUntilWait() { EXPECT_THROW(CheckGrid(t.console, model), ScriptExhausted); }
  // The emptied script proves that the check really took the key and did not return before asking
  // for one.
  void CheckAndPress(std::string_view key) {
    t.Script({key});
    CheckGrid(t.console, model);
    EXPECT_TRUE(t.frontend.script.empty());
  }

  TestConsole t;
  PuzzleModel model;
};

// Runs the same fixture on a monochrome console, where the colour pairs have other attributes.
class MonochromeCheckGridTest : public CheckGridTest {
 protected:
  MonochromeCheckGridTest() : CheckGridTest(true) {}
};

// One row of the scoring table: how the grid is filled, the points before, and the two message
// lines, the model's points and the printed total expected while the check waits.
struct ScoringCase {
  const char* name;
  std::function<void(CheckGridTest&)> fill;
  std::int16_t pointsBefore;
  const char* faultLine;
  const char* pointsLine;
  std::int16_t pointsAfter;
  const char* total;  // the five columns that end in column 64
};

// A wrong letter costs 3 points and an empty cell 1. Six slots of five letters share nine
// crossings, so the grid has 30 - 9 = 21 cells: left empty they cost 21, all wrong 63.
TEST_F(CheckGridTest, CountsAndChargesTheFaultsAndReportsThemWhileWaiting) {
  const ScoringCase cases[] = {
      {"nothing entered", [](CheckGridTest&) {}, 0, "Fouten:  0   Leeg: 21",
       "Strafpunten erbij: 21", 21, "   21"},
      {"two wrong, three empty", [](CheckGridTest& f) { f.ShowTwoWrongThreeEmpty(); }, 100,
       "Fouten:  2   Leeg:  3", "Strafpunten erbij:  9", 109, "  109"},
      {"every letter wrong",
       [](CheckGridTest& f) {
         for (int slot = 1; slot <= kSlotCount; ++slot) f.Show(slot, "ZZZZZ");
       },
       0, "Fouten: 21   Leeg:  0", "Strafpunten erbij: 63", 63, "   63"},
      {"one wrong crossing",
       [](CheckGridTest& f) {
         f.ShowAllAnswers();
         // Cell (3, 3) belongs to an across and a down slot, yet it counts as one fault and costs
         // 3 points, not 6.
         f.ShowLetter(3, 3, 'Q');
       },
       32000, "Fouten:  1   Leeg:  0", "Strafpunten erbij:  3", 32003, "32003"},
      {"total at the 16-bit limit", [](CheckGridTest&) {}, 32760, "Fouten:  0   Leeg: 21",
       "Strafpunten erbij: 21", 32767, "32767"},
  };
  for (const ScoringCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawFreshScreen();
    c.fill(*this);
    // Set after the redraw, so each case starts from its own total. In the last case 32760 + 21
    // would be 32781, which does not fit 16 bits, and the total stops at 32767.
    model.PenaltyPoints = c.pointsBefore;
    // Drops the tones recorded so far, so that the comparison below sees those of this check
    // alone.
    t.TakeTones();
    CheckUntilWait();
    EXPECT_EQ(model.PenaltyPoints, c.pointsAfter);
    EXPECT_EQ(model.GameOver, 0);
    EXPECT_EQ(t.RowText(11, 53, 23), std::string(" ") + c.faultLine + " ");
    EXPECT_EQ(t.RowText(12, 53, 23), std::string(" ") + c.pointsLine + " ");
    // The border stands in column 52 and seven blanks follow, so the five-column total fills
    // columns 60 to 64, aligned right.
    EXPECT_EQ(t.RowText(7, 52, 25), std::string("║       ") + c.total + "           ║");
    const std::vector<RecordedTone> played = t.TakeTones();
    EXPECT_EQ(played.size(), 66u);
    EXPECT_EQ(played.front(), (RecordedTone{700, 0.3}));
    EXPECT_EQ(played.back(), (RecordedTone{50, 0.3}));
    EXPECT_EQ(played, FaultSweep());
  }
}

TEST_F(CheckGridTest, AsksForAKeyInTheEmptiedKeyBox) {
  CheckUntilWait();
  const char* const keyBox[] = {
      "║                       ║", "║                       ║", "║   Druk op een toets   ║",
      "║                       ║", "║                       ║",
  };
  // The box covers screen rows 16 to 20; the prompt stands in the middle one, row 18.
  for (int row = 16; row <= 20; ++row) EXPECT_EQ(t.RowText(row, 52, 25), keyBox[row - 16]);
}

TEST_F(CheckGridTest, WrongLettersBlinkAndEmptyCellsShowAMarkWhileWaiting) {
  ShowTwoWrongThreeEmpty();
  CheckUntilWait();
  const std::uint8_t grid = 0x3F;  // pair 3: white on cyan
  EXPECT_EQ(CharacterOf(1, 2), 'X');
  EXPECT_EQ(CharacterOf(5, 4), 'Y');
  // The letter itself stays readable: the blink bit is added to the grid colours, 0x80 | 0x3F =
  // 0xBF.
  for (auto [row, column] : {std::pair{1, 2}, {5, 4}})
    EXPECT_EQ(AttributeOf(row, column), kBlinkBit | grid);
  for (auto [row, column] : {std::pair{2, 1}, {3, 2}, {4, 5}}) {
    EXPECT_EQ(CharacterOf(row, column), kEmptyMark);
    EXPECT_EQ(AttributeOf(row, column), kBlinkBit | grid);
  }
  EXPECT_EQ(CharacterOf(1, 1), 'A');
  EXPECT_EQ(AttributeOf(1, 1), grid);
  // Cell (2, 2) lies in no slot. It keeps its solid block and steady colour, so it is taken
  // neither for a wrong letter nor for an empty cell.
  EXPECT_EQ(CharacterOf(2, 2), 219);
  EXPECT_EQ(AttributeOf(2, 2), grid);
}

TEST_F(MonochromeCheckGridTest, MarksBlinkInTheMonochromeGridColours) {
  ShowLetter(1, 1, 'Z');
  CheckUntilWait();
  // The blink bit works the same way here: 0x80 | 0x0F = 0x8F.
  EXPECT_EQ(AttributeOf(1, 1), kBlinkBit | 0x0F);
  EXPECT_EQ(CharacterOf(1, 2), kEmptyMark);
  EXPECT_EQ(AttributeOf(1, 2), kBlinkBit | 0x0F);
}

TEST_F(CheckGridTest, AfterTheKeyTheGridAndBoxesAreAsBeforeButForTheTotal) {
  ShowTwoWrongThreeEmpty();
  const ScreenImage before = Screen();
  CheckAndPress("x");
  // The total goes from 0 to 9, so one digit in column 64 is all that may differ; marks, messages
  // and prompt must all have been undone.
  const std::vector<ScreenCell> lastDigitOfTheTotal = {{7, 64}};
  EXPECT_EQ(DifferingCells(before, Screen()), lastDigitOfTheTotal) << t.Dump();
  EXPECT_EQ(t.RowText(7, 60, 5), "    9");
  EXPECT_EQ(CharacterOf(1, 2), 'X');  // wrong letters stay, steady again
  EXPECT_EQ(CharacterOf(2, 1), ' ');
  // The check hands the console back in pair 1, whatever colours it used for its marks and
  // messages.
  EXPECT_EQ(t.console.CurrentAttribute(), 0x1F);  // pair 1
}

TEST_F(CheckGridTest, AnyKeyButEscEndsTheWait) {
  for (std::string_view key : {std::string_view("x"), keys::kEnter, keys::kF9, keys::kHome}) {
    CheckAndPress(key);
    EXPECT_TRUE(t.frontend.waiting.empty());
  }
  // Nothing resets the points between the rounds: four checks of an empty grid charge 21 each, 84
  // together.
  EXPECT_EQ(model.PenaltyPoints, 4 * 21);
}

TEST_F(CheckGridTest, ACorrectGridEndsTheGameWithBlinkingGoedAndTheMelody) {
  ShowAllAnswers();
  // The screen was drawn with a total of 0. Changing the model behind it makes a needless rewrite
  // visible, since the box would then show 40.
  model.PenaltyPoints = 40;
  t.TakeTones();
  CheckUntilWait();
  EXPECT_EQ(model.GameOver, 1);
  EXPECT_EQ(model.PenaltyPoints, 40);
  EXPECT_EQ(t.RowText(11, 54, 21), "        GOED         ");
  EXPECT_EQ(t.RowText(12, 54, 21), "   GOED      GOED    ");
  for (int column = 54; column <= 74; ++column) {
    // Blanks blink as well as letters: the whole 21-column line has 0x80 | 0x1F = 0x9F.
    EXPECT_EQ(t.console.AttributeAt(11, column), kBlinkBit | 0x1F);
    EXPECT_EQ(t.console.AttributeAt(12, column), kBlinkBit | 0x1F);
  }
  EXPECT_EQ(t.RowText(7, 52, 25), "║           0           ║");  // the total is not rewritten
  EXPECT_EQ(t.RowText(18, 53, 23), "   Druk op een toets   ");
  const std::vector<RecordedTone> played = t.TakeTones();
  EXPECT_EQ(played.size(), 41u);
  EXPECT_EQ(played.back(), (RecordedTone{300, 0.5}));
  EXPECT_EQ(played, Melody());
}

TEST_F(CheckGridTest, ACorrectGridLeavesTheScreenAsItWasAfterTheKey) {
  ShowAllAnswers();
  // Taken with the full grid in place, so the comparison shows that GOED and the key prompt are
  // both cleared after the key.
  const ScreenImage before = Screen();
  CheckAndPress("x");
  EXPECT_EQ(model.GameOver, 1);
  EXPECT_EQ(model.PenaltyPoints, 0);
  EXPECT_EQ(DifferingCells(before, Screen()), std::vector<ScreenCell>{}) << t.Dump();
}

TEST_F(MonochromeCheckGridTest, GoedBlinksInTheMonochromeMessageColours) {
  ShowAllAnswers();
  CheckUntilWait();
  // Column 62 is where the G of GOED stands: the line starts in column 54 with eight blanks.
  EXPECT_EQ(t.console.AttributeAt(11, 62), kBlinkBit | 0x70);
}

TEST_F(CheckGridTest, ACrossingCellIsJudgedByTheSlotDrawnLast) {
  ShowAllAnswers();
  // The first letters of slots 1 and 4 share cell (1, 1). The other letters are right, so this
  // cell alone is charged, 3 points.
  Show(4, "ZPFQK");  // the down word's wrong first letter covers the across word's A
  CheckAndPress("x");
  EXPECT_EQ(model.PenaltyPoints, 3);
  EXPECT_EQ(model.GameOver, 0);

  DrawFreshScreen();
  // The first half left 3 points behind, which would hide that the second check charges nothing.
  model.PenaltyPoints = 0;
  ShowAllAnswers();
  Show(4, "ZPFQK");
  Show(1, "ABCDE");  // drawn last, the across word's A is back
  CheckAndPress("x");
  EXPECT_EQ(model.PenaltyPoints, 0);
  EXPECT_EQ(model.GameOver, 1);
}

TEST_F(CheckGridTest, RepeatedChecksChargeTheSameFaultsAgain) {
  CheckAndPress("x");
  CheckAndPress("x");
  // The points add up, 21 + 21 = 42; the check keeps no memory of faults it has already charged.
  EXPECT_EQ(model.PenaltyPoints, 42);
  EXPECT_EQ(t.RowText(7, 60, 5), "   42");
  std::vector<RecordedTone> twice = FaultSweep();
  const std::vector<RecordedTone> once = FaultSweep();
  twice.insert(twice.end(), once.begin(), once.end());
  // The tones were not taken between the two checks, so the recording holds both sweeps, 2 x 66 =
  // 132 tones.
  const std::vector<RecordedTone> played = t.TakeTones();
  EXPECT_EQ(played.size(), 2u * 66u);
  EXPECT_EQ(played, twice);
}

// What the message box shows while the tones sound: the sweep comes before
// the counts, the melody after the blinking GOED.
TEST_F(CheckGridTest, TheSweepSoundsBeforeTheCountsAndTheMelodyAfterGoed) {
  struct Case {
    const char* name;
    bool correct;
    const char* shownDuringTones;
  };
  const Case cases[] = {{"faults", false, "                     "},
                        {"correct", true, "        GOED         "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawFreshScreen();
    if (c.correct) ShowAllAnswers();
    std::set<std::string> shown;
    // Called as the tones sound, it collects the distinct texts of the message line. The set stays
    // at one entry if that line does not change during the tones.
    t.tones.onTone = [&](std::size_t) { shown.insert(t.RowText(11, 54, 21)); };
    CheckAndPress("x");
    // The callback holds a reference to this round's local set, so it must be gone before the set
    // is.
    t.tones.onTone = nullptr;
    EXPECT_EQ(shown, std::set<std::string>{c.shownDuringTones});
  }
}

// Keys pressed while the tones sound are gone by the time the prompt asks for
// one; the key that ends the wait is the one pressed after it.
TEST_F(CheckGridTest, KeysPressedDuringTheTonesDoNotEndTheWait) {
  struct Case {
    const char* name;
    bool correct;
    std::size_t pressAtTone;
  };
  // Tones are counted from 1 here. The sweep has 66 and the melody 41, so those numbers are the
  // last moments at which a key can come during the sound.
  const Case cases[] = {{"first tone of the sweep", false, 1},
                        {"last tone of the sweep", false, 66},
                        {"last tone of the melody", true, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawFreshScreen();
    if (c.correct) ShowAllAnswers();
    // Esc is among the keys because it would bring up the abort question if it were still there at
    // the wait.
    t.tones.onTone = [&](std::size_t played) {
      if (played == c.pressAtTone)
        for (std::string_view key : {std::string_view("a"), keys::kEsc, keys::kEnter})
          t.frontend.waiting.emplace_back(key);
    };
    // The scripted key stands for the one pressed after the prompt. Had an earlier key ended the
    // wait, this one would remain in the script.
    t.Script({"x"});
    CheckGrid(t.console, model);
    t.tones.onTone = nullptr;
    EXPECT_TRUE(t.frontend.script.empty())
        << "the wait ended before the key pressed after the prompt";
    EXPECT_TRUE(t.frontend.waiting.empty());
    EXPECT_EQ(t.RowText(11, 54, 21), std::string(21, ' '));
  }
}

// The empty-cell mark is put back as a blank wherever it stands, so a "▄" the
// player typed counts as a wrong letter and is blank after the check.
TEST_F(CheckGridTest, AMarkThePlayerTypedCountsAsWrongAndIsBlankAfterTheKey) {
  ShowAllAnswers();
  ShowLetter(1, 2, static_cast<char>(kEmptyMark));
  t.Script({"x"});
  std::string faultLine;
  // The fault line is cleared once the key has come, so it has to be copied while the check is
  // polling for that key.
  t.frontend.onPoll = [&](testing::ScriptedFrontend&) { faultLine = t.RowText(11, 54, 21); };
  CheckGrid(t.console, model);
  EXPECT_EQ(faultLine, "Fouten:  1   Leeg:  0");
  EXPECT_EQ(model.PenaltyPoints, 3);
  // The check tells its own marks from the player's by the character alone, so the typed one is
  // blanked with them and the cell comes back in steady grid colours.
  EXPECT_EQ(CharacterOf(1, 2), ' ');
  EXPECT_EQ(AttributeOf(1, 2), 0x3F);
}

TEST_F(CheckGridTest, KeysTypedBeforeThePromptDoNotEndTheWait) {
  t.TypeAhead({"a", keys::kF9, keys::kEsc});  // as if typed during the tones
  CheckUntilWait();
  EXPECT_TRUE(t.frontend.waiting.empty());
  // Row 13 is the rule between the first two grid rows and part of the place where the question
  // would appear, so an intact rule shows that the early Esc was dropped.
  EXPECT_EQ(t.RowText(13, 27, 25), "║───┼───┼───┼───┼───╢    ");  // no abort question
}

TEST_F(CheckGridTest, EscAsksWhetherToAbortAndAfterNoTheWaitGoesOn) {
  ShowTwoWrongThreeEmpty();
  CheckUntilWait();
  const ScreenImage waiting = Screen();

  DrawFreshScreen();
  ShowTwoWrongThreeEmpty();
  // The first check charged 9 points. Without this reset the second would print 18, and the two
  // screens would differ in the total.
  model.PenaltyPoints = 0;
  t.Script({keys::kEsc, "n"});
  CheckUntilWait();  // still waiting: the Esc did not count as the key
  // The dialog finds the current colours through the blank cell (25, 79), which it leaves in 7 on
  // 0.
  const std::vector<ScreenCell> colourProbe = {{25, 79}};
  EXPECT_EQ(DifferingCells(waiting, Screen()), colourProbe) << t.Dump();

  DrawFreshScreen();
  // After the No an ordinary key still ends the wait, and the message line is cleared as usual.
  t.Script({keys::kEsc, "N", "x"});
  CheckGrid(t.console, model);
  EXPECT_TRUE(t.frontend.script.empty());
  EXPECT_EQ(t.RowText(11, 54, 21), std::string(21, ' '));
}

TEST_F(CheckGridTest, EscAndYesAbandonTheGameWithThePointsCharged) {
  t.Script({keys::kEsc, "j"});
  EXPECT_THROW(CheckGrid(t.console, model), GameAbandoned);
  // Points are charged before the wait begins, so leaving by the question does not take them back.
  // The game-over flag stays 0, since the exception carries the news.
  EXPECT_EQ(model.PenaltyPoints, 21);
  EXPECT_EQ(model.GameOver, 0);
}

}  // namespace
}  // namespace rooster
