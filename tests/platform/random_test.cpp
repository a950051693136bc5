#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace rooster::platform {
namespace {

// A seed must give the same puzzles on every build of the game, the browser's
// included, so the sequence is pinned to the bit rather than to its statistics.
TEST(RandomSource, ASeedGivesTheSameSequenceOnEveryBuild) {
  struct Case {
    double seed;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {12345.5, {0.22652459886628296, 0.95177931443916064, 0.026739991623847881}},
      {0.0, {0.43152799704850997}},
  };
  for (const Case& c : cases) {
    RandomSource random;
    random.Seed(c.seed);
    for (double expected : c.expected) EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
  }
}

}  // namespace
}  // namespace rooster::platform
