#pragma once

namespace rooster::platform {

// Points standard error at /dev/null while it exists, and back after. Output
// there is what libraries print on their own (the sound stack's complaints
// about missing devices), which must not land on the game's screen.
class QuietStandardError {
 public:
  enum class When { kAlways, kOnlyIfTerminal };
  explicit QuietStandardError(When when);
  ~QuietStandardError() { Restore(); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

  void Restore();

 private:
  int saved_ = -1;
};

}  // namespace rooster::platform
