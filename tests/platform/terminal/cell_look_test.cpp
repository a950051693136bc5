#include "platform/terminal/cell_look.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

namespace rooster::platform {
namespace {

// The two orders differ by swapping the red and blue bits, 4 and 1, while the bright bit 8 stays
// put: brown 6 (110) becomes 3 (011), and yellow 14 becomes 11.
TEST(TerminalColour, PcOrderBecomesTerminalOrder) {
  // PC: black blue green cyan red magenta brown light-grey; terminal: black red green yellow blue
  // magenta cyan white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

// The expected look reads foreground, background, bold, reverse; -1 stands for no colour chosen.
struct LookCase {
  std::uint8_t attribute;
  ColourDepth depth;
  CellLook expected;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of LookCase. The names
// are indexed by the enum's value and have to follow its order.
void PrintTo(const LookCase& c, std::ostream* os) {
  const char* const depths[] = {"monochrome", "eight colours", "sixteen colours", "256 colours",
                                "direct colour"};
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
        // ...but white on light grey, the same in the terminals' palettes, black
        LookCase{0x7F, ColourDepth::kSixteen, {0, 7, false, false}},
        LookCase{0x78, ColourDepth::kSixteen, {8, 7, false, false}},
        LookCase{0x6E, ColourDepth::kSixteen, {11, 3, false, false}},
        LookCase{0x07, ColourDepth::kSixteen, {7, 0, false, false}},
        LookCase{0x48, ColourDepth::kSixteen, {8, 1, false, false}},
        // eight colours: bright through bold
        LookCase{0x1F, ColourDepth::kEight, {7, 4, true, false}},
        LookCase{0x16, ColourDepth::kEight, {3, 4, false, false}},
        LookCase{0x79, ColourDepth::kEight, {4, 7, true, false}},
        // ...but never in the background's own colour, where bold may not be
        // shown bright: the clue box's white on light grey, yellow on brown,
        // light blue on blue, dark grey on black
        LookCase{0x7F, ColourDepth::kEight, {0, 7, true, false}},
        LookCase{0x6E, ColourDepth::kEight, {0, 3, true, false}},
        LookCase{0x19, ColourDepth::kEight, {7, 4, true, false}},
        LookCase{0x08, ColourDepth::kEight, {7, 0, true, false}},
        // the same colour without brightness is hidden on the PC too
        LookCase{0x77, ColourDepth::kEight, {7, 7, false, false}},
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

namespace rooster::platform {
namespace {

// The cube starts at 16 and has the levels 0, 95, 135, 175, 215 and 255. For 0xAA5500 the nearest
// levels are 3, 1 and 0, so the entry is 16 + 3 * 36 + 1 * 6 = 130. The grey ramp runs from 8 in
// steps of 10: 0x555555 is 85, closer to the ramp's 88 at entry 240 than to the cube's 95.
TEST(Nearest256Colour, VgaColoursTakeCubeAndGreyEntriesNeverTheTheme) {
  struct Case {
    std::uint32_t rgb;
    int entry;
  };
  const Case cases[] = {{0x000000, 16},
                        {0x0000AA, 19},
                        {0x00AA00, 34},
                        {0x00AAAA, 37},
                        {0xAA0000, 124},
                        {0xAA00AA, 127},
                        {0xAA5500, 130},
                        {0xAAAAAA, 248},
                        {0x555555, 240},
                        {0x5555FF, 63},
                        {0x55FF55, 83},
                        {0x55FFFF, 87},
                        {0xFF5555, 203},
                        {0xFF55FF, 207},
                        {0xFFFF55, 227},
                        {0xFFFFFF, 231},
                        // greys between the cube's: the ramp; colours off the grey axis: the cube
                        {0x080808, 232},
                        {0xEEEEEE, 255},
                        {0x808080, 244},
                        {0x5F8700, 64},
                        {0x010203, 16}};
  for (const Case& c : cases) EXPECT_EQ(Nearest256Colour(c.rgb), c.entry) << std::hex << c.rgb;
}

TEST(LookOf, VgaColoursIn256AndDirectColour) {
  // the clue box: white on light grey
  EXPECT_EQ(LookOf(0x7F, ColourDepth::k256), (CellLook{231, 248, false, false}));
  EXPECT_EQ(LookOf(0x7F, ColourDepth::kDirect), (CellLook{0xFFFFFF, 0xAAAAAA, false, false}));
  EXPECT_EQ(LookOf(0x16, ColourDepth::kDirect), (CellLook{0xAA5500, 0x0000AA, false, false}));
  // black is black: the program's own entry takes every value as RGB
  EXPECT_EQ(LookOf(0x08, ColourDepth::kDirect), (CellLook{0x555555, 0x000000, false, false}));
}

// The facts read in order: monochrome wanted, theme wanted, colour working, number of colours,
// number of pairs, direct colour claimed.
struct DepthCase {
  const char* why;
  ColourFacts facts;
  ColourDepth expected;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.why; }

class Depths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(Depths, FollowWhatTheTerminalCanShow) {
  EXPECT_EQ(static_cast<int>(ChooseColourDepth(GetParam().facts)),
            static_cast<int>(GetParam().expected));
}

// One colour for each 24-bit RGB value, 16777216 in all.
constexpr int kDirect = 1 << 24;

// A wish for monochrome wins even over a direct entry. Direct colour takes both the claim and the
// full colour count, so the claim on a 256-colour entry changes nothing. Wanting the theme lowers
// 256 colours to sixteen but a direct entry to eight, where just 0-7 belong to the theme. Pairs
// limit the choice too: 256 colours with 128 pairs fall to eight, while 16 colours with 256 pairs
// keep sixteen.
INSTANTIATE_TEST_SUITE_P(
    Facts, Depths,
    ::testing::Values(
        DepthCase{"xterm-256color", {false, false, true, 256, 65536, false}, ColourDepth::k256},
        DepthCase{"direct entry", {false, false, true, kDirect, 65536, true}, ColourDepth::kDirect},
        DepthCase{
            "Tc on a palette entry", {false, false, true, 256, 65536, true}, ColourDepth::k256},
        DepthCase{"direct entry, theme wanted",
                  {false, true, true, kDirect, 65536, true},
                  ColourDepth::kEight},
        DepthCase{"256 colours, theme wanted",
                  {false, true, true, 256, 65536, false},
                  ColourDepth::kSixteen},
        DepthCase{"256 colours, too few pairs",
                  {false, false, true, 256, 128, false},
                  ColourDepth::kEight},
        DepthCase{"88 colours", {false, false, true, 88, 7744, false}, ColourDepth::kSixteen},
        DepthCase{"16 colours", {false, false, true, 16, 256, false}, ColourDepth::kSixteen},
        DepthCase{"8 colours", {false, false, true, 8, 64, false}, ColourDepth::kEight},
        DepthCase{
            "monochrome wanted", {true, false, true, kDirect, 65536, true}, ColourDepth::kNone},
        DepthCase{"no colour", {false, false, false, 0, 0, false}, ColourDepth::kNone},
        DepthCase{"colour failed to start",
                  {false, false, false, 256, 65536, false},
                  ColourDepth::kNone}));

TEST(SaysDirectColour, TruecolorAnd24BitOnly) {
  EXPECT_TRUE(SaysDirectColour("truecolor"));
  EXPECT_TRUE(SaysDirectColour("24bit"));
  EXPECT_FALSE(SaysDirectColour("yes"));
  EXPECT_FALSE(SaysDirectColour(""));
}

}  // namespace
}  // namespace rooster::platform
