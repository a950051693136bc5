/*
 * Checks what LoadWordList puts into a Dictionary: the words, their clues and a table of counts
 * addressed by a word's first, third and fifth letters. WordCount has to be set before the load,
 * because it decides how many words are counted and is refused when out of range. The fixture
 * tests start from a full load of 633 and only read the result; the last two build their own
 * dictionaries to try other counts.
 */
#include "words/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "platform/cp437.h"

namespace rooster {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so every test gets its own freshly loaded
// dictionary and none depends on another having run.
class LoadedWordList : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary->WordCount = 633;
    LoadWordList(*dictionary);
  }

  template <typename Visit>
  void ForEachCell(Visit visit) const {
    // Subscripts run from 0 to 26, 27 per letter and 19,683 cells in all. Row 0 stands for no
    // letter but is visited too, so that a stray count there shows up in the sums.
    for (int a = 0; a <= 26; ++a)
      for (int b = 0; b <= 26; ++b)
        for (int c = 0; c <= 26; ++c) visit(a, b, c, dictionary->CrossIndex[a][b][c]);
  }

  std::unique_ptr<Dictionary> dictionary = std::make_unique<Dictionary>();
};

struct StoredEntry {
  int index;
  std::string_view word;
  std::string_view clue;
};

// Word and clue land at the same index, from the first entry to the last.
TEST_F(LoadedWordList, StoresEveryEntryAtItsIndexWithItsOwnClue) {
  const StoredEntry kEntries[] = {
      {1, "AAIEN", "Aanhalen"_cp437},
      {2, "AALST", "Plaats in België"_cp437},
      {110, "CHINA", "Land in Azië"_cp437},
      {431, "PRINS", "Lid van het koninklijk huis"_cp437},
      {598, "WALES", "Deel van Groot-Brittannië"_cp437},
      {632, "ZWART", "Kleur"_cp437},
      {633, "ZWEED", "Europeaan"_cp437},
  };
  for (const auto& entry : kEntries) {
    EXPECT_EQ(dictionary->WordList[entry.index], entry.word) << entry.index;
    EXPECT_EQ(dictionary->ClueList[entry.index], entry.clue) << entry.index;
  }
  // Between them, every index holds the next word in ascending order, with
  // the clue the table gives that word.
  std::map<std::string_view, std::string_view> clueOf;
  for (const DictionaryEntry& entry : DictionaryTable()) clueOf[entry.word] = entry.clue;
  for (int i = 1; i <= 633; ++i) {
    // Index 0 holds an empty string, not a word, so the first pair compared is 1 and 2. The strict
    // comparison also rules out duplicates.
    if (i > 1) {
      EXPECT_LT(dictionary->WordList[i - 1], dictionary->WordList[i]) << i;
    }
    const auto clue = clueOf.find(dictionary->WordList[i]);
    // This must be an ASSERT: it leaves the test when the word is unknown, before the next line
    // would dereference the end iterator.
    ASSERT_NE(clue, clueOf.end()) << i;
    EXPECT_EQ(dictionary->ClueList[i], clue->second) << i;
  }
}

TEST_F(LoadedWordList, LeavesIndexZeroAndEverythingAboveWordCountEmpty) {
  EXPECT_EQ(dictionary->WordList[0], "");
  EXPECT_EQ(dictionary->ClueList[0], "");
  for (int i = 634; i <= kWordListBound; ++i) {
    EXPECT_EQ(dictionary->WordList[i], "") << i;
    EXPECT_EQ(dictionary->ClueList[i], "") << i;
  }
}

TEST_F(LoadedWordList, CrossIndexCountsEveryWordOnce) {
  int sum = 0;
  int nonZero = 0;
  int largest = 0;
  ForEachCell([&](int, int, int, int count) {
    sum += count;
    if (count != 0) ++nonZero;
    largest = std::max(largest, count);
  });
  // 633 words in 538 cells means that 95 words share a cell with an earlier one. The fullest cell,
  // with 4, is B-R-N, listed in the next test.
  EXPECT_EQ(sum, 633);
  EXPECT_EQ(nonZero, 538);
  EXPECT_EQ(largest, 4);
}

struct CrossCell {
  char first, third, fifth;
  int count;
};

TEST_F(LoadedWordList, CrossIndexCountsWordsByFirstThirdAndFifthLetter) {
  const CrossCell kCells[] = {
      {'A', 'R', 'E', 2},  // AARDE, ADRIE
      {'B', 'R', 'N', 4},  // BAREN, BARON, BOREN, BUREN
      {'Z', 'E', 'D', 1},  // ZWEED
      {'Y', 'D', 'G', 1},  // YSDAG
      {'A', 'A', 'A', 0},
  };
  for (const auto& cell : kCells) {
    // For B, R, N this reads CrossIndex[2][18][14], since A counts as 1.
    EXPECT_EQ(dictionary->CrossIndex[LetterNumber(cell.first)][LetterNumber(cell.third)]
                                    [LetterNumber(cell.fifth)],
              cell.count)
        << cell.first << cell.third << cell.fifth;
  }
}

TEST_F(LoadedWordList, CrossIndexNeverUsesSubscriptZeroOrTheLetterQ) {
  constexpr int kQ = 'Q' - 64;
  ForEachCell([](int a, int b, int c, int count) {
    if (a == 0 || b == 0 || c == 0 || a == kQ || b == kQ || c == kQ) {
      EXPECT_EQ(count, 0) << a << "," << b << "," << c;
    }
  });
}

TEST(LoadWordList, CountsOnlyTheFirstWordCountEntries) {
  auto dictionary = std::make_unique<Dictionary>();
  dictionary->WordCount = 3;  // AAIEN, AALST, AARDE
  LoadWordList(*dictionary);
  // WordCount limits only the counting: the last word is still stored although just three were
  // counted.
  EXPECT_EQ(dictionary->WordList[633], "ZWEED");
  EXPECT_EQ(dictionary->CrossIndex[1][9][14], 1);   // AAIEN
  EXPECT_EQ(dictionary->CrossIndex[1][12][20], 1);  // AALST
  EXPECT_EQ(dictionary->CrossIndex[1][18][5], 1);   // AARDE only; ADRIE lies beyond
  EXPECT_EQ(dictionary->CrossIndex[2][18][14], 0);
}

// A count the table cannot back would send the index build past the last
// entry; it is refused before anything is stored or counted.
TEST(LoadWordList, RefusesACountOutsideTheTableBeforeReadingAnEntry) {
  // The first four exceed the table, the second and third also probing the edge of the word array;
  // zero and negative counts are refused just the same.
  const int kCounts[] = {kDictionaryEntries + 1, kWordListBound, kWordListBound + 1, 100000, 0, -1};
  for (const int count : kCounts) {
    SCOPED_TRACE(count);
    auto dictionary = std::make_unique<Dictionary>();
    dictionary->WordCount = count;
    EXPECT_THROW(LoadWordList(*dictionary), StringStorageDamaged);
    EXPECT_EQ(dictionary->WordList[1], "");
    EXPECT_EQ(dictionary->CrossIndex[1][9][14], 0);  // AAIEN not counted
  }
}

}  // namespace
}  // namespace rooster
