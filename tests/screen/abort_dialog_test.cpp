/*
 * Checks the question that interrupts a game: ConfirmAbortGame draws a box over the screen and
 * waits for J or N. It ends in one of two ways, by throwing GameAbandoned with the title screen
 * drawn, or by returning with the old screen put back. A third exception, ScriptExhausted, comes
 * from the test console when the scripted keys run out, and the tests use it to look at the box
 * while the question is still open. Most tests start from DrawBusyScreen and compare whole screen
 * images, so the expected image must be taken before the dialog runs.
 */
#include "screen/abort_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen/title_screen.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::RecordedTone;
using testing::ScriptExhausted;
using testing::TestConsole;

constexpr RecordedTone kBeep{200, 2};
// Row 25, column 79 as a zero-based index: 24 * 80 + 78 = 1998. Saving the screen leaves a blank
// in this cell, so it is handled apart in every comparison of before and after.
constexpr int kProbeIndex = (25 - 1) * kColumns + (79 - 1);

// The five rows stand at screen rows 11 to 15, columns 27 to 52. Row 2 of this list holds the
// question, and several tests look for it to know that the box is showing.
const std::vector<std::string> kBoxRows = {
    "╔════════════════════════╗", "║                        ║", "║  Spel afbreken? (J/N)  ║",
    "║                        ║", "╚════════════════════════╝",
};

ScreenImage ScreenOf(const Console& console) {
  ScreenImage image;
  console.ReadScreenCells(image);
  return image;
}

// A screen such as a game leaves when Esc is read: text in several colours
// everywhere (the probe cell included, to show it comes back blank), the
// cursor shown at the editing place and the entry field's colours current.
void DrawBusyScreen(Console& console) {
  for (int row = 1; row <= kRows; ++row) {
    console.SetColour(row % 16, row % 8);
    console.Locate(row, 1);
    std::string text;
    for (int column = 1; column <= kColumns; ++column)
      text += static_cast<char>('!' + (row * 7 + column) % 90);
    console.Print(text);
  }
  console.SetColour(0, 7);
  console.Locate(22, 41);
  console.ShowCursor();
}

// The screen as the dialog found it, with the probe cell cleared.
ScreenImage ExpectedAfterDecline(const Console& console) {
  ScreenImage image = ScreenOf(console);
  image[kProbeIndex] = platform::MakeCell(' ', 0x07);
  return image;
}

// Draws on a console of its own, which leaves the screen under test untouched.
ScreenImage TitleScreen(bool monochrome) {
  TestConsole reference(monochrome);
  DrawTitleScreen(reference.console);
  return ScreenOf(reference.console);
}

struct Display {
  bool monochrome;
};

// GoogleTest finds this function by argument type and uses it to name the display in its messages.
void PrintTo(const Display& display, std::ostream* os) {
  *os << (display.monochrome ? "monochrome" : "colour");
}

class AbortDialogTest : public ::testing::TestWithParam<Display> {
 protected:
  AbortDialogTest() : t(GetParam().monochrome) { DrawBusyScreen(t.console); }
  TestConsole t;
};

INSTANTIATE_TEST_SUITE_P(Displays, AbortDialogTest,
                         ::testing::Values(Display{false}, Display{true}));

TEST_P(AbortDialogTest, DrawsTheQuestionBoxInPairFourOverTheMiddle) {
  const ScreenImage before = ScreenOf(t.console);
  // The script is empty, so the call is broken off while it waits and the box stays on the screen
  // for the checks below.
  EXPECT_THROW(ConfirmAbortGame(t.console), ScriptExhausted);  // still waiting for J or N
  const ColourPair pair = t.console.ColourScheme[4];
  // Background in the high four bits, foreground in the low four: 15 on 4 gives 4 * 16 + 15 =
  // 0x4F, and 0 on 7 gives 0x70.
  const auto boxAttribute = static_cast<std::uint8_t>(pair.background * 16 + pair.foreground);
  EXPECT_EQ(boxAttribute, GetParam().monochrome ? 0x70 : 0x4F);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.RowText(11 + i, 27, 26), kBoxRows[i]);
    for (int column = 27; column <= 52; ++column)
      EXPECT_EQ(t.console.AttributeAt(11 + i, column), boxAttribute) << 11 + i << ", " << column;
  }
  const ScreenImage during = ScreenOf(t.console);
  // Every cell outside the box must be as it was. Index 826, for example, is row 826 / 80 + 1 = 11
  // and column 826 % 80 + 1 = 27, the upper left corner of the box.
  for (int index = 0; index < platform::kScreenCells; ++index) {
    const int row = index / kColumns + 1;
    const int column = index % kColumns + 1;
    const bool inBox = row >= 11 && row <= 15 && column >= 27 && column <= 52;
    if (inBox || index == kProbeIndex) continue;
    EXPECT_EQ(during[index], before[index]) << row << ", " << column;
  }
  EXPECT_TRUE(t.tones.played.empty());
}

TEST_P(AbortDialogTest, JAndLowerCaseJDrawTheTitleScreenAndAbandonTheGame) {
  for (std::string_view yes : {"J", "j"}) {
    // The first round leaves the title screen behind, so without drawing again the second round
    // could pass without the dialog drawing anything.
    DrawBusyScreen(t.console);
    t.Script({yes});
    EXPECT_THROW(ConfirmAbortGame(t.console), GameAbandoned) << yes;
    EXPECT_EQ(ScreenOf(t.console), TitleScreen(GetParam().monochrome)) << yes;
    EXPECT_TRUE(t.tones.played.empty());
  }
}

TEST_P(AbortDialogTest, NAndLowerCaseNPutBackScreenCursorAndColours) {
  for (std::string_view no : {"N", "n"}) {
    DrawBusyScreen(t.console);
    const ScreenImage expected = ExpectedAfterDecline(t.console);
    t.Script({no});
    ConfirmAbortGame(t.console);
    EXPECT_EQ(ScreenOf(t.console), expected) << no;
    EXPECT_EQ(t.console.CursorRow(), 22);
    EXPECT_EQ(t.console.CursorColumn(), 41);
    EXPECT_FALSE(t.console.CursorVisible());  // the caller shows it again if it wants it
    // The colours DrawBusyScreen left current, 0 on 7, and not those of the box.
    EXPECT_EQ(t.console.CurrentAttribute(), 0x70);
    EXPECT_TRUE(t.tones.played.empty());
  }
}

TEST_P(AbortDialogTest, EveryOtherKeyBeepsOnceAndTheQuestionStays) {
  // The two-byte strings are extended keys, a zero byte and a code. "\0j" checks that such a key
  // is not taken for a plain j. Their length is given because a C string would end at the zero
  // byte.
  const std::string keys[] = {std::string(keys::kEsc),
                              std::string(keys::kEnter),
                              std::string(keys::kF9),
                              std::string(keys::kHome),
                              "a",
                              "x",
                              "Y",
                              " ",
                              std::string("\0$", 2),
                              std::string("\0j", 2)};
  for (const std::string& key : keys) {
    DrawBusyScreen(t.console);
    t.Script({key});
    EXPECT_THROW(ConfirmAbortGame(t.console), ScriptExhausted) << "key " << key;
    EXPECT_EQ(t.TakeTones(), std::vector<RecordedTone>{kBeep}) << "key " << key;
    EXPECT_EQ(t.RowText(13, 27, 26), kBoxRows[2]);

    // Second half for the same key: after the refusal an N must still restore everything. The
    // tones of the first half were taken by TakeTones, so again exactly one beep is expected.
    DrawBusyScreen(t.console);
    const ScreenImage expected = ExpectedAfterDecline(t.console);
    t.Script({key, "N"});
    ConfirmAbortGame(t.console);
    EXPECT_EQ(t.TakeTones(), std::vector<RecordedTone>{kBeep}) << "key " << key;
    EXPECT_EQ(ScreenOf(t.console), expected) << "key " << key;
  }
}

TEST_P(AbortDialogTest, SeveralRefusedKeysBeepEachTime) {
  t.Script({keys::kEsc, keys::kEsc, keys::kEnter, "q", "N"});
  ConfirmAbortGame(t.console);
  // Four refused keys give four beeps; the closing N is silent.
  EXPECT_EQ(t.TakeTones(), std::vector<RecordedTone>(4, kBeep));
}

TEST_P(AbortDialogTest, KeysTypedBeforeTheBoxShowsAreLost) {
  const ScreenImage expected = ExpectedAfterDecline(t.console);
  // If the J or j survived the discard, the call below would throw GameAbandoned instead of
  // reading the scripted n.
  t.TypeAhead({keys::kEsc, "J", "j"});  // a second Esc and a hasty answer
  t.Script({"n"});
  ConfirmAbortGame(t.console);
  EXPECT_TRUE(t.tones.played.empty());
  EXPECT_EQ(ScreenOf(t.console), expected);
  EXPECT_TRUE(t.frontend.waiting.empty());
}

// The first key read once the typed-ahead keys are gone is taken as an answer
// if it is one, and dropped without a beep if not: only the keys read while
// the question waits on are refused aloud.
TEST_P(AbortDialogTest, TheKeyRightAfterTheDiscardAnswersOrIsDroppedSilently) {
  struct Case {
    std::string firstKey;
    bool abandons;
  };
  const Case cases[] = {{"j", true}, {"N", false}, {"x", false}, {std::string(keys::kEsc), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstKey);
    DrawBusyScreen(t.console);
    t.TypeAhead({keys::kEsc, "J"});
    bool emptied = false;
    bool delivered = false;
    // Delivers firstKey at one exact moment. Polls before the question shows are ignored; the
    // first poll after that which finds no waiting keys marks the discard as done, and the next
    // poll supplies the key. Supplied any earlier, it would be thrown away with the rest.
    t.frontend.onPoll = [&](testing::ScriptedFrontend& frontend) {
      if (delivered || t.RowText(13, 27, 26) != kBoxRows[2]) return;
      if (emptied) {
        frontend.waiting.push_back(c.firstKey);
        delivered = true;
      } else if (frontend.waiting.empty()) {
        emptied = true;  // this poll ends the discard
      }
    };
    // Ends the dialog in the cases where firstKey is dropped.
    t.Script({"n"});
    if (c.abandons) {
      EXPECT_THROW(ConfirmAbortGame(t.console), GameAbandoned);
    } else {
      ConfirmAbortGame(t.console);
    }
    // The lambda refers to variables of this round of the loop, so it must not be called after
    // they are gone.
    t.frontend.onPoll = nullptr;
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(t.TakeTones().empty());
    // An answer at once leaves the scripted key unread.
    EXPECT_EQ(t.frontend.script.size(), c.firstKey == "N" || c.abandons ? 1u : 0u);
    t.frontend.script.clear();
  }
}

TEST(SaveScreenTest, ReportsCursorAndColoursAndCopiesTheScreenWithABlankProbeCell) {
  TestConsole t;
  DrawBusyScreen(t.console);
  t.console.SetColour(14, 1);
  t.console.Locate(7, 12);
  // Neither a row or column of 0 nor a colour of -1 can be a real result, so a value that
  // SaveScreen fails to set is noticed.
  int row = 0, column = 0, background = -1, foreground = -1;
  SaveScreen(t.console, row, column, background, foreground);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(background, 1);
  EXPECT_EQ(foreground, 14);
  // The copy equals the screen as it is after the call, so the probe cell has been blanked on the
  // screen too and not just in the copy.
  EXPECT_EQ(t.console.ScreenCopy, ScreenOf(t.console));
  EXPECT_EQ(t.console.ScreenCopy[kProbeIndex], platform::MakeCell(' ', 0x07));

  const ScreenImage saved = t.console.ScreenCopy;
  // Changes cells, cursor and colours, so that RestoreScreen has each of them to put back.
  t.console.SetColour(15, 0);
  t.console.ClearScreen();
  RestoreScreen(t.console, row, column, background, foreground);
  EXPECT_EQ(ScreenOf(t.console), saved);
  EXPECT_EQ(t.console.CursorRow(), 7);
  EXPECT_EQ(t.console.CursorColumn(), 12);
  EXPECT_EQ(t.console.CurrentAttribute(), 0x1E);
}

}  // namespace
}  // namespace rooster
