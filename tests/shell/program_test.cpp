/*
 * Runs the shell from start-up to the end of the program against a scripted front end, and
 * compares the screens it leaves. The first tests take single steps: preparing the screen, loading
 * the tables, reporting an error, and running a step whose exceptions become reports. The later
 * ones go through RunProgram, mostly by way of a fixture whose poll callback records the screen
 * and the number of presents while keys are fed in. A test injects a failure by throwing from that
 * callback, so that it comes out of the key read in progress. Expected screens are drawn on a
 * second console, not written out.
 */
#include "shell/program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/keys.h"
#include "screen/abort_dialog.h"
#include "screen/title_screen.h"
#include "shell/menu.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::ScriptedFrontend;
using testing::ScriptExhausted;
using testing::TestConsole;

constexpr std::uint8_t kLightGreyOnBlack = 0x07;

// ASSERT leaves this function at the first wrong cell, which keeps a bad screen from giving 2000
// messages. It does not stop the calling test.
void ExpectWholeScreenBlank(const TestConsole& t, std::uint8_t attribute) {
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      ASSERT_EQ(t.console.CharAt(row, column), ' ') << "(" << row << ", " << column << ")";
      ASSERT_EQ(t.console.AttributeAt(row, column), attribute)
          << "(" << row << ", " << column << ")";
    }
}

// ---- Start-up ----

TEST(PrepareScreen, ProbesTheDisplayAndFixesTheColourScheme) {
  struct Case {
    bool monochrome;
    std::uint16_t segment;
    std::vector<ColourPair> pairs;  // 1-7
  };
  // On a colour display pair k is 15 on k. On a monochrome one each pair is 0 on 7, except pair 3,
  // which is 15 on 0.
  const std::vector<Case> cases = {
      {false, 0xB800, {{15, 1}, {15, 2}, {15, 3}, {15, 4}, {15, 5}, {15, 6}, {15, 7}}},
      {true, 0xB000, {{0, 7}, {0, 7}, {15, 0}, {0, 7}, {0, 7}, {0, 7}, {0, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monochrome ? "monochrome" : "colour");
    TestConsole t(c.monochrome);
    // Scheme and segment are spoilt first, so the values found afterwards must have been set by
    // PrepareScreen.
    t.console.ColourScheme.fill(ColourPair{0, 0});
    t.console.VideoSegment = 0;
    PrepareScreen(t.console);
    EXPECT_EQ(t.console.VideoSegment, c.segment);
    for (int k = 1; k <= 7; ++k) {
      // ColourScheme is read from index 1 here and the expected list from 0, hence k - 1.
      EXPECT_EQ(t.console.ColourScheme[k].foreground, c.pairs[k - 1].foreground) << "pair " << k;
      EXPECT_EQ(t.console.ColourScheme[k].background, c.pairs[k - 1].background) << "pair " << k;
    }
  }
}

TEST(PrepareScreen, LeavesAClearedScreenWithoutTheProbeAndNoKeysWaiting) {
  for (bool monochrome : {false, true}) {
    TestConsole t(monochrome);
    // Old text, old colours and waiting keys, an Esc among them, give each of the checks below
    // something to find if it is not cleared.
    t.console.SetColour(14, 2);
    t.console.Print("something from before");
    t.TypeAhead({"1", "9", std::string(keys::kEsc)});
    // Every time the screen is shown during preparation it is black, so the
    // probe can never be seen.
    std::vector<std::uint8_t> shownTopLeft;
    t.frontend.onPoll = [&](ScriptedFrontend&) {
      shownTopLeft.push_back(t.console.CharAt(1, 1));
      EXPECT_EQ(t.console.AttributeAt(1, 1), 0x00);
    };
    PrepareScreen(t.console);
    EXPECT_TRUE(t.frontend.waiting.empty());
    // Without at least one poll the loop below would pass having checked nothing.
    EXPECT_FALSE(shownTopLeft.empty());
    for (std::uint8_t shown : shownTopLeft) EXPECT_EQ(shown, ' ');
    ExpectWholeScreenBlank(t, kLightGreyOnBlack);
    EXPECT_EQ(t.console.CurrentAttribute(), kLightGreyOnBlack);
    EXPECT_FALSE(t.console.CursorVisible());
  }
}

TEST(PrepareScreen, SeedsTheRandomNumbersFromTheTimeOfDay) {
  TestConsole started;
  started.clock.now = 12345.5;
  PrepareScreen(started.console);
  TestConsole seeded;
  // The clock's value has to be the seed unchanged: the same number given to Seed directly must
  // yield the same five draws.
  seeded.console.Seed(12345.5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(started.console.Random(), seeded.console.Random());
}

TEST(StartUp, LoadsTheTablesAndShowsTheTitleScreen) {
  TestConsole t;
  auto program = std::make_unique<Program>(t.console);
  StartUp(*program);
  EXPECT_EQ(program->dictionary.WordCount, 633);
  EXPECT_NO_THROW(CheckWordList(program->dictionary));
  // The counts over all of CrossIndex must add up to the number of words, 633. A word left out or
  // counted twice would shift the sum.
  int crossings = 0;
  for (const auto& plane : program->dictionary.CrossIndex)
    for (const auto& line : plane)
      for (auto count : line) crossings += count;
  EXPECT_EQ(crossings, 633);
  EXPECT_EQ(program->model.SlotDirection[1], kAcross);
  EXPECT_EQ(program->model.SlotDirection[4], kDown);

  // The title drawn alone on a second console is the standard. Comparing whole images covers
  // attributes as well as characters.
  TestConsole reference;
  DrawTitleScreen(reference.console);
  ScreenImage expected{};
  ScreenImage shown{};
  reference.console.ReadScreenCells(expected);
  t.console.ReadScreenCells(shown);
  EXPECT_EQ(shown, expected);
}

// ---- The error report ----

TEST(ReportError, WritesCodeAndLocationInPlainNumberFormOnRowTwentyFive) {
  struct Case {
    int code;
    int location;
    std::string line;
  };
  // A number is written with a place for its sign in front and a space behind. For 5 that place is
  // a blank, giving "Fout 5 ", while -3 puts its minus there, giving "Fout-3 ".
  const std::vector<Case> cases = {
      {5, 4660, "Fout 5  op adres 4660 "},
      {7, 300, "Fout 7  op adres 300 "},
      {14, 105, "Fout 14  op adres 105 "},
      {-3, 200, "Fout-3  op adres 200 "},
  };
  for (const Case& c : cases) {
    TestConsole t;
    DrawTitleScreen(t.console);
    // Pair 4 is 15 on 4, which makes the 0x4F expected below. The report must neither choose
    // colours of its own nor leave others set.
    t.console.UsePair(4);
    ReportError(t.console, c.code, c.location);
    const int length = static_cast<int>(c.line.size());
    EXPECT_EQ(t.RowText(25, 1, length), c.line);
    // The rest of the row must be blanked: "Fout 5  op adres 4660 " is 22 characters long, so
    // columns 23 to 80 are checked.
    EXPECT_EQ(t.RowText(25, length + 1, kColumns - length), std::string(kColumns - length, ' '));
    for (int column = 1; column <= length; ++column)
      EXPECT_EQ(t.console.AttributeAt(25, column), 0x4F);  // the colours it found
    EXPECT_EQ(t.console.CurrentAttribute(), 0x4F);
    EXPECT_EQ(t.RowText(24, 1, 3), "░░░");  // nothing else touched
  }
}

TEST(ReportError, DamagedStringStorageEndsTheProgram) {
  TestConsole t;
  DrawTitleScreen(t.console);
  const int presentsBefore = t.frontend.presents;
  // For this one code no line is left on row 25. The screen is cleared and shown before
  // ProgramEnded is thrown, so the caller gets no chance to continue.
  EXPECT_THROW(ReportError(t.console, kStringStorageDamaged, 300), ProgramEnded);
  ExpectWholeScreenBlank(t, kLightGreyOnBlack);
  EXPECT_GT(t.frontend.presents, presentsBefore);
}

TEST(RunStep, ReportsKnownFailuresAndSkipsTheRestOfTheStep) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    std::string line;
  };
  // A ConsoleError brings its own code, here 5. The standard exceptions are mapped: bad_alloc to
  // 7, out_of_range to 9, length_error to 14. The step number given to RunStep is what the report
  // prints as the address.
  const std::vector<Case> cases = {
      {"console", [] { throw ConsoleError(kIllegalFunctionCall, "bad"); },
       "Fout 5  op adres 4660 "},
      {"memory", [] { throw std::bad_alloc(); }, "Fout 7  op adres 4660 "},
      {"subscript", [] { throw std::out_of_range("index"); }, "Fout 9  op adres 4660 "},
      {"string", [] { throw std::length_error("long"); }, "Fout 14  op adres 4660 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestConsole t;
    Program program(t.console);
    bool restOfStepRan = false;
    // RunStep returns normally after reporting, so the caller goes on with whatever follows the
    // step.
    RunStep(program, 4660, [&] {
      c.fail();
      restOfStepRan = true;
    });
    EXPECT_FALSE(restOfStepRan);
    EXPECT_EQ(t.RowText(25, 1, static_cast<int>(c.line.size())), c.line);
  }
}

TEST(RunStep, DamagedStringStorageEndsTheProgramThroughTheReport) {
  TestConsole t;
  Program program(t.console);
  DrawTitleScreen(t.console);
  EXPECT_THROW(RunStep(program, 104, [] { throw StringStorageDamaged("clue"); }), ProgramEnded);
  ExpectWholeScreenBlank(t, kLightGreyOnBlack);
}

TEST(RunStep, LeavingAGameAndBreakingOffAreNoFailures) {
  TestConsole t;
  Program program(t.console);
  // These three types must pass through RunStep unchanged, since code further out acts on them. If
  // ScriptExhausted were reported like a failure, a test that has run out of keys could not be
  // stopped by it.
  EXPECT_THROW(RunStep(program, 300, [] { throw GameAbandoned{}; }), GameAbandoned);
  EXPECT_THROW(RunStep(program, 200, [] { throw platform::ProgramInterrupted{130}; }),
               platform::ProgramInterrupted);
  EXPECT_THROW(RunStep(program, 200, [] { throw ScriptExhausted{}; }), ScriptExhausted);
  EXPECT_EQ(t.RowText(25), std::string(kColumns, ' '));
}

// Start-up step 4 with a count larger than the table: the load refuses it and
// the report ends the program, as for any damaged string storage.
TEST(RunStep, AWordCountBeyondTheTableIsReportedAsDamagedStorage) {
  TestConsole t;
  auto program = std::make_unique<Program>(t.console);
  // Coloured beforehand, so that the light grey on black found below shows that the end of the
  // program cleared the screen.
  t.console.SetColour(15, 1);
  t.console.ClearScreen();
  program->dictionary.WordCount = kDictionaryEntries + 1;
  EXPECT_THROW(RunStep(*program, kStartUpStep + 4, [&] { LoadWordList(program->dictionary); }),
               ProgramEnded);
  ExpectWholeScreenBlank(t, kLightGreyOnBlack);
  EXPECT_EQ(program->dictionary.WordList[1], "");
}

TEST(CheckWordList, AcceptsTheLoadedDictionaryAndRejectsADamagedOne) {
  auto dictionary = std::make_unique<Dictionary>();
  dictionary->WordCount = kDictionaryEntries;
  LoadWordList(*dictionary);
  EXPECT_NO_THROW(CheckWordList(*dictionary));

  struct Damage {
    const char* what;
    std::function<void(Dictionary&)> apply;
  };
  // Entries count from 1 and 633 is the last, so the small letter there is found only if the check
  // reaches the end of the list. The counts cover zero, one above the loaded words, and one above
  // kWordListBound.
  const std::vector<Damage> damages = {
      {"short word", [](Dictionary& d) { d.WordList[17] = "ABCD"; }},
      {"small letter", [](Dictionary& d) { d.WordList[633] = "ABCDe"; }},
      {"empty clue", [](Dictionary& d) { d.ClueList[1] = ""; }},
      {"count too high", [](Dictionary& d) { d.WordCount = 634; }},
      {"count zero", [](Dictionary& d) { d.WordCount = 0; }},
      {"count past the arrays", [](Dictionary& d) { d.WordCount = kWordListBound + 1; }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // Each damage goes on a new copy, so an earlier one cannot cause the exception expected of a
    // later one.
    auto damaged = std::make_unique<Dictionary>(*dictionary);
    damage.apply(*damaged);
    EXPECT_THROW(CheckWordList(*damaged), StringStorageDamaged);
  }
}

// ---- The whole run ----

// The screen the menu shows over a freshly drawn title screen.
ScreenImage MenuOverTitleScreen(bool monochrome) {
  TestConsole reference(monochrome);
  Program program(reference.console);
  DrawTitleScreen(reference.console);
  // The "9" makes ShowMainMenu return. The menu is still on the screen then, and that is what the
  // image takes.
  reference.Script({"9"});
  ShowMainMenu(program);
  ScreenImage image{};
  reference.console.ReadScreenCells(image);
  return image;
}

// The exact comparison holds only while the five places after the colon are blank.
bool GameScreenShown(const TestConsole& t) {
  return t.RowText(6, 52, 25) == "║     Strafpunten :     ║";
}

// Holds the console and what the poll callback notes about it. A test calls Run once and then
// looks at atNine or calls ExpectEnded, which relies on the count of presents taken at the last
// poll.
class RunProgramTest : public ::testing::Test {
 protected:
  // Runs the program with `keys` typed one at a time at the menu and in the
  // screens behind it; `hook` is called at every key poll.
  void Run(std::vector<std::string> keys, std::function<void(ScriptedFrontend&)> hook = {},
           const RunOptions& options = {}) {
    for (std::string& key : keys) t.frontend.script.push_back(std::move(key));
    t.frontend.onPoll = [this, hook](ScriptedFrontend& frontend) {
      ++polls;
      // Noted before the hook is called, so it is up to date even when the hook throws.
      presentsAtLastPoll = t.frontend.presents;
      // The "9" is still in the buffer at this point, so the copy shows the screen just before the
      // key is acted on. A later "9" overwrites an earlier one.
      if (!frontend.waiting.empty() && frontend.waiting.front() == "9")
        t.console.ReadScreenCells(atNine);
      // The hook comes before the check for used-up keys, so it can still add to the script in
      // this poll. idlePolls is not reset in between: the limit of 100 is for the whole run.
      if (hook) hook(frontend);
      // Every scripted key used up but still waiting: stop instead of hanging.
      if (frontend.script.empty() && frontend.waiting.empty() && ++idlePolls > 100)
        throw ScriptExhausted{};
    };
    RunProgram(t.console, options);
  }

  // Only presents made after the last key poll count, which shows that the cleared screen itself
  // reached the display and not just the cell memory.
  void ExpectEnded() {
    ExpectWholeScreenBlank(t, kLightGreyOnBlack);
    EXPECT_EQ(t.console.CurrentAttribute(), kLightGreyOnBlack);
    EXPECT_GT(t.frontend.presents, presentsAtLastPoll);  // the cleared screen was shown
  }

  TestConsole t;
  ScreenImage atNine{};  // the screen when the final "9" was read
  int polls = 0;
  int presentsAtLastPoll = 0;
  int idlePolls = 0;
};

TEST_F(RunProgramTest, NineAtTheFirstMenuEndsWithTheScreenClearedInLightGreyOnBlack) {
  Run({"9"});
  EXPECT_EQ(atNine, MenuOverTitleScreen(false));
  ExpectEnded();
  EXPECT_TRUE(t.tones.played.empty());
}

// The shell is told when each game begins, and how it ended once it has left
// the screen; only the first game is the numbered one.
TEST_F(RunProgramTest, EveryGameThatEndsIsReportedAndOnlyTheFirstIsNumbered) {
  std::vector<GameResult> results;
  std::vector<std::size_t> shownWhenReported;
  RunOptions options;
  options.firstPuzzle = 4711;
  std::vector<std::string> order;
  std::vector<std::size_t> shownWhenBegun;
  // Both callbacks note how many puzzle numbers the front end has been given so far, which places
  // them in time against the showing and removing of a number.
  options.gameStarted = [&] {
    order.push_back("begun");
    shownWhenBegun.push_back(t.frontend.puzzleNumbersShown.size());
  };
  options.gameEnded = [&](const GameResult& result) {
    order.push_back("ended");
    results.push_back(result);
    shownWhenReported.push_back(t.frontend.puzzleNumbersShown.size());
  };
  // Puzzle 4711 solved by revealing all six words and checking, then a random
  // game with one check, abandoned.
  std::vector<std::string> keys = {"1"};
  for (const char* slot : {"1", "2", "3", "4", "5", "6"}) {
    keys.push_back(slot);
    keys.push_back("?");
  }
  // F9 makes the check that solves the first game. The second "1" starts another from the menu, F9
  // checks it once, Esc with "J" abandons it, and "9" ends the program.
  for (std::string_view key : std::initializer_list<std::string_view>{
           keys::kF9, " ", "x", "1", keys::kF9, " ", keys::kEsc, "J", "9"})
    keys.emplace_back(key);
  Run(keys, {}, options);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].puzzleNumber, 4711);
  EXPECT_TRUE(results[0].solved);
  EXPECT_EQ(results[0].penaltyPoints, 150);
  EXPECT_EQ(results[0].reveals, 6);
  EXPECT_EQ(results[0].checks, 1);
  EXPECT_EQ(results[1].puzzleNumber, kRandomPuzzle);
  EXPECT_FALSE(results[1].solved);
  EXPECT_EQ(results[1].penaltyPoints, 21);
  EXPECT_EQ(results[1].reveals, 0);
  EXPECT_EQ(results[1].checks, 1);
  // Each game adds two entries, its number and then a 0 when it is taken away; a random game shows
  // 0 from the start. The list therefore has 0 entries when the first game begins, 2 when it is
  // reported, 2 when the second begins and 4 at its report.
  EXPECT_EQ(t.frontend.puzzleNumbersShown, (std::vector<int>{4711, 0, 0, 0}));
  EXPECT_EQ(shownWhenReported, (std::vector<std::size_t>{2, 4}))
      << "each report comes after the number is taken away";
  EXPECT_EQ(order, (std::vector<std::string>{"begun", "ended", "begun", "ended"}));
  EXPECT_EQ(shownWhenBegun, (std::vector<std::size_t>{0, 2})) << "told before the game is shown";
  ExpectEnded();
}

TEST(RunProgram, MonochromeDisplayGetsTheMonochromeTitleAndMenu) {
  TestConsole mono(true);
  // Wiped so that the monochrome pairs must come from the run's own start-up.
  mono.console.ColourScheme.fill(ColourPair{});
  mono.Script({"9"});
  ScreenImage shown{};
  mono.frontend.onPoll = [&](ScriptedFrontend& frontend) {
    // Copies at each poll that has a key waiting. The only scripted key is the "9", so the last
    // copy is the menu as it stood when that key was read.
    if (!frontend.waiting.empty()) mono.console.ReadScreenCells(shown);
  };
  RunProgram(mono.console);
  EXPECT_EQ(mono.console.VideoSegment, kMonochromeSegment);
  EXPECT_EQ(shown, MenuOverTitleScreen(true));
}

TEST_F(RunProgramTest, KeysTypedBeforeOrDuringStartUpNeverReachTheMenu) {
  t.TypeAhead({"1", "x", "2"});
  bool typedDuringStartUp = false;
  Run({"9"}, [&](ScriptedFrontend& frontend) {
    // The first poll that finds the buffer empty puts in a "2", once. If it reached the menu it
    // would open the instructions.
    if (!typedDuringStartUp && frontend.waiting.empty()) {
      typedDuringStartUp = true;
      frontend.waiting.push_back("2");
    }
  });
  EXPECT_TRUE(typedDuringStartUp);
  EXPECT_EQ(atNine, MenuOverTitleScreen(false));
  EXPECT_TRUE(t.tones.played.empty());
  ExpectEnded();
}

TEST_F(RunProgramTest, AfterTheInstructionsTheMenuIsBackOnAFreshTitleScreen) {
  bool instructionsShown = false;
  Run({"2", std::string(keys::kPgDn), std::string(keys::kEsc), "9"}, [&](ScriptedFrontend&) {
    // The title on row 3 tells that the instructions were really open. Otherwise the menu check
    // below would pass even if "2" had done nothing.
    if (t.RowText(3, 5, 12) == " INSTRUKTIES") instructionsShown = true;
  });
  EXPECT_TRUE(instructionsShown);
  EXPECT_EQ(atNine, MenuOverTitleScreen(false));
  ExpectEnded();
}

TEST_F(RunProgramTest, AnAbandonedGameGoesStraightBackToTheMenu) {
  bool aborted = false;
  Run({"1"}, [&](ScriptedFrontend& frontend) {
    // The keys for the game are added only once its screen is up, so nothing before it can use
    // them. The flag keeps later polls from adding them again.
    if (!aborted && GameScreenShown(t)) {
      aborted = true;
      frontend.script.push_back(std::string(keys::kEsc));
      frontend.script.push_back("j");
      frontend.script.push_back("9");
    }
  });
  EXPECT_TRUE(aborted);
  EXPECT_EQ(atNine, MenuOverTitleScreen(false));
  ExpectEnded();
}

TEST_F(RunProgramTest, AFailingGameIsReportedOnRowTwentyFiveAndTheMenuComesBack) {
  bool failed = false;
  Run({"1"}, [&](ScriptedFrontend& frontend) {
    if (!failed && GameScreenShown(t)) {
      failed = true;
      // The "9" has to be queued before the throw, which leaves the callback at once. It is then
      // the key that the returning menu reads.
      frontend.script.push_back("9");
      throw ConsoleError(kIllegalFunctionCall, "illegal function call");
    }
  });
  EXPECT_TRUE(failed);
  // Over what the game left on row 25.
  std::string reportAtNine;
  // Row 25 starts at index 24 * 80 in the image, and the report "Fout 5  op adres 300 " fills its
  // first 21 columns.
  for (int column = 1; column <= 21; ++column)
    reportAtNine += static_cast<char>(platform::CellCharacter(atNine[24 * kColumns + column - 1]));
  EXPECT_EQ(reportAtNine, "Fout 5  op adres 300 ");
  std::string promptAtNine;
  // The menu's prompt is 21 characters in columns 30 to 50 of row 20, so its cells start at 19 *
  // 80 + 29.
  for (int column = 30; column < 51; ++column)
    promptAtNine += static_cast<char>(platform::CellCharacter(atNine[19 * kColumns + column - 1]));
  EXPECT_EQ(promptAtNine, "Kies een mogelijkheid");
  ExpectEnded();
}

TEST_F(RunProgramTest, DamagedStringStorageEndsTheRunWithTheEndSequence) {
  bool failed = false;
  Run({"1"}, [&](ScriptedFrontend& frontend) {
    if (!failed && GameScreenShown(t)) {
      failed = true;
      // A key the menu would accept if it came back. Finding it still in the script shows that the
      // run ended instead.
      frontend.script.push_back("2");
      throw StringStorageDamaged("damaged");
    }
  });
  EXPECT_TRUE(failed);
  EXPECT_EQ(t.frontend.script.size(), 1u);  // nothing read after the failure
  ExpectEnded();
}

TEST_F(RunProgramTest, BreakingOffRunsTheEndSequenceAndLeavesWithTheStatus) {
  int status = 0;
  try {
    Run({"2"}, [&](ScriptedFrontend&) {
      // The exception must travel out through Run with its status intact, but only after the end
      // sequence has cleared and shown the screen. The console belongs to the fixture, so it can
      // still be examined after the catch.
      if (t.RowText(3, 5, 12) == " INSTRUKTIES") throw platform::ProgramInterrupted{130};
    });
  } catch (const platform::ProgramInterrupted& interrupted) {
    status = interrupted.exitStatus;
  }
  EXPECT_EQ(status, 130);
  ExpectEnded();
}

}  // namespace
}  // namespace rooster
