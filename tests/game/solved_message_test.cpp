/*
 * Runs ShowSolvedMessage on a test console and reads text, colours and cursor back from the
 * screen. Keys given to Script answer the message itself, while TypeAhead stands for keys pressed
 * before it appeared. A test that expects the call to return must script a key, because a wait
 * with none left throws ScriptExhausted.
 */
#include "game/solved_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "puzzle/puzzle_model.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::ScriptExhausted;
using testing::TestConsole;

TEST(ShowSolvedMessage, ShowsTheTotalRightAlignedInFourColumnsAndNeverCutsIt) {
  struct Case {
    std::int16_t total;
    const char* line;
  };
  // Four columns after the colon turn 150 into " 150"; 12345 needs five and takes the trailing
  // blank's place, so each row is still 18 cells long.
  for (const Case c : {Case{0, "Strafpunten :   0 "}, Case{150, "Strafpunten : 150 "},
                       Case{1000, "Strafpunten :1000 "}, Case{12345, "Strafpunten :12345"}}) {
    SCOPED_TRACE(c.total);
    TestConsole t;
    PuzzleModel model;
    model.PenaltyPoints = c.total;
    t.Script({"x"});
    ShowSolvedMessage(t.console, model);
    EXPECT_EQ(t.RowText(17, 32, 18), c.line);
  }
}

TEST(ShowSolvedMessage, WritesTheMessageInsideTheTitleScreenPanel) {
  TestConsole t;
  PuzzleModel model;
  t.Script({"x"});
  ShowSolvedMessage(t.console, model);
  EXPECT_EQ(t.RowText(15, 14, 55), " D E   O P L O S S I N G   I S   K O R R E K T   ! ! ! ");
  EXPECT_EQ(t.RowText(20, 31, 19), " Druk op een toets ");
  for (auto [row, column] : {std::pair{15, 15}, {17, 32}, {20, 48}})
    EXPECT_EQ(t.console.AttributeAt(row, column), 0x3F);  // pair 3, the panel's colours
  // Nothing is drawn before the call, so this corner shows that the message brings its own panel.
  EXPECT_EQ(t.RowText(2, 4, 1), "╔");
  EXPECT_EQ(t.console.CursorRow(), 21);
  EXPECT_EQ(t.console.CursorColumn(), 1);
}

TEST(ShowSolvedMessage, KeysTypedBeforeTheMessageDoNotDismissIt) {
  TestConsole t;
  PuzzleModel model;
  t.TypeAhead({"a", keys::kEsc, keys::kEnter});
  EXPECT_THROW(ShowSolvedMessage(t.console, model), ScriptExhausted);
  // The early keys must be gone from the buffer, not left for whatever waits next.
  EXPECT_TRUE(t.frontend.waiting.empty());
}

TEST(ShowSolvedMessage, AnyKeyDismissesItAndEscOpensNoAbortQuestion) {
  for (std::string_view key : {keys::kEsc, keys::kF9, std::string_view("x"), keys::kEnter}) {
    TestConsole t;
    PuzzleModel model;
    t.Script({key});
    ShowSolvedMessage(t.console, model);
    EXPECT_TRUE(t.frontend.script.empty());
    EXPECT_TRUE(t.frontend.waiting.empty());
    // The abort question would have its text in row 13, columns 27 to 52, so blanks there show
    // that it was not left on the screen.
    EXPECT_EQ(t.RowText(13, 27, 26), std::string(26, ' '));
  }
}

}  // namespace
}  // namespace rooster
