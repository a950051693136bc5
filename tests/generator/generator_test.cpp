#include "generator/generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generator/generator_fixture.h"
#include "platform/keys.h"
#include "screen/abort_dialog.h"
#include "screen/title_screen.h"

namespace rooster {
namespace {

using testing::GeneratorTest;
using testing::ScriptedFrontend;
using testing::StopGenerating;
using testing::TestConsole;

// The sanitizers make every generation many times slower; a tenth of the
// puzzles still covers every kind of attempt.
#if defined(__SANITIZE_ADDRESS__)
#define ROOSTER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROOSTER_SANITIZED 1
#endif
#endif
#ifdef ROOSTER_SANITIZED
constexpr int kManyPuzzles = 1000;
#else
constexpr int kManyPuzzles = 10000;
#endif

constexpr std::string_view kWaitingMessage = "De puzzel wordt gemaakt..........";
constexpr std::string_view kPatienceMessage = "Nog even geduld..................";
constexpr std::string_view kQuestionRow = "║  Spel afbreken? (J/N)  ║";

using ClueOf = std::map<std::string_view, std::string_view>;

ClueOf CluesOfTheTable() {
  ClueOf clues;
  for (const DictionaryEntry& entry : DictionaryTable()) clues[entry.word] = entry.clue;
  return clues;
}

std::string Describe(const PuzzleModel& model) {
  std::string text;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    text += " " + std::string(model.SolutionWord[slot]);
  return text;
}

// Invariants 1-4 and the letter grid.
::testing::AssertionResult IsValidPuzzle(const PuzzleModel& model, const ClueOf& clueOf) {
  const auto word = [&](int slot) { return model.SolutionWord[slot]; };
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const auto entry = clueOf.find(word(slot));
    if (entry == clueOf.end() || entry->second != model.SlotClue[slot])
      return ::testing::AssertionFailure() << "slot " << slot << " is no entry:" << Describe(model);
  }
  for (int across = 1; across <= 3; ++across)
    for (int down = 4; down <= 6; ++down)
      if (word(across)[2 * (down - 4)] != word(down)[2 * (across - 1)])
        return ::testing::AssertionFailure()
               << "slots " << across << " and " << down << " disagree:" << Describe(model);
  if (word(4) == word(1)) return ::testing::AssertionFailure() << "slot 4 repeats slot 1";
  if (std::string_view("ENS").find(word(6)[2]) == std::string_view::npos)
    return ::testing::AssertionFailure() << "row 3 ends in " << word(6)[2];
  for (int slot = 1; slot <= kSlotCount; ++slot)
    for (int k = 1; k <= 5; ++k) {
      const GridCell cell = SlotCell(model, slot, k);
      if (model.LetterGrid[cell.row][cell.column] != word(slot)[k - 1])
        return ::testing::AssertionFailure() << "grid differs at slot " << slot << " letter " << k;
    }
  for (int row : {2, 4})
    for (int column : {2, 4})
      if (model.LetterGrid[row][column] != kBlockCharacter)
        return ::testing::AssertionFailure() << "block lost at " << row << ", " << column;
  return ::testing::AssertionSuccess();
}

ScreenImage ScreenOf(const Console& console) {
  ScreenImage image;
  console.ReadScreenCells(image);
  return image;
}

bool ScreenIsBlankIn(const Console& console, std::uint8_t attribute) {
  const ScreenImage image = ScreenOf(console);
  return std::all_of(image.begin(), image.end(), [&](std::uint16_t cell) {
    return cell == platform::MakeCell(' ', attribute);
  });
}

TEST_F(GeneratorTest, ManyPuzzlesAreValidAndEveryWordKeepsItsClue) {
  const ClueOf clueOf = CluesOfTheTable();
  std::set<std::string> distinct;
  for (int game = 0; game < kManyPuzzles; ++game) {
    t.clock.now = std::fmod(1.0 + game * 8.625, 86400.0);
    ResetPuzzle(model);
    Generate();
    ASSERT_TRUE(IsValidPuzzle(model, clueOf)) << "game " << game;
    if (distinct.size() < 100) distinct.insert(Describe(model));
  }
  EXPECT_EQ(distinct.size(), 100u);  // the seed makes a difference
  EXPECT_TRUE(ScreenIsBlankIn(t.console, 0x0F));
  EXPECT_TRUE(t.tones.played.empty());

  std::multiset<std::string_view> words;
  for (int i = 1; i <= dictionary->WordCount; ++i) {
    EXPECT_EQ(dictionary->ClueList[i], clueOf.at(dictionary->WordList[i])) << i;
    words.insert(dictionary->WordList[i]);
  }
  std::multiset<std::string_view> tableWords;
  for (const DictionaryEntry& entry : DictionaryTable()) tableWords.insert(entry.word);
  EXPECT_EQ(words, tableWords);
  EXPECT_EQ(dictionary->WordList[0], "");
  EXPECT_EQ(dictionary->WordList[kDictionaryEntries + 1], "");
}

TEST_F(GeneratorTest, TheClockReadingDecidesPuzzleAndWordOrder) {
  const auto run = [](double clock) {
    TestConsole console;
    PuzzleModel puzzle;
    InitialisePuzzleTables(puzzle);
    ResetPuzzle(puzzle);
    auto words = testing::RealDictionary();
    console.clock.now = clock;
    GeneratePuzzle(console.console, *words, puzzle);
    return std::pair(Describe(puzzle), words->WordList);
  };
  EXPECT_EQ(run(4000.5), run(4000.5));
  EXPECT_NE(run(4000.5).second, run(4001.5).second);
}

TEST_F(GeneratorTest, KeysTypedBeforeTheSearchBeginsAreDiscarded) {
  t.TypeAhead({keys::kEsc, keys::kEsc, "J"});
  Generate();  // an open question would wait for an answer that never comes
  EXPECT_TRUE(IsValidPuzzle(model, CluesOfTheTable()));
  EXPECT_TRUE(t.frontend.waiting.empty());
  EXPECT_TRUE(t.tones.played.empty());
}

// Keys pressed during the search, at the key check of the first attempt.
void PressAtFirstAttempt(TestConsole& t, std::vector<std::string> keys) {
  t.frontend.onPoll = [keys, polls = 0](ScriptedFrontend& frontend) mutable {
    if (++polls == 2)  // the first poll empties the keyboard buffer
      for (const std::string& key : keys) frontend.waiting.push_back(key);
  };
}

TEST_F(GeneratorTest, KeysOtherThanEscChangeNothing) {
  t.clock.now = 5000;
  Generate();
  const std::string undisturbed = Describe(model);
  const auto undisturbedOrder = dictionary->WordList;

  TestConsole pressed;
  pressed.clock.now = 5000;
  PressAtFirstAttempt(pressed, {"a", std::string(keys::kEnter), std::string(keys::kF9), "J"});
  auto words = testing::RealDictionary();
  PuzzleModel puzzle;
  InitialisePuzzleTables(puzzle);
  ResetPuzzle(puzzle);
  GeneratePuzzle(pressed.console, *words, puzzle);
  EXPECT_EQ(Describe(puzzle), undisturbed);
  EXPECT_EQ(words->WordList, undisturbedOrder);
  EXPECT_TRUE(pressed.tones.played.empty());
  EXPECT_TRUE(ScreenIsBlankIn(pressed.console, 0x0F));
}

TEST_F(GeneratorTest, EscThenJLeavesWithTheTitleScreenAndNothingOfTheGame) {
  PressAtFirstAttempt(t, {std::string(keys::kEsc)});
  t.Script({"J"});
  EXPECT_THROW(Generate(), GameAbandoned);
  TestConsole reference;
  DrawTitleScreen(reference.console);
  EXPECT_EQ(ScreenOf(t.console), ScreenOf(reference.console));
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      EXPECT_EQ(model.LetterGrid[row][column],
                row % 2 == 0 && column % 2 == 0 ? kBlockCharacter : ' ');
}

// After N the waiting screen is back as it was, the question box gone, and
// the search goes on to a puzzle.
TEST_F(GeneratorTest, EscThenNGoesOnToAValidPuzzle) {
  TestConsole waiting;
  waiting.console.SetColour(15, 0);
  waiting.console.ClearScreen();
  PrintAt(waiting.console, 10, 25, kWaitingMessage);
  ScreenImage waitingScreen = ScreenOf(waiting.console);
  // The dialog finds the colours through cell (25, 79) and leaves it blank in 7 on 0.
  waitingScreen[24 * kColumns + 78] = platform::MakeCell(' ', 0x07);

  int polls = 0;
  bool questionShown = false;
  std::vector<ScreenImage> afterTheQuestion;
  t.frontend.onPoll = [&](ScriptedFrontend& frontend) {
    if (++polls == 2) frontend.waiting.emplace_back(keys::kEsc);
    const bool shown = t.RowText(13, 27, 26) == kQuestionRow;
    questionShown |= shown;
    if (questionShown && !shown) afterTheQuestion.push_back(ScreenOf(t.console));
  };
  t.Script({"N"});
  Generate();
  EXPECT_TRUE(questionShown);
  ASSERT_FALSE(afterTheQuestion.empty());
  EXPECT_EQ(testing::DifferingCells(afterTheQuestion.front(), waitingScreen),
            std::vector<testing::ScreenCell>{});
  EXPECT_TRUE(IsValidPuzzle(model, CluesOfTheTable()));
  EXPECT_TRUE(t.frontend.script.empty());
  EXPECT_TRUE(ScreenIsBlankIn(t.console, 0x0F));
}

TEST_F(GeneratorTest, AThousandGamesAbandonedDuringTheSearchLeaveNothingBehind) {
  int abandoned = 0;
  for (int game = 0; game < 1000; ++game) {
    t.clock.now = 20000 + game;
    PressAtFirstAttempt(t, {std::string(keys::kEsc)});
    t.Script({"J"});
    try {
      Generate();
    } catch (const GameAbandoned&) {
      ++abandoned;
    }
  }
  EXPECT_EQ(abandoned, 1000);
  EXPECT_TRUE(t.frontend.script.empty());
  t.frontend.onPoll = nullptr;
  Generate();  // and the next game still gets its puzzle
  EXPECT_TRUE(IsValidPuzzle(model, CluesOfTheTable()));
}

// No puzzle can be made from these: slot 5 never finds a word.
constexpr testing::CraftedEntry kHopeless[] = {{"ABCDE", "een"}, {"AFGHI", "twee"}};

// A search that never ends, driven by a poll hook that moves the clock at
// every attempt and notes the attempts that printed the patience message,
// erasing it again so that the next printing shows.
class PatienceTest : public GeneratorTest {
 protected:
  // Each attempt reads the clock a few times; a search that stops polling
  // the keyboard fails at this limit instead of running for ever.
  PatienceTest() {
    dictionary = testing::CraftedDictionary({kHopeless[0], kHopeless[1]});
    t.clock.readsLeft = 10000;
  }

  bool QuestionShown() const { return t.RowText(13, 27, 26) == kQuestionRow; }

  void Search(double secondsPerAttempt, int attempts) {
    t.frontend.onPoll = [=, this](ScriptedFrontend& frontend) {
      if (QuestionShown()) {
        OnQuestion(frontend);
        return;
      }
      ++polls_;
      if (polls_ >= 2) {
        const int finished = polls_ - 2;  // attempts run to their end before this poll
        if (t.RowText(19, 25, 33) == kPatienceMessage) {
          shownAt.push_back(finished);
          shownInWhiteOnBlack &= t.console.AttributeAt(19, 25) == 0x0F;
          EraseRow19();
        }
        waitingMessageStayed &= t.RowText(10, 25, 33) == kWaitingMessage;
        if (finished == attempts) throw StopGenerating{};
        if (finished + 1 == escAtAttempt) frontend.waiting.emplace_back(keys::kEsc);
      }
      t.clock.now = std::fmod(t.clock.now + secondsPerAttempt, 86400.0);
    };
    EXPECT_THROW(Generate(), StopGenerating);
  }

  // The answer comes at the question's third poll, once the keys typed
  // before it have been discarded.
  void OnQuestion(ScriptedFrontend& frontend) {
    if (++questionPolls_ > 1000) {  // the question never closes
      ADD_FAILURE() << "the abort question is still open";
      throw StopGenerating{};
    }
    if (answered || questionPolls_ < 3) return;
    answered = true;
    t.clock.now += questionSeconds;  // the player takes a while to answer
    frontend.waiting.emplace_back("N");
  }

  void EraseRow19() {
    t.console.Locate(19, 25);
    t.console.Print(std::string(33, ' '));
  }

  std::vector<int> shownAt;  // attempts that printed the message
  bool waitingMessageStayed = true;
  bool shownInWhiteOnBlack = true;
  int escAtAttempt = 0;
  double questionSeconds = 0;
  bool answered = false;

 private:
  int polls_ = 0;
  int questionPolls_ = 0;
};

TEST_F(PatienceTest, TheMessageComesAtTheFirstAttemptMoreThanFiveSecondsOnAndEveryFiveAfter) {
  Search(0.5, 40);  // attempt 10 begins exactly 5 seconds on, attempt 11 half a second later
  EXPECT_EQ(shownAt, (std::vector<int>{11, 22, 33}));
  EXPECT_TRUE(waitingMessageStayed);
  EXPECT_TRUE(shownInWhiteOnBlack);
}

TEST_F(PatienceTest, TheMessageKeepsComingWhenTheSearchRunsPastMidnight) {
  t.clock.now = 86400 - 2.5;
  Search(0.5, 40);
  EXPECT_EQ(shownAt, (std::vector<int>{11, 22, 33}));
}

TEST_F(PatienceTest, AfterADeclinedAbortTheMessageIsDueThreeSecondsLater) {
  escAtAttempt = 1;
  questionSeconds = 30;
  Search(0.5, 30);
  EXPECT_TRUE(answered);
  // Attempt 8 is the first to begin more than 3 seconds after the question closed.
  EXPECT_EQ(shownAt, (std::vector<int>{8, 19, 30}));
  EXPECT_TRUE(waitingMessageStayed);
  EXPECT_TRUE(t.tones.played.empty());
}

// The key check comes first in an attempt: an Esc read at the attempt whose
// patience message is due sets the reference time back before the message
// is looked at, so that attempt shows none and the next comes 3 seconds on.
TEST_F(PatienceTest, AnEscAtTheAttemptTheMessageIsDueForPutsItOff) {
  escAtAttempt = 11;
  Search(0.5, 30);
  EXPECT_TRUE(answered);
  EXPECT_EQ(shownAt, (std::vector<int>{18, 29}));
}

// An attempt takes its key before it looks whether the patience message is
// due: with a clock that runs on while it is read, an Esc at the first
// attempt shows the question before any message, and the message follows.
TEST_F(PatienceTest, TheKeyCheckComesBeforeThePatienceMessage) {
  t.clock.secondsPerRead = 6;
  bool emptied = false;
  bool pressed = false;
  std::string row19AtQuestion = "(no question)";
  t.frontend.onPoll = [&](ScriptedFrontend& frontend) {
    if (QuestionShown()) {
      row19AtQuestion = t.RowText(19, 25, 33);
      OnQuestion(frontend);
      return;
    }
    if (pressed) {
      if (t.RowText(19, 25, 33) == kPatienceMessage) throw StopGenerating{};
      return;
    }
    if (emptied) {
      frontend.waiting.emplace_back(keys::kEsc);
      pressed = true;
    } else if (frontend.waiting.empty()) {
      emptied = true;  // the keyboard buffer is empty: the next poll is the first attempt's
    }
  };
  EXPECT_THROW(Generate(), StopGenerating);
  EXPECT_EQ(row19AtQuestion, std::string(33, ' '));
}

TEST_F(PatienceTest, OneKeyIsTakenAtEachAttempt) {
  int polls = 0;
  std::vector<size_t> keysLeft;
  t.frontend.onPoll = [&](ScriptedFrontend& frontend) {
    ++polls;
    if (polls == 2) {  // the first attempt
      for (const char* key : {"x", "\r", "y"}) frontend.waiting.emplace_back(key);
      return;
    }
    if (polls > 2) keysLeft.push_back(frontend.waiting.size());
    if (polls == 6) throw StopGenerating{};
  };
  EXPECT_THROW(Generate(), StopGenerating);
  EXPECT_EQ(keysLeft, (std::vector<size_t>{2, 1, 0, 0}));
  EXPECT_TRUE(t.tones.played.empty());
  EXPECT_EQ(t.RowText(10, 25, 33), kWaitingMessage);
  for (int column = 25; column < 25 + 33; ++column)
    EXPECT_EQ(t.console.AttributeAt(10, column), 0x0F) << column;
  for (int row = 1; row <= kRows; ++row) {
    if (row == 10) continue;
    EXPECT_EQ(t.RowText(row), std::string(80, ' ')) << row;
  }
}

}  // namespace
}  // namespace rooster
