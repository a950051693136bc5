#pragma once

#include "puzzle/puzzle_model.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace rooster {

// What one generation cost, for measuring the generator.
struct GeneratorStatistics {
  long attempts = 0;  // attempts begun, the successful one included
};

// Fills SolutionWord, SlotClue and the letters of LetterGrid with six
// dictionary entries whose crossing letters agree, reordering the dictionary
// as it goes. Esc opens the abort dialog; a confirmed abort leaves by
// GameAbandoned, with nothing of the game drawn.
void GeneratePuzzle(Console& console, Dictionary& dictionary, PuzzleModel& model);
// The same, also counting into statistics (which it does not reset).
void GeneratePuzzle(Console& console, Dictionary& dictionary, PuzzleModel& model,
                    GeneratorStatistics& statistics);

}  // namespace rooster
