// The real program in a window on a virtual X server, driven as a user
// drives it: keys typed through the X server, the window's pixels read back
// as the screen they show.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/window/window_frontend.h"
#include "screen/title_screen.h"
#include "shell/menu.h"
#include "shell/program.h"
#include "software_drawing.h"
#include "support/temporary_folder.h"
#include "support/test_console.h"
#include "vga_reading.h"
#include "x_display.h"

namespace rooster::window_test {
namespace {

namespace px = platform::pixels;

constexpr char kTitle[] = "Rooster Raadselspel";

// In a sanitizer build the program's leaks are checked, less what the system
// libraries SDL loads keep to the end of their own accord.
std::string LeakCheckOptions() {
  return "suppressions=" ROOSTER_LSAN_SUPPRESSIONS ":print_suppressions=0:fast_unwind_on_malloc=0";
}

// The record of games goes to a folder of the test program's own.
std::string StateHome() {
  static const std::string folder = rooster::testing::FreshStateHome();
  return folder;
}

// For the program under test. `videoDriver` empty lets SDL choose.
std::map<std::string, std::string> Environment(const std::string& display,
                                               const std::string& videoDriver = "x11") {
  return {{"DISPLAY", display},
          {"WAYLAND_DISPLAY", ""},
          {"SDL_VIDEODRIVER", videoDriver},
          {"SDL_AUDIODRIVER", "dummy"},
          {"LSAN_OPTIONS", LeakCheckOptions()},
          {"XDG_STATE_HOME", StateHome()}};
}

// The title screen with the menu as the program's own code draws them.
struct ReferenceMenu {
  testing::TestConsole reference;
  ScreenImage cells{};

  ReferenceMenu() {
    Program program(reference.console);
    DrawTitleScreen(reference.console);
    reference.Script({"9"});
    ShowMainMenu(program);
    reference.console.ReadScreenCells(cells);
  }
  platform::ScreenView View() const {
    const Console& console = reference.console;
    return {cells, console.CursorRow(), console.CursorColumn(), console.CursorVisible()};
  }
};

class RoosterWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    display = std::make_unique<VirtualDisplay>(1600, 1000);
    ASSERT_TRUE(display->Running()) << "Xvfb did not start";
    x = std::make_unique<XClient>(display->Name());
    ASSERT_TRUE(x->Connected());
    ASSERT_NO_FATAL_FAILURE(StartRooster());
  }

  void StartRooster(const std::map<std::string, std::string>& more = {},
                    const std::vector<std::string>& arguments = {"--window"}) {
    rooster.reset();
    window = 0;
    std::map<std::string, std::string> environment = Environment(display->Name());
    environment.insert(more.begin(), more.end());
    rooster = std::make_unique<ChildProcess>(ROOSTER_BINARY, arguments, environment);
    ASSERT_TRUE(WaitUntil([&] { return (window = x->FindWindow(kTitle, rooster->Pid())) != 0; }))
        << rooster->Output();
  }

  // The picture where the front end puts it in the window as it is now.
  std::optional<px::IndexedImage> Picture() {
    const Capture capture = x->Grab(window);
    const platform::window::Placement place =
        platform::window::PlaceImage(capture.width, capture.height);
    return PictureAt(capture, place.x, place.y, place.scale);
  }

  bool WaitForScreen(const platform::ScreenView& screen) {
    return WaitUntil([&] {
             const auto picture = Picture();
             return picture && ShowsScreen(*picture, screen);
           }) &&
           WaitUntilIdle();
  }

  bool WaitForText(int row, const std::string& text) {
    return WaitUntil([&] {
             const auto picture = Picture();
             return picture && RowText(*picture, row).find(text) != std::string::npos;
           }) &&
           WaitUntilIdle();
  }

  // The program's main thread asleep in its wait throughout a short while:
  // a key typed now reaches the wait instead of a discard before it.
  bool WaitUntilIdle() {
    return WaitUntil([&] {
      for (int i = 0; i < 15; ++i) {
        if (MainThreadState() != 'S') return false;
        std::this_thread::sleep_for(milliseconds(10));
      }
      return true;
    });
  }

  char MainThreadState() const {
    std::ifstream stat("/proc/" + std::to_string(rooster->Pid()) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
  }

  std::string Shown() {
    const auto picture = Picture();
    return picture ? Dump(*picture) : "<no VGA picture in the window>";
  }

  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<XClient> x;
  std::unique_ptr<ChildProcess> rooster;
  unsigned long window = 0;
  ReferenceMenu menu;
};

TEST_F(RoosterWindow, OpensAtWholeScaleWithTheTitleAndMenuExactlyAsDrawn) {
  // 80 % of 1000 rows fits twice 400, but 80 % of 1600 columns not twice 720.
  EXPECT_EQ(x->WindowSize(window), (std::pair<int, int>{720, 400}));
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  EXPECT_EQ(x->TopLevelMaps(), 1) << "the window appeared more than once";
}

TEST_F(RoosterWindow, KeysLeadThroughInstructionsAGameAndTheAbortQuestionToTheEnd) {
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  x->TypeKey(window, "2");
  ASSERT_TRUE(WaitForText(6, "ALGEMEEN   :")) << Shown();
  x->TypeKey(window, "Escape");
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  x->TypeKey(window, "1");
  ASSERT_TRUE(WaitForText(6, "Strafpunten :")) << Shown();
  x->TypeKey(window, "Escape");
  ASSERT_TRUE(WaitUntilIdle());
  x->TypeKey(window, "j", XClient::kShift);
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  x->TypeKey(window, "9");
  EXPECT_EQ(rooster->WaitForExit(), 0) << rooster->Output();
}

// The same six answers as in the terminal and on the page, read off the
// window, and the number in its title while the puzzle is played.
TEST_F(RoosterWindow, Puzzle4711ShowsItsAnswersAndItsNumberInTheTitle) {
  ASSERT_NO_FATAL_FAILURE(StartRooster({}, {"--window", "--silent", "--puzzle", "4711"}));
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  EXPECT_EQ(x->WindowTitle(window), "Rooster Raadselspel");
  x->TypeKey(window, "1");
  ASSERT_TRUE(WaitForText(6, "Strafpunten :")) << Shown();
  EXPECT_TRUE(WaitUntil([&] {
    return x->WindowTitle(window) == "Rooster Raadselspel \xE2\x80\x93 puzzel 4711";
  })) << x->WindowTitle(window)
      << "\n"
      << rooster->Output();
  const char* const answers[] = {"KAJAK", "REGIE", "TONEN", "KORST", "JAGEN", "KLEIN"};
  for (int slot = 1; slot <= 6; ++slot) {
    SCOPED_TRACE(slot);
    x->TypeKey(window, std::to_string(slot));
    ASSERT_TRUE(WaitForText(24, ". ")) << Shown();  // the prompt with the clue
    x->TypeKey(window, "question", XClient::kShift);
    ASSERT_TRUE(WaitForText(11, std::string("Oplossing: ") + answers[slot - 1])) << Shown();
    ASSERT_TRUE(WaitForText(19, "[F9]    = Controleren")) << Shown();
  }
  x->TypeKey(window, "Escape");
  ASSERT_TRUE(WaitUntilIdle());
  x->TypeKey(window, "j", XClient::kShift);
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  EXPECT_TRUE(WaitUntil([&] { return x->WindowTitle(window) == "Rooster Raadselspel"; }))
      << x->WindowTitle(window);
  x->TypeKey(window, "9");
  EXPECT_EQ(rooster->WaitForExit(), 0) << rooster->Output();
}

TEST_F(RoosterWindow, ClosingTheWindowEndsTheProgramWithStatusZero) {
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  x->AskToClose(window);
  EXPECT_EQ(rooster->WaitForExit(), 0) << rooster->Output();
}

TEST_F(RoosterWindow, AWindowMadeTwiceAsLargeShowsTheScreenAtScaleTwoCentredOnBlack) {
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  // A little more than twice the size, so that the centring shows.
  x->Resize(window, 1500, 850);
  std::optional<px::IndexedImage> picture;
  Capture capture;
  ASSERT_TRUE(WaitUntil([&] {
    capture = x->Grab(window);
    picture = PictureAt(capture, 30, 25, 2);
    return picture && ShowsScreen(*picture, menu.View());
  })) << capture.width
      << " x " << capture.height;
  EXPECT_TRUE(BlackAround(capture, 30, 25, 2));
}

// How well a capture shows `reference` laid out at `place` when scaled
// smoothly: every VGA pixel amid eight of its colour shows that colour at its
// centre, and blends between colours show the filtering.
struct SmoothReading {
  int mismatches = 0;
  int blends = 0;
};
SmoothReading ReadSmoothly(const Capture& capture, const platform::window::Placement& place,
                           const px::IndexedImage& reference) {
  SmoothReading reading;
  if (capture.width < place.x + place.width || capture.height < place.y + place.height) {
    reading.mismatches = -1;
    return reading;
  }
  auto at = [&](int x, int y) { return reference[y * px::kImageWidth + x]; };
  for (int y = 1; y + 1 < px::kImageHeight; ++y)
    for (int x = 1; x + 1 < px::kImageWidth; ++x) {
      bool uniform = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) uniform = uniform && at(x + dx, y + dy) == at(x, y);
      if (!uniform) continue;
      const int cx = place.x + static_cast<int>((x + 0.5) * place.width / px::kImageWidth);
      const int cy = place.y + static_cast<int>((y + 0.5) * place.height / px::kImageHeight);
      if (capture.At(cx, cy) != px::kPalette[at(x, y)]) ++reading.mismatches;
    }
  for (int y = place.y; y < place.y + place.height; ++y)
    for (int x = place.x; x < place.x + place.width; ++x)
      if (std::find(px::kPalette.begin(), px::kPalette.end(), capture.At(x, y)) ==
          px::kPalette.end())
        ++reading.blends;
  return reading;
}

// A laptop's screen: twice the picture does not fit, once would fill half.
TEST_F(RoosterWindow, AtALaptopsSizeThePictureFillsTheWidthScaledDownSmoothlyFromTwice) {
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  x->Resize(window, 1366, 768);
  const platform::window::Placement place = platform::window::PlaceImage(1366, 768);
  ASSERT_TRUE(place.smooth);
  px::IndexedImage reference;
  px::Render(menu.View(), {}, reference);
  Capture capture;
  SmoothReading reading;
  ASSERT_TRUE(WaitUntil([&] {
    capture = x->Grab(window);
    reading = ReadSmoothly(capture, place, reference);
    return reading.mismatches == 0 && reading.blends > 0;
  })) << reading.mismatches
      << " VGA pixels amid their own colour show another, " << reading.blends
      << " pixels blend colours";
  EXPECT_GE(10 * place.width, 9 * 1366);
  // Pixel for pixel as SDL's software renderer draws it.
  const std::vector<std::uint32_t> drawn =
      platform::window::SoftwareDrawing(menu.View(), {}, 1366, 768);
  int differing = 0;
  for (int y = 0; y < 768; ++y)
    for (int xx = 0; xx < 1366; ++xx)
      differing += capture.At(xx, y) != (drawn[y * 1366 + xx] & 0xFFFFFF) ? 1 : 0;
  EXPECT_EQ(differing, 0) << "pixels unlike SDL's software drawing";
  // Centred on black: four rows above the picture, five below.
  for (int y : {0, place.y - 1, place.y + place.height, capture.height - 1})
    for (int xx = 0; xx < capture.width; ++xx) ASSERT_EQ(capture.At(xx, y), 0u) << xx << ", " << y;
}

// With no window manager a full screen is asked for and never granted: the
// window keeps its size, and the picture its place.
// SDL's software renderer and its GL one (Mesa's, where there is one; else
// the software one again) lose different parts of such a picture. Mesa's
// processor-drawn GL shows nothing but black in a sanitizer build.
#ifdef ROOSTER_SANITIZED
constexpr const char* kRenderers[] = {""};
#else
constexpr const char* kRenderers[] = {"", "opengl"};
#endif

TEST_F(RoosterWindow, FullScreenNotGrantedLeavesThePictureWhereTheWindowShowsIt) {
  for (const char* renderer : kRenderers) {
    SCOPED_TRACE(std::string("SDL_RENDER_DRIVER=") + renderer);
    if (*renderer) {
      ASSERT_NO_FATAL_FAILURE(StartRooster({{"SDL_RENDER_DRIVER", renderer}}));
    }
    ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
    x->TypeKey(window, "Return", XClient::kAlt);
    // A key after it shows once the full screen has been asked for.
    x->TypeKey(window, "2");
    ASSERT_TRUE(WaitForText(6, "ALGEMEEN   :")) << Shown();
    EXPECT_EQ(x->WindowSize(window), (std::pair<int, int>{720, 400}));
    x->TypeKey(window, "F11");  // back from full screen
    x->TypeKey(window, "Escape");
    ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  }
}

TEST_F(RoosterWindow, CtrlCAndSignalsBreakTheProgramOffWithTheirStatusAsInTheTerminal) {
  struct Case {
    const char* name;
    int signal;  // sent to the program, or 0 for Ctrl+C typed in the window
    int status;
  };
  const Case cases[] = {
      {"Ctrl+C in the window", 0, 128 + SIGINT},
      {"SIGINT (Ctrl-C in the terminal it was started from)", SIGINT, 128 + SIGINT},
      {"SIGTERM", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", SIGHUP, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (rooster->WaitForExit(milliseconds(0))) {
      ASSERT_NO_FATAL_FAILURE(StartRooster());
    }
    ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
    if (c.signal)
      kill(rooster->Pid(), c.signal);
    else
      x->TypeKey(window, "c", XClient::kCtrl);
    EXPECT_EQ(rooster->WaitForExit(), c.status) << rooster->Output();
  }
}

TEST_F(RoosterWindow, AltWithADigitIsAnExtendedKeyTheMenuRejects) {
  ASSERT_TRUE(WaitForScreen(menu.View())) << Shown();
  x->TypeKey(window, "9", XClient::kAlt);
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_FALSE(rooster->WaitForExit(milliseconds(500))) << "Alt+9 ended the program";
  x->TypeKey(window, "9");
  EXPECT_EQ(rooster->WaitForExit(), 0) << rooster->Output();
}

// Started without a terminal (from a desktop's menu), the program opens its
// window unless told to use the terminal.
TEST(RoosterFrontEndChoice, WithoutATerminalTheWindowUnlessTheTerminalIsAskedFor) {
  VirtualDisplay display(1600, 1000);
  ASSERT_TRUE(display.Running());
  XClient x(display.Name());
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool window;
  };
  const Case cases[] = {
      {"neither option", {}, true},
      {"--window", {"--window", "--mono"}, true},
      {"--terminal", {"--terminal"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess rooster(ROOSTER_BINARY, c.arguments, Environment(display.Name()));
    if (c.window) {
      EXPECT_TRUE(WaitUntil([&] { return x.FindWindow(kTitle, rooster.Pid()) != 0; }))
          << rooster.Output();
    } else {
      EXPECT_EQ(rooster.WaitForExit(), 1);
      EXPECT_EQ(
          rooster.Output(),
          "rooster: Er is hier geen terminal om in te spelen: start het spel in een terminal, "
          "of met --venster in een eigen venster.\n");
    }
  }
}

// A display on this machine's TCP port where nothing listens.
std::string RefusedTcpDisplay() {
  for (int number = 400; number < 500; ++number) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool refused =
        connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        errno == ECONNREFUSED;
    close(probe);
    if (refused) return "127.0.0.1:" + std::to_string(number);
  }
  return "127.0.0.1:499";
}

// Where no window can open, the program says why in one line and exits with
// status 1. Where no display answers, SDL falls back to a driver that draws
// nowhere when it may choose its own; the program must not take that for a
// window.
TEST(RoosterWithoutDisplay, SaysWhyInOneLineAndExitsWithStatusOne) {
  VirtualDisplay display(1024, 768);
  ASSERT_TRUE(display.Running());
  const std::string runtime =
      rooster::testing::MakeTemporaryFolder("rooster-runtime");  // no Wayland there
  ASSERT_FALSE(runtime.empty());
  constexpr char kNoScreen[] = "rooster: Er is geen beeldscherm";
  constexpr char kTerminalOnly[] = "rooster: Er is hier geen terminal om in te spelen";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string display;
    std::string videoDriver;  // empty: SDL chooses
    std::string message;
  };
  const Case cases[] = {
      {"--window, no display", {"--window"}, "", "", kNoScreen},
      {"--window, no display, x11", {"--window"}, "", "x11", kNoScreen},
      {"--window, refused", {"--window"}, RefusedTcpDisplay(), "", kNoScreen},
      {"--window, a screen the server lacks", {"--window"}, display.Name() + ".9", "", kNoScreen},
      {"--window, garbage", {"--window"}, "}{:x.y", "", kNoScreen},
      {"neither option, a dead server", {}, ":987", "", kTerminalOnly},
      {"neither option, a dead server, x11", {}, ":987", "x11", kTerminalOnly},
      {"neither option, no display, x11", {}, "", "x11", kTerminalOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(", DISPLAY=") + c.display);
    std::map<std::string, std::string> environment = Environment(c.display, c.videoDriver);
    environment["XDG_RUNTIME_DIR"] = runtime;
    ChildProcess rooster(ROOSTER_BINARY, c.arguments, environment);
    const std::optional<int> status = rooster.WaitForExit(milliseconds(10000));
    if (!status) {
      ADD_FAILURE() << "still running after 10 s, its window nowhere";
      continue;
    }
    EXPECT_EQ(*status, 1);
    const std::string output = rooster.Output();
    EXPECT_EQ(output.rfind(c.message, 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  rmdir(runtime.c_str());
}

}  // namespace
}  // namespace rooster::window_test
