// make_schedule: the puzzles of the days from 1 January 2025 to 31 December
// 2036, chosen so that a daily player meets each answer as seldom as the word
// table allows. Writes the days as places in the order of grids (grids.h,
// daily_schedule.h), three bytes each, and prints the figures reached.
//
//   make_schedule FILE           write the schedule to FILE
//   make_schedule --check FILE   status 1 unless FILE holds what it would write
//
// Each day takes, among the grids with six different words and six different
// clues whose set of words no earlier day had, the one whose most recently
// used word was used longest ago (least recently used first); ties go to the
// grid whose words were used least recently all together, give or take a
// fixed pseudo-random amount that keeps the choice from always falling on the
// same corner of the word table. The first days of such a schedule have
// every word unused, so they spread badly; the schedule is run for a season
// before its first day, and that season is left out. Nothing depends on the
// machine or the run: every run gives the same file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "generator/daily_schedule.h"
#include "generator/grids.h"
#include "words/word_list.h"

namespace {

using rooster::GridEntries;

constexpr int kNever = -1000000;
constexpr int kSeasonBefore = 100;  // days run before the first and left out
constexpr int kAgeCounted = 1000;   // older is as good as never used
constexpr int kTieBreakDays = 64;   // the pseudo-random amount, in days of age

struct Candidate {
  std::int32_t place;  // as the schedule stores it (daily_schedule.h)
  GridEntries entries;
  std::uint64_t wordSet;  // the six sorted entry numbers, ten bits each
};

std::uint64_t WordSet(GridEntries entries) {
  std::sort(entries.begin(), entries.end());
  std::uint64_t set = 0;
  for (int entry : entries) set = set << 10 | static_cast<std::uint64_t>(entry);
  return set;
}

bool WordsAndCluesDiffer(const GridEntries& entries) {
  const auto table = rooster::DictionaryTable();
  for (std::size_t a = 0; a < entries.size(); ++a)
    for (std::size_t b = a + 1; b < entries.size(); ++b)
      if (entries[a] == entries[b] || table[entries[a]].clue == table[entries[b]].clue)
        return false;
  return true;
}

std::vector<GridEntries> AllGrids() {
  std::vector<GridEntries> grids;
  rooster::ForEachGrid([&](const GridEntries& entries) { grids.push_back(entries); });
  return grids;
}

// Every grid as the schedule stores it: its slot 1 and its place among the
// grids with that slot 1, which come one after the other in the order.
std::vector<Candidate> Candidates(const std::vector<GridEntries>& grids) {
  std::vector<Candidate> candidates;
  std::int32_t place = 0;
  for (std::size_t i = 0; i < grids.size(); ++i) {
    place = i > 0 && grids[i - 1][0] == grids[i][0] ? place + 1 : 0;
    if (place >= 1 << rooster::kPlaceBits) {
      std::fprintf(stderr, "make_schedule: too many grids for the stored place\n");
      std::exit(1);
    }
    if (WordsAndCluesDiffer(grids[i]))
      candidates.push_back(
          {grids[i][0] << rooster::kPlaceBits | place, grids[i], WordSet(grids[i])});
  }
  return candidates;
}

// SplitMix64: the same numbers everywhere, unlike the standard library's
// distributions.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::vector<const Candidate*> MakeSchedule(const std::vector<Candidate>& candidates, int days) {
  std::vector<int> lastUse(rooster::DictionaryTable().size(), kNever);
  std::set<std::uint64_t> takenSets;
  std::vector<const Candidate*> schedule;
  for (int day = -kSeasonBefore; day < days; ++day) {
    const Candidate* best = nullptr;
    int bestAge = -1;
    long bestTotal = -1;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      int age = kAgeCounted;
      long total = static_cast<long>(Mix(static_cast<std::uint64_t>(c) * 4099 +
                                         static_cast<std::uint64_t>(day + kSeasonBefore)) %
                                     kTieBreakDays);
      for (int entry : candidates[c].entries) {
        age = std::min(age, day - lastUse[entry]);
        total += std::min(day - lastUse[entry], kAgeCounted);
      }
      if (age < bestAge || (age == bestAge && total <= bestTotal)) continue;
      if (takenSets.count(candidates[c].wordSet)) continue;
      best = &candidates[c];
      bestAge = age;
      bestTotal = total;
    }
    for (int entry : best->entries) lastUse[entry] = day;
    takenSets.insert(best->wordSet);
    if (day >= 0) schedule.push_back(best);
  }
  return schedule;
}

// The gaps in days between two days that share an answer.
std::vector<int> Gaps(const std::vector<const Candidate*>& schedule) {
  std::vector<int> lastUse(rooster::DictionaryTable().size(), kNever);
  std::vector<int> gaps;
  for (int day = 0; day < static_cast<int>(schedule.size()); ++day) {
    for (int entry : schedule[day]->entries) {
      if (lastUse[entry] != kNever) gaps.push_back(day - lastUse[entry]);
      lastUse[entry] = day;
    }
  }
  std::sort(gaps.begin(), gaps.end());
  return gaps;
}

std::string ScheduleText(const std::vector<const Candidate*>& schedule) {
  std::ostringstream text;
  text << "// The puzzles of the days, three bytes each (daily_schedule.h).\n"
          "// Made by tools/schedule/make_schedule; do not edit.\n";
  for (std::size_t day = 0; day < schedule.size(); ++day) {
    const auto place = static_cast<std::uint32_t>(schedule[day]->place);
    text << (place >> 16) << ',' << ((place >> 8) & 255) << ',' << (place & 255) << ','
         << (day % 8 == 7 ? "\n" : "");
  }
  text << "\n";
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: make_schedule [--check] FILE\n");
    return 2;
  }
  const std::string path = argv[argc - 1];
  const std::vector<GridEntries> grids = AllGrids();
  const std::vector<Candidate> candidates = Candidates(grids);
  const std::vector<const Candidate*> schedule = MakeSchedule(candidates, rooster::kScheduledDays);
  const std::string text = ScheduleText(schedule);
  if (check) {
    std::ifstream file(path, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    if (stored == text) return 0;
    std::fprintf(stderr, "make_schedule: %s is not the schedule this tool makes\n", path.c_str());
    return 1;
  }
  const std::vector<int> gaps = Gaps(schedule);
  std::printf("grids: %zu, with six different words and clues: %zu\n", grids.size(),
              candidates.size());
  std::printf("days: %d, smallest gap: %d days, median gap: %d days\n", rooster::kScheduledDays,
              gaps.front(), gaps[gaps.size() / 2]);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return out ? 0 : 1;
}
