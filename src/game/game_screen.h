#pragma once

#include <string_view>

#include "puzzle/puzzle_model.h"
#include "platform/cp437.h"
#include "screen/console.h"

namespace rooster {

// The F9 line of the key box: with a K on the fresh screen and after a check or
// a reveal, with a C after the game loop has served an entry.
inline constexpr std::string_view kF9LineKontroleren = "║ [F9]    = Kontroleren ║"_cp437;
inline constexpr std::string_view kF9LineControleren = "║ [F9]    = Controleren ║"_cp437;

// Clue box, empty grid with slot numbers, entry window and the four side boxes.
// Leaves pair 1 current.
void DrawGameScreen(Console& console, const PuzzleModel& model);
// SlotEntry(CurrentSlot) into that slot's grid cells; leaves pair 3 current.
void DrawSlotEntry(Console& console, const PuzzleModel& model);
// Rows 16-20 of the key box, in pair 1.
void DrawKeyPanel(Console& console, std::string_view f9Line);

}  // namespace rooster
