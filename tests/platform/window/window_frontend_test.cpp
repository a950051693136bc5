// The window front end on SDL's dummy video driver: the events it is given
// and the keys, ends and waits they become.
#include "platform/window/window_frontend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/keys.h"
#include "software_drawing.h"
#include "support/temporary_folder.h"

namespace rooster::platform::window {
namespace {

SDL_Event KeyDown(SDL_Keycode key, std::uint16_t modifiers = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

// The event starts zeroed and the copy leaves its last byte alone, so the text always ends in a
// null, even when it was too long and got cut.
SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

SDL_Event WindowClosed() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  return event;
}

class WindowFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment, not SDL_HINT_VIDEODRIVER: the hint's name is missing
    // from SDL before 2.0.22, which reads the driver from the environment only.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL would otherwise install its own handlers for SIGINT and SIGTERM, while signals here
    // belong to the watcher.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL counts the uses of a subsystem. This one is the fixture's own, so the event queue still
    // works in a test that destroys the front end early.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    frontend = std::make_unique<WindowFrontend>(WindowFrontendOptions{}, signals);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own opening events
  }
  void TearDown() override {
    // The window has to go while the video subsystem it was made in still runs.
    frontend.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Push(std::vector<SDL_Event> events) {
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // Polls until there is no key left, so it also empties the front end for what follows. A pending
  // end of the program comes out of it as an exception.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    while (auto key = frontend->PollKey()) keys.push_back(*key);
    return keys;
  }

  // Declared before the front end that is given it, so it is also destroyed later.
  SignalWatcher signals;
  std::unique_ptr<WindowFrontend> frontend;
};

TEST_F(WindowFrontendTest, KeyPressesAndTextArriveOnceEachInOrder) {
  Push({KeyDown(SDLK_F9), Text("ë"),
        // A letter's own key press gives nothing: the letter comes as its text.
        KeyDown(SDLK_a), Text("a"),
        // With Alt the key press counts and the text it sends too is dropped.
        KeyDown(SDLK_9, KMOD_LALT), Text("9"), KeyDown(SDLK_ESCAPE), Text("€")});
  // Keys arrive as CP437: ë is the single byte 0x89. The euro sign has no place in that set, so it
  // gives no key at all and the list ends with Escape.
  EXPECT_EQ(Keys(), (std::vector<std::string>{std::string(keys::kF9), "\x89", "a",
                                              keys::Extended(128), "\x1B"}));
}

TEST_F(WindowFrontendTest, HoldsFifteenKeysAndDropsTheRest) {
  std::vector<SDL_Event> typed;
  // Twenty letters, a to t. The first fifteen, a to o, are kept: when the store is full, the
  // newest key is lost and not the oldest.
  for (char c = 'a'; c < 'a' + 20; ++c) typed.push_back(Text(std::string(1, c).c_str()));
  Push(typed);
  const std::vector<std::string> keys = Keys();
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.front(), "a");
  EXPECT_EQ(keys.back(), "o");
}

TEST_F(WindowFrontendTest, DiscardingDropsHeldKeysAndKeysStillWaitingButNoClose) {
  Push({Text("1")});
  ASSERT_EQ(frontend->PollKey(), "1");
  Push({Text("2"), Text("3")});
  frontend->WaitForInput(0);  // takes the events in
  // By now 2 and 3 are held by the front end, while Escape and the close are still in SDL's queue.
  // Discarding has to reach both places, yet sort the close out from the keys it drops.
  Push({KeyDown(SDLK_ESCAPE), WindowClosed()});
  frontend->DiscardTypeAhead();
  try {
    frontend->PollKey();
    ADD_FAILURE() << "closing the window was forgotten";
  } catch (const ProgramInterrupted& interrupted) {
    EXPECT_EQ(interrupted.exitStatus, 0);
  }
  // Polling works again once the close has been reported, and shows that 2, 3 and Escape are all
  // gone.
  EXPECT_EQ(Keys(), std::vector<std::string>{});
}

TEST_F(WindowFrontendTest, ClosingAndCtrlCEndTheProgramOnceWithTheirStatus) {
  struct Case {
    const char* name;
    SDL_Event event;
    int status;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Closing is an ordinary end with status 0. Ctrl+C gives 128 plus the signal's number, 130, as a
  // shell reports a program ended by SIGINT, though here it arrives as a key press.
  const Case cases[] = {
      {"the window's close button", WindowClosed(), 0},
      {"the desktop ending the program", quit, 0},
      {"Ctrl+C", KeyDown(SDLK_c, KMOD_LCTRL), 128 + SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Push({c.event});
    bool thrown = false;
    try {
      // An endless wait must return for these events too. Either call may throw; the test only
      // asks that one of them does. All cases share one front end, so each end must be fully used
      // up before the next.
      frontend->WaitForInput(std::numeric_limits<double>::infinity());
      frontend->PollKey();
    } catch (const ProgramInterrupted& interrupted) {
      thrown = true;
      EXPECT_EQ(interrupted.exitStatus, c.status);
    }
    EXPECT_TRUE(thrown);
    // Once: the end sequence may still poll and wait.
    EXPECT_NO_THROW(frontend->PollKey());
  }
}

// SDL's event queue goes when SDL quits after the window; a signal then must
// not push into it.
TEST_F(WindowFrontendTest, OnceTheWindowIsGoneASignalPushesNoEvent) {
  frontend.reset();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  kill(getpid(), SIGHUP);  // blocked here; the watcher's thread takes it
  // The signal is taken on another thread at an unknown moment, so it is asked for repeatedly. The
  // deadline turns a signal that never arrives into a failure instead of a hang.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool taken = false;
  while (!taken && std::chrono::steady_clock::now() < end) {
    taken = signals.TakeEndingSignal() == SIGHUP;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(taken) << "the watcher never took the signal";
  // A push could come slightly after the signal was taken, so the queue is watched for about 200
  // ms (20 times 10 ms).
  for (int i = 0; i < 20; ++i) {
    SDL_PumpEvents();
    // Zero means a working queue with nothing in it; SDL gives -1 for a queue that has been shut
    // down, which would fail here as well.
    ASSERT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST_F(WindowFrontendTest, AnEndlessWaitSleepsUntilAnEventComes) {
  const ScreenImage cells{};  // nothing blinks, no cursor: no phase to wake for
  frontend->Present({cells, 1, 1, false});
  EXPECT_TRUE(std::isinf(frontend->NextDutyTime()));
  // The event comes from a second thread because this one is asleep in the wait. SDL_PushEvent may
  // be called from any thread.
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SDL_Event event = Text("x");
    SDL_PushEvent(&event);
  });
  frontend->WaitForInput(std::numeric_limits<double>::infinity());
  typist.join();
  EXPECT_EQ(frontend->PollKey(), "x");
}

TEST_F(WindowFrontendTest, ABlinkingScreenOrAVisibleCursorIsAPhaseToWakeFor) {
  ScreenImage cells{};
  cells.fill(MakeCell(' ', 0x07));
  // Each cause is shown alone: first the cursor with no blinking cell, then a blinking cell with
  // the cursor hidden. With neither, the next duty must go back to infinity, or an idle window
  // would keep waking.
  frontend->Present({cells, 1, 1, true});
  EXPECT_FALSE(std::isinf(frontend->NextDutyTime()));
  // Bit 7 of the attribute makes a cell blink: 0x87 is 0x07 with that bit set.
  cells[0] = MakeCell('A', 0x87);
  frontend->Present({cells, 1, 1, false});
  EXPECT_FALSE(std::isinf(frontend->NextDutyTime()));
  cells[0] = MakeCell('A', 0x07);
  frontend->Present({cells, 1, 1, false});
  EXPECT_TRUE(std::isinf(frontend->NextDutyTime()));
}

TEST(PlaceImage, AWholeScaleWhereItFillsNinetyPercentElseTheNextOneUpScaledDownSmoothly) {
  struct Case {
    int width, height;
    Placement expected;
  };
  // The last two values are the whole scale drawn first and whether it is then shrunk. At 1920 x
  // 1080, scale 2 is 1440 wide, only 75 %, so scale 3 (2160 x 1200) is shrunk to the full width.
  // Its height is 1920 * 400 / 720 = 1066.7, rounded to 1067; of the 13 rows left over, 6 go
  // above. An output of size 0 gets the plain picture at the origin.
  const Case cases[] = {
      {720, 400, {0, 0, 720, 400, 1, false}},
      {1440, 800, {0, 0, 1440, 800, 2, false}},
      {1500, 850, {30, 25, 1440, 800, 2, false}},
      {1600, 1000, {80, 100, 1440, 800, 2, false}},  // exactly 90 % of the width
      {3840, 2160, {120, 80, 3600, 2000, 5, false}},
      {3000, 801, {780, 0, 1440, 800, 2, false}},  // the height limits
      {1366, 768, {0, 4, 1366, 759, 2, true}},     // once would be 53 %
      {1920, 1080, {0, 6, 1920, 1067, 3, true}},   // twice would be 75 %
      {2560, 1600, {0, 89, 2560, 1422, 4, true}},
      {2000, 1000, {100, 0, 1800, 1000, 3, true}},  // the height limits
      {2000, 1001, {99, 0, 1802, 1001, 3, true}},   // 1801.8 wide, rounded
      {700, 390, {0, 0, 700, 389, 1, true}},        // smaller than the picture
      {0, 0, {0, 0, 720, 400, 1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(PlaceImage(c.width, c.height), c.expected);
  }
}

TEST(PlaceImage, EverySizeFillsNinetyPercentOfTheLimitingSideCentredInTheRightShape) {
  // Both steps are odd, so even and odd sizes alternate and the halving in the centring is tried
  // with and without a remainder.
  for (int width = 720; width <= 4000; width += 37) {
    for (int height = 400; height <= 2400; height += 29) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      const Placement p = PlaceImage(width, height);
      ASSERT_LE(p.width, width);
      ASSERT_LE(p.height, height);
      // Only the fuller side has to reach 90 %; in a wide or tall window the other may stay far
      // below it.
      ASSERT_GE(10 * std::max(p.width * 1.0 / width, p.height * 1.0 / height), 9.0);
      ASSERT_EQ(p.x, (width - p.width) / 2);
      ASSERT_EQ(p.y, (height - p.height) / 2);
      // Sides are whole pixels, so the shape can be slightly off. Half a pixel on a height of 400
      // shifts this value by about 720 * 0.5 / 400 = 0.9, which is within the tolerance of 1.
      ASSERT_NEAR(p.width * 400.0 / p.height, 720.0, 1.0);
      // Smoothed only from a larger whole scale, never enlarged by a fraction.
      if (p.smooth)
        ASSERT_GT(p.scale * 720, p.width);
      else
        ASSERT_EQ(p.width, p.scale * 720);
    }
  }
}

TEST(ShownArea, ThePartOfTheOutputTheWindowReallyShows) {
  struct Case {
    const char* name;
    int outputWidth, outputHeight, shownWidth, shownHeight;
    bool rowsFromBottom;
    Area expected;
  };
  // The result is never larger than the output, and a shown size of 0 x 0 stands for the whole of
  // it. The top of the window is shown, so where rows count from the bottom, as in GL, the area
  // starts at 1000 - 400 = 600 instead of 0.
  const Case cases[] = {
      {"size not known", 1600, 1000, 0, 0, false, {0, 0, 1600, 1000}},
      {"as SDL believes", 1600, 1000, 1600, 1000, true, {0, 0, 1600, 1000}},
      {"full screen not granted", 1600, 1000, 720, 400, false, {0, 0, 720, 400}},
      {"full screen not granted, GL", 1600, 1000, 720, 400, true, {0, 600, 720, 400}},
      {"larger than SDL has heard yet", 720, 400, 1600, 1000, false, {0, 0, 720, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        ShownArea(c.outputWidth, c.outputHeight, c.shownWidth, c.shownHeight, c.rowsFromBottom),
        c.expected);
  }
}

TEST(ChooseDrawing, SoftwareStraightToTheWindowUnlessAGraphicsCardOrTheUserSaysOtherwise) {
  struct Case {
    const char* name;
    const char* rendererHint;
    const char* glAlwaysSoftware;
    bool card;
    DrawingWay expected;
  };
  // A renderer named by the user goes before everything else: "opengl" is used even without a
  // card, "software" even with one. An empty name counts as none. Only then does the card matter,
  // and Mesa's setting overrules it when it is "1" but not when it is "0". A null stands for a
  // variable that is not set.
  const Case cases[] = {
      {"no card", nullptr, nullptr, false, DrawingWay::kSurface},
      {"a card", nullptr, nullptr, true, DrawingWay::kTryRenderer},
      {"a card, but Mesa told to draw in software", nullptr, "1", true, DrawingWay::kSurface},
      {"a card, Mesa's setting off", nullptr, "0", true, DrawingWay::kTryRenderer},
      {"the software renderer chosen", "software", nullptr, true, DrawingWay::kSurface},
      {"a GL renderer chosen, no card", "opengl", nullptr, false, DrawingWay::kRenderer},
      {"an empty choice", "", nullptr, false, DrawingWay::kSurface},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseDrawing(c.rendererHint, c.glAlwaysSoftware, c.card), c.expected);
  }
}

TEST(GraphicsCardPresent, ADrmOrNvidiaDeviceNode) {
  struct Case {
    const char* name;
    std::vector<std::string> nodes;  // under the devices folder; a trailing / makes a folder
    bool expected;
  };
  // A dri folder is not enough: it must hold a card or render node, and by-path is neither.
  // NVIDIA's control node counts without any dri folder.
  const Case cases[] = {
      {"no devices", {}, false},
      {"an empty dri folder", {"dri/"}, false},
      {"a DRM card", {"dri/card0"}, true},
      {"a render node alone", {"dri/renderD128"}, true},
      {"only the folder of paths", {"dri/by-path/"}, false},
      {"NVIDIA's driver", {"nvidiactl"}, true},
      {"something else", {"null", "tty0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string devices = rooster::testing::MakeTemporaryFolder("rooster-devices-");
    ASSERT_FALSE(devices.empty());
    // Ordinary files in a temporary folder stand in for device nodes, so the machine's own devices
    // play no part. A name ending in a slash becomes a folder itself; for any other, its parent is
    // made first, because opening a file does not create folders.
    for (const std::string& node : c.nodes) {
      const std::filesystem::path path = devices + "/" + node;
      std::filesystem::create_directories(node.back() == '/' ? path : path.parent_path());
      if (node.back() != '/') std::ofstream(path).put('\0');
    }
    EXPECT_EQ(GraphicsCardPresent(devices), c.expected);
    std::filesystem::remove_all(devices);
  }
}

// Only the rectangles of the changing cells go to the window on a phase: every
// pixel the phase changes must lie in one, at a whole scale and scaled down.
TEST(CellRectangles, HoldEveryPixelAPhaseChangesAtEverySize) {
  ScreenImage cells{};
  cells.fill(MakeCell(0xDB, 0x07));  // full blocks: every edge shows a spill
  // Cells alone and side by side, at every column's and row's fraction of a pixel.
  for (int row = 0; row < kScreenRows; row += 2)
    for (int column = row % 3; column < kScreenColumns; column += 3)
      cells[row * kScreenColumns + column] = MakeCell(0xDB, 0xCE);
  // Rows counted from 0 get the pattern only when even, so these two neighbours in row 3 are the
  // pair that touches. 0xCE is the blink bit with background 4 and foreground 14; on a full block
  // the whole cell changes colour, right up to its edges.
  cells[3 * kScreenColumns + 10] = cells[3 * kScreenColumns + 11] = MakeCell(0xDB, 0xCE);
  const ScreenView screen{cells, 10, 20, true};
  const std::vector<int> changing = pixels::ChangingCells(screen);
  // The first two sizes are whole scales. The other four are shrunk smoothly, which mixes the
  // colours at a cell's edge into pixels next to it, and the rectangles must take those in.
  for (const auto& [width, height] :
       {std::pair{720, 400}, {1440, 800}, {1920, 1080}, {1366, 768}, {1000, 700}, {2560, 1600}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Placement place = PlaceImage(width, height);
    const std::vector<SDL_Rect> rects =
        CellRectangles(changing, place, {place.x, place.y, place.width, place.height});
    // The picture with both phases on is compared with the three other combinations, so blinking
    // and cursor are each tried alone and together.
    const auto on = SoftwareDrawing(screen, {true, true}, width, height);
    int changed = 0;
    for (const pixels::Phases phases :
         {pixels::Phases{false, true}, pixels::Phases{true, false}, pixels::Phases{false, false}}) {
      const auto other = SoftwareDrawing(screen, phases, width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          if (on[y * width + x] == other[y * width + x]) continue;
          ++changed;
          const SDL_Point point{x, y};
          ASSERT_TRUE(std::any_of(rects.begin(), rects.end(),
                                  [&](const SDL_Rect& r) { return SDL_PointInRect(&point, &r); }))
              << "a changed pixel at " << x << ", " << y << " in no rectangle";
        }
    }
    // Without a changed pixel the check above would never have run, and the test would pass while
    // proving nothing.
    EXPECT_GT(changed, 0);
  }
}

TEST(OpeningScale, LargestWholeFactorInEightyPercentOfTheDesktop) {
  struct Case {
    int width, height, expected;
  };
  // At 1920 x 1080, 80 % is 1536 x 864, which holds 1440 x 800 but not 2160 x 1200, so 2. At 1600
  // x 1000 it is 1280 wide, too narrow for 1440, so 1. 640 x 480 cannot hold even the plain
  // picture, but the scale never drops below 1.
  const Case cases[] = {
      {1600, 1000, 1}, {1920, 1080, 2}, {3840, 2160, 4}, {1024, 768, 1}, {640, 480, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(OpeningScale(c.width, c.height), c.expected);
  }
}

}  // namespace
}  // namespace rooster::platform::window
