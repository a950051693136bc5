// The game in a web page: the screen drawn on the page's canvas through the
// VGA renderer, keys from the page's keydown events, tones through Web Audio.
// The program runs on the page's own thread; every wait hands the thread back
// to the browser (ASYNCIFY) until a key arrives or a timer runs out, so an
// idle tab does nothing at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/key_buffer.h"
#include "platform/pixels/blink_schedule.h"
#include "platform/pixels/vga_renderer.h"
#include "platform/tone_queue.h"

namespace rooster::platform::web {

class WebFrontend : public Frontend {
 public:
  // Asks the page whether the player chose black and white.
  WebFrontend();
  bool IsMonochrome() const override { return monochrome_; }
  void Present(const ScreenView& screen) override;
  std::optional<std::string> PollKey() override;
  void WaitForInput(double maxSeconds) override;
  void DiscardTypeAhead() override;
  // Beside the screen, and in the address and the tab's title.
  void ShowPuzzleNumber(int puzzleNumber) override;

  // Seconds since the page started, never going back.
  static double Now();
  // Hands the thread to the browser until `deadline` (in Now's seconds),
  // taking in keys as they arrive and keeping the blinking going; with
  // `untilKey` it comes back as soon as a key is waiting.
  void WaitUntil(double deadline, bool untilKey);

 private:
  bool monochrome_;
  KeyBuffer keys_;
  ScreenImage cells_{};
  std::string text_;  // the screen as the page's reading layer last had it
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  bool shown_ = false;  // a screen has been drawn
  pixels::Blinking blinking_;
  pixels::Phases phases_;      // as drawn
  std::vector<int> changing_;  // the cells a phase changes
  double start_;
  pixels::IndexedImage indexed_;
  // The picture of the screen in each phase, drawn once: by phase,
  // blinkOn * 2 + cursorOn; empty until drawn.
  std::vector<std::uint8_t> rgba_[4];

  void TakeKeys();
  void Draw(bool changed);
  void KeepBlinking(double now);
};

class WebClock : public Clock {
 public:
  explicit WebClock(WebFrontend& frontend) : frontend_(frontend) {}
  double SecondsSinceMidnight() override;
  double MonotonicSeconds() override { return WebFrontend::Now(); }
  void Sleep(double seconds) override;

 private:
  WebFrontend& frontend_;
};

// Square waves scheduled back to back on the page's audio context; the
// program's timing comes from the timed queue, so it is the same whether the
// browser lets the page make sound or not.
class WebTones : public ToneGenerator {
 public:
  explicit WebTones(Clock& clock) : timed_(clock) {}
  void Queue(double frequency, double ticks) override;
  int Pending() override { return timed_.Pending(); }

 private:
  TimedToneQueue timed_;
};

struct WebSession {
  WebFrontend frontend;
  WebClock clock{frontend};
  WebTones tones{clock};

  // Tells the page the program has ended: it keeps the black screen and
  // offers to start again.
  void Ended();
  // Tells the page the program failed, with the reason, in place of the game.
  void Failed(const std::string& message);
};

}  // namespace rooster::platform::web
