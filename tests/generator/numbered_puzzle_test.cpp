// Numbered puzzles: the same six words from the same number, whatever came
// before and whatever the clock says.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "generator/daily_schedule.h"
#include "generator/generator.h"
#include "generator_fixture.h"

namespace rooster {
namespace {

using Answers = std::array<std::string, kSlotCount>;

Answers AnswersOf(const PuzzleModel& model) {
  Answers answers;
  for (int slot = 1; slot <= kSlotCount; ++slot) answers[slot - 1] = model.SolutionWord[slot];
  return answers;
}

class NumberedPuzzleTest : public testing::GeneratorTest {
 protected:
  Answers Play(int number) {
    ResetPuzzle(model);
    GeneratePuzzle(t.console, *dictionary, model, number);
    return AnswersOf(model);
  }
};

// A change of the generator, the random numbers or the word table that moves
// any numbered puzzle shows here: players share these numbers.
TEST_F(NumberedPuzzleTest, TheSixAnswersOfSomeNumbersArePinned) {
  struct Case {
    int number;
    Answers answers;
  };
  const Case cases[] = {
      {1, {"BESTE", "ATOOM", "SAMEN", "BLAAS", "SLOOM", "EMMEN"}},
      {724, {"LIBEL", "CARLA", "TONYN", "LUCHT", "BUREN", "LIAAN"}},
      {4711, {"KAJAK", "REGIE", "TONEN", "KORST", "JAGEN", "KLEIN"}},
      {999999, {"TONYN", "REGIE", "NERTS", "TIRAN", "NEGER", "NIETS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const Answers answers = Play(c.number);
    EXPECT_EQ(answers, c.answers);
  }
}

// The numbers after the schedule's days, up to the last; the days themselves
// are checked with the schedule.
TEST_F(NumberedPuzzleTest, NoNumberedPuzzleUsesAWordTwice) {
  for (const int first : {kScheduledDays + 1, 20000, kLastPuzzleNumber - 100}) {
    for (int number = first; number <= first + 100; ++number) {
      SCOPED_TRACE(number);
      const Answers answers = Play(number);
      EXPECT_EQ(std::set<std::string>(answers.begin(), answers.end()).size(), answers.size());
    }
  }
}

TEST_F(NumberedPuzzleTest, TheScheduledDaysAreThePuzzlesOfTheirNumbers) {
  for (int number : {1, 2, kScheduledDays}) {
    SCOPED_TRACE(number);
    const Answers answers = Play(number);
    const GridEntries grid = *ScheduledGrid(number);
    for (int slot = 1; slot <= kSlotCount; ++slot)
      EXPECT_EQ(answers[slot - 1], DictionaryTable()[grid[slot - 1]].word);
  }
}

TEST_F(NumberedPuzzleTest, NeitherTheClockNorEarlierGamesReachANumberedPuzzle) {
  const Answers first = Play(4711);
  for (double clock : {0.0, 4000.5, 86399.9}) {
    SCOPED_TRACE(clock);
    t.clock.now = clock;
    Play(kRandomPuzzle);  // leaves the dictionary in an order of its own
    EXPECT_EQ(Play(4711), first);
  }
}

TEST_F(NumberedPuzzleTest, NeighbouringNumbersGiveOtherPuzzles) {
  EXPECT_NE(Play(4711), Play(4712));
  EXPECT_NE(Play(kScheduledDays), Play(kScheduledDays + 1));
  EXPECT_NE(Play(1), Play(2));
}

// The games after a numbered one are as random as ever: from the clock, and
// each from the order the game before left.
TEST_F(NumberedPuzzleTest, RandomGamesAfterANumberedOneStillFollowTheClock) {
  const auto randomAfterNumbered = [](double clock) {
    testing::TestConsole console;
    PuzzleModel puzzle;
    InitialisePuzzleTables(puzzle);
    auto words = testing::RealDictionary();
    ResetPuzzle(puzzle);
    GeneratePuzzle(console.console, *words, puzzle, 4711);
    console.clock.now = clock;
    ResetPuzzle(puzzle);
    GeneratePuzzle(console.console, *words, puzzle);
    const auto orderAfterFirst = words->WordList;
    ResetPuzzle(puzzle);
    GeneratePuzzle(console.console, *words, puzzle);
    EXPECT_NE(words->WordList, orderAfterFirst) << "the order changes from game to game";
    return std::pair(AnswersOf(puzzle), words->WordList);
  };
  EXPECT_EQ(randomAfterNumbered(4000.5), randomAfterNumbered(4000.5));
  EXPECT_NE(randomAfterNumbered(4000.5).second, randomAfterNumbered(4001.5).second);
}

// Numbered puzzles come from the built-in table alone: from any other
// dictionary the same number would name another puzzle.
TEST_F(NumberedPuzzleTest, ANumberOutOfRangeOrWithAnotherDictionaryIsRefusedBeforeAnythingIsDrawn) {
  struct Case {
    const char* name;
    int number;
    bool builtInDictionary;
  };
  for (const Case& c :
       {Case{"below the range", -1, true}, Case{"above the range", kLastPuzzleNumber + 1, true},
        Case{"a dictionary of two made-up words", 4711, false}}) {
    SCOPED_TRACE(c.name);
    dictionary = c.builtInDictionary ? testing::RealDictionary()
                                     : testing::CraftedDictionary({{"NONON", "0"}, {"NENEN", "1"}});
    // A search let loose on two words would never end.
    int polls = 0;
    t.frontend.onPoll = [&](testing::ScriptedFrontend&) {
      if (++polls > 2000) throw testing::StopGenerating{};
    };
    EXPECT_THROW(GeneratePuzzle(t.console, *dictionary, model, c.number), std::out_of_range);
  }
}

}  // namespace
}  // namespace rooster
