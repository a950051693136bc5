/*
 * Plays complete games through PlayOneGame and checks the score, the entries, the closing screen
 * and the tones. Play sets the clock and installs a poll hook; once the hook sees the game screen,
 * it asks the test's key plan for keys that suit the generated puzzle and appends them to the
 * script. Model and dictionary belong to the fixture, so a test can abort one game and start
 * another on the same objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/play_game.h"
#include "platform/keys.h"
#include "puzzle/puzzle_model.h"
#include "screen/abort_dialog.h"
#include "support/test_console.h"
#include "words/word_list.h"

namespace rooster {
namespace {

using testing::RecordedTone;
using testing::ScriptedFrontend;
using testing::ScriptExhausted;
using testing::TestConsole;

// Clock readings the generator seeds itself from, so each game gets the same puzzle every run.
constexpr double kMorningSeed = 9 * 3600 + 17.0;
constexpr double kAfternoonSeed = 15 * 3600 + 42.5;

using KeyPlan = std::function<std::vector<std::string>(const PuzzleModel&)>;

std::vector<std::string> FinishWithCheck(std::vector<std::string> keys) {
  keys.emplace_back(keys::kF9);
  keys.emplace_back("x");  // "Druk op een toets" after the check
  keys.emplace_back("x");  // the solved message
  return keys;
}

// Reads the answers from the model, so it can run only once the puzzle has been generated.
std::vector<std::string> TypeEveryAnswer(const PuzzleModel& model) {
  std::vector<std::string> keys;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    keys.push_back(std::to_string(slot));
    // Builds a one-character string per letter, because each script entry is a single key.
    for (char letter : model.SolutionWord[slot]) keys.emplace_back(1, letter);
    keys.emplace_back(keys::kEnter);
  }
  return FinishWithCheck(std::move(keys));
}

// Needs nothing from the model, since "?" makes the game fill in the answer; no Enter follows it.
std::vector<std::string> RevealEveryAnswer(const PuzzleModel&) {
  std::vector<std::string> keys;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    keys.push_back(std::to_string(slot));
    keys.emplace_back("?");
  }
  return FinishWithCheck(std::move(keys));
}

// Ten rounds of four tones and a closing 300 make 41 tones.
std::vector<RecordedTone> Melody() {
  std::vector<RecordedTone> tones;
  for (int round = 0; round < 10; ++round)
    for (double frequency : {300, 500, 700, 500}) tones.push_back({frequency, 0.5});
  tones.push_back({300, 0.5});
  return tones;
}

// Whole games on the real dictionary and generator. The keys depend on the
// puzzle, and a key typed while the generator works would be used up by its
// key check, so they are scripted at the first key poll that finds the game
// screen drawn.
class WholeGameTest : public ::testing::Test {
 protected:
  // Runs once per test, so a second Play starts from the word order the first generation left
  // behind.
  WholeGameTest() {
    InitialisePuzzleTables(model);
    dictionary->WordCount = kDictionaryEntries;
    LoadWordList(*dictionary);
  }

  // The clock must be set before PlayOneGame, and planned_ cleared, or a second game would never
  // receive its keys.
  void Play(double seed, KeyPlan plan) {
    t.clock.now = seed;
    plan_ = std::move(plan);
    planned_ = false;
    idlePolls_ = 0;
    t.frontend.onPoll = [this](ScriptedFrontend& frontend) { OnPoll(frontend); };
    PlayOneGame(t.console, *dictionary, model);
  }

  // Must be false while the generator is polling; a box left over from an earlier game would start
  // the plan too soon, on an unfinished puzzle.
  bool GameScreenShown() const { return t.RowText(6, 52, 25) == "║     Strafpunten :     ║"; }

  void OnPoll(ScriptedFrontend& frontend) {
    if (!planned_) {
      if (!GameScreenShown()) return;
      planned_ = true;
      // Both values are noted before any planned key is queued, so they show the state in which
      // play starts.
      pointsWhenPlayBegan = model.PenaltyPoints;
      totalShownWhenPlayBegan = t.RowText(7, 52, 25);
      for (std::string& key : plan_(model)) frontend.script.push_back(std::move(key));
      return;
    }
    // The keys are used up but the game still waits: end the test instead of hanging.
    if (frontend.script.empty() && frontend.waiting.empty() && ++idlePolls_ > 100)
      throw ScriptExhausted{};
  }

  void ExpectSolvedMessageWithTotal(const char* totalLine) {
    EXPECT_EQ(t.RowText(15, 15, 53), "D E   O P L O S S I N G   I S   K O R R E K T   ! ! !");
    EXPECT_EQ(t.RowText(17, 32, 17), totalLine);
    // An empty script shows that the game consumed the whole plan, including the key that
    // dismisses the message.
    EXPECT_TRUE(t.frontend.script.empty());
  }

  TestConsole t;
  PuzzleModel model;
  std::unique_ptr<Dictionary> dictionary = std::make_unique<Dictionary>();
  // Starts at a value no check expects, so a game screen that was never seen cannot pass for a
  // score of 0.
  int pointsWhenPlayBegan = -1;
  std::string totalShownWhenPlayBegan;

 private:
  KeyPlan plan_;
  bool planned_ = false;
  // Counts just the polls that find both queues empty; the 101st ends the test.
  int idlePolls_ = 0;
};

TEST_F(WholeGameTest, TypingEveryAnswerSolvesTheGameWithoutPoints) {
  Play(kMorningSeed, TypeEveryAnswer);
  EXPECT_EQ(model.GameOver, 1);
  EXPECT_EQ(model.PenaltyPoints, 0);
  for (int slot = 1; slot <= kSlotCount; ++slot)
    EXPECT_EQ(model.SlotEntry[slot], model.SolutionWord[slot]);
  ExpectSolvedMessageWithTotal("Strafpunten :   0");
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const auto table = DictionaryTable();
    // Word and clue must match within one table entry, so a clue that belongs to another word
    // fails.
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const DictionaryEntry& entry) {
      return entry.word == model.SolutionWord[slot] && entry.clue == model.SlotClue[slot];
    })) << model.SolutionWord[slot];
  }
  const std::vector<RecordedTone> melody = Melody();
  // Earlier tones are allowed, so only the tail is compared; without this check the subtraction
  // below could reach before the start of the list.
  ASSERT_GE(t.tones.played.size(), melody.size());
  EXPECT_EQ(std::vector<RecordedTone>(t.tones.played.end() - melody.size(), t.tones.played.end()),
            melody);
}

TEST_F(WholeGameTest, RevealingEveryAnswerSolvesTheGameForHundredFiftyPoints) {
  Play(kAfternoonSeed, RevealEveryAnswer);
  EXPECT_EQ(model.GameOver, 1);
  // Six reveals at 25 points each, the cost of the single reveal in the abort test.
  EXPECT_EQ(model.PenaltyPoints, 150);
  ExpectSolvedMessageWithTotal("Strafpunten : 150");
}

TEST_F(WholeGameTest, AnAbortFromTheEntryFieldEndsTheGameAndTheNextStartsAtZero) {
  // Reveals slot 1, then types one letter into slot 2 so that Esc arrives in the middle of an
  // entry; "j" confirms the abort.
  const KeyPlan revealOneThenAbort = [](const PuzzleModel&) {
    return std::vector<std::string>{"1", "?", "2", "A", std::string(keys::kEsc), "j"};
  };
  EXPECT_THROW(Play(kMorningSeed, revealOneThenAbort), GameAbandoned);
  // The abandoned game's points stay in the model, so the zero seen later must come from starting
  // the next game.
  EXPECT_EQ(model.PenaltyPoints, 25);
  EXPECT_EQ(model.GameOver, 0);
  EXPECT_TRUE(t.frontend.script.empty());

  Play(kAfternoonSeed, RevealEveryAnswer);
  EXPECT_EQ(pointsWhenPlayBegan, 0);
  EXPECT_EQ(totalShownWhenPlayBegan, "║           0           ║");
  EXPECT_EQ(model.PenaltyPoints, 150);
  ExpectSolvedMessageWithTotal("Strafpunten : 150");
}

}  // namespace
}  // namespace rooster
