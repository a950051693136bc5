#include "platform/web/web_session.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/web/browser_keys.h"
#include "platform/web/screen_reading.h"
#include "platform/web/web_puzzles.h"

namespace rooster::platform::web {

namespace {

// The page's side lives in index.html, in the object RoosterPage.

EM_JS(double, PageSecondsSinceMidnight, (), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
         now.getMilliseconds() / 1000;
});

// `changed` is 0 when only the blink phases moved on; then only the
// `count` cells listed at `changing` differ from the frame before.
EM_JS(void, PageDraw,
      (const std::uint8_t* rgba, const std::uint16_t* cells, int row, int column, int visible,
       int changed, const int* changing, int count),
      {
        RoosterPage.draw(HEAPU8.subarray(rgba, rgba + 720 * 400 * 4),
                         HEAPU16.subarray(cells >> 1, (cells >> 1) + 2000), row, column, !!visible,
                         !!changed,
                         changed ? null : HEAP32.subarray(changing >> 2, (changing >> 2) + count));
      });

// The next key event the page holds, its flags (shift 1, ctrl 2, alt 4,
// meta 8) returned; -1 when none is left.
EM_JS(int, PageNextKeyEvent, (char* key, int keySize, char* code, int codeSize), {
  const event = RoosterPage.takeKeyEvent();
  if (!event) return -1;
  stringToUTF8(event.key, key, keySize);
  stringToUTF8(event.code, code, codeSize);
  return (event.shift ? 1 : 0) | (event.ctrl ? 2 : 0) | (event.alt ? 4 : 0) | (event.meta ? 8 : 0);
});

// What the screen says, as JSON, for the page's reading layer and large view.
EM_JS(void, PageScreenReading, (const char* json), { RoosterPage.reading(UTF8ToString(json)); });

EM_JS(int, PageWantsMonochrome, (), { return RoosterPage.monochrome ? 1 : 0; });

EM_JS(void, PageDiscardKeyEvents, (), { RoosterPage.discardKeyEvents(); });

// Resolves when a key event arrives or after `milliseconds` (which may be
// Infinity), whichever is first. `forKey` says the program waits for a key
// rather than for time to pass.
EM_ASYNC_JS(void, PageWait, (double milliseconds, int forKey),
            { await RoosterPage.wait(milliseconds, !!forKey); });

EM_JS(void, PageTone, (double frequency, double seconds),
      { RoosterPage.tone(frequency, seconds); });

EM_JS(void, PageEnded, (), { RoosterPage.ended(); });

EM_JS(void, PageFailed, (const char* message), { RoosterPage.failed(UTF8ToString(message)); });

}  // namespace

WebFrontend::WebFrontend() : monochrome_(PageWantsMonochrome() != 0), start_(Now()) {}

double WebFrontend::Now() { return emscripten_get_now() / 1000.0; }

void WebFrontend::Present(const ScreenView& screen) {
  // Only what a reader would hear differently goes to the page's reading
  // layer: new cells, or the cursor moved in the entry field.
  const bool heard = screen.cells != cells_ || text_.empty() ||
                     screen.cursorColumn != cursorColumn_ || screen.cursorVisible != cursorVisible_;
  const bool changed = heard || !shown_ || screen.cursorRow != cursorRow_;
  cells_ = screen.cells;
  cursorRow_ = screen.cursorRow;
  cursorColumn_ = screen.cursorColumn;
  cursorVisible_ = screen.cursorVisible;
  if (heard) {
    std::string text = ReadingJson(ReadScreen(screen));
    if (text != text_) {
      text_ = std::move(text);
      PageScreenReading(text_.c_str());
    }
  }
  if (!changed) return;
  blinking_ = pixels::WhatBlinks(screen);
  changing_ = pixels::ChangingCells(screen);
  for (std::vector<std::uint8_t>& picture : rgba_) picture.clear();
  phases_ = pixels::ShownPhases(Now() - start_, blinking_);
  Draw(true);
}

void WebFrontend::Draw(bool changed) {
  std::vector<std::uint8_t>& rgba = rgba_[(phases_.blinkOn ? 2 : 0) + (phases_.cursorOn ? 1 : 0)];
  if (rgba.empty()) {
    const ScreenView view{cells_, cursorRow_, cursorColumn_, cursorVisible_};
    pixels::Render(view, phases_, indexed_);
    pixels::ToRgbaBytes(indexed_, rgba);
  }
  PageDraw(rgba.data(), cells_.data(), cursorRow_, cursorColumn_, cursorVisible_ ? 1 : 0,
           changed ? 1 : 0, changing_.data(), static_cast<int>(changing_.size()));
  shown_ = true;
}

// Draws only when the picture changes: a blink that shows nothing is no frame.
void WebFrontend::KeepBlinking(double now) {
  if (!shown_) return;
  const pixels::Phases phases = pixels::ShownPhases(now - start_, blinking_);
  if (phases == phases_) return;
  phases_ = phases;
  Draw(false);
}

void WebFrontend::TakeKeys() {
  // Longer than any key name or character the browser gives.
  char key[64];
  char code[64];
  for (int flags; (flags = PageNextKeyEvent(key, sizeof key, code, sizeof code)) >= 0;) {
    const BrowserKey event{
        key, code, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0};
    if (std::optional<std::string> keyString = KeyString(event)) keys_.Push(*keyString);
  }
}

std::optional<std::string> WebFrontend::PollKey() {
  TakeKeys();
  return keys_.Pop();
}

void WebFrontend::WaitForInput(double maxSeconds) {
  WaitUntil(Now() + std::max(maxSeconds, 0.0), true);
}

void WebFrontend::DiscardTypeAhead() {
  PageDiscardKeyEvents();
  keys_.Clear();
}

void WebFrontend::ShowPuzzleNumber(int puzzleNumber) { PageShowPuzzleNumber(puzzleNumber); }

void WebFrontend::WaitUntil(double deadline, bool untilKey) {
  for (;;) {
    TakeKeys();
    if (untilKey && !keys_.Empty()) return;
    const double now = Now();
    KeepBlinking(now);
    if (now >= deadline) return;
    double milliseconds = (deadline - now) * 1000.0;
    // A blink's wake rounded up to the browser's whole milliseconds: a timer
    // that fires a hair early would find the old phase and wake once more.
    const double blink = shown_ ? start_ + pixels::NextShownChange(now - start_, blinking_)
                                : std::numeric_limits<double>::infinity();
    if (blink < deadline) milliseconds = std::ceil((blink - now) * 1000.0);
    PageWait(std::isinf(milliseconds) ? INFINITY : milliseconds, untilKey ? 1 : 0);
  }
}

double WebClock::SecondsSinceMidnight() { return PageSecondsSinceMidnight(); }

void WebClock::Sleep(double seconds) {
  if (!(seconds > 0)) return;
  frontend_.WaitUntil(WebFrontend::Now() + seconds, false);
}

void WebTones::Queue(double frequency, double ticks) {
  timed_.Queue(frequency, ticks);
  PageTone(frequency, ticks / kTicksPerSecond);
}

void WebSession::Ended() { PageEnded(); }

void WebSession::Failed(const std::string& message) { PageFailed(message.c_str()); }

}  // namespace rooster::platform::web
