#include "words/word_list.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/cp437.h"

namespace rooster {
namespace {

// The size is spelt out: deducing it makes Clang with libstdc++ instantiate a
// fold over all 633 entries, beyond its default nesting limit of 256. A table
// that is one entry short leaves an empty word, which the check below refuses.
constexpr std::array<DictionaryEntry, kDictionaryEntries> kTable = {{
#define WORD(word, clue) DictionaryEntry{word, clue##_cp437},
#include "words/word_table.inc"
#undef WORD
}};

static_assert(kTable.size() == kDictionaryEntries);
static_assert(kDictionaryEntries <= kWordListBound);

constexpr bool IsAnswerWord(std::string_view word) {
  if (word.size() != 5) return false;
  for (const char letter : word) {
    if (letter < 'A' || letter > 'Z' || letter == 'Q') return false;
  }
  return true;
}

// The generator indexes CrossIndex by letter numbers and relies on a sorted,
// duplicate-free table, so a table that breaks either must not compile.
constexpr bool TableIsWellFormed() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (!IsAnswerWord(kTable[i].word)) return false;
    if (i > 0 && !(kTable[i - 1].word < kTable[i].word)) return false;
  }
  return true;
}
static_assert(TableIsWellFormed());

void CountCrossingLetters(Dictionary& dictionary) {
  for (int i = 1; i <= dictionary.WordCount; ++i) {
    const std::string_view word = dictionary.WordList[i];
    const int a = LetterNumber(word[0]);
    const int b = LetterNumber(word[2]);
    const int c = LetterNumber(word[4]);
    ++dictionary.CrossIndex[a][b][c];
  }
}

}  // namespace

void StoreEntries(Dictionary& dictionary) {
  for (int i = 1; i <= kDictionaryEntries; ++i) {
    dictionary.WordList[i] = kTable[i - 1].word;
    dictionary.ClueList[i] = kTable[i - 1].clue;
  }
}

std::span<const DictionaryEntry> DictionaryTable() { return kTable; }

void LoadWordList(Dictionary& dictionary) {
  // The index is built from entries 1 to WordCount; beyond the table there is
  // nothing to read, so a larger count has to be caught before it is used.
  if (dictionary.WordCount < 1 || dictionary.WordCount > kDictionaryEntries)
    throw StringStorageDamaged("word count outside the table");
  StoreEntries(dictionary);
  CountCrossingLetters(dictionary);
}

}  // namespace rooster
