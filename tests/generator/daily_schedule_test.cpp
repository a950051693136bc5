// The schedule of the days' puzzles, checked over every day it holds: what a
// daily player would notice is a word twice in a day, an answer that comes
// back soon, or a day that repeats another.
#include "generator/daily_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "generator/grids.h"
#include "words/word_list.h"

namespace rooster {
namespace {

constexpr int kShortestReturn = 61;  // days from one use of an answer to the next, at least

std::vector<GridEntries> AllGrids() {
  std::vector<GridEntries> grids;
  ForEachGrid([&](const GridEntries& entries) { grids.push_back(entries); });
  return grids;
}

std::string_view WordOf(int entry) { return DictionaryTable()[entry].word; }

// Slots 1-3 are rows 1, 3 and 5, slots 4-6 columns 1, 3 and 5: every across
// word meets every down word in a cell both must fill.
bool WordsCross(const GridEntries& grid) {
  for (int across = 0; across < 3; ++across)
    for (int down = 0; down < 3; ++down)
      if (WordOf(grid[across])[2 * down] != WordOf(grid[3 + down])[2 * across]) return false;
  return true;
}

bool IsAGrid(const GridEntries& grid) { return WordsCross(grid) && grid[3] != grid[0]; }

TEST(GridsTest, TheOrderHoldsEveryGridOnceAndNamesEachByItsPlace) {
  const std::vector<GridEntries> grids = AllGrids();
  EXPECT_EQ(grids.size(), 407674u);
  EXPECT_EQ(std::set<GridEntries>(grids.begin(), grids.end()).size(), grids.size());
  // Grouped by slot 1, each group in order; grids found again by their place
  // (a sample of them: one look-up walks its group).
  std::map<int, std::int64_t> placeInGroup;
  int lastSlot1 = -1;
  for (std::size_t i = 0; i < grids.size(); ++i) {
    const GridEntries& grid = grids[i];
    ASSERT_TRUE(IsAGrid(grid));
    ASSERT_GE(grid[0], lastSlot1);
    lastSlot1 = grid[0];
    const std::int64_t place = placeInGroup[grid[0]]++;
    if (i % 97 == 0 || i + 1 == grids.size() || grids[i + 1][0] != grid[0]) {
      ASSERT_EQ(GridAt(grid[0], place), grid) << i;
    }
  }
  for (const auto& [slot1, count] : placeInGroup) ASSERT_EQ(GridAt(slot1, count), std::nullopt);
  EXPECT_EQ(GridAt(0, -1), std::nullopt);
  EXPECT_EQ(GridAt(-1, 0), std::nullopt);
  EXPECT_EQ(GridAt(static_cast<int>(DictionaryTable().size()), 0), std::nullopt);
}

TEST(DailyScheduleTest, EveryDayIsFitForDailyPlay) {
  const auto table = DictionaryTable();
  std::vector<int> lastDay(table.size(), 0);
  std::set<std::array<int, kSlotCount>> days;
  int smallestGap = kScheduledDays;
  for (int day = 1; day <= kScheduledDays; ++day) {
    SCOPED_TRACE(day);
    const std::optional<GridEntries> scheduled = ScheduledGrid(day);
    ASSERT_TRUE(scheduled);
    const GridEntries& grid = *scheduled;
    ASSERT_TRUE(IsAGrid(grid));
    std::set<std::string_view> words, clues;
    for (int entry : grid) {
      words.insert(table[entry].word);
      clues.insert(table[entry].clue);
      if (lastDay[entry] != 0) smallestGap = std::min(smallestGap, day - lastDay[entry]);
      lastDay[entry] = day;
    }
    EXPECT_EQ(words.size(), 6u) << "a word twice in one day";
    EXPECT_EQ(clues.size(), 6u) << "a clue twice in one day";
    GridEntries sorted = grid;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(days.insert(sorted).second) << "the same six answers as an earlier day";
  }
  EXPECT_GE(smallestGap, kShortestReturn);
}

TEST(DailyScheduleTest, OnlyTheScheduledNumbersHaveAGrid) {
  EXPECT_TRUE(ScheduledGrid(1));
  EXPECT_TRUE(ScheduledGrid(kScheduledDays));
  for (int number : {0, -1, kScheduledDays + 1}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ScheduledGrid(number), std::nullopt);
  }
}

}  // namespace
}  // namespace rooster
