// Which of SDL's video drivers the window accepts.
#include "platform/window/window_session.h"

#include <gtest/gtest.h>

namespace rooster::platform::window {
namespace {

// Each row pairs the driver in use with the drivers asked for. Requests match whole names between
// commas, whatever their case: "wayland,offscreen" admits offscreen, but "offscreenx" and a lone
// "," do not.
TEST(ShowsWindows, DriversThatDrawNowhereOnlyWhenAskedFor) {
  struct Case {
    const char* driver;
    const char* asked;
    bool expected;
  };
  const Case cases[] = {
      {"x11", "", true},
      {"wayland", "", true},
      {"kmsdrm", "", true},
      {"offscreen", "", false},  // SDL's own choice where no display answers
      {"dummy", "", false},
      {"evdev", "", false},
      {"offscreen", "x11", false},
      {"x11", "x11", true},
      {"dummy", "dummy", true},
      {"offscreen", "OFFSCREEN", true},
      {"offscreen", "wayland,offscreen", true},
      {"offscreen", "offscreen,x11", true},
      {"offscreen", "offscreenx", false},
      {"offscreen", ",", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    // All rows share one expectation, so the trace tells which failed, such as offscreen asked
    // ','.
    SCOPED_TRACE(std::string(c.driver) + " asked '" + c.asked + "'");
    EXPECT_EQ(ShowsWindows(c.driver, c.asked), c.expected);
  }
}

}  // namespace
}  // namespace rooster::platform::window
