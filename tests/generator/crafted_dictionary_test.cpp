// Dictionaries of a few made-up words, each admitting a puzzle only with one
// row-1 word, so that what every slot receives can be foretold whatever order
// the shuffle and the random search position bring.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/generator.h"
#include "generator/generator_fixture.h"
#include "platform/random.h"

namespace rooster {
namespace {

using testing::CraftedDictionary;
using testing::CraftedEntry;
using testing::GeneratorTest;
using testing::ScriptedFrontend;
using testing::StopGenerating;

constexpr int kRuns = 200;

// Slots by the entry they received: the index into the crafted list, which
// tells two entries apart even where a slot receives the same entry again.
using Placement = std::array<int, kSlotCount + 1>;

class CraftedDictionaryTest : public GeneratorTest {
 protected:
  void Use(std::initializer_list<CraftedEntry> entries) {
    dictionary = CraftedDictionary(entries);
    entries_.assign(entries.begin(), entries.end());
  }

  // The entry of the crafted list that a slot's word and clue point into.
  int EntryOf(int slot) const {
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
      if (model.SolutionWord[slot].data() == entries_[i].word.data() &&
          model.SlotClue[slot].data() == entries_[i].clue.data())
        return i;
    return -1;
  }

  // Generates from many clock readings and lists the placements seen.
  std::set<Placement> PlacementsOverManyRuns() {
    std::set<Placement> seen;
    for (int run = 0; run < kRuns; ++run) {
      t.clock.now = 3000 + run * 13.25;
      ResetPuzzle(model);
      Generate();
      Placement placement{};
      for (int slot = 1; slot <= kSlotCount; ++slot) placement[slot] = EntryOf(slot);
      seen.insert(placement);
    }
    return seen;
  }

 private:
  std::vector<CraftedEntry> entries_;
};

// Only ABACD can stand in row 1. Its first and third letters are both A, so the
// column-3 search begins on the column-1 entry and takes it, although the other
// A word would fit column 3 just as well.
TEST_F(CraftedDictionaryTest, ColumnThreeReceivesColumnOnesEntryWhenRowOneRepeatsItsFirstLetter) {
  Use({{"ABACD", "0"},
       {"AHEJK", "1"},
       {"AXEXK", "2"},
       {"DLNMP", "3"},
       {"EREVN", "4"},
       {"KUKOP", "5"}});
  const std::set<Placement> expected = {{0, 0, 4, 5, 1, 1, 3}, {0, 0, 4, 5, 2, 2, 3}};
  EXPECT_EQ(PlacementsOverManyRuns(), expected);
}

// Row 1 BCDFD has D in places 3 and 5, and both D words have S in the middle,
// so column 5 receives whichever of them column 3 took.
TEST_F(CraftedDictionaryTest, ColumnFiveReceivesColumnThreesEntryWhenItMeetsTheEnsCondition) {
  Use({{"BCDFD", "0"},
       {"BNOPR", "1"},
       {"DGSHJ", "2"},
       {"DKSLJ", "3"},
       {"OTSUS", "4"},
       {"RVJWJ", "5"}});
  const std::set<Placement> expected = {{0, 0, 4, 5, 1, 2, 2}, {0, 0, 4, 5, 1, 3, 3}};
  EXPECT_EQ(PlacementsOverManyRuns(), expected);
}

// Every down word has equal third and fifth letters, so rows 3 and 5 need the
// same letters, and row 5 takes whichever of the two fitting words row 3 took.
TEST_F(CraftedDictionaryTest, RowFiveReceivesRowThreesEntryWhenTheDownWordsRepeatTheirThirdLetter) {
  Use({{"CADBE", "0"},
       {"CFGHG", "1"},
       {"DIJKJ", "2"},
       {"ELNMN", "3"},
       {"GOJPN", "4"},
       {"GRJTN", "5"}});
  const std::set<Placement> expected = {{0, 0, 4, 4, 1, 2, 3}, {0, 0, 5, 5, 1, 2, 3}};
  EXPECT_EQ(PlacementsOverManyRuns(), expected);
}

// With two words the row-1 word is either, and every other slot, across ones
// included, receives the other: placed words are not excluded from the rows.
TEST_F(CraftedDictionaryTest, AcrossSlotsMayReceiveAWordAlreadyPlacedDown) {
  Use({{"NONON", "0"}, {"NENEN", "1"}});
  const std::set<Placement> expected = {{0, 0, 1, 1, 1, 1, 1}, {0, 1, 0, 0, 0, 0, 0}};
  EXPECT_EQ(PlacementsOverManyRuns(), expected);
}

TEST_F(CraftedDictionaryTest, TheGridSpellsTheWordsAndKeepsItsBlocks) {
  Use({{"ABACD", "0"},
       {"AHEJK", "1"},
       {"AXEXK", "2"},
       {"DLNMP", "3"},
       {"EREVN", "4"},
       {"KUKOP", "5"}});
  Generate();
  const std::string_view down = model.SolutionWord[4];  // AHEJK or AXEXK, in columns 1 and 3
  ASSERT_EQ(model.SolutionWord[5], down);
  const char block = kBlockCharacter;
  const std::string expected[] = {"ABACD",
                                  {down[1], block, down[1], block, 'L'},
                                  "EREVN",
                                  {down[3], block, down[3], block, 'M'},
                                  "KUKOP"};
  for (int row = 1; row <= kGridSize; ++row)
    EXPECT_EQ(std::string(&model.LetterGrid[row][1], kGridSize), expected[row - 1]) << row;
}

// Words E?E?E fit every slot, so the first attempt always succeeds and the
// random numbers the generator draws can be followed one by one: the seed is
// the clock, the whole dictionary is reordered (an exchange of entry i with a
// random entry, for i = 1 to the count), then the attempt makes ten exchanges
// of two random entries, draws the search position and then the row-1 entry.
TEST_F(CraftedDictionaryTest, EveryDrawOfTheRandomNumbersGoesWhereTheStepsSay) {
  static const std::vector<std::string> kWords = [] {
    std::vector<std::string> words;
    for (char second = 'A'; second <= 'J'; ++second)
      for (char fourth = 'A'; fourth <= 'T'; ++fourth)
        words.push_back(std::string{'E', second, 'E', fourth, 'E'});
    return words;
  }();
  const int count = static_cast<int>(kWords.size());
  for (const double clock : {1000.0, 4321.5, 80000.25}) {
    SCOPED_TRACE(clock);
    dictionary = std::make_unique<Dictionary>();
    for (const std::string& word : kWords) {
      const int i = ++dictionary->WordCount;
      dictionary->WordList[i] = word;
      dictionary->ClueList[i] = word;
      ++dictionary->CrossIndex[LetterNumber('E')][LetterNumber('E')][LetterNumber('E')];
    }
    ResetPuzzle(model);
    t.clock.now = clock;
    GeneratorStatistics statistics;
    GeneratePuzzle(t.console, *dictionary, model, statistics);
    ASSERT_EQ(statistics.attempts, 1);

    platform::RandomSource random;
    random.Seed(clock);
    const auto randomIndex = [&] { return 1 + static_cast<int>(count * random.Next()); };
    std::vector<int> order(static_cast<std::size_t>(count) + 1);  // entry at each index
    for (int i = 0; i <= count; ++i) order[static_cast<std::size_t>(i)] = i;
    const auto exchange = [&](int a, int b) {
      std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
    };
    for (int i = 1; i <= count; ++i) exchange(randomIndex(), i);
    for (int k = 0; k < 10; ++k) {
      const int x = randomIndex();
      const int y = randomIndex();
      exchange(x, y);
    }
    const int position = randomIndex();
    const int rowOne = randomIndex();

    for (int i = 1; i <= count; ++i)
      ASSERT_EQ(dictionary->WordList[i], kWords[static_cast<std::size_t>(order[i] - 1)]) << i;
    EXPECT_EQ(model.SolutionWord[1], dictionary->WordList[rowOne]);
    // Column 1 takes the entry at the search position unless that is the
    // row-1 word; every later search begins on it and takes it too.
    const int taken = position != rowOne ? position : position % count + 1;
    for (int slot = 2; slot <= kSlotCount; ++slot)
      EXPECT_EQ(model.SolutionWord[slot], dictionary->WordList[taken]) << slot;
  }
}

// When the crossing index says that no word can fill row 3 (or row 5), the
// attempt is given up before any search, even though the word is there.
struct CrossingLetters {
  const char* row;
  std::array<char, 3> letters;  // first, third and fifth
};

void PrintTo(const CrossingLetters& c, std::ostream* os) {
  *os << c.row << " " << c.letters[0] << c.letters[1] << c.letters[2];
}

class CrossIndexCheckTest : public CraftedDictionaryTest,
                            public ::testing::WithParamInterface<CrossingLetters> {};

TEST_P(CrossIndexCheckTest, ACountOfZeroGivesUpEveryAttempt) {
  Use({{"ABACD", "0"},
       {"AHEJK", "1"},
       {"AXEXK", "2"},
       {"DLNMP", "3"},
       {"EREVN", "4"},
       {"KUKOP", "5"}});
  const auto [a, b, c] = GetParam().letters;
  dictionary->CrossIndex[LetterNumber(a)][LetterNumber(b)][LetterNumber(c)] = 0;
  int polls = 0;
  t.frontend.onPoll = [&](ScriptedFrontend&) {
    if (++polls > 2000) throw StopGenerating{};
  };
  EXPECT_THROW(Generate(), StopGenerating);
  for (int slot = 2; slot <= 3; ++slot) EXPECT_EQ(model.SolutionWord[slot], "") << slot;
}

INSTANTIATE_TEST_SUITE_P(RowsThreeAndFive, CrossIndexCheckTest,
                         ::testing::Values(CrossingLetters{"row 3", {'E', 'E', 'N'}},
                                           CrossingLetters{"row 5", {'K', 'K', 'P'}}));

}  // namespace
}  // namespace rooster
