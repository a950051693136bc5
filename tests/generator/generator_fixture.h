// What the generator tests share: a console, a model set up as a new game
// sets it up, and dictionaries, the real one or a few made-up words.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "generator/generator.h"
#include "puzzle/puzzle_model.h"
#include "support/test_console.h"
#include "support/watchdog.h"
#include "words/word_list.h"

namespace rooster::testing {

struct CraftedEntry {
  std::string_view word;
  std::string_view clue;
};

// Thrown by a poll hook to end a generation that would never finish.
struct StopGenerating {};

inline std::unique_ptr<Dictionary> RealDictionary() {
  auto dictionary = std::make_unique<Dictionary>();
  dictionary->WordCount = kDictionaryEntries;
  LoadWordList(*dictionary);
  return dictionary;
}

// The entries must outlive the dictionary: it keeps views of them.
inline std::unique_ptr<Dictionary> CraftedDictionary(const std::vector<CraftedEntry>& entries) {
  auto dictionary = std::make_unique<Dictionary>();
  for (const CraftedEntry& entry : entries) {
    const int i = ++dictionary->WordCount;
    dictionary->WordList[i] = entry.word;
    dictionary->ClueList[i] = entry.clue;
    ++dictionary->CrossIndex[LetterNumber(entry.word[0])][LetterNumber(entry.word[2])]
                            [LetterNumber(entry.word[4])];
  }
  return dictionary;
}

class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() {
    InitialisePuzzleTables(model);
    ResetPuzzle(model);
  }

  // A search that went wrong can loop where no key or clock is read.
  void Generate() {
    const Watchdog watchdog("the generator to finish a puzzle");
    GeneratePuzzle(t.console, *dictionary, model);
  }

  TestConsole t;
  PuzzleModel model;
  std::unique_ptr<Dictionary> dictionary = RealDictionary();
};

}  // namespace rooster::testing
