// The window front end in this process, drawing straight into its window's
// pixels on a virtual X server while its screen blinks: every phase it shows,
// whether drawn or put back from what it kept, must be the whole picture of
// that phase.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/window_frontend.h"
#include "software_drawing.h"
#include "x_display.h"

namespace rooster::window_test {
namespace {

namespace px = platform::pixels;
using platform::ScreenImage;
using platform::ScreenView;
using platform::window::SignalWatcher;
using platform::window::WindowFrontend;

// Blinking text in rows and columns of its own, blinking marked cells side by
// side, steady text around them and a visible cursor elsewhere: several
// rectangles of several pixel rows change at each phase.
ScreenView BlinkingScreen(ScreenImage& cells) {
  cells.fill(platform::MakeCell(' ', 0x07));
  auto put = [&](int row, int column, const std::string& text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i)
      cells[(row - 1) * platform::kScreenColumns + column - 1 + static_cast<int>(i)] =
          platform::MakeCell(static_cast<unsigned char>(text[i]), attribute);
  };
  put(3, 10, "Steady text", 0x1F);
  put(12, 38, "GOED", 0x8E);
  put(20, 70, "GOED", 0xCA);
  for (int column = 5; column <= 9; ++column) put(7, column, "\xDB", 0x8C);
  put(7, 10, "x", 0x07);
  put(25, 1, "*", 0x8F);
  return {cells, 16, 41, true};
}

constexpr std::array<px::Phases, 4> kAllPhases{px::Phases{true, true}, px::Phases{true, false},
                                               px::Phases{false, true}, px::Phases{false, false}};

class BlinkingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    display = std::make_unique<VirtualDisplay>(1600, 1000);
    ASSERT_TRUE(display->Running()) << "Xvfb did not start";
    if (const char* old = std::getenv("DISPLAY")) oldDisplay = old;
    setenv("DISPLAY", display->Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The way of drawing the processor's own: into the window's pixels.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    sdlStarted = true;
    // Watching signals blocks them, for any child started meanwhile too: the
    // X server is started before and stopped after, so that it still stops.
    signals = std::make_unique<SignalWatcher>();
    frontend =
        std::make_unique<WindowFrontend>(platform::window::WindowFrontendOptions{}, *signals);
    x = std::make_unique<XClient>(display->Name());
    ASSERT_TRUE(x->Connected());
    ASSERT_TRUE(
        WaitUntil([&] { return (window = x->FindWindow("Rooster Raadselspel", getpid())) != 0; }));
  }
  void TearDown() override {
    frontend.reset();
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    signals.reset();
    SDL_ClearHints();
    unsetenv("SDL_VIDEODRIVER");
    if (oldDisplay)
      setenv("DISPLAY", oldDisplay->c_str(), 1);
    else
      unsetenv("DISPLAY");
    x.reset();
    display.reset();
  }

  std::unique_ptr<VirtualDisplay> display;
  std::optional<std::string> oldDisplay;
  bool sdlStarted = false;
  std::unique_ptr<SignalWatcher> signals;
  std::unique_ptr<WindowFrontend> frontend;
  std::unique_ptr<XClient> x;
  unsigned long window = 0;
};

// Which phase's picture a capture is, pixel for pixel; -1 for none.
int PhaseShown(const Capture& capture, const std::array<std::vector<std::uint32_t>, 4>& drawn,
               int width, int height, int* leastDiffering) {
  if (capture.width != width || capture.height != height) return -1;
  for (int phase = 0; phase < 4; ++phase) {
    int differing = 0;
    for (std::size_t i = 0; i < capture.pixels.size(); ++i)
      differing += capture.pixels[i] != (drawn[phase][i] & 0xFFFFFF) ? 1 : 0;
    if (differing == 0) return phase;
    *leastDiffering = std::min(*leastDiffering, differing);
  }
  return -1;
}

TEST_F(BlinkingWindow, EveryPhaseShownAgainIsItsWholePictureAtAWholeScaleAndScaledDown) {
  ScreenImage cells{};
  const ScreenView screen = BlinkingScreen(cells);
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1440, 800}, Case{1366, 768}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ASSERT_EQ(platform::window::PlaceImage(c.width, c.height).smooth, c.width == 1366);
    std::array<std::vector<std::uint32_t>, 4> drawn;
    for (int phase = 0; phase < 4; ++phase)
      drawn[phase] =
          platform::window::SoftwareDrawing(screen, kAllPhases[phase], c.width, c.height);
    x->Resize(window, c.width, c.height);
    frontend->Present(screen);
    // The window at its new size, drawn anew in some phase.
    Capture capture;
    int leastDiffering = c.width * c.height;
    ASSERT_TRUE(WaitUntil(
        [&] {
          frontend->WaitForInput(0.02);
          capture = x->Grab(window);
          return PhaseShown(capture, drawn, c.width, c.height, &leastDiffering) >= 0;
        },
        kPatience, milliseconds(0)))
        << capture.width << " x " << capture.height << ", at best " << leastDiffering
        << " pixels unlike any phase";
    // Each phase comes round at least three times: from the second on, its
    // changing pixels are the ones kept from the first.
    std::array<int, 4> shown{};
    int changes = 0;
    int last = -1;
    const auto end = Clock::now() + kPatience;
    while (*std::min_element(shown.begin(), shown.end()) < 3 && Clock::now() < end) {
      // Returns once the next phase is due and drawn, or sooner for an event
      // of the window system; either way the window shows a whole phase.
      frontend->WaitForInput(1.0);
      capture = x->Grab(window);
      leastDiffering = c.width * c.height;
      const int phase = PhaseShown(capture, drawn, c.width, c.height, &leastDiffering);
      ASSERT_GE(phase, 0) << "after " << changes << " phase changes the window shows "
                          << leastDiffering << " pixels unlike any phase's picture";
      if (phase != last) ++changes;
      last = phase;
      ++shown[phase];
    }
    EXPECT_GE(*std::min_element(shown.begin(), shown.end()), 3)
        << "phases shown: " << shown[0] << ", " << shown[1] << ", " << shown[2] << ", " << shown[3];
  }
}

}  // namespace
}  // namespace rooster::window_test
