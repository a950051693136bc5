/*
 * Plays RunGameLoop and ReadCommandKey against a scripted console and checks the screen cells, the
 * model and the recorded tones they leave behind. A test builds a GameLoopScreen, queues keys and
 * starts the loop, which has three ways out here: ScriptExhausted when it waits for a key that is
 * not there, a normal return after a successful check, and GameAbandoned after Esc and yes. Two
 * queues matter: the script holds keys pressed once the program asks for them, while the waiting
 * queue holds keys typed ahead, which the program may discard.
 */
#include "game/game_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/entry_field.h"
#include "game/game_screen.h"
#include "made_up_puzzle.h"
#include "platform/keys.h"
#include "puzzle/puzzle_model.h"
#include "screen/abort_dialog.h"
#include "screen/title_screen.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::DifferingCells;
using testing::RecordedTone;
using testing::ScreenCell;
using testing::ScriptedFrontend;
using testing::ScriptExhausted;
using testing::TestConsole;

constexpr const auto& kAnswers = testing::kMadeUpAnswers;
// Slots count from 1, so element 0 is only filler. The longest clue has 27 characters, well short
// of the 37 the clue box gives it, so every line needs padding.
constexpr std::array<std::string_view, kSlotCount + 1> kClues = {
    "", "Gestreept paard uit Afrika.", "Boom", "Grond", "Vogel", "Rivier", "Kleur"};

// Tones are compared by value in both members, so a test can tell a rejected key from a chosen
// slot by the recorded tone alone.
constexpr RecordedTone kBeep = {200, 2};
constexpr RecordedTone kSlotChosen = {950, 0.7};
// In an attribute byte the low four bits are the foreground and the next bits the background: 0x1F
// is 15 on 1.
constexpr std::uint8_t kPair1 = 0x1F;
constexpr std::uint8_t kPair7 = 0x7F;

const std::string kEnter(keys::kEnter);
const std::string kHome(keys::kHome);
const std::string kEsc(keys::kEsc);
const std::string kF9(keys::kF9);

// A freshly drawn game screen with kAnswers and kClues behind it.
struct GameLoopScreen {
  // The screen is drawn here because the loop is started on an existing game screen; tests may
  // then spoil parts of it before they play.
  GameLoopScreen() {
    testing::SetUpMadeUpPuzzle(model);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      model.SlotClue[slot] = kClues[slot];
      // The loop must replace this text, otherwise slots that a test never enters would not read
      // as five blanks.
      model.SlotEntry[slot] = "WRONG";  // what a previous game might have left
    }
    testing::DrawFreshGameScreen(t.console, model);
  }

  // Appends to the script, so successive calls queue up in the order in which they are made.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.frontend.script.push_back(key);
  }
  // Queues a whole entry as separate key presses. Enter(3, "zebra") gives seven keys: "3", five
  // letters and Enter.
  void Enter(int slot, std::string_view word) {
    Type({std::to_string(slot)});
    for (char letter : word) Type({std::string(1, letter)});
    Type({kEnter});
  }
  void EnterAllAnswers() {
    for (int slot = 1; slot <= kSlotCount; ++slot) Enter(slot, kAnswers[slot]);
  }

  // Plays until the game waits for a key that does not come.
  void PlayUntilWait() { EXPECT_THROW(RunGameLoop(t.console, model), ScriptExhausted); }

  // From the moment `trigger` is read, `extra` stand typed ahead in the buffer.
  // The test then feeds the keys itself, so it ends once the program has found
  // nothing to read for a while.
  void TypeAheadWhenRead(std::string trigger, std::vector<std::string> extra) {
    // The lambda is mutable because fed and idle must survive from one poll to the next. The fed
    // flag makes the trigger work once; without it an extra key equal to the trigger, such as a
    // second Enter, would feed the whole list again on reaching the front.
    t.frontend.onPoll = [trigger, extra, fed = false, idle = 0](ScriptedFrontend& f) mutable {
      if (!fed && !f.waiting.empty() && f.waiting.front() == trigger) {
        for (const std::string& key : extra) f.waiting.push_back(key);
        fed = true;
      }
      // Only an unbroken run of empty polls counts as the end. The 101st in a row throws, so a
      // short pause that polls a few times does not cut the test off.
      if (!f.waiting.empty() || !f.script.empty())
        idle = 0;
      else if (++idle > 100)
        throw ScriptExhausted{};
    };
  }

  // Reads the letters back from the console, not from SlotEntry, so a word that was stored but
  // never drawn is noticed.
  std::string GridLetters(int slot) const {
    std::string letters;
    for (int k = 1; k <= 5; ++k) {
      const GridCell cell = SlotCell(model, slot, k);
      const GridCell at = CellScreenPosition(cell.row, cell.column);
      letters += static_cast<char>(t.console.CharAt(at.row, at.column));
    }
    return letters;
  }
  ScreenImage Screen() const {
    ScreenImage image;
    t.console.ReadScreenCells(image);
    return image;
  }
  long TonesOf(const RecordedTone& tone) const {
    return std::count(t.tones.played.begin(), t.tones.played.end(), tone);
  }
  // Only row 19 varies, because the panel exists with two spellings of its F9 line and the tests
  // use them to tell who drew it last.
  void ExpectKeyBox(const char* f9Line) const {
    EXPECT_EQ(t.RowText(16, 52, 25), "║                       ║");
    EXPECT_EQ(t.RowText(17, 52, 25), "║ [1]-[6] = Invoeren    ║");
    EXPECT_EQ(t.RowText(18, 52, 25), "║                       ║");
    EXPECT_EQ(t.RowText(19, 52, 25), f9Line);
    EXPECT_EQ(t.RowText(20, 52, 25), "║                       ║");
  }
  // Columns 5 and 76 are the borders with 70 blanks between them. The attribute check covers 7 to
  // 54, the stretch where the field and the prompt stood, so a leftover field colour fails even
  // when the text is blank.
  void ExpectEmptyEntryRow() const {
    EXPECT_EQ(t.RowText(24, 5, 72), "║" + std::string(70, ' ') + "║");
    for (int column = 7; column <= 54; ++column)
      EXPECT_EQ(t.console.AttributeAt(24, column), kPair1) << column;
  }

  TestConsole t;
  PuzzleModel model;
};

// The loop shows this spelling after an entry; a fresh screen, a reveal and a check show the other
// one.
constexpr const char* kControlerenLine = "║ [F9]    = Controleren ║";
constexpr const char* kKontrolerenLine = "║ [F9]    = Kontroleren ║";

TEST(RunGameLoop, ListsTheCluesPaddedAndEmptiesEveryEntry) {
  GameLoopScreen s;
  s.t.console.UsePair(7);
  // Fills columns 7 to 47 of each clue row with x, so a clue printed without its padding would
  // leave some of them visible.
  for (int row = 2; row <= 7; ++row) {
    s.t.console.Locate(row, 7);
    s.t.console.Print(std::string(41, 'x'));
  }
  s.PlayUntilWait();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    std::string clue(kClues[slot]);
    // The widths add up to the 46 columns of the box: 3 for the left border and blanks, 3 for the
    // number, 37 for the clue and 3 for the right side.
    clue.resize(37, ' ');
    EXPECT_EQ(s.t.RowText(slot + 1, 5, 46), "║  " + std::to_string(slot) + ". " + clue + "  ║");
    for (int column = 7; column <= 47; ++column)
      EXPECT_EQ(s.t.console.AttributeAt(slot + 1, column), kPair7) << column;
    EXPECT_EQ(s.model.SlotEntry[slot], "     ");
  }
  EXPECT_TRUE(s.t.tones.played.empty());
}

TEST(RunGameLoop, ChoosingASlotShowsItsPromptAndTheEntryKeys) {
  GameLoopScreen s;
  s.t.console.UsePair(1);
  s.t.console.Locate(24, 7);
  // Covers columns 7 to 54; the prompt has to wipe all of it, not just the cells its own text
  // needs.
  s.t.console.Print(std::string(48, 'x'));  // whatever the last entry left
  s.Type({"3"});
  s.PlayUntilWait();
  EXPECT_EQ(s.model.CurrentSlot, 3);
  // The border is column 5 and 11 blanks follow, so the prompt starts in column 17. The five blank
  // field cells 7 to 11 are part of those 11 and can be told apart only by their attribute,
  // checked below.
  EXPECT_EQ(s.t.RowText(24, 5, 72),
            "║" + std::string(11, ' ') + "3. Grond" + std::string(29 + 22, ' ') + "║");
  EXPECT_EQ(s.t.RowText(24, 17, 8), "3. Grond");
  for (int column = 12; column <= 54; ++column)
    EXPECT_EQ(s.t.console.AttributeAt(24, column), kPair1) << column;
  EXPECT_EQ(s.t.console.AttributeAt(24, 7), 0x70);  // the field
  EXPECT_EQ(s.t.console.CursorRow(), 24);
  EXPECT_EQ(s.t.console.CursorColumn(), 7);
  EXPECT_TRUE(s.t.console.CursorVisible());
  EXPECT_EQ(s.t.RowText(16, 52, 25), "║                       ║");
  EXPECT_EQ(s.t.RowText(17, 52, 25), "║ [?]     = Spieken     ║");
  EXPECT_EQ(s.t.RowText(18, 52, 25), "║ [Home]  = Verlaat wrd.║");
  EXPECT_EQ(s.t.RowText(19, 52, 25), "║ [Enter] = Invoeren    ║");
  EXPECT_EQ(s.t.RowText(20, 52, 25), "║                       ║");
  EXPECT_EQ(s.t.tones.played, std::vector<RecordedTone>{kSlotChosen});
}

// The word is typed in lower case and expected in upper case, both in the model and in the grid.
TEST(RunGameLoop, EnterStoresAndDrawsTheTypedWord) {
  GameLoopScreen s;
  s.Enter(3, "zebra");
  s.PlayUntilWait();
  EXPECT_EQ(s.model.SlotEntry[3], "ZEBRA");
  EXPECT_EQ(s.GridLetters(3), "ZEBRA");
  EXPECT_EQ(s.model.EntryResult, kEntryEnter);
  s.ExpectEmptyEntryRow();
  s.ExpectKeyBox(kControlerenLine);
}

TEST(RunGameLoop, HomeLeavesTheEntryAndTheGridAsTheyWere) {
  // The reference run stops after the first entry. The second run adds a digit, a letter and Home,
  // and must end on exactly the same screen, so the typed X may leave no trace anywhere.
  GameLoopScreen entered;
  entered.Enter(1, "ABCDE");
  entered.PlayUntilWait();

  GameLoopScreen s;
  s.Enter(1, "ABCDE");
  s.Type({"1", "X", kHome});
  s.PlayUntilWait();
  EXPECT_EQ(s.model.EntryResult, kEntryHome);
  EXPECT_EQ(s.model.SlotEntry[1], "ABCDE");
  EXPECT_EQ(s.GridLetters(1), "ABCDE");
  s.ExpectEmptyEntryRow();
  s.ExpectKeyBox(kControlerenLine);
  EXPECT_EQ(DifferingCells(entered.Screen(), s.Screen()), std::vector<ScreenCell>{}) << s.t.Dump();
}

TEST(RunGameLoop, EnterWithoutTypingStoresTheStartTextAndDrawsItAgain) {
  GameLoopScreen s;
  // The second visit to slot 1 sends Enter alone. Its field starts with the stored "AB   ", so the
  // same text is stored again instead of five blanks.
  s.Type({"1", "A", "B", kEnter, "1", kEnter});
  s.PlayUntilWait();
  EXPECT_EQ(s.model.SlotEntry[1], "AB   ");
  EXPECT_EQ(s.GridLetters(1), "AB   ");

  // Blanks are drawn like letters, over the crossing cell of slot 4 too.
  GameLoopScreen blanks;
  // Slots 1 and 4 share their first cell. Slot 1 is entered last with five blanks, so that cell
  // loses its Z and slot 4 reads " ZZZZ".
  blanks.Enter(4, "ZZZZZ");
  blanks.Type({"1", kEnter});
  blanks.PlayUntilWait();
  EXPECT_EQ(blanks.model.SlotEntry[1], "     ");
  EXPECT_EQ(blanks.GridLetters(1), "     ");
  EXPECT_EQ(blanks.GridLetters(4), " ZZZZ");
}

TEST(RunGameLoop, AQuestionMarkRevealsTheAnswerAndTheKeyBoxSaysControleren) {
  GameLoopScreen s;
  s.Type({"2", "?"});
  s.PlayUntilWait();
  EXPECT_EQ(s.model.EntryResult, kEntryReveal);
  EXPECT_EQ(s.model.SlotEntry[2], "FGHIJ");
  EXPECT_EQ(s.GridLetters(2), "FGHIJ");
  EXPECT_EQ(s.model.PenaltyPoints, 25);
  s.ExpectEmptyEntryRow();
  // RevealWord itself leaves the Kontroleren line, so finding this one shows that the loop draws
  // the panel again after a reveal.
  s.ExpectKeyBox(kControlerenLine);
}

TEST(RunGameLoop, F9ChecksTheGridAndTheCheckRestoresTheKeyBox) {
  GameLoopScreen s;
  // The x is the key press that the check waits for once it has shown its result.
  s.Type({kF9, "x"});
  s.PlayUntilWait();
  // The grid is still blank, and 21 equals its number of letter cells: 25 cells less the 4 blocks.
  EXPECT_EQ(s.model.PenaltyPoints, 21);
  EXPECT_EQ(s.model.GameOver, 0);
  // The loop must not redraw the panel after F9, as it does after an entry; the check has already
  // put back its own version.
  s.ExpectKeyBox(kKontrolerenLine);
  EXPECT_EQ(s.TonesOf(kSlotChosen), 0);
}

TEST(RunGameLoop, OnlyASuccessfulCheckEndsTheGame) {
  // A correctly filled grid without F9 only leads to another wait, so GameOver stays 0. The second
  // half adds F9 and expects a plain return; a loop that went on would throw ScriptExhausted and
  // fail the test.
  GameLoopScreen filled;
  filled.EnterAllAnswers();
  filled.PlayUntilWait();
  EXPECT_EQ(filled.model.GameOver, 0);
  for (int slot = 1; slot <= kSlotCount; ++slot)
    EXPECT_EQ(filled.GridLetters(slot), kAnswers[slot]);

  GameLoopScreen s;
  s.EnterAllAnswers();
  s.Type({kF9, "x"});
  RunGameLoop(s.t.console, s.model);
  EXPECT_EQ(s.model.GameOver, 1);
  EXPECT_EQ(s.model.PenaltyPoints, 0);
  // An empty script proves that the x was read before the loop returned.
  EXPECT_TRUE(s.t.frontend.script.empty());
}

TEST(RunGameLoop, KeysTypedWhileACommandWasServedAreDiscarded) {
  GameLoopScreen s;
  s.Type({"1", "A", kEnter});
  // The three extra keys arrive while the first Enter is being handled. The loop drops them before
  // its next command, so slot 2 stays blank and only one slot tone sounds.
  s.TypeAheadWhenRead(kEnter, {"2", "B", kEnter});
  s.PlayUntilWait();
  EXPECT_EQ(s.model.CurrentSlot, 1);
  EXPECT_EQ(s.model.SlotEntry[1], "A    ");
  EXPECT_EQ(s.model.SlotEntry[2], "     ");
  EXPECT_EQ(s.TonesOf(kSlotChosen), 1);
  EXPECT_TRUE(s.t.frontend.waiting.empty());
}

// J leaves at once over the title screen: the keys typed after it are not
// read, and the model keeps what the game had put in it.
TEST(RunGameLoop, EscThenYesAbandonsTheGame) {
  GameLoopScreen s;
  s.Enter(1, "ABCDE");
  s.Type({kEsc, "j", "2", "X", kEnter, kF9});
  EXPECT_THROW(RunGameLoop(s.t.console, s.model), GameAbandoned);
  EXPECT_EQ(s.t.frontend.script, (std::deque<std::string>{"2", "X", kEnter, kF9}));
  EXPECT_EQ(s.model.SlotEntry[1], "ABCDE");
  EXPECT_EQ(s.model.SlotEntry[2], "     ");
  // The expected picture comes from drawing the title on a fresh console, so the comparison also
  // catches remains of the game screen or of the dialog.
  TestConsole title;
  DrawTitleScreen(title.console);
  ScreenImage expected;
  ScreenImage shown;
  title.console.ReadScreenCells(expected);
  s.t.console.ReadScreenCells(shown);
  EXPECT_EQ(DifferingCells(shown, expected), std::vector<ScreenCell>{});
}

TEST(ReadCommandKey, ReturnsTheSlotDigitsAndF9) {
  for (const std::string& key : {std::string("1"), std::string("2"), std::string("3"),
                                 std::string("4"), std::string("5"), std::string("6"), kF9}) {
    GameLoopScreen s;
    s.Type({key});
    EXPECT_EQ(ReadCommandKey(s.t.console), key);
    EXPECT_TRUE(s.t.tones.played.empty());
  }
}

TEST(ReadCommandKey, BeepsOnceAtEachRejectedKeyAndWaitsOn) {
  GameLoopScreen s;
  // Includes the digits on either side of the valid range, 0 and 7, and keys such as ? and Home
  // that mean something only inside an entry.
  const std::vector<std::string> rejected = {"a",
                                             "A",
                                             "0",
                                             "7",
                                             "9",
                                             " ",
                                             "?",
                                             kEnter,
                                             kHome,
                                             std::string(keys::kPgUp),
                                             keys::Extended(keys::scan::kF10),
                                             keys::Extended(keys::scan::kF1),
                                             std::string(keys::kTab)};
  s.Type(rejected);
  s.Type({"5"});
  EXPECT_EQ(ReadCommandKey(s.t.console), "5");
  // One beep per rejected key and none for the final 5, so the list can grow without changing this
  // line.
  EXPECT_EQ(s.t.tones.played, std::vector<RecordedTone>(rejected.size(), kBeep));
}

TEST(ReadCommandKey, EscGivesNoBeepAndIsNeverACommand) {
  // Waits for a command without any key, which gives the screen that the run with Esc and N must
  // return to.
  GameLoopScreen waiting;
  waiting.PlayUntilWait();

  GameLoopScreen s;
  s.Type({kEsc, "N"});
  s.PlayUntilWait();  // the reader waits again after the answer
  EXPECT_TRUE(s.t.tones.played.empty());
  // The dialog finds the current colours through the blank cell (25, 79), which it leaves in 7 on
  // 0.
  const std::vector<ScreenCell> colourProbe = {{25, 79}};
  EXPECT_EQ(DifferingCells(waiting.Screen(), s.Screen()), colourProbe) << s.t.Dump();

  GameLoopScreen next;
  next.Type({kEsc, "n", "4"});
  EXPECT_EQ(ReadCommandKey(next.t.console), "4");
  EXPECT_TRUE(next.t.tones.played.empty());
}

TEST(ReadCommandKey, DiscardsKeysTypedBeforeTheWait) {
  GameLoopScreen s;
  // Both keys are valid commands, so either would be returned if the reader did not empty the
  // buffer before it waits.
  s.t.TypeAhead({"1", keys::kF9});
  s.Type({"2"});
  EXPECT_EQ(ReadCommandKey(s.t.console), "2");
}

TEST(ReadCommandKey, KeepsKeysTypedAfterARejectedKey) {
  GameLoopScreen s;
  s.Type({"x"});
  // The 3 arrives while the x is being handled. It must survive, so the buffer is emptied only
  // once on entry and not again after each beep.
  s.TypeAheadWhenRead("x", {"3"});
  EXPECT_EQ(ReadCommandKey(s.t.console), "3");
  EXPECT_EQ(s.t.tones.played, std::vector<RecordedTone>{kBeep});
}

}  // namespace
}  // namespace rooster
