#pragma once

#include "game/model/puzzle_model.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace rooster {

// Fills SolutionWord, SlotClue and the letters of LetterGrid with six
// dictionary entries whose crossing letters agree, reordering the dictionary
// as it goes. Esc opens the abort dialog; a confirmed abort leaves by
// GameAbandoned, with nothing of the game drawn.
void GeneratePuzzle(Console& console, Dictionary& dictionary, PuzzleModel& model);

}  // namespace rooster
