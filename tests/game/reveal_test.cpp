/*
 * Checks what RevealWord does with the chosen slot: it charges 25 points, writes the answer to the
 * model, the grid and the entry row, announces it in the message box for two seconds and then
 * restores the boxes. Time comes from a clock in the test console, so exact durations can be
 * compared. What is visible during the pause is gone when the call returns, so tests capture it
 * through the onSleep and onPoll hooks. Keys typed ahead test how the pause treats input.
 */
#include "game/reveal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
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

using testing::ScriptedFrontend;
using testing::TestConsole;

constexpr const char* kEmptyBoxLine = "║                       ║";

// A freshly drawn game screen with the made-up answers behind it and slot 2 chosen.
struct RevealScreen {
  // Slot 2 is the middle row across, which crosses slots 4, 5 and 6, so a reveal also touches
  // cells that belong to other slots.
  explicit RevealScreen(bool monochrome = false) : t(monochrome) {
    testing::SetUpMadeUpPuzzle(model);
    for (int slot = 1; slot <= kSlotCount; ++slot) model.SlotEntry[slot] = "     ";
    testing::DrawFreshGameScreen(t.console, model);
    model.CurrentSlot = 2;
  }

  void Reveal() { RevealWord(t.console, model); }

  std::string GridLetters(int slot) const {
    std::string letters;
    for (int k = 1; k <= 5; ++k) {
      const GridCell cell = SlotCell(model, slot, k);
      const GridCell at = CellScreenPosition(cell.row, cell.column);
      letters += static_cast<char>(t.console.CharAt(at.row, at.column));
    }
    return letters;
  }

  TestConsole t;
  PuzzleModel model;
};

// The word is on the screen for the whole pause, from its first moment: the
// waits show what was drawn before they sleep.
TEST(RevealWord, TheWordIsShownThroughoutThePause) {
  RevealScreen s;
  std::vector<std::string> shownDuringSleeps;
  // Runs at each sleep and reads what the frontend has been shown at that moment. The 16 columns
  // hold exactly "Oplossing: " and the five letters.
  s.t.clock.onSleep = [&](double) {
    shownDuringSleeps.push_back(s.t.frontend.ShownRowText(11, 54, 16));
  };
  s.Reveal();
  // Without this check a reveal that never slept would pass, because the loop below would have
  // nothing to compare.
  ASSERT_FALSE(shownDuringSleeps.empty()) << "the reveal never paused";
  for (const std::string& shown : shownDuringSleeps) EXPECT_EQ(shown, "Oplossing: FGHIJ");
}

TEST(RevealWord, ChargesTwentyFivePointsEachTimeAlsoForTheSameSlot) {
  RevealScreen s;
  // Starting at 10 shows that the charge is added and not set: 10, then 35, then 60. The second
  // reveal costs the same although the word is already known.
  s.model.PenaltyPoints = 10;
  s.Reveal();
  EXPECT_EQ(s.model.PenaltyPoints, 35);
  s.Reveal();
  EXPECT_EQ(s.model.PenaltyPoints, 60);
  EXPECT_EQ(s.t.RowText(7, 52, 25), "║          60           ║");
  EXPECT_EQ(s.model.SlotEntry[2], "FGHIJ");
  EXPECT_TRUE(s.t.tones.played.empty());
}

TEST(RevealWord, PausesTwoSeconds) {
  RevealScreen s;
  const double start = s.t.clock.now;
  s.Reveal();
  EXPECT_DOUBLE_EQ(s.t.clock.now - start, 2.0);
}

TEST(RevealWord, ShowsTheAnswerAndTheChargeInTheMessageBoxDuringThePause) {
  RevealScreen s;
  // Indexed by screen row, so 26 elements make row 25 reachable and element 0 stays unused.
  std::array<std::string, 26> duringPause;
  s.t.frontend.onPoll = [&](ScriptedFrontend&) {
    // Keeps the picture of the first poll only. Row 1 always holds a box border, so a filled
    // element 1 means that the copy has been made; later polls would otherwise overwrite it.
    if (!duringPause[1].empty()) return;
    for (int row = 1; row <= 25; ++row) duringPause[row] = s.t.RowText(row, 52, 25);
  };
  s.Reveal();
  EXPECT_EQ(duringPause[7], "║          25           ║");
  EXPECT_EQ(duringPause[11], "║ Oplossing: FGHIJ      ║");
  EXPECT_EQ(duringPause[12], "║ Strafpunten erbij: 25 ║");
  for (int row = 16; row <= 20; ++row) EXPECT_EQ(duringPause[row], kEmptyBoxLine) << row;
}

TEST(RevealWord, AfterThePauseEmptiesTheMessageBoxAndRestoresTheKeyPanel) {
  RevealScreen s;
  s.Reveal();
  EXPECT_EQ(s.t.RowText(11, 52, 25), kEmptyBoxLine);
  EXPECT_EQ(s.t.RowText(12, 52, 25), kEmptyBoxLine);
  const char* const keyPanel[] = {kEmptyBoxLine, "║ [1]-[6] = Invoeren    ║", kEmptyBoxLine,
                                  "║ [F9]    = Kontroleren ║", kEmptyBoxLine};
  for (int row = 16; row <= 20; ++row) EXPECT_EQ(s.t.RowText(row, 52, 25), keyPanel[row - 16]);
  EXPECT_EQ(s.t.console.CurrentAttribute(), 0x1F);  // pair 1
}

TEST(RevealWord, PutsTheWordInTheGridAndInTheEntryRowInTheRevealColours) {
  struct Case {
    bool monochrome;
    std::uint8_t field;
    std::uint8_t grid;
  };
  // The entry row and the grid use different attributes in either mode, so each case carries both
  // expected values.
  for (const Case c : {Case{false, 0x0F, 0x3F}, Case{true, 0x70, 0x0F}}) {
    SCOPED_TRACE(c.monochrome ? "monochrome" : "colour");
    RevealScreen s(c.monochrome);
    s.Reveal();
    EXPECT_EQ(s.t.RowText(24, 7, 5), "FGHIJ");
    for (int column = 7; column <= 11; ++column)
      EXPECT_EQ(s.t.console.AttributeAt(24, column), c.field);
    // Column 12 must be blank, which shows that the word ends after its five cells.
    EXPECT_EQ(s.t.RowText(24, 12, 1), " ");
    EXPECT_EQ(s.GridLetters(2), "FGHIJ");
    for (int column : {29, 33, 37, 41, 45}) EXPECT_EQ(s.t.console.AttributeAt(16, column), c.grid);
  }
}

TEST(RevealWord, TheWordCoversWhatACrossingSlotShowed) {
  RevealScreen s;
  s.model.CurrentSlot = 5;
  // Slot 5 runs down through the third letter of slot 2. After the reveal that cell holds the H of
  // FGHIJ, so slot 5 reads "ZZHZZ".
  s.model.SlotEntry[5] = "ZZZZZ";
  DrawSlotEntry(s.t.console, s.model);
  s.model.CurrentSlot = 2;
  s.Reveal();
  EXPECT_EQ(s.GridLetters(2), "FGHIJ");
  EXPECT_EQ(s.GridLetters(5), "ZZHZZ");
}

TEST(RevealWord, TakesAtMostFourKeysDuringThePause) {
  RevealScreen s;
  // The pause takes one key per half second, four in two seconds, and ignores them, even F9. The
  // last two stay in the buffer for whoever reads next.
  s.t.TypeAhead({"a", "b", keys::kF9, "1", "e", "f"});
  s.Reveal();
  EXPECT_EQ(s.t.frontend.waiting, (std::deque<std::string>{"e", "f"}));
}

TEST(RevealWord, EscAsksWhetherToAbortAndAfterNoThePauseRunsToItsEnd) {
  RevealScreen s;
  // Esc is the third key, so the question opens at 1.5 seconds. Answering takes no clock time
  // here, and the remaining half second still has to run, giving 2.0 in total.
  s.t.TypeAhead({"a", "b", keys::kEsc});  // read after the third half second
  s.t.Script({"n"});
  const double start = s.t.clock.now;
  s.Reveal();
  EXPECT_DOUBLE_EQ(s.t.clock.now - start, 2.0);
  EXPECT_TRUE(s.t.frontend.script.empty());
  EXPECT_EQ(s.t.RowText(11, 52, 25), kEmptyBoxLine);
  EXPECT_EQ(s.t.RowText(19, 52, 25), "║ [F9]    = Kontroleren ║");
  EXPECT_EQ(s.model.PenaltyPoints, 25);
}

// The keys are read at the end of each half second, so an Esc waiting from
// the start opens the question half a second in, and the fourth key at the end.
TEST(RevealWord, EachKeyIsReadAfterItsHalfSecond) {
  struct Case {
    std::deque<std::string> typedAhead;
    double questionAfter;  // seconds into the pause
  };
  // The moment is the position of Esc in the buffer times half a second: third place gives 1.5.
  const Case cases[] = {
      {{std::string(keys::kEsc)}, 0.5},
      {{"a", "b", std::string(keys::kEsc)}, 1.5},
      {{"a", "b", "c", std::string(keys::kEsc)}, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questionAfter);
    RevealScreen s;
    s.t.frontend.waiting = c.typedAhead;
    s.t.Script({"n"});
    const double start = s.t.clock.now;
    // A negative value means that the question has not been seen yet, so only the first poll that
    // finds the dialog on the screen records the time.
    double questionAt = -1;
    s.t.frontend.onPoll = [&](ScriptedFrontend&) {
      if (questionAt < 0 && s.t.RowText(13, 27, 26) == "║  Spel afbreken? (J/N)  ║")
        questionAt = s.t.clock.now;
    };
    s.Reveal();
    EXPECT_DOUBLE_EQ(questionAt - start, c.questionAfter);
    EXPECT_DOUBLE_EQ(s.t.clock.now - start, 2.0);
  }
}

TEST(RevealWord, EscAndYesAbandonTheGameWithThePointsCharged) {
  RevealScreen s;
  s.t.TypeAhead({keys::kEsc});
  s.t.Script({"J"});
  EXPECT_THROW(s.Reveal(), GameAbandoned);
  // The exception leaves RevealWord in the middle of the pause, so the points and the word must
  // already be in the model before the pause begins.
  EXPECT_EQ(s.model.PenaltyPoints, 25);
  EXPECT_EQ(s.model.SlotEntry[2], "FGHIJ");
}

}  // namespace
}  // namespace rooster
