// The one failure a window front end reports to the program's entry: no
// window could be opened.
#pragma once

#include <stdexcept>

namespace rooster::platform::window {

// The message is one line, fit to show the user.
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace rooster::platform::window
