/*
 * Runs raw terminal replies through ReadMetaModeAnswers, then hands the same result to
 * ShouldSetMetaSendsEscape, so each row checks both the parsing and the decision drawn from it.
 */
#include "platform/terminal/meta_key_mode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rooster::platform {
namespace {

TEST(MetaModeAnswers, TheReportedStateAndTheKeysTypedAmongTheAnswers) {
  struct Case {
    const char* what;
    std::string bytes;
    // The digit after "1036;"; nullopt when no report for that mode came, unlike a reported 0.
    std::optional<int> state;
    // Needs the whole attributes reply, with or without a mode report before it.
    bool complete;
    // What remains once whole replies are cut out; an unfinished one stays in.
    std::string typed;
    // Only state 2 gives true, even while the attributes are incomplete.
    bool set;
  };
  const Case cases[] = {
      {"xterm and mlterm: reset", "\x1B[?1036;2$y\x1B[?64;1;2c", 2, true, "", true},
      {"set already", "\x1B[?1036;1$y\x1B[?64c", 1, true, "", false},
      {"not known (VTE)", "\x1B[?1036;0$y\x1B[?65;1c", 0, true, "", false},
      {"no report, only the attributes", "\x1B[?6c", std::nullopt, true, "", false},
      {"keys before, between and after", "a\x1B[?1036;2$yb\x1B[?1;2cc", 2, true, "abc", true},
      {"the attributes still arriving", "\x1B[?1036;2$y\x1B[?6", 2, false, "\x1B[?6", true},
      {"a key that is a sequence", "\x1B[A\x1B[?1036;2$y\x1B[?6c", 2, true, "\x1B[A", true},
      {"another mode's report", "\x1B[?1034;2$y\x1B[?6c", std::nullopt, true, "", false},
      {"nothing yet", "", std::nullopt, false, "", false},
  };
  for (const Case& c : cases) {
    const MetaModeAnswers answers = ReadMetaModeAnswers(c.bytes);
    EXPECT_EQ(answers.state, c.state) << c.what;
    EXPECT_EQ(answers.complete, c.complete) << c.what;
    EXPECT_EQ(answers.typed, c.typed) << c.what;
    EXPECT_EQ(ShouldSetMetaSendsEscape(answers), c.set) << c.what;
  }
}

}  // namespace
}  // namespace rooster::platform
