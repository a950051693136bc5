#pragma once

#include "puzzle/puzzle_model.h"
#include "result/puzzle_number.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace rooster {

// What one generation cost, for measuring the generator.
struct GeneratorStatistics {
  long attempts = 0;  // attempts begun, the successful one included
};

// The seed of a numbered puzzle: the number negated, a value the clock's
// seconds since midnight never take, so no random game repeats a numbered one
// by chance.
constexpr double PuzzleSeed(int puzzleNumber) { return -static_cast<double>(puzzleNumber); }

// Fills SolutionWord, SlotClue and the letters of LetterGrid with six
// dictionary entries whose crossing letters agree, reordering the dictionary
// as it goes. Esc opens the abort dialog; a confirmed abort leaves by
// GameAbandoned, with nothing of the game drawn.
// A numbered puzzle (kFirstPuzzleNumber to kLastPuzzleNumber) puts the
// dictionary back in its stored order first and depends on its number alone:
// the numbers of the days' schedule (daily_schedule.h) are looked up in it,
// the others seed from PuzzleSeed instead of the clock and give up every
// attempt that uses a word twice. kRandomPuzzle goes on from the order the
// previous game left.
void GeneratePuzzle(Console& console, Dictionary& dictionary, PuzzleModel& model,
                    int puzzleNumber = kRandomPuzzle);
// The same, also counting into statistics (which it does not reset).
void GeneratePuzzle(Console& console, Dictionary& dictionary, PuzzleModel& model,
                    GeneratorStatistics& statistics, int puzzleNumber = kRandomPuzzle);

}  // namespace rooster
