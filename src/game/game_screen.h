#pragma once

#include <string_view>

#include "platform/cp437.h"
#include "puzzle/puzzle_model.h"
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
// The key box's inside, lines and frame, in the boxes' pair.
void DrawKeyPanel(Console& console, std::string_view f9Line);
// These three write in the current colours.
void EmptyKeyBox(Console& console);
void EmptyMessageBox(Console& console);
void ShowPenaltyTotal(Console& console, const PuzzleModel& model);

}  // namespace rooster
