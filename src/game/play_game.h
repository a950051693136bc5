#pragma once

#include "puzzle/puzzle_model.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace rooster {

// One game from a cleared model to the acknowledged solved message. An
// abandoned game leaves by GameAbandoned.
void PlayOneGame(Console& console, Dictionary& dictionary, PuzzleModel& model);

}  // namespace rooster
