// The program from start-up to the end: preparing the console and deciding
// the colour scheme, the one-time initialisations, the main loop around the
// menu, and the error report that every step from start-up on runs under.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "game/game_result.h"
#include "generator/generator.h"
#include "puzzle/puzzle_model.h"
#include "result/puzzle_number.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace rooster {

// What a run is asked for beyond the game itself.
struct RunOptions {
  int firstPuzzle = kRandomPuzzle;  // the number of the run's first game, or random
  // Told of every game that ends, solved, abandoned or broken off, after the
  // fact; it must not throw.
  std::function<void(const GameResult&)> gameEnded;
};

// Everything that lives for the whole run.
struct Program {
  explicit Program(Console& programConsole, RunOptions runOptions = {})
      : console(programConsole), options(std::move(runOptions)), nextPuzzle(options.firstPuzzle) {}

  Console& console;
  RunOptions options;
  int nextPuzzle;  // the puzzle the next game plays; random after the first
  Dictionary dictionary;
  PuzzleModel model;
  int MenuChoice = 0;  // 1, 2 or 9 once the menu has been answered
  int QuitFlag = 0;    // 1 ends the main loop
};

// Error codes the report shows; ConsoleError brings its own. They are the old
// program's run-time error numbers, and the locations below its step numbers,
// kept so that a failure leaves on row 25 the very line ("Fout 5  op adres
// 300 ") a player of the original saw, not a message it never had.
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kStringStorageDamaged = 242;  // ends the program

// Location numbers: which step failed.
inline constexpr int kStartUpStep = 100;  // + the start-up step, 102-105
inline constexpr int kMenuStep = 200;
inline constexpr int kGameStep = 300;          // a game and the title screen after it
inline constexpr int kInstructionsStep = 400;  // the instructions and the title screen after them

// Thrown by the report of code 242 once the end sequence has run.
struct ProgramEnded {};

// Start-up step 1: a black screen with no keys waiting, the display probed
// once, ColourScheme and VideoSegment fixed, the screen cleared in 7 on 0 and
// the random numbers seeded from the clock.
void PrepareScreen(Console& console);

// Code 242 runs the end sequence and throws ProgramEnded. Any other code is
// written to row 25, "Fout", code, " op adres", location, in the current colours.
void ReportError(Console& console, int code, int location);

// Runs one step under the error report: a failure that the report knows is
// reported and the rest of the step skipped. Leaving a game (GameAbandoned)
// and breaking the program off (ProgramInterrupted) are no failures and pass.
void RunStep(Program& program, int location, const std::function<void()>& step);

// Throws StringStorageDamaged unless entries 1 to WordCount are five capitals
// with a clue.
void CheckWordList(const Dictionary& dictionary);

void StartUp(Program& program);
void RunMainLoop(Program& program);
// SetColour(7, 0), ClearScreen, and the screen shown.
void EndProgram(Console& console);

// The whole run on a console. ProgramInterrupted leaves after the end sequence.
void RunProgram(Console& console, const RunOptions& options = {});

}  // namespace rooster
