#include "words/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/cp437.h"

namespace rooster {
namespace {

class LoadedWordList : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary->WordCount = 633;
    LoadWordList(*dictionary);
  }

  template <typename Visit>
  void ForEachCell(Visit visit) const {
    for (int a = 0; a <= 26; ++a)
      for (int b = 0; b <= 26; ++b)
        for (int c = 0; c <= 26; ++c) visit(a, b, c, dictionary->CrossIndex[a][b][c]);
  }

  std::unique_ptr<Dictionary> dictionary = std::make_unique<Dictionary>();
};

TEST_F(LoadedWordList, StoresFirstAndLastEntryAtOneAndWordCount) {
  EXPECT_EQ(dictionary->WordList[1], "AAIEN");
  EXPECT_EQ(dictionary->ClueList[1], "Aanhalen");
  EXPECT_EQ(dictionary->WordList[633], "ZWEED");
  EXPECT_EQ(dictionary->ClueList[633], "Europeaan");
}

TEST_F(LoadedWordList, LeavesIndexZeroAndEverythingAboveWordCountEmpty) {
  EXPECT_EQ(dictionary->WordList[0], "");
  EXPECT_EQ(dictionary->ClueList[0], "");
  for (int i = 634; i <= kWordListBound; ++i) {
    EXPECT_EQ(dictionary->WordList[i], "") << i;
    EXPECT_EQ(dictionary->ClueList[i], "") << i;
  }
}

TEST_F(LoadedWordList, PairsEveryWordWithItsOwnClue) {
  const auto table = DictionaryTable();
  for (int i = 1; i <= 633; ++i) {
    EXPECT_EQ(dictionary->WordList[i], table[i - 1].word) << i;
    EXPECT_EQ(dictionary->ClueList[i], table[i - 1].clue) << i;
  }
  EXPECT_EQ(dictionary->WordList[110], "CHINA");
  EXPECT_EQ(dictionary->ClueList[110], "Land in Azië"_cp437);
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
  EXPECT_EQ(dictionary->WordList[633], "ZWEED");
  EXPECT_EQ(dictionary->CrossIndex[1][9][14], 1);   // AAIEN
  EXPECT_EQ(dictionary->CrossIndex[1][12][20], 1);  // AALST
  EXPECT_EQ(dictionary->CrossIndex[1][18][5], 1);   // AARDE only; ADRIE lies beyond
  EXPECT_EQ(dictionary->CrossIndex[2][18][14], 0);
}

}  // namespace
}  // namespace rooster
