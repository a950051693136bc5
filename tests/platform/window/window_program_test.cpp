// The real program in a window on a virtual X server, driven as a user
// drives it: keys typed through the X server, the window's pixels read back
// as the screen they show.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/window/window_frontend.h"
#include "screen/title_screen.h"
#include "shell/menu.h"
#include "shell/program.h"
#include "support/test_console.h"
#include "vga_reading.h"
#include "x_display.h"

namespace rooster::window_test {
namespace {

namespace px = platform::pixels;

constexpr char kTitle[] = "Rooster Raadselspel";

// For the program under test. Mesa's GL driver and D-Bus, which SDL loads,
// keep memory to the end and are unloaded before the leak check can name
// them; the front end's own memory is leak-checked in its unit tests.
// The record of games goes to a folder of the test program's own.
std::string StateHome() {
  static const std::string folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "rooster-state-XXXXXX").string();
    return mkdtemp(name.data()) ? name : std::string("/nonexistent/rooster-test-state");
  }();
  return folder;
}

std::map<std::string, std::string> Environment(const std::string& display) {
  return {{"DISPLAY", display},
          {"WAYLAND_DISPLAY", ""},
          {"SDL_VIDEODRIVER", "x11"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"LSAN_OPTIONS", "detect_leaks=0"},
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

  void StartRooster(std::vector<std::string> arguments = {"--window"}) {
    rooster.reset();
    window = 0;
    rooster =
        std::make_unique<ChildProcess>(ROOSTER_BINARY, arguments, Environment(display->Name()));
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
  ASSERT_NO_FATAL_FAILURE(StartRooster({"--window", "--silent", "--puzzle", "4711"}));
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
      EXPECT_EQ(rooster.Output(), "rooster: Dit spel speelt alleen in een terminal.\n");
    }
  }
}

// Where no window can open, the program says why in one line.
TEST(RoosterWithoutDisplay, SaysWhyInOneLineAndExitsWithStatusOne) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string display;
    std::string message;
  };
  const Case cases[] = {
      {"--window without a display", {"--window"}, "", "rooster: Er is geen beeldscherm"},
      {"neither option, display unreachable", {}, ":987", "rooster: Dit spel speelt alleen in"},
      {"neither option, no display", {}, "", "rooster: Dit spel speelt alleen in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess rooster(ROOSTER_BINARY, c.arguments, Environment(c.display));
    EXPECT_EQ(rooster.WaitForExit(), 1);
    const std::string output = rooster.Output();
    EXPECT_EQ(output.rfind(c.message, 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
}

}  // namespace
}  // namespace rooster::window_test
