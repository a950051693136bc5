#include "platform/terminal/cell_look.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

namespace rooster::platform {
namespace {

TEST(TerminalColour, PcOrderBecomesTerminalOrder) {
  // PC: black blue green cyan red magenta brown light-grey; terminal: black red green yellow blue
  // magenta cyan white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

struct LookCase {
  std::uint8_t attribute;
  ColourDepth depth;
  CellLook expected;
};

void PrintTo(const LookCase& c, std::ostream* os) {
  const char* const depths[] = {"monochrome", "eight colours", "sixteen colours"};
  *os << "attribute " << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
      << static_cast<int>(c.attribute) << std::dec << " in " << depths[static_cast<int>(c.depth)];
}

class Looks : public ::testing::TestWithParam<LookCase> {};

TEST_P(Looks, FollowTheDisplay) {
  EXPECT_EQ(LookOf(GetParam().attribute, GetParam().depth), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, Looks,
    ::testing::Values(
        // sixteen colours: bright foregrounds as colours 8-15, never bold
        LookCase{0x1F, ColourDepth::kSixteen, {15, 4, false, false}},
        LookCase{0x6E, ColourDepth::kSixteen, {11, 3, false, false}},
        LookCase{0x07, ColourDepth::kSixteen, {7, 0, false, false}},
        LookCase{0x48, ColourDepth::kSixteen, {8, 1, false, false}},
        // eight colours: bright through bold
        LookCase{0x1F, ColourDepth::kEight, {7, 4, true, false}},
        LookCase{0x16, ColourDepth::kEight, {3, 4, false, false}},
        LookCase{0x79, ColourDepth::kEight, {4, 7, true, false}},
        // the blink bit plays no part in the look
        LookCase{0x9F, ColourDepth::kSixteen, {15, 4, false, false}},
        // monochrome: light grey background reversed, bright bold, nothing else
        LookCase{0x70, ColourDepth::kNone, {-1, -1, false, true}},
        LookCase{0x0F, ColourDepth::kNone, {-1, -1, true, false}},
        LookCase{0x7F, ColourDepth::kNone, {-1, -1, true, true}},
        LookCase{0x07, ColourDepth::kNone, {-1, -1, false, false}},
        LookCase{0x1E, ColourDepth::kNone, {-1, -1, true, false}},
        LookCase{0x47, ColourDepth::kNone, {-1, -1, false, false}}));

}  // namespace
}  // namespace rooster::platform
