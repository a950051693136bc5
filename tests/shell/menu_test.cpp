/*
 * Checks the main menu, which is written into the lower part of the title screen's panel and waits
 * for 1, 2 or 9. MenuTest draws the title screen and holds the Program in which ShowMainMenu
 * leaves its answer as MenuChoice. Any other key must give one beep and leave the menu waiting;
 * the tests see that as a ScriptExhausted exception once the scripted keys are used up. Keys typed
 * before the menu is complete must have no effect.
 */
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "screen/title_screen.h"
#include "shell/program.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::RecordedTone;
using testing::ScriptedFrontend;
using testing::ScriptExhausted;
using testing::TestConsole;

const std::vector<RecordedTone> kOneBeep = {{200, 2}};

// The menu is always shown over the title screen.
struct MenuTest {
  explicit MenuTest(bool monochrome = false) : t(monochrome), program(t.console) {
    DrawTitleScreen(t.console);
  }
  TestConsole t;
  Program program;
};

TEST(ShowMainMenu, WritesItsLinesBelowTheBannerInPairThree) {
  struct Display {
    bool monochrome;
    std::uint8_t text;
  };
  for (const Display d : {Display{false, 0x3F}, Display{true, 0x0F}}) {
    SCOPED_TRACE(d.monochrome ? "monochrome" : "colour");
    MenuTest m(d.monochrome);
    // Taken before the stray text is printed, so it shows the plain title screen for the
    // comparison at the end.
    ScreenImage title{};
    m.t.console.ReadScreenCells(title);
    // Something left in the lower panel, as the solved message leaves it.
    m.t.console.Locate(13, 10);
    m.t.console.Print("Strafpunten");
    m.t.Script({"9"});
    ShowMainMenu(m.program);

    // Rows 10 to 22, columns 5 to 75, all blank to begin with. Each replace gives the exact length
    // of its text, so the rows stay 71 wide; row 15 is element 5, and column 27 is position 22 in
    // it.
    std::vector<std::string> expected(13, std::string(71, ' '));
    expected[15 - 10].replace(27 - 5, 31, "1. Rooster-raadselspelen spelen");
    expected[16 - 10].replace(27 - 5, 14, "2. Instrukties");
    expected[17 - 10].replace(27 - 5, 18, "9. Einde programma");
    expected[20 - 10].replace(30 - 5, 21, "Kies een mogelijkheid");
    for (int row = 10; row <= 22; ++row) {
      EXPECT_EQ(m.t.RowText(row, 5, 71), expected[row - 10]) << "row " << row;
      for (int column = 5; column <= 75; ++column)
        EXPECT_EQ(m.t.console.AttributeAt(row, column), d.text);
    }
    ScreenImage now{};
    m.t.console.ReadScreenCells(now);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        // Skips the lower panel checked above; banner, border and box must be untouched.
        if (row >= 10 && row <= 22 && column >= 5 && column <= 75) continue;
        const int cell = (row - 1) * kColumns + column - 1;
        EXPECT_EQ(now[cell], title[cell]) << "(" << row << ", " << column << ")";
      }
    }
  }
}

TEST(ShowMainMenu, OneTwoAndNineReturnAtOnceWithTheChoice) {
  for (const auto& [key, choice] : {std::pair{"1", 1}, {"2", 2}, {"9", 9}}) {
    SCOPED_TRACE(key);
    MenuTest m;
    ScreenImage whileWaiting{};
    // Overwritten at every poll, so in the end it holds the screen as it was when the choice was
    // read.
    m.t.frontend.onPoll = [&](ScriptedFrontend&) { m.t.console.ReadScreenCells(whileWaiting); };
    // The extra "2" must still be in the script afterwards, which shows that the menu reads no key
    // beyond the choice.
    m.t.Script({key, "2"});
    ShowMainMenu(m.program);
    EXPECT_EQ(m.program.MenuChoice, choice);
    EXPECT_EQ(m.t.frontend.script.size(), 1u);
    EXPECT_TRUE(m.t.tones.played.empty());
    ScreenImage after{};
    m.t.console.ReadScreenCells(after);
    EXPECT_EQ(after, whileWaiting);  // nothing echoed, nothing redrawn
  }
}

TEST(ShowMainMenu, EveryOtherKeyBeepsOnceAndTheMenuKeepsWaiting) {
  const std::vector<std::string> others = {
      std::string(keys::kEnter),
      std::string(keys::kEsc),
      std::string(keys::kBackspace),
      std::string(keys::kTab),
      " ",
      "a",
      "J",
      "0",
      "3",
      "4",
      "5",
      "6",
      "7",
      "8",
      keys::Extended(keys::scan::kF1),
      keys::Extended(keys::scan::kF10),
      std::string(keys::kF9),
      std::string(keys::kHome),
      std::string(keys::kEnd),
      std::string(keys::kPgUp),
      std::string(keys::kPgDn),
      keys::Extended(keys::scan::kUp),
      keys::Extended(keys::scan::kDown),
      std::string(keys::kLeft),
      std::string(keys::kRight),
      std::string(keys::kIns),
      std::string(keys::kDel),
      std::string("\0", 1),
  };
  for (const std::string& key : others) {
    // PrintToString writes control and zero bytes in a readable form.
    SCOPED_TRACE(::testing::PrintToString(key));
    MenuTest m;
    m.t.Script({key});
    EXPECT_THROW(ShowMainMenu(m.program), ScriptExhausted);
    EXPECT_EQ(m.t.TakeTones(), kOneBeep);
    // Still the value it had before the menu, so a refused key leaves no trace in the choice.
    EXPECT_EQ(m.program.MenuChoice, 0);
    EXPECT_EQ(m.t.RowText(20, 30, 21), "Kies een mogelijkheid");
  }
}

TEST(ShowMainMenu, RefusedKeysAreForgottenAndALaterChoiceCounts) {
  MenuTest m;
  m.t.Script({"x", "0", std::string(keys::kEsc), "2"});
  ShowMainMenu(m.program);
  EXPECT_EQ(m.program.MenuChoice, 2);
  // One beep each for x, 0 and Esc, none for the 2.
  EXPECT_EQ(m.t.tones.played.size(), 3u);
}

TEST(ShowMainMenu, WaitsSilentlyWhileNoKeyIsPressed) {
  MenuTest m;
  EXPECT_THROW(ShowMainMenu(m.program), ScriptExhausted);
  EXPECT_TRUE(m.t.tones.played.empty());
  EXPECT_EQ(m.program.MenuChoice, 0);
}

TEST(ShowMainMenu, KeysTypedBeforeTheMenuIsCompleteSelectNothing) {
  MenuTest m;
  // Both 1 and 2 are valid choices and x would beep, so a 9 without any tone shows that all three
  // were dropped unread.
  m.t.TypeAhead({"1", "x", "2"});
  m.t.Script({"9"});
  ShowMainMenu(m.program);
  EXPECT_EQ(m.program.MenuChoice, 9);
  EXPECT_TRUE(m.t.tones.played.empty());
  EXPECT_TRUE(m.t.frontend.waiting.empty());
}

}  // namespace
}  // namespace rooster
