// When a screen's picture changes by itself: which of the VGA's two blinks
// show on it, which cells they change, and when the next change is due. Every
// front end keeps to this one schedule, so a screen blinks alike in the
// terminal, the window and the page, and none of them wakes for a phase that
// changes nothing the user sees.
#pragma once

#include <vector>

#include "platform/frontend.h"
#include "platform/pixels/vga_renderer.h"

namespace rooster::platform::pixels {

// Which of the two blinks change the picture of a screen: the blinking text,
// the cursor, both or neither.
struct Blinking {
  bool text = false;
  bool cursor = false;
  bool operator==(const Blinking&) const = default;
};
Blinking WhatBlinks(const ScreenView& screen);

// The screen indices (0-1999, in order) of the cells whose pixels differ
// between the phases: the blinking cells that show something, and the
// cell under the cursor where the cursor shows.
std::vector<int> ChangingCells(const ScreenView& screen);

// The phases at `seconds` as far as they show: a blink that shows nothing
// stays in its "on" phase.
Phases ShownPhases(double seconds, Blinking blinking);

// The first moment after `seconds` at which the picture changes, or
// infinity where nothing blinks.
double NextShownChange(double seconds, Blinking blinking);

}  // namespace rooster::platform::pixels
