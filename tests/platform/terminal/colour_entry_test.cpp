/*
 * Checks the decision which colours to add to a terminal's terminfo entry, and the entry source
 * text that adds them. The first half runs a table of terminals and user wishes through
 * ColoursToAdd. The second half searches the text from ColourEntrySource for the capabilities that
 * must and must not be in it, and checks the inputs that give no text at all.
 */
#include "platform/terminal/colour_entry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace rooster::platform {
namespace {

// The plain eight-colour form: colour 4 gives ESC [34m.
constexpr const char* kAnsi = "\033[3%p1%dm";
// Three ranges in one terminfo conditional: 4 gives 34, 12 gives 94 (9, then 12 - 8), and 200
// gives 38;5;200.
constexpr const char* k256 = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";

struct AddCase {
  const char* why;
  EntryColourFacts facts;
  ColourWishes wishes;
  AddedColours expected;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.why; }

class Adding : public ::testing::TestWithParam<AddCase> {};

TEST_P(Adding, TheColoursTheTerminalTakesAndTheEntryLacks) {
  // Compared as int so that a failure prints numbers.
  EXPECT_EQ(static_cast<int>(ColoursToAdd(GetParam().facts, GetParam().wishes)),
            static_cast<int>(GetParam().expected));
}

// Bright colours are added to an eight-colour entry only when its setaf is the plain form and the
// third fact holds; a setaf that computes 30 + colour is left alone although it sends the same
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Terminals, Adding,
    ::testing::Values(
        AddCase{"COLORTERM on a palette entry (VTE, konsole, qterminal)",
                {256, false, true, k256},
                {true, true, true},
                AddedColours::kDirect},
        AddCase{"Tc in the entry (kitty)", {256, true, false, k256}, {}, AddedColours::kDirect},
        AddCase{"a direct entry of its own (xterm-direct)",
                {1 << 24, true, true, "\033[38:2::%p1%dm"},
                {},
                AddedColours::kDirect},
        AddCase{"256 colours without a word of 24-bit",
                {256, false, true, k256},
                {},
                AddedColours::kNone},
        AddCase{"the theme's colours wanted",
                {256, true, true, k256},
                {true, false, true},
                AddedColours::kNone},
        AddCase{
            "monochrome wanted", {256, true, true, k256}, {false, true, true}, AddedColours::kNone},
        AddCase{"no colours in the entry",
                {0, false, false, ""},
                {true, true, true},
                AddedColours::kNone},
        AddCase{"xterm's eight", {8, false, true, kAnsi}, {}, AddedColours::kBright},
        AddCase{"eight, theme wanted",
                {8, false, true, kAnsi},
                {true, false, false},
                AddedColours::kBright},
        AddCase{"eight, no XTerm (the Linux console)",
                {8, false, false, kAnsi},
                {},
                AddedColours::kNone},
        AddCase{"eight, another setaf",
                {8, false, true, "\033[%p1%{30}%+%dm"},
                {},
                AddedColours::kNone}));

TEST(ColourEntrySource, BuildsOnTheTerminalsEntryWithOnlyColoursChanged) {
  const std::optional<std::string> direct = ColourEntrySource("xterm-kitty", AddedColours::kDirect);
  ASSERT_TRUE(direct);
  // rfind from position 0 tests for a prefix: the entry's own name must come first.
  EXPECT_EQ(direct->rfind("rooster-direct|", 0), 0u) << *direct;
  // every colour in the semicolon form, never the colon form some terminals misread
  EXPECT_NE(direct->find("setaf=\\E[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,"),
            std::string::npos)
      << *direct;
  EXPECT_NE(direct->find("setab=\\E[48;2;"), std::string::npos) << *direct;
  EXPECT_EQ(direct->find(':'), std::string::npos) << *direct;
  EXPECT_NE(direct->find("colors#0x1000000"), std::string::npos) << *direct;
  // In terminfo source, capabilities set before use= win over the ones it brings in, so the rest
  // stays the terminal's own.
  EXPECT_NE(direct->find("\tuse=xterm-kitty,\n"), std::string::npos) << *direct;

  const std::optional<std::string> bright = ColourEntrySource("xterm", AddedColours::kBright);
  ASSERT_TRUE(bright);
  EXPECT_EQ(bright->rfind("rooster-16color|", 0), 0u) << *bright;
  EXPECT_NE(bright->find("colors#16,"), std::string::npos) << *bright;
  EXPECT_NE(bright->find("setaf=\\E[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m,"), std::string::npos)
      << *bright;
  EXPECT_EQ(bright->find("setab"), std::string::npos) << "backgrounds stay the entry's";
}

// The type is written into the source after use=, where a comma ends a field and a newline or |
// has a meaning too, so such a type gives no source.
TEST(ColourEntrySource, NoSourceForATypeThatWouldBreakItsLines) {
  for (const char* type : {"", "x,\n\tsetaf=\\E[5m", "a b", "x|y", "../../etc/x", "x=1"})
    EXPECT_FALSE(ColourEntrySource(type, AddedColours::kDirect)) << ::testing::PrintToString(type);
  // A good type does not help when there is nothing to add.
  EXPECT_FALSE(ColourEntrySource("xterm", AddedColours::kNone));
}

}  // namespace
}  // namespace rooster::platform
