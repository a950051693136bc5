#include "generator/grids.h"

#include <span>
#include <string_view>
#include <vector>

#include "words/word_list.h"

namespace rooster {
namespace {

using Bucket = std::vector<int>;

// The table's entries by their first letter, and by their first, third and
// fifth letters together, each bucket in table order.
struct WordBuckets {
  std::array<Bucket, 27> byFirst;
  std::vector<Bucket> byCross = std::vector<Bucket>(27 * 27 * 27);

  WordBuckets() {
    const std::span<const DictionaryEntry> table = DictionaryTable();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
      const std::string_view word = table[i].word;
      byFirst[LetterNumber(word[0])].push_back(i);
      byCross[CrossKey(word[0], word[2], word[4])].push_back(i);
    }
  }

  static int CrossKey(char first, char third, char fifth) {
    return (LetterNumber(first) * 27 + LetterNumber(third)) * 27 + LetterNumber(fifth);
  }
};

const WordBuckets& Buckets() {
  static const WordBuckets buckets;
  return buckets;
}

std::string_view WordOf(int entry) { return DictionaryTable()[entry].word; }

// The three down words and the across words that fit them: the grids of one
// choice of slots 1, 4, 5 and 6 are every row-3 word with every row-5 word.
struct DownWords {
  GridEntries entries{};
  const Bucket* row3 = nullptr;
  const Bucket* row5 = nullptr;
  std::int64_t GridCount() const {
    return static_cast<std::int64_t>(row3->size()) * static_cast<std::int64_t>(row5->size());
  }
  GridEntries Grid(std::int64_t place) const {
    GridEntries grid = entries;
    const auto width = static_cast<std::int64_t>(row5->size());
    grid[1] = (*row3)[static_cast<std::size_t>(place / width)];
    grid[2] = (*row5)[static_cast<std::size_t>(place % width)];
    return grid;
  }
};

// Calls down(words) for every choice of slots 1, 4, 5 and 6 in order, slot 1
// from `first` to before `end`, until it returns false.
template <typename Down>
void ForEachDownChoice(int first, int end, Down down) {
  const WordBuckets& buckets = Buckets();
  DownWords words;
  for (int row1 = first; row1 < end; ++row1) {
    const std::string_view across = WordOf(row1);
    words.entries[0] = row1;
    for (int column1 : buckets.byFirst[LetterNumber(across[0])]) {
      if (column1 == row1) continue;
      words.entries[3] = column1;
      for (int column3 : buckets.byFirst[LetterNumber(across[2])]) {
        words.entries[4] = column3;
        for (int column5 : buckets.byFirst[LetterNumber(across[4])]) {
          const std::string_view a = WordOf(column1);
          const std::string_view b = WordOf(column3);
          const std::string_view c = WordOf(column5);
          words.entries[5] = column5;
          words.row3 = &buckets.byCross[WordBuckets::CrossKey(a[2], b[2], c[2])];
          words.row5 = &buckets.byCross[WordBuckets::CrossKey(a[4], b[4], c[4])];
          if (words.row3->empty() || words.row5->empty()) continue;
          if (!down(words)) return;
        }
      }
    }
  }
}

}  // namespace

void ForEachGrid(const std::function<void(const GridEntries&)>& visit) {
  ForEachDownChoice(0, static_cast<int>(DictionaryTable().size()), [&](const DownWords& words) {
    for (std::int64_t place = 0; place < words.GridCount(); ++place) visit(words.Grid(place));
    return true;
  });
}

std::optional<GridEntries> GridAt(int slot1Entry, std::int64_t place) {
  std::optional<GridEntries> found;
  if (slot1Entry < 0 || slot1Entry >= static_cast<int>(DictionaryTable().size()) || place < 0)
    return found;
  ForEachDownChoice(slot1Entry, slot1Entry + 1, [&](const DownWords& words) {
    if (place < words.GridCount()) {
      found = words.Grid(place);
      return false;
    }
    place -= words.GridCount();
    return true;
  });
  return found;
}

}  // namespace rooster
