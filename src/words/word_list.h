// The built-in dictionary: five-letter answer words with their clues, and the
// index of words by their first, third and fifth letters.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace rooster {

inline constexpr int kDictionaryEntries = 633;
// The highest index the arrays have room for: the old program's array size,
// kept so that the bound start-up checks WordCount against is the one it had,
// while the table fills 633 places and the rest stay empty, as there.
inline constexpr int kWordListBound = 650;

struct DictionaryEntry {
  std::string_view word;  // five capitals A-Z; IJ written as Y
  std::string_view clue;  // CP437
};

// The entries in their stored order (ascending words).
std::span<const DictionaryEntry> DictionaryTable();

// CrossIndex[a][b][c]: how many words have letter numbers a, b, c (A = 1 ... Z = 26)
// as their first, third and fifth letters.
using CrossIndexTable = std::array<std::array<std::array<std::int16_t, 27>, 27>, 27>;

struct Dictionary {
  // Indices 1 to WordCount hold the entries; index 0 and the rest stay empty.
  // The two arrays are always permuted together.
  std::array<std::string_view, kWordListBound + 1> WordList{};
  std::array<std::string_view, kWordListBound + 1> ClueList{};
  int WordCount = 0;
  CrossIndexTable CrossIndex{};
};

constexpr int LetterNumber(char letter) { return letter - 64; }

// The dictionary's strings or their count are not what start-up stored; the
// error report treats this as damaged string storage and ends the program.
struct StringStorageDamaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stores the entries in their stored order and builds CrossIndex.
// WordCount must have been set before, to at most the table's size: a count
// outside 1 to kDictionaryEntries throws StringStorageDamaged before anything
// is stored.
void LoadWordList(Dictionary& dictionary);

// Puts all the table's entries back in their stored order, as LoadWordList
// stores them; CrossIndex counts the same words in any order and stays.
void StoreEntries(Dictionary& dictionary);

}  // namespace rooster
