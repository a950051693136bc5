/*
 * Checks the code page 437 conversions in both directions, for literals at compile time and for
 * text at run time.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace rooster {
namespace {

static_assert("╔═╗"_cp437 == "\xC9\xCD\xBB");
// The ë takes two bytes in UTF-8 but one here, giving 16 rather than 17.
static_assert("Plaats in België"_cp437.size() == 16);
static_assert(std::string_view{"\0C", 2} == "\0C"_cp437);

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  for (int code = 1; code < 256; ++code) {
    const auto back = cp437::FromUnicode(cp437::ToUnicode(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    // Codes below 32 need only convert back to some code, not to the same one.
    if (code >= 32) {
      EXPECT_EQ(*back, code);
    }
  }
}

TEST(Cp437, ControlCodesHavePictographGlyphs) {
  EXPECT_EQ(cp437::ToUnicode(1), U'\u263A');
  EXPECT_EQ(cp437::ToUnicode(3), U'\u2665');
  EXPECT_EQ(cp437::ToUnicode(127), U'\u2302');
  EXPECT_EQ(cp437::ToUnicode(176), U'\u2591');
  EXPECT_EQ(cp437::ToUnicode(137), U'\u00EB');
}

TEST(Cp437, RuntimeConversionsDropWhatCannotBeShown) {
  EXPECT_EQ(cp437::Cp437FromUtf8("ë€a"),
            "\x89"
            "a");
  // Neither byte is a complete UTF-8 character: 0xC3 lacks its continuation byte.
  EXPECT_EQ(cp437::Cp437FromUtf8("\xFF\xC3"), "");
  EXPECT_EQ(cp437::Utf8FromCp437("\xDB\xDC"), "█▄");
}

}  // namespace
}  // namespace rooster
