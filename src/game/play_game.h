#pragma once

#include "generator/generator.h"
#include "puzzle/puzzle_model.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace rooster {

// One game from a cleared model to the acknowledged solved message. An
// abandoned game leaves by GameAbandoned. A puzzle number gives that
// numbered puzzle; kRandomPuzzle a puzzle from the clock.
void PlayOneGame(Console& console, Dictionary& dictionary, PuzzleModel& model,
                 int puzzleNumber = kRandomPuzzle);

}  // namespace rooster
