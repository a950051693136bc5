// Whole games in a terminal: one solved by revealing every word, and games
// left through the abort question.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "pty_terminal.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

// Matched literally against the screen. The question starts at row 13, column 30, and takes J or N
// in either case.
constexpr std::string_view kAbortQuestion = "Spel afbreken? (J/N)";

// Pads on the left the way the penalty field does: 25 in width 5 becomes "   25". The number must
// fit the width, because the subtraction is unsigned and would wrap for a longer one.
std::string RightAligned(int number, std::size_t width) {
  const std::string digits = std::to_string(number);
  return std::string(width - digits.size(), ' ') + digits;
}

class RoosterGame : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so tests can rely on standing at the
  // menu.
  void SetUp() override {
    terminal = StartRooster();
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  }
  // Must be called at the menu, where "1" chooses a game. A failed ASSERT leaves only this helper,
  // not the calling test.
  void StartGame() {
    terminal->Send("1");
    ASSERT_TRUE(WaitForGameScreen(*terminal)) << terminal->ScreenDump();
  }
  // Waiting for idle first matters because the program drops keys typed before it begins to wait
  // for one.
  void Type(std::string_view keys) {
    ASSERT_TRUE(terminal->WaitUntilIdle());
    terminal->Send(keys);
  }
  // The field covers columns 60 to 64 and is right-aligned, so its last digit stands in column 64.
  std::string PenaltyTotal() const { return terminal->Text(7, 60, 5); }
  // Reads the word cell by cell through SlotLetterPosition, with slots and letters both counted
  // from 1. A letter not filled in yet comes back as a space.
  std::string SlotOnScreen(int slot) const {
    std::string letters;
    for (int k = 1; k <= 5; ++k) {
      const auto [row, column] = SlotLetterPosition(slot, k);
      letters += terminal->CellAt(row, column).glyph;
    }
    return letters;
  }

  std::unique_ptr<PtyTerminal> terminal;
};

// Each revealed word costs 25 penalty points, so six slots give 6 * 25 = 150, and the final check
// adds nothing to that.
TEST_F(RoosterGame, RevealingEveryWordAndCheckingSolvesTheGameAt150Points) {
  StartGame();
  EXPECT_EQ(PenaltyTotal(), "    0");
  for (int slot = 1; slot <= 6; ++slot) {
    SCOPED_TRACE(slot);
    ASSERT_TRUE(OpenEntryField(*terminal, slot)) << terminal->ScreenDump();
    // Needs the entry field of the slot to be open already. The result is empty when no word could
    // be read, which the next line turns into a failure.
    const std::optional<std::string> answer = RevealOpenSlot(*terminal);
    ASSERT_TRUE(answer) << terminal->ScreenDump();
    EXPECT_EQ(SlotOnScreen(slot), *answer);
    // The running total is checked after every slot, for example "   75" after slot 3, so a wrong
    // charge is pinned to the slot that caused it.
    EXPECT_EQ(PenaltyTotal(), RightAligned(25 * slot, 5));
  }

  Type(kF9);
  ASSERT_TRUE(terminal->WaitForText("GOED")) << terminal->ScreenDump();
  // The spaces around the prompt are part of the match, 23 columns in all. The prompt must be
  // there before a key is sent, or the key could be lost.
  ASSERT_TRUE(terminal->WaitForTextAt(18, 53, "   Druk op een toets   ")) << terminal->ScreenDump();
  EXPECT_EQ(PenaltyTotal(), "  150");

  Type(" ");
  ASSERT_TRUE(
      terminal->WaitForTextAt(15, 15, "D E   O P L O S S I N G   I S   K O R R E K T   ! ! !"))
      << terminal->ScreenDump();
  EXPECT_EQ(terminal->Text(17, 32, 17), "Strafpunten : 150");  // "####" after the label
  EXPECT_EQ(terminal->Text(20, 32, 17), "Druk op een toets");

  Type("x");
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  EXPECT_FALSE(terminal->ScreenContains("K O R R E K T"));
  Type("9");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

TEST_F(RoosterGame, AbortFromTheEntryFieldLeadsToTheMenuAndANewGameStartsAtZero) {
  StartGame();
  ASSERT_TRUE(OpenEntryField(*terminal, 1)) << terminal->ScreenDump();
  ASSERT_TRUE(RevealOpenSlot(*terminal)) << terminal->ScreenDump();
  // A total other than zero is needed first, otherwise the check on the new game below would prove
  // nothing.
  ASSERT_EQ(PenaltyTotal(), "   25");

  ASSERT_TRUE(OpenEntryField(*terminal, 2)) << terminal->ScreenDump();
  Type(kEscape);
  ASSERT_TRUE(terminal->WaitForTextAt(13, 30, kAbortQuestion)) << terminal->ScreenDump();
  Type("J");
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  EXPECT_FALSE(terminal->ScreenContains("Strafpunten"));

  StartGame();
  EXPECT_EQ(terminal->Text(7, 64, 1), "0");
  EXPECT_EQ(PenaltyTotal(), "    0");
  // The first cell is enough to show that a slot is empty. Slot 1 is the telling one, since its
  // word was revealed in the game before.
  for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(SlotOnScreen(slot).substr(0, 1), " ");
}

TEST_F(RoosterGame, DecliningTheAbortPutsTheGameBackAsItWas) {
  StartGame();
  ASSERT_TRUE(OpenEntryField(*terminal, 3)) << terminal->ScreenDump();
  // Typed in lower case and expected in capitals, so this also covers the conversion in the entry
  // field.
  Type("ab");
  ASSERT_TRUE(terminal->WaitForTextAt(kEntryRow, kEntryColumn, "AB")) << terminal->ScreenDump();
  ASSERT_TRUE(terminal->WaitUntilIdle());
  // Taken only once output has stopped, since a half-drawn screen could never equal the one
  // restored later.
  const std::string before = terminal->ScreenDump();
  const int cursorColumn = terminal->CursorColumn();

  Type(kEscape);
  ASSERT_TRUE(terminal->WaitForText(kAbortQuestion)) << terminal->ScreenDump();
  Type("n");
  ASSERT_TRUE(terminal->WaitForTextGone(kAbortQuestion)) << terminal->ScreenDump();
  // The question can vanish before the cursor is shown again, so both are awaited before screen
  // and cursor column are compared.
  ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->CursorVisible(); }));
  EXPECT_EQ(terminal->ScreenDump(), before);
  EXPECT_EQ(terminal->CursorColumn(), cursorColumn);

  // Editing carries on where it was.
  Type("c\r");
  // Only "c" was typed after the abort was declined, so "ABC" proves that the earlier "AB"
  // survived in the field.
  ASSERT_TRUE(terminal->WaitUntil([&] { return SlotOnScreen(3).substr(0, 3) == "ABC"; }))
      << terminal->ScreenDump();
}

TEST_F(RoosterGame, AbortingManyGamesInARowKeepsWorking) {
  for (int game = 1; game <= 3; ++game) {
    SCOPED_TRACE(game);
    StartGame();
    // Here Esc is pressed on the game screen itself, with no entry field open.
    Type(kEscape);
    ASSERT_TRUE(terminal->WaitForText(kAbortQuestion)) << terminal->ScreenDump();
    Type("j");
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  }
  Type("9");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// st sends Del as ESC [ P and Ins as ESC [ 4 h while the keypad is in its
// normal mode, and what its terminfo entry names (ESC [ 3 ~, ESC [ 2 ~) in
// application mode; the cursor keys likewise. The keys here are sent as st
// would send them in the mode the program has put the keypad in.
struct StKeys {
  const PtyTerminal& terminal;
  // The later of the two switches in the whole output so far decides, and no switch at all means
  // normal mode. With the last "on" at byte 10 and the last "off" at byte 40 the answer is false.
  bool Application() const {
    const std::string& output = terminal.Output();
    const std::size_t on = output.rfind("\033=");
    const std::size_t off = output.rfind("\033>");
    return on != std::string::npos && (off == std::string::npos || off < on);
  }
  std::string Del() const { return Application() ? "\033[3~" : "\033[P"; }
  std::string Ins() const { return Application() ? "\033[2~" : "\033[4h"; }
  std::string Left() const { return Application() ? "\033OD" : "\033[D"; }
};

TEST(RoosterInSt, EditsAWordWithDelAndIns) {
  PtyOptions options = GameOptions();
  options.term = "st-256color";
  auto terminal = StartRooster(options);
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  terminal->Send("1");
  ASSERT_TRUE(WaitForGameScreen(*terminal)) << terminal->ScreenDump();
  ASSERT_TRUE(OpenEntryField(*terminal, 1)) << terminal->ScreenDump();
  const StKeys st{*terminal};
  EXPECT_TRUE(st.Application()) << "keypad in application mode while the game runs";
  // The cursor column is counted from 1 within the field, so 3 means kEntryColumn + 2. Field and
  // cursor are polled together because they may not change in the same piece of output.
  auto typeAndSee = [&](const std::string& keys, const std::string& field, int cursorColumn) {
    ASSERT_TRUE(terminal->WaitUntilIdle());
    terminal->Send(keys);
    EXPECT_TRUE(terminal->WaitUntil([&] {
      return terminal->Text(kEntryRow, kEntryColumn, 5) == field &&
             terminal->CursorColumn() == kEntryColumn + cursorColumn - 1;
    })) << "after "
        << ::testing::PrintToString(keys) << ": " << terminal->Text(kEntryRow, kEntryColumn, 5)
        << " cursor " << terminal->CursorColumn();
  };
  typeAndSee("ABDE", "ABDE ", 5);
  typeAndSee(st.Left() + st.Left(), "ABDE ", 3);
  // Ins opens a blank at the cursor instead of switching a mode. The "C" typed next fills that
  // blank and moves the cursor from 3 to 4.
  typeAndSee(st.Ins(), "AB DE", 3);
  typeAndSee("C", "ABCDE", 4);
  typeAndSee(st.Left(), "ABCDE", 3);
  typeAndSee(st.Del(), "ABDE ", 3);
  terminal->Send(std::string(kEscape));
  // Keeps Esc and Ctrl-C apart, since an Esc followed at once by another key is read as an Alt
  // combination.
  ASSERT_TRUE(terminal->WaitUntilIdle());
  terminal->Send("\003");
  EXPECT_TRUE(terminal->WaitForExit().has_value());
  EXPECT_FALSE(st.Application()) << "keypad back in its normal mode";
}

}  // namespace
}  // namespace rooster::e2e
