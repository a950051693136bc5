/*
 * Drives a console through its public calls and checks what comes back: cells, attributes, cursor,
 * keys, tones and random numbers. The tests that need a console build their own TestConsole, so no
 * state passes from one to the next. Its fake front end, clock and tone player are open to the
 * tests, which feed keys in there and count presents, waits and played tones. Rows and columns
 * count from 1 on a screen of 25 by 80. FormatNumber needs no console and is checked from a table
 * of parameters at the end.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::TestConsole;

TEST(Console, PrintWritesCharacterAndAttributeAndAdvances) {
  TestConsole t;
  // The attribute holds the background in the high four bits and the foreground in the low ones: 1
  // * 16 + 15 = 0x1F.
  t.console.SetColour(15, 1);
  t.console.Locate(3, 10);
  // The literal gives one byte per character, so three cells are filled and the cursor moves from
  // column 10 to 13.
  t.console.Print("Hé█"_cp437);
  EXPECT_EQ(t.console.CharAt(3, 10), 'H');
  EXPECT_EQ(t.console.CharAt(3, 11), 130);  // é
  EXPECT_EQ(t.console.CharAt(3, 12), 219);  // █, codes above 127 come back as printed
  EXPECT_EQ(t.console.AttributeAt(3, 12), 0x1F);
  EXPECT_EQ(t.console.CursorRow(), 3);
  EXPECT_EQ(t.console.CursorColumn(), 13);
}

TEST(Console, BlinkingForegroundSetsBitSeven) {
  TestConsole t;
  // Adding 16 to a foreground asks for blinking. It must land in bit 7, not spill into the
  // background: 3 * 16 + 15 = 0x3F, and with 0x80 that is 0xBF.
  t.console.SetColour(15 + 16, 3);
  t.console.Print("x");
  EXPECT_EQ(t.console.AttributeAt(1, 1), 0x80 | 0x3F);
}

TEST(Console, PrintLineGoesToColumnOneOfNextRowButNeverScrolls) {
  TestConsole t;
  t.console.Locate(24, 70);
  t.console.PrintLine("ab");
  EXPECT_EQ(t.console.CursorRow(), 25);
  EXPECT_EQ(t.console.CursorColumn(), 1);
  // Here x takes column 79, y column 80, and z has no cell left. Scrolling would move y up to row
  // 24, and wrapping round would put z at (1, 1).
  t.console.Locate(25, 79);
  t.console.PrintLine("xyz");  // the last cell is the end of the screen
  EXPECT_EQ(t.console.CharAt(25, 80), 'y');
  EXPECT_EQ(t.console.CharAt(1, 1), ' ');
  EXPECT_EQ(t.console.CursorRow(), 25);
}

TEST(Console, ClearScreenUsesCurrentColoursAndHomesCursor) {
  TestConsole t;
  t.console.Locate(5, 5);
  // Shown first, so that the last check can tell whether ClearScreen hides it.
  t.console.ShowCursor();
  t.console.SetColour(7, 0);
  t.console.ClearScreen();
  for (int row : {1, 25})
    for (int column : {1, 80}) {
      EXPECT_EQ(t.console.CharAt(row, column), ' ');
      EXPECT_EQ(t.console.AttributeAt(row, column), 0x07);
    }
  EXPECT_EQ(t.console.CursorRow(), 1);
  EXPECT_EQ(t.console.CursorColumn(), 1);
  EXPECT_FALSE(t.console.CursorVisible());
}

TEST(Console, CursorIsHiddenByLocateAndShownUntilTheNextLocate) {
  TestConsole t;
  EXPECT_FALSE(t.console.CursorVisible());
  t.console.Locate(24, 7);
  t.console.ShowCursor();
  EXPECT_TRUE(t.console.CursorVisible());
  t.console.Locate(24, 8);
  EXPECT_FALSE(t.console.CursorVisible());
}

TEST(Console, ScreenCellsCopyOutAndBackExactly) {
  TestConsole t;
  t.console.SetColour(14, 4);
  t.console.Locate(12, 40);
  t.console.Print("Spel");
  ScreenImage image;
  t.console.ReadScreenCells(image);
  // An image runs row by row from index 0, so (12, 40) is at 11 * 80 + 39 = 919. Yellow on red is
  // 4 * 16 + 14 = 0x4E.
  EXPECT_EQ(image[11 * 80 + 39], platform::MakeCell('S', 0x4E));
  // Clearing in other colours first means that the letter and 0x4E found below can only come from
  // the image.
  t.console.SetColour(7, 0);
  t.console.ClearScreen();
  t.console.WriteScreenCells(image);
  EXPECT_EQ(t.console.CharAt(12, 43), 'l');
  EXPECT_EQ(t.console.AttributeAt(12, 43), 0x4E);
}

TEST(Console, ReadKeyNeverWaitsAndReturnsExtendedKeysWithScanCode) {
  TestConsole t;
  EXPECT_EQ(t.console.ReadKey(), "");
  t.TypeAhead({keys::kF9, keys::kHome, "a"});
  // An extended key is two bytes, a zero and then the scan code: 'C' is 67 for F9, 'G' is 71 for
  // Home.
  const std::string f9 = t.console.ReadKey();
  ASSERT_EQ(f9.size(), 2u);
  EXPECT_EQ(f9[0], '\0');
  EXPECT_EQ(f9[1], 'C');
  // The length must be given, as a plain literal would end at its leading zero byte.
  EXPECT_EQ(t.console.ReadKey(), std::string("\0G", 2));
  EXPECT_EQ(t.console.ReadKey(), "a");
}

TEST(Console, RepeatedEmptyPollsSleepInsteadOfSpinning) {
  TestConsole t;
  t.Script({"x"});
  std::string key;
  int polls = 0;
  while (key.empty()) {
    key = t.console.ReadKey();
    ++polls;
  }
  EXPECT_EQ(key, "x");
  // The first kPollsBeforeSleeping polls come back empty and the next one brings the key, with a
  // single wait in all.
  EXPECT_EQ(polls, Console::kPollsBeforeSleeping + 1);
  EXPECT_EQ(t.frontend.waits, 1);
  // Nothing but a key is awaited, so the sleep needs no time limit.
  EXPECT_TRUE(std::isinf(t.frontend.lastWaitLimit)) << t.frontend.lastWaitLimit;
}

// Keys typed before the wait began never reach it, whether they were in the
// buffer or still held by the front end, as a lone Esc is for its delay.
TEST(Console, DiscardingWaitingKeysAlsoDropsWhatTheFrontEndHolds) {
  struct Case {
    const char* what;
    std::vector<std::string> typedAhead;
    std::optional<std::string> held;
  };
  const Case cases[] = {
      {"typed ahead", {"x", "1"}, std::nullopt},
      {"a held Esc", {}, std::string(keys::kEsc)},
      {"both", {"1"}, std::string(keys::kEsc)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestConsole t;
    t.frontend.waiting.assign(c.typedAhead.begin(), c.typedAhead.end());
    t.frontend.held = c.held;
    t.console.DiscardWaitingKeys();
    // Scripted only after the discard, so "a" must be the first key to arrive. The loop stops at
    // the first key it gets, and a leftover would therefore show up in its place.
    t.Script({"a"});
    std::string key;
    while (key.empty()) key = t.console.ReadKey();
    EXPECT_EQ(key, "a");
  }
}

TEST(Console, FifteenKeysWaitAndFurtherOnesAreLost) {
  TestConsole t;
  const std::string typed = "abcdefghijklmnopqrst";  // 20 keys
  for (char c : typed) t.frontend.waiting.emplace_back(1, c);
  std::string read;
  // An empty read ends the loop. The keys a to o come out in order, and p to t are dropped, not
  // delivered later.
  for (std::string key = t.console.ReadKey(); !key.empty(); key = t.console.ReadKey()) read += key;
  EXPECT_EQ(read, typed.substr(0, 15));
}

TEST(Console, PollsWithOtherWorkBetweenThemNeverSleep) {
  TestConsole t;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(t.console.ReadKey(), "");
    // This call counts as work and breaks the run of empty polls, so even 100 of them cause no
    // wait.
    t.console.Random();
  }
  EXPECT_EQ(t.frontend.waits, 0);
}

TEST(Console, DrawingIsShownWhenTheProgramWaitsNotAtEveryPrint) {
  TestConsole t;
  const int before = t.frontend.presents;
  for (int i = 0; i < 10; ++i) t.console.Print("x");
  EXPECT_EQ(t.frontend.presents, before);
  // The ten prints are shown together by this one poll.
  t.console.ReadKey();
  EXPECT_EQ(t.frontend.presents, before + 1);
  t.console.ReadKey();  // nothing changed
  EXPECT_EQ(t.frontend.presents, before + 1);
}

TEST(Console, TonesQueueWithoutWaitingUntilThirtyTwoArePending) {
  TestConsole t;
  const double start = t.clock.now;
  for (int i = 0; i < 32; ++i) t.console.Tone(200, 2);
  EXPECT_EQ(t.clock.now, start);
  // A length of 2 is in ticks of 1/18.2 second, so the 33rd tone moves the clock by about 0.11 s,
  // the length of one tone and not of the whole queue.
  t.console.Tone(300, 2);  // waits for the first to finish
  EXPECT_NEAR(t.clock.now - start, 2 / 18.2, 0.02);
  EXPECT_EQ(t.tones.played.size(), 33u);
}

// With a reason in Dutch: one that escapes the game's own report reaches the user.
TEST(Console, BadArgumentsAreReportedAsIllegalFunctionCall) {
  TestConsole t;
  std::string reason;
  // Gives the code of the ConsoleError thrown by the call, or 0 if none was. The text stays in
  // reason until the next error, so each check of it concerns the call just before.
  auto codeOf = [&](auto&& call) {
    try {
      call();
    } catch (const ConsoleError& error) {
      reason = error.what();
      return error.code;
    }
    return 0;
  };
  EXPECT_EQ(codeOf([&] { t.console.Locate(26, 1); }), kIllegalFunctionCall);
  EXPECT_EQ(codeOf([&] { t.console.Locate(1, 81); }), kIllegalFunctionCall);
  EXPECT_EQ(reason, "cursorpositie buiten het scherm");
  EXPECT_EQ(codeOf([&] { t.console.CharAt(26, 1); }), kIllegalFunctionCall);
  EXPECT_EQ(reason, "vakje buiten het scherm");
  EXPECT_EQ(codeOf([&] { t.console.SetColour(32, 0); }), kIllegalFunctionCall);
  EXPECT_EQ(codeOf([&] { t.console.Tone(20, 1); }), kIllegalFunctionCall);
}

TEST(Console, RandomIsUniformInUnitIntervalAndRepeatsAfterSeed) {
  TestConsole t;
  t.console.Seed(12345);
  std::vector<double> first;
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double value = t.console.Random();
    // ASSERT stops at the first bad value instead of reporting up to 10000 of them.
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    if (i < 5) first.push_back(value);
    sum += value;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  // Seeding must restart the sequence from its beginning, whatever was drawn since, so the five
  // values have to match exactly.
  t.console.Seed(12345);
  for (double value : first) EXPECT_EQ(t.console.Random(), value);
}

TEST(Console, MonochromeMemoryMirrorsTheScreenOnlyOnAMonochromeDisplay) {
  TestConsole colour(false), mono(true);
  for (TestConsole* t : {&colour, &mono}) {
    t->console.Locate(1, 1);
    t->console.Print("H");
  }
  EXPECT_EQ(mono.console.PeekVideoMemory(kMonochromeSegment, 0), 'H');
  EXPECT_NE(colour.console.PeekVideoMemory(kMonochromeSegment, 0), 'H');
}

struct FormatCase {
  const char* pattern;
  long n;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.n << " in " << std::string_view(c.pattern).size() << " columns";
}

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, RightAlignsInPatternWidth) {
  EXPECT_EQ(FormatNumber(GetParam().pattern, GetParam().n), GetParam().expected);
}

// The pattern sets a least width, not a limit: 32767 in "####" keeps its five digits. A minus sign
// takes one of the places, so -3 just fills "##".
INSTANTIATE_TEST_SUITE_P(Cases, FormatNumberTest,
                         ::testing::Values(FormatCase{"##", 0, " 0"}, FormatCase{"##", 21, "21"},
                                           FormatCase{"###", 25, " 25"},
                                           FormatCase{"#####", 150, "  150"},
                                           FormatCase{"####", 1000, "1000"},
                                           FormatCase{"####", 32767, "32767"},
                                           FormatCase{"##", -3, "-3"}));

}  // namespace
}  // namespace rooster
