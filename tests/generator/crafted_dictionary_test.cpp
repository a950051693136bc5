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
  void Use(const std::vector<CraftedEntry>& entries) {
    dictionary = CraftedDictionary(entries);
    entries_ = entries;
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

// Only ABACD can stand in row 1, and its first and third letters are both A.
const std::vector<CraftedEntry> kRowOneRepeatsItsFirstLetter = {
    {"ABACD", "0"}, {"AHEJK", "1"}, {"AXEXK", "2"}, {"DLNMP", "3"}, {"EREVN", "4"}, {"KUKOP", "5"}};

struct PlacementCase {
  const char* name;
  std::vector<CraftedEntry> entries;
  std::set<Placement> placements;  // every one seen over many clock readings
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public CraftedDictionaryTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, EverySlotReceivesTheEntryForetold) {
  Use(GetParam().entries);
  EXPECT_EQ(PlacementsOverManyRuns(), GetParam().placements);
}

INSTANTIATE_TEST_SUITE_P(
    Dictionaries, PlacementTest,
    ::testing::Values(
        // The column-3 search begins on the column-1 entry and takes it,
        // although the other A word would fit column 3 just as well.
        PlacementCase{"column 3 receives column 1's entry when row 1 repeats its first letter",
                      kRowOneRepeatsItsFirstLetter,
                      {{0, 0, 4, 5, 1, 1, 3}, {0, 0, 4, 5, 2, 2, 3}}},
        // Row 1 BCDFD has D in places 3 and 5, and both D words have S in the
        // middle, so column 5 receives whichever of them column 3 took.
        PlacementCase{"column 5 receives column 3's entry when it meets the ENS condition",
                      {{"BCDFD", "0"},
                       {"BNOPR", "1"},
                       {"DGSHJ", "2"},
                       {"DKSLJ", "3"},
                       {"OTSUS", "4"},
                       {"RVJWJ", "5"}},
                      {{0, 0, 4, 5, 1, 2, 2}, {0, 0, 4, 5, 1, 3, 3}}},
        // Every down word has equal third and fifth letters, so rows 3 and 5
        // need the same letters, and row 5 takes whichever row 3 took.
        PlacementCase{"row 5 receives row 3's entry when the down words repeat their third letter",
                      {{"CADBE", "0"},
                       {"CFGHG", "1"},
                       {"DIJKJ", "2"},
                       {"ELNMN", "3"},
                       {"GOJPN", "4"},
                       {"GRJTN", "5"}},
                      {{0, 0, 4, 4, 1, 2, 3}, {0, 0, 5, 5, 1, 2, 3}}},
        // With two words the row-1 word is either, and every other slot,
        // across ones included, receives the other: placed words are not
        // excluded from the rows.
        PlacementCase{"across slots may receive a word already placed down",
                      {{"NONON", "0"}, {"NENEN", "1"}},
                      {{0, 0, 1, 1, 1, 1, 1}, {0, 1, 0, 0, 0, 0, 0}}}));

TEST_F(CraftedDictionaryTest, TheGridSpellsTheWordsAndKeepsItsBlocks) {
  Use(kRowOneRepeatsItsFirstLetter);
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

// Words E?E?E fit every slot, so the first attempt always succeeds, and what
// it leaves shows where the random numbers went: the order the whole
// dictionary was shuffled into and the words the slots took. They must not
// change: the same seed gives the same puzzle, which a numbered puzzle shared
// with others rests on.
struct DrawCase {
  double clock;
  std::array<const char*, 5> firstEntries;  // after the shuffle
  const char* rowOne;
  const char* everyOtherSlot;  // the search position's entry, taken by the five searches
};

TEST_F(CraftedDictionaryTest, TheRandomDrawsLeaveTheOrderAndWordsOfTheirClock) {
  static const std::vector<std::string> kWords = [] {
    std::vector<std::string> words;
    for (char second = 'A'; second <= 'J'; ++second)
      for (char fourth = 'A'; fourth <= 'T'; ++fourth)
        words.push_back(std::string{'E', second, 'E', fourth, 'E'});
    return words;
  }();
  for (const DrawCase& c : {
           DrawCase{1000.0, {"EAENE", "EBEAE", "EAELE", "EIEEE", "EAEOE"}, "EAEME", "EGENE"},
           DrawCase{4321.5, {"EBEHE", "EAETE", "EDEPE", "ECERE", "EHEOE"}, "EIEJE", "EGEOE"},
           DrawCase{80000.25, {"EHEFE", "ECECE", "EAEFE", "EGEIE", "EFEBE"}, "ECEBE", "EBENE"},
       }) {
    SCOPED_TRACE(c.clock);
    std::vector<CraftedEntry> entries;
    for (const std::string& word : kWords) entries.push_back({word, word});
    Use(entries);
    ResetPuzzle(model);
    t.clock.now = c.clock;
    GeneratorStatistics statistics;
    GeneratePuzzle(t.console, *dictionary, model, statistics);
    ASSERT_EQ(statistics.attempts, 1);

    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(dictionary->WordList[i], c.firstEntries[static_cast<std::size_t>(i - 1)]) << i;
    std::multiset<std::string_view> shuffled(&dictionary->WordList[1],
                                             &dictionary->WordList[1] + dictionary->WordCount);
    EXPECT_EQ(shuffled, std::multiset<std::string_view>(kWords.begin(), kWords.end()))
        << "the shuffle lost or doubled an entry";
    EXPECT_EQ(model.SolutionWord[1], c.rowOne);
    for (int slot = 2; slot <= kSlotCount; ++slot)
      EXPECT_EQ(model.SolutionWord[slot], c.everyOtherSlot) << slot;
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
  Use(kRowOneRepeatsItsFirstLetter);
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
