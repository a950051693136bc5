// Figures of the game in a window on a virtual X server, for
// scripts/window-figures.sh: start to first frame, CPU while idle at the
// menu, in the entry field and in the check state filling a 1920 x 1080
// screen, the time to render a frame, key to frame, and the share of the
// screen the picture fills at 1920 x 1080 and 1366 x 768, with screenshots
// of both; beside them the same figures of the floor program
// (window_floor), the least a program can do to show a blinking screen.
// Not a test.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pixels/png_writer.h"
#include "platform/window/window_frontend.h"
#include "screen/title_screen.h"
#include "shell/menu.h"
#include "shell/program.h"
#include "support/temporary_folder.h"
#include "support/test_console.h"
#include "vga_reading.h"
#include "x_display.h"

namespace rw = rooster::window_test;
namespace px = rooster::platform::pixels;
using rw::Clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU time of every thread of the process, in nanoseconds, as the scheduler counts it.
long long CpuNanoseconds(pid_t pid) {
  long long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long running = 0;
    if (schedstat >> running) total += running;
  }
  return total;
}

// Context switches of every thread of the process: how often it woke.
long Wakeups(pid_t pid) {
  long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.find("ctxt_switches:") != std::string::npos)
        total += std::stol(line.substr(line.find(':') + 1));
  }
  return total;
}

struct Menu {
  rooster::testing::TestConsole reference;
  rooster::ScreenImage cells{};
  Menu() {
    rooster::Program program(reference.console);
    rooster::DrawTitleScreen(reference.console);
    reference.Script({"9"});
    rooster::ShowMainMenu(program);
    reference.console.ReadScreenCells(cells);
  }
  rooster::platform::ScreenView View() const {
    const rooster::Console& c = reference.console;
    return {cells, c.CursorRow(), c.CursorColumn(), c.CursorVisible()};
  }
};

// The box of everything that is not black in a capture, as shares of the
// capture's width and height.
std::pair<double, double> PictureShare(const rw::Capture& capture) {
  int left = capture.width, right = -1, top = capture.height, bottom = -1;
  for (int y = 0; y < capture.height; ++y)
    for (int x = 0; x < capture.width; ++x)
      if (capture.At(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {0, 0};
  return {(right - left + 1) * 1.0 / capture.width, (bottom - top + 1) * 1.0 / capture.height};
}

void WritePng(const rw::Capture& capture, const std::string& path) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(capture.pixels.size() * 4);
  for (const std::uint32_t pixel : capture.pixels)
    for (const int shift : {16, 8, 0, -1})
      rgba.push_back(shift < 0 ? 0xFF : static_cast<std::uint8_t>(pixel >> shift));
  if (px::WriteBinaryFile(path, px::EncodeRgbaPng(capture.width, capture.height, rgba)))
    std::printf("  screenshot: %s\n", path.c_str());
}

// The window filling the whole screen: its own full-screen key (F11) where a
// window manager makes it so, else resized to the screen, as a window
// manager would.
rw::Capture FillScreen(rw::XClient& x, unsigned long window, int width, int height,
                       bool windowManager) {
  if (windowManager)
    x.TypeKey(window, "F11");
  else
    x.Resize(window, width, height);
  rw::Capture capture;
  rw::WaitUntil([&] {
    capture = x.Grab(window);
    return capture.width == width && capture.height == height && PictureShare(capture).first > 0.5;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return x.Grab(window);
}

// Back to the window it was.
void LeaveFullScreen(rw::XClient& x, unsigned long window, int width, int height,
                     bool windowManager) {
  if (windowManager)
    x.TypeKey(window, "F11");
  else
    x.Resize(window, width, height);
  rw::WaitUntil([&] {
    const rw::Capture capture = x.Grab(window);
    return capture.width == width && capture.height == height;
  });
}

void PrintShare(const char* where, const rw::Capture& capture) {
  const auto [width, height] = PictureShare(capture);
  std::printf("picture %s: its colours span %.1f %% of the width and %.1f %% of the height\n",
              where, 100 * width, 100 * height);
  const auto place = rooster::platform::window::PlaceImage(capture.width, capture.height);
  std::printf("  (this build lays it out at %d x %d, %s from %dx: %.1f %% x %.1f %%)\n",
              place.width, place.height, place.smooth ? "scaled down smoothly" : "whole scale",
              place.scale, 100.0 * place.width / capture.width,
              100.0 * place.height / capture.height);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// What a process holds at most, and its threads now.
struct Memory {
  double peakMegabytes = 0;
  int threads = 0;
};
Memory MemoryOf(pid_t pid) {
  Memory memory;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) memory.peakMegabytes = std::stol(line.substr(6)) / 1024.0;
    if (line.rfind("Threads:", 0) == 0) memory.threads = std::stoi(line.substr(8));
  }
  return memory;
}

// CPU over 10 s idle, after a second to settle: milliseconds, and wake-ups a second.
struct Idle {
  double cpuMilliseconds = 0;
  double wakeupsPerSecond = 0;
};
Idle MeasureIdle(pid_t pid) {
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long long cpuBefore = CpuNanoseconds(pid);
  const long wakeupsBefore = Wakeups(pid);
  const auto idleStart = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const double idleSeconds = Seconds(Clock::now() - idleStart);
  return {(CpuNanoseconds(pid) - cpuBefore) / 1e6 * 10 / idleSeconds,
          (Wakeups(pid) - wakeupsBefore) / idleSeconds};
}

void PrintIdle(const std::string& where, const Idle& idle) {
  std::printf(
      "idle %s: CPU %.0f ms per 10 s (%.2f %% of a core), its threads woke %.1f times a "
      "second\n",
      where.c_str(), idle.cpuMilliseconds, idle.cpuMilliseconds / 100, idle.wakeupsPerSecond);
}

bool ShowsAnything(const rw::Capture& capture) { return PictureShare(capture).first > 0; }

// Until the window titled `title` (of `pid` where given) shows anything,
// looking every millisecond so that the figures time the program, not the
// looking; `window` is the window once found.
bool WaitForFirstFrame(rw::XClient& x, unsigned long& window, const std::string& title,
                       pid_t pid = 0) {
  return rw::WaitUntil(
      [&] {
        if (!window) window = x.FindWindow(title, pid);
        return window && ShowsAnything(x.Grab(window));
      },
      rw::kPatience, std::chrono::milliseconds(1));
}

// The floor program for one kind of blinking, its window filling the screen.
struct FloorFigures {
  Idle idle;
  Memory memory;
};
FloorFigures MeasureFloor(const std::string& mode, const std::string& display, int width,
                          int height, bool windowManager) {
  FloorFigures figures;
  rw::XClient x(display);
  rw::ChildProcess floor(ROOSTER_WINDOW_FLOOR, {mode},
                         {{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}});
  unsigned long window = 0;
  WaitForFirstFrame(x, window, "rooster floor");
  if (!window) return figures;
  FillScreen(x, window, width, height, windowManager);
  figures.idle = MeasureIdle(floor.Pid());
  figures.memory = MemoryOf(floor.Pid());
  x.AskToClose(window);
  floor.WaitForExit();
  return figures;
}

// Start to the first frame shown, the median of five starts of a program
// that is then ended.
double MedianStart(const std::string& display, const std::string& program,
                   const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment,
                   const std::string& title) {
  rw::XClient x(display);
  std::vector<double> starts;
  for (int run = 0; run < 5; ++run) {
    const auto started = Clock::now();
    rw::ChildProcess child(program, arguments, environment);
    unsigned long window = 0;
    if (!WaitForFirstFrame(x, window, title, child.Pid())) continue;
    starts.push_back(1000 * Seconds(Clock::now() - started));
    child.Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return starts.empty() ? 0 : Median(starts);
}

void PrintRatio(const char* figure, double rooster, double floor, const char* unit) {
  std::printf("  %-58s %8.0f %-3s %8.0f %-3s %6.1fx\n", figure, rooster, unit, floor, unit,
              floor > 0 ? rooster / floor : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : ROOSTER_BINARY;
  const std::string shots = argc > 2 ? argv[2] : ".";
  const Menu menu;

  // Rendering alone, in this process.
  {
    px::IndexedImage indexed;
    std::vector<std::uint32_t> argb;
    constexpr int kFrames = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      px::Render(menu.View(), {i % 2 == 0, i % 4 < 2}, indexed);
      px::ToArgb(indexed, argb);
    }
    std::printf("render a whole frame (720x400, indices and ARGB): %.3f ms\n",
                1000 * Seconds(Clock::now() - start) / kFrames);
  }

  constexpr int kWide = 1920;
  constexpr int kHigh = 1080;
  rw::VirtualDisplay display(kWide, kHigh);
  if (!display.Running()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  rw::XClient x(display.Name());
  // A window manager, as on a desktop: it decorates, places and maps windows.
  std::optional<rw::ChildProcess> windowManager;
  if (std::filesystem::exists("/usr/bin/openbox")) {
    windowManager.emplace("/usr/bin/openbox", std::vector<std::string>{},
                          std::map<std::string, std::string>{{"DISPLAY", display.Name()}});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::printf("window manager: openbox\n");
  } else {
    std::printf("window manager: none (openbox is not installed)\n");
  }
  const std::string stateHome = rooster::testing::MakeTemporaryFolder("rooster-figures-");
  const auto started = Clock::now();
  std::map<std::string, std::string> environment{
      {"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", "x11"}, {"XDG_STATE_HOME", stateHome}};
  // SDL's own settings for other ways of drawing, passed on to try them.
  for (const char* name : {"SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"})
    if (const char* value = std::getenv(name)) {
      environment[name] = value;
      std::printf("%s=%s\n", name, value);
    }
  // One puzzle every time, so that every run shows the same screens.
  rw::ChildProcess rooster(binary, {"--window", "--silent", "--puzzle", "4711"}, environment);
  unsigned long window = 0;
  auto picture = [&]() -> std::optional<px::IndexedImage> {
    const rw::Capture capture = x.Grab(window);
    const auto place = rooster::platform::window::PlaceImage(capture.width, capture.height);
    return rw::PictureAt(capture, place.x, place.y, place.scale);
  };
  // Looks every millisecond, so that the figures measure the program, not the looking.
  auto shows = [&](const std::function<bool(const px::IndexedImage&)>& test) {
    return rw::WaitUntil(
        [&] {
          if (!window) window = x.FindWindow("Rooster Raadselspel");
          if (!window) return false;
          const auto shown = picture();
          return shown && test(*shown);
        },
        rw::kPatience, std::chrono::milliseconds(1));
  };
  auto atMenu = [&](const px::IndexedImage& p) { return rw::ShowsScreen(p, menu.View()); };
  auto atInstructions = [&](const px::IndexedImage& p) {
    return rw::RowText(p, 6).find("ALGEMEEN") != std::string::npos;
  };
  WaitForFirstFrame(x, window, "Rooster Raadselspel");
  const double firstFrame = 1000 * Seconds(Clock::now() - started);
  std::printf("start to the first frame shown: %.0f ms\n", firstFrame);
  if (!shows(atMenu)) {
    std::fprintf(stderr, "the menu never showed:\n%s\n", rooster.Output().c_str());
    return 1;
  }
  std::printf("start to the first frame of the menu shown: %.0f ms\n",
              1000 * Seconds(Clock::now() - started));

  PrintIdle("at the menu", MeasureIdle(rooster.Pid()));

  std::vector<double> keyToFrame;
  for (int i = 0; i < 10; ++i) {
    const bool toInstructions = i % 2 == 0;
    rw::WaitUntil([&] { return false; }, std::chrono::milliseconds(200));  // let it settle
    const auto typed = Clock::now();
    x.TypeKey(window, toInstructions ? "2" : "Escape");
    if (!shows(toInstructions ? std::function<bool(const px::IndexedImage&)>(atInstructions)
                              : std::function<bool(const px::IndexedImage&)>(atMenu))) {
      std::fprintf(stderr, "no frame after the key\n");
      return 1;
    }
    keyToFrame.push_back(1000 * Seconds(Clock::now() - typed));
  }
  std::printf(
      "key to frame (menu <-> instructions, %zu keys, including a capture): median "
      "%.1f ms, worst %.1f ms\n",
      keyToFrame.size(), Median(keyToFrame),
      *std::max_element(keyToFrame.begin(), keyToFrame.end()));
  // The entry field's cursor blinks: a frame every 8/70 s.
  x.TypeKey(window, "1");
  const bool atGame = shows([&](const px::IndexedImage& p) {
    return rw::RowText(p, 6).find("Strafpunten :") != std::string::npos;
  });
  rw::WaitUntil([&] { return false; }, std::chrono::milliseconds(300));
  x.TypeKey(window, "1");
  rw::WaitUntil([&] { return false; }, std::chrono::milliseconds(300));
  const auto [openWidth, openHeight] = x.WindowSize(window);
  Idle entryIdle;
  Idle checkIdle;
  Memory memory;
  if (atGame) {
    PrintIdle("in the entry field, its cursor blinking, the window at " +
                  std::to_string(openWidth) + " x " + std::to_string(openHeight),
              MeasureIdle(rooster.Pid()));
    FillScreen(x, window, kWide, kHigh, windowManager.has_value());
    entryIdle = MeasureIdle(rooster.Pid());
    PrintIdle("in the entry field, its cursor blinking, the window filling 1920 x 1080", entryIdle);
  }
  LeaveFullScreen(x, window, openWidth, openHeight, windowManager.has_value());
  x.TypeKey(window, "Home");  // leaves the entry field
  rw::WaitUntil([&] { return false; }, std::chrono::milliseconds(300));
  // The check of an empty grid: 21 cells blink until a key is pressed.
  x.TypeKey(window, "F9");
  const bool atCheck = atGame && shows([&](const px::IndexedImage& p) {
                         return rw::RowText(p, 18).find("Druk op een toets") != std::string::npos;
                       });
  if (!atCheck) std::fprintf(stderr, "the check never showed\n");
  if (atCheck) {
    const rw::Capture full = FillScreen(x, window, kWide, kHigh, windowManager.has_value());
    checkIdle = MeasureIdle(rooster.Pid());
    PrintIdle("in the check state (21 cells blinking), the window filling 1920 x 1080", checkIdle);
    PrintShare("filling 1920 x 1080", full);
    WritePng(full, shots + "/window-check-1920x1080.png");
    memory = MemoryOf(rooster.Pid());
    std::printf("peak memory after a full-screen game: %.1f MB, %d threads\n", memory.peakMegabytes,
                memory.threads);
    LeaveFullScreen(x, window, openWidth, openHeight, windowManager.has_value());
    PrintIdle("in the check state (21 cells blinking), the window at " + std::to_string(openWidth) +
                  " x " + std::to_string(openHeight),
              MeasureIdle(rooster.Pid()));
    x.TypeKey(window, "space");  // ends the check
    rw::WaitUntil([&] { return false; }, std::chrono::milliseconds(300));
  }
  x.TypeKey(window, "Escape");  // the abort question
  rw::WaitUntil([&] { return false; }, std::chrono::milliseconds(300));
  x.TypeKey(window, "j", rw::XClient::kShift);
  shows(atMenu);
  x.TypeKey(window, "9");
  const auto status = rooster.WaitForExit();
  std::printf("exit status after \"9\": %d\n", status ? *status : -1);

  // Start-up again, five times each, beside the floor's.
  const double roosterStart =
      MedianStart(display.Name(), binary, {"--window", "--silent", "--puzzle", "4711"}, environment,
                  "Rooster Raadselspel");
  const double floorStart =
      MedianStart(display.Name(), ROOSTER_WINDOW_FLOOR, {"check"},
                  {{"DISPLAY", display.Name()}, {"SDL_VIDEODRIVER", "x11"}}, "rooster floor");
  std::filesystem::remove_all(stateHome);

  // The least a program can do, on the same screen in the same run.
  const FloorFigures floorCheck =
      MeasureFloor("check", display.Name(), kWide, kHigh, windowManager.has_value());
  const FloorFigures floorEntry =
      MeasureFloor("entry", display.Name(), kWide, kHigh, windowManager.has_value());
  std::printf("beside the floor (a program that only shows both phases, drawn once):\n");
  std::printf("  %-58s %12s %12s %7s\n", "", "rooster", "floor", "ratio");
  PrintRatio("full screen, check state, CPU per 10 s", checkIdle.cpuMilliseconds,
             floorCheck.idle.cpuMilliseconds, "ms");
  PrintRatio("full screen, entry field, CPU per 10 s", entryIdle.cpuMilliseconds,
             floorEntry.idle.cpuMilliseconds, "ms");
  PrintRatio("peak memory in a full-screen game", memory.peakMegabytes,
             std::max(floorCheck.memory.peakMegabytes, floorEntry.memory.peakMegabytes), "MB");
  PrintRatio("threads", memory.threads, floorCheck.memory.threads, "");
  PrintRatio("window start to first frame (median of 5)", roosterStart, floorStart, "ms");
  std::printf("  (rooster's peak memory: %.1f MB with %d threads)\n", memory.peakMegabytes,
              memory.threads);
  windowManager.reset();

  // A laptop's screen.
  rw::VirtualDisplay laptop(1366, 768);
  rw::XClient onLaptop(laptop.Name());
  environment["DISPLAY"] = laptop.Name();
  rw::ChildProcess small(binary, {"--window", "--silent"}, environment);
  unsigned long smallWindow = 0;
  if (rw::WaitUntil([&] {
        smallWindow = onLaptop.FindWindow("Rooster Raadselspel");
        return smallWindow != 0;
      })) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const rw::Capture full = FillScreen(onLaptop, smallWindow, 1366, 768, false);
    PrintShare("filling 1366 x 768", full);
    WritePng(full, shots + "/window-menu-1366x768.png");
    onLaptop.TypeKey(smallWindow, "9");
    small.WaitForExit();
  }
  return 0;
}
