#include "platform/pixels/blink_schedule.h"

#include <limits>

namespace rooster::platform::pixels {

namespace {

ScreenView WithoutCursor(const ScreenView& screen) {
  ScreenView view = screen;
  view.cursorVisible = false;
  return view;
}

// A cell alone on a blank screen: whether its pixels depend on the phases.
bool CellChanges(std::uint16_t cell, bool cursorOnIt) {
  ScreenImage alone{};
  alone.fill(MakeCell(' ', 0x07));
  alone[0] = cell;
  return ScreenBlinks({alone, 1, 1, cursorOnIt});
}

}  // namespace

Blinking WhatBlinks(const ScreenView& screen) {
  // Each blink asked about alone: the text without the cursor, the cursor
  // over cells that do not blink.
  ScreenImage steady = screen.cells;
  for (std::uint16_t& cell : steady)
    cell = MakeCell(CellCharacter(cell), CellAttribute(cell) & 0x7F);
  return {ScreenBlinks(WithoutCursor(screen)),
          ScreenBlinks({steady, screen.cursorRow, screen.cursorColumn, screen.cursorVisible})};
}

std::vector<int> ChangingCells(const ScreenView& screen) {
  const bool cursorInside = screen.cursorVisible && screen.cursorRow >= 1 &&
                            screen.cursorRow <= kScreenRows && screen.cursorColumn >= 1 &&
                            screen.cursorColumn <= kScreenColumns;
  const int cursor =
      cursorInside ? (screen.cursorRow - 1) * kScreenColumns + screen.cursorColumn - 1 : -1;
  std::vector<int> cells;
  for (int index = 0; index < kScreenCells; ++index) {
    const std::uint16_t cell = screen.cells[index];
    const bool mayChange = (CellAttribute(cell) & 0x80) || index == cursor;
    if (mayChange && CellChanges(cell, index == cursor)) cells.push_back(index);
  }
  return cells;
}

Phases ShownPhases(double seconds, Blinking blinking) {
  const Phases phases = PhasesAt(seconds);
  return {!blinking.text || phases.blinkOn, !blinking.cursor || phases.cursorOn};
}

// Blinking text alone changes every 16 VGA frames, the cursor every 8: a
// phase that shows nothing is no reason to draw.
double NextShownChange(double seconds, Blinking blinking) {
  if (!blinking.text && !blinking.cursor) return std::numeric_limits<double>::infinity();
  const Phases now = ShownPhases(seconds, blinking);
  double next = NextPhaseChange(seconds);
  for (int step = 0; step < 3 && ShownPhases(next, blinking) == now; ++step)
    next = NextPhaseChange(next);
  return next;
}

}  // namespace rooster::platform::pixels
