// A virtual X server for the window tests, and what a user does with a
// window on it: find it, look at it, type at it, resize it, close it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

struct _XDisplay;

namespace rooster::window_test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Generous, for a loaded machine; waits end as soon as their condition holds.
inline constexpr milliseconds kPatience{30000};

// Xvfb on a display number it picks itself, stopped when this goes.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Running() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The program under test runs as the other tests' programs without a terminal do.
using pty::ChildProcess;

// 0xRRGGBB pixels of a window, row by row.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // The mapped top-level window with this title, of the process `pid` if
  // given (a window of a program that just ended may linger a moment); 0 when none.
  unsigned long FindWindow(const std::string& title, pid_t pid = 0);
  std::pair<int, int> WindowSize(unsigned long window);
  // The title as the window manager shows it (_NET_WM_NAME, UTF-8); "" when none.
  std::string WindowTitle(unsigned long window);
  Capture Grab(unsigned long window);
  enum Modifier { kShift = 1, kCtrl = 2, kAlt = 4 };
  // Presses and releases the key of an X keysym name ("2", "Escape", "j"),
  // with the modifiers (Modifier bits) held.
  void TypeKey(unsigned long window, const std::string& keysymName, int modifiers = 0);
  // Moves the window to the screen's top left corner as well.
  void Resize(unsigned long window, int width, int height);
  // What a window manager sends when the user clicks the close button.
  void AskToClose(unsigned long window);
  // How often a top-level window was mapped since this client connected.
  int TopLevelMaps();

 private:
  ::_XDisplay* display_ = nullptr;
  int topLevelMaps_ = 0;
};

// Polls `condition` every `step` until it holds or `patience` runs out.
bool WaitUntil(const std::function<bool()>& condition, milliseconds patience = kPatience,
               milliseconds step = milliseconds(20));

}  // namespace rooster::window_test
