#include "generator/generator.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "generator/daily_schedule.h"
#include "platform/keys.h"
#include "screen/abort_dialog.h"

namespace rooster {

namespace {

constexpr std::string_view kWaitingMessage = "De puzzel wordt gemaakt..........";
constexpr std::string_view kPatienceMessage = "Nog even geduld..................";
constexpr double kPatienceSeconds = 5;
constexpr double kSecondsPerDay = 86400;
constexpr int kExchangesPerAttempt = 10;

// Slot 6 crosses row 3 at its last letter, so this keeps row 3 to the three
// endings most words have.
constexpr bool IsOneOfEns(char letter) { return letter == 'E' || letter == 'N' || letter == 'S'; }

// One call's working state. The five searches of an attempt share the
// position, each beginning on the entry where the one before it stopped.
class PuzzleSearch {
 public:
  PuzzleSearch(Console& console, Dictionary& dictionary, PuzzleModel& model)
      : console_(console), dictionary_(dictionary), model_(model) {}

  void Run(GeneratorStatistics& statistics, int puzzleNumber) {
    ShowWaitingScreen();
    if (const std::optional<GridEntries> grid = ScheduledGrid(puzzleNumber)) {
      // The day's puzzle is looked up, not searched for: the schedule that
      // spaces the answers out over the days holds it.
      StoreEntries(dictionary_);
      for (int slot = 1; slot <= kSlotCount; ++slot) TakeEntry(slot, (*grid)[slot - 1] + 1);
      FinishPuzzle();
      return;
    }
    if (puzzleNumber == kRandomPuzzle) {
      console_.Seed(console_.SecondsSinceMidnight());
    } else {
      // The stored order and a fixed seed: nothing of earlier games or of
      // the clock reaches a numbered puzzle.
      StoreEntries(dictionary_);
      console_.Seed(PuzzleSeed(puzzleNumber));
    }
    ShuffleDictionary();
    console_.DiscardWaitingKeys();
    referenceTime_ = console_.SecondsSinceMidnight();
    do {
      ++statistics.attempts;
      CheckKeyboard();
      ShowPatienceMessageWhenDue();
    } while (!Attempt(puzzleNumber != kRandomPuzzle));
    FinishPuzzle();
  }

 private:
  Console& console_;
  Dictionary& dictionary_;
  PuzzleModel& model_;
  double referenceTime_ = 0;
  int position_ = 1;

  void ShowWaitingScreen() {
    console_.SetColour(layout::kWaitingText);
    console_.ClearScreen();
    console_.Locate(10, 25);
    console_.Print(kWaitingMessage);
  }

  int RandomIndex() { return 1 + static_cast<int>(dictionary_.WordCount * console_.Random()); }

  // Word and clue always move together, so every word keeps its own clue.
  void ExchangeEntries(int a, int b) {
    std::swap(dictionary_.WordList[a], dictionary_.WordList[b]);
    std::swap(dictionary_.ClueList[a], dictionary_.ClueList[b]);
  }

  void ShuffleDictionary() {
    for (int i = 1; i <= dictionary_.WordCount; ++i) {
      const int r = RandomIndex();
      ExchangeEntries(r, i);
    }
  }

  // One key per attempt: Esc asks whether to abort, anything else is dropped.
  // After a declined abort the patience message is due 3 seconds later, not 5,
  // since the player has just been kept waiting by the question.
  void CheckKeyboard() {
    if (console_.ReadKey() != keys::kEsc) return;
    ConfirmAbortGame(console_);
    referenceTime_ = console_.SecondsSinceMidnight() - 2;
  }

  void ShowPatienceMessageWhenDue() {
    double elapsed = console_.SecondsSinceMidnight() - referenceTime_;
    // The clock starts again from 0 at midnight; without this a search that
    // runs across midnight would never show the message again.
    if (elapsed < 0) elapsed += kSecondsPerDay;
    if (elapsed <= kPatienceSeconds) return;
    console_.SetColour(layout::kWaitingText);
    referenceTime_ = console_.SecondsSinceMidnight();
    console_.Locate(19, 25);
    console_.Print(kPatienceMessage);
  }

  void ClearSolutions() {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      model_.SolutionWord[slot] = "";
      model_.SlotClue[slot] = "";
    }
  }

  void TakeEntry(int slot, int index) {
    model_.SolutionWord[slot] = dictionary_.WordList[index];
    model_.SlotClue[slot] = dictionary_.ClueList[index];
  }

  // Looks at every entry at most once, from the shared position round to the
  // one before it, and leaves the position on the entry taken.
  template <typename Condition>
  bool FindEntry(int slot, Condition matches) {
    const std::string_view* words = dictionary_.WordList.data();
    const int start = position_;
    do {
      if (matches(words[position_])) {
        TakeEntry(slot, position_);
        break;
      }
      if (++position_ > dictionary_.WordCount) position_ = 1;
    } while (position_ != start);
    return !model_.SolutionWord[slot].empty();
  }

  std::string_view Word(int slot) const { return model_.SolutionWord[slot]; }

  // Whether some word has these letters as its first, third and fifth.
  bool AcrossWordExists(int letter) const {
    return dictionary_.CrossIndex[LetterNumber(Word(4)[letter])][LetterNumber(Word(5)[letter])]
                                 [LetterNumber(Word(6)[letter])] != 0;
  }

  // The across word whose first, third and fifth letters are the given letter
  // (index 2 or 4) of the three down words.
  bool FindAcrossWord(int slot, int letter) {
    const char first = Word(4)[letter];
    const char third = Word(5)[letter];
    const char fifth = Word(6)[letter];
    return FindEntry(slot, [=](std::string_view word) {
      return word[0] == first && word[2] == third && word[4] == fifth;
    });
  }

  // A crossword with one word in two places looks broken; random games keep
  // the old search, which compares only the first row with the first column.
  bool UsesAWordTwice() const {
    for (int a = 1; a <= kSlotCount; ++a)
      for (int b = a + 1; b <= kSlotCount; ++b)
        if (Word(a) == Word(b)) return true;
    return false;
  }

  // False when the attempt has to be given up.
  bool Attempt(bool numbered) {
    ClearSolutions();
    for (int exchange = 0; exchange < kExchangesPerAttempt; ++exchange) {
      const int x = RandomIndex();
      const int y = RandomIndex();
      ExchangeEntries(x, y);
    }
    position_ = RandomIndex();
    TakeEntry(1, RandomIndex());
    const std::string_view row1 = Word(1);
    if (!FindEntry(4, [=](std::string_view word) { return word[0] == row1[0] && word != row1; }))
      return false;
    if (!FindEntry(5, [=](std::string_view word) { return word[0] == row1[2]; })) return false;
    if (!FindEntry(
            6, [=](std::string_view word) { return word[0] == row1[4] && IsOneOfEns(word[2]); }))
      return false;
    if (!AcrossWordExists(2) || !AcrossWordExists(4)) return false;
    if (!FindAcrossWord(2, 2) || !FindAcrossWord(3, 4)) return false;
    return !numbered || !UsesAWordTwice();
  }

  void FinishPuzzle() {
    PutLettersIntoGrid();
    console_.SetColour(layout::kClearedScreen);
    console_.ClearScreen();
  }

  void PutLettersIntoGrid() {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      const bool across = model_.SlotDirection[slot] == kAcross;
      const int rowStep = across ? 0 : 1;
      const int columnStep = across ? 1 : 0;
      for (int k = 1; k <= 5; ++k)
        model_.LetterGrid[model_.SlotRow[slot] + (k - 1) * rowStep]
                         [model_.SlotColumn[slot] + (k - 1) * columnStep] = Word(slot)[k - 1];
    }
  }
};

}  // namespace

void GeneratePuzzle(Console& console, Dictionary& dictionary, PuzzleModel& model,
                    GeneratorStatistics& statistics, int puzzleNumber) {
  // Numbered puzzles are made from the built-in table, all of it.
  if (puzzleNumber != kRandomPuzzle &&
      (puzzleNumber < kFirstPuzzleNumber || puzzleNumber > kLastPuzzleNumber ||
       dictionary.WordCount != static_cast<int>(DictionaryTable().size())))
    throw std::out_of_range("puzzle number");
  PuzzleSearch(console, dictionary, model).Run(statistics, puzzleNumber);
}

void GeneratePuzzle(Console& console, Dictionary& dictionary, PuzzleModel& model,
                    int puzzleNumber) {
  GeneratorStatistics ignored;
  GeneratePuzzle(console, dictionary, model, ignored, puzzleNumber);
}

}  // namespace rooster
