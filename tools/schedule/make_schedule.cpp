// make_schedule: the puzzles of the days from 1 January 2025 to 31 December
// 2036, chosen so that a daily player meets each answer as seldom as the word
// table allows. Writes the days as places in the generator's order of grids
// (three bytes each) and prints the figures reached.
//
//   make_schedule FILE          write the schedule to FILE
//   make_schedule --check FILE  status 1 unless FILE holds what it would write
//
// The choice is greedy and has no randomness, so every run gives the same
// schedule: each day takes, among the grids with six different words and six
// different clues whose set of words no earlier day had, the one whose most
// recently used word was used longest ago; ties go to the grid whose words
// were used least recently all together, then to the earliest grid.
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

struct Candidate {
  std::int32_t place;
  GridEntries entries;
  std::uint64_t wordSet;  // the six sorted entry numbers, ten bits each
};

std::uint64_t WordSet(GridEntries entries) {
  std::sort(entries.begin(), entries.end());
  std::uint64_t set = 0;
  for (int entry : entries) set = set << 10 | static_cast<std::uint64_t>(entry);
  return set;
}

bool AllDifferent(const GridEntries& entries, bool byClue) {
  const auto table = rooster::DictionaryTable();
  for (std::size_t a = 0; a < entries.size(); ++a)
    for (std::size_t b = a + 1; b < entries.size(); ++b) {
      if (entries[a] == entries[b]) return false;
      if (byClue && table[entries[a]].clue == table[entries[b]].clue) return false;
    }
  return true;
}

std::vector<GridEntries> AllGrids() {
  std::vector<GridEntries> grids;
  rooster::ForEachGrid([&](const GridEntries& entries) { grids.push_back(entries); });
  return grids;
}

std::vector<Candidate> Candidates(const std::vector<GridEntries>& grids) {
  std::vector<Candidate> candidates;
  for (std::size_t place = 0; place < grids.size(); ++place)
    if (AllDifferent(grids[place], true))
      candidates.push_back({static_cast<std::int32_t>(place), grids[place], WordSet(grids[place])});
  return candidates;
}

constexpr int kNever = -1000000;
const int kMendingRounds = std::getenv("R") ? std::atoi(std::getenv("R")) : 3;
// What using a word that column 5 could take elsewhere costs the greedy
// choice, in days of age: column 5 takes only the words with E, N or S in the
// middle, and those run out first.
const long kColumn5WordElsewhere = std::getenv("W") ? std::atol(std::getenv("W")) : 100;

bool FitsColumn5(int entry) {
  const char middle = rooster::DictionaryTable()[entry].word[2];
  return middle == 'E' || middle == 'N' || middle == 'S';
}

// The days of the schedule as candidate numbers, with each word's days and
// the word sets taken, so that a day's grid can be exchanged.
class Schedule {
 public:
  Schedule(const std::vector<Candidate>& candidates, int days)
      : candidates_(candidates), dayGrid_(days, -1), uses_(rooster::DictionaryTable().size()) {}

  int Days() const { return static_cast<int>(dayGrid_.size()); }
  const Candidate& Grid(int day) const { return candidates_[dayGrid_[day]]; }

  void Put(int day, int candidate) {
    dayGrid_[day] = candidate;
    for (int entry : candidates_[candidate].entries) uses_[entry].insert(day);
    sets_.insert(candidates_[candidate].wordSet);
  }

  void Take(int day) {
    for (int entry : Grid(day).entries) uses_[entry].erase(day);
    sets_.erase(Grid(day).wordSet);
    dayGrid_[day] = -1;
  }

  bool SetTaken(std::uint64_t wordSet) const { return sets_.count(wordSet) != 0; }

  // Days from `day` to the nearest other day with the word, kNever-far when none.
  int Distance(int entry, int day) const {
    const std::set<int>& days = uses_[entry];
    int distance = -kNever;
    const auto next = days.upper_bound(day);
    if (next != days.end()) distance = *next - day;
    auto previous = days.lower_bound(day);
    if (previous != days.begin()) distance = std::min(distance, day - *std::prev(previous));
    return distance;
  }

  // The nearest repeat of any of a candidate's words, were it put on `day`;
  // stops early once it is below `floor`.
  int NearestRepeat(const Candidate& candidate, int day, int floor) const {
    int nearest = -kNever;
    for (int entry : candidate.entries) {
      nearest = std::min(nearest, Distance(entry, day));
      if (nearest < floor) break;
    }
    return nearest;
  }

  const std::vector<Candidate>& Candidates() const { return candidates_; }

 private:
  const std::vector<Candidate>& candidates_;
  std::vector<int> dayGrid_;
  std::vector<std::set<int>> uses_;
  std::set<std::uint64_t> sets_;
};

// Each day in turn the grid whose most recently used word was used longest
// ago; ties go to the grid whose words were used least recently all together.
void FillGreedily(Schedule& schedule) {
  std::vector<int> lastUse(rooster::DictionaryTable().size(), kNever);
  const std::vector<Candidate>& candidates = schedule.Candidates();
  for (int day = 0; day < schedule.Days(); ++day) {
    int best = -1;
    int bestLatest = std::numeric_limits<int>::max();
    long bestTotal = std::numeric_limits<long>::max();
    for (int c = 0; c < static_cast<int>(candidates.size()); ++c) {
      int latest = kNever;
      long total = 0;
      for (int slot = 0; slot < rooster::kSlotCount; ++slot) {
        const int entry = candidates[c].entries[slot];
        latest = std::max(latest, lastUse[entry]);
        total += lastUse[entry];
        if (slot != rooster::kSlotCount - 1 && FitsColumn5(entry)) total += kColumn5WordElsewhere;
      }
      if (latest > bestLatest || (latest == bestLatest && total >= bestTotal)) continue;
      if (!std::getenv("NOSET") && schedule.SetTaken(candidates[c].wordSet)) continue;
      best = c;
      bestLatest = latest;
      bestTotal = total;
    }
    for (int entry : candidates[best].entries) lastUse[entry] = day;
    schedule.Put(day, best);
  }
}

int SmallestGap(const Schedule& schedule) {
  int smallest = -kNever;
  for (int day = 0; day < schedule.Days(); ++day)
    smallest = std::min(smallest, schedule.NearestRepeat(schedule.Grid(day), day, kNever));
  return smallest;
}

// The candidate that keeps its words furthest from their other days, if it
// were put on the empty `day`, and that distance.
std::pair<int, int> BestFor(const Schedule& schedule, int day, int current) {
  const std::vector<Candidate>& candidates = schedule.Candidates();
  int best = current;
  int bestNearest = current < 0 ? kNever : schedule.NearestRepeat(candidates[current], day, kNever);
  for (int c = 0; c < static_cast<int>(candidates.size()); ++c) {
    const int nearest = schedule.NearestRepeat(candidates[c], day, bestNearest + 1);
    if (nearest > bestNearest && !schedule.SetTaken(candidates[c].wordSet)) {
      best = c;
      bestNearest = nearest;
    }
  }
  return {best, bestNearest};
}

// The other day nearest to `day` that shares a word with it.
int NearestSharingDay(const Schedule& schedule, int day) {
  int nearestDay = -1;
  for (int other = std::max(0, day - 200); other < std::min(schedule.Days(), day + 200); ++other) {
    if (other == day) continue;
    for (int a : schedule.Grid(day).entries)
      for (int b : schedule.Grid(other).entries)
        if (a == b && (nearestDay < 0 || std::abs(other - day) < std::abs(nearestDay - day)))
          nearestDay = other;
  }
  return nearestDay;
}

int CandidateOn(const Schedule& schedule, int day) {
  return static_cast<int>(&schedule.Grid(day) - schedule.Candidates().data());
}

// Gives a day whose words come back within `gap` days the grid that keeps its
// words furthest from their other days; failing that, gives it and the day
// it clashes with new grids together. False when neither reaches `gap`.
bool MendDay(Schedule& schedule, int day, int gap) {
  const int before = CandidateOn(schedule, day);
  schedule.Take(day);
  const auto [best, nearest] = BestFor(schedule, day, before);
  schedule.Put(day, best);
  if (nearest >= gap) return true;
  const int other = NearestSharingDay(schedule, day);
  if (other < 0) return false;
  const int otherBefore = CandidateOn(schedule, other);
  const int dayBefore = CandidateOn(schedule, day);
  schedule.Take(day);
  schedule.Take(other);
  const auto [otherBest, otherNearest] = BestFor(schedule, other, -1);
  schedule.Put(other, otherBest);
  const auto [dayBest, dayNearest] = BestFor(schedule, day, -1);
  schedule.Put(day, dayBest);
  if (otherNearest >= gap && dayNearest >= gap) return true;
  schedule.Take(day);
  schedule.Take(other);
  schedule.Put(other, otherBefore);
  schedule.Put(day, dayBefore);
  return false;
}

// Mends every day whose words come back within `gap` days; false when some
// day could not be mended.
bool Mend(Schedule& schedule, int gap) {
  bool mended = true;
  for (int day = 0; day < schedule.Days(); ++day)
    if (schedule.NearestRepeat(schedule.Grid(day), day, gap) < gap && !MendDay(schedule, day, gap)) {
      std::fprintf(stderr, "day %d not mended\n", day);
      mended = false;
    }
  return mended;
}

// The greedy schedule, then mended for ever larger gaps until mending fails;
// the last schedule that had no gap below its target is kept.
std::vector<std::int32_t> MakeSchedule(const std::vector<Candidate>& candidates, int days) {
  Schedule schedule(candidates, days);
  FillGreedily(schedule);
  std::vector<std::int32_t> best;
  for (int day = 0; day < days; ++day) best.push_back(schedule.Grid(day).place);
  for (int gap = SmallestGap(schedule) + 1;; ++gap) {
    bool mended = false;
    for (int round = 0; round < kMendingRounds && !mended; ++round) mended = Mend(schedule, gap);
    std::fprintf(stderr, "gap %d: %s\n", gap, mended ? "mended" : "not mended");
    if (!mended) break;
    best.clear();
    for (int day = 0; day < days; ++day) best.push_back(schedule.Grid(day).place);
  }
  return best;
}

// The gaps in days between two days that share an answer.
std::vector<int> Gaps(const std::vector<std::int32_t>& schedule,
                      const std::vector<GridEntries>& grids) {
  std::vector<int> lastUse(rooster::DictionaryTable().size(), kNever);
  std::vector<int> gaps;
  for (int day = 0; day < static_cast<int>(schedule.size()); ++day) {
    const GridEntries& entries = grids[static_cast<std::size_t>(schedule[day])];
    for (int entry : entries) {
      if (lastUse[entry] != kNever) gaps.push_back(day - lastUse[entry]);
      lastUse[entry] = day;
    }
  }
  std::sort(gaps.begin(), gaps.end());
  return gaps;
}

std::string ScheduleText(const std::vector<std::int32_t>& schedule) {
  std::ostringstream text;
  text << "// The puzzles of the days, three bytes each: the day's place in the\n"
          "// generator's order of grids. Made by tools/schedule/make_schedule; do not edit.\n";
  for (std::size_t day = 0; day < schedule.size(); ++day) {
    const std::uint32_t place = static_cast<std::uint32_t>(schedule[day]);
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "%u,%u,%u,", place >> 16, (place >> 8) & 255, place & 255);
    text << bytes << (day % 8 == 7 ? "\n" : "");
  }
  text << "\n";
  return text.str();
}

}  // namespace

// The set-packing problem of the first days, in CPLEX LP form for cbc: as
// many grids as possible with no word in two of them.
void WritePackingProblem(const std::vector<Candidate>& candidates, const std::string& path) {
  std::ofstream lp(path);
  lp << "Maximize\n grids:";
  for (const Candidate& c : candidates) lp << " + x" << c.place << "\n";
  lp << "Subject To\n";
  std::vector<std::vector<std::int32_t>> byWord(rooster::DictionaryTable().size());
  for (const Candidate& c : candidates)
    for (int entry : c.entries) byWord[entry].push_back(c.place);
  for (std::size_t w = 0; w < byWord.size(); ++w) {
    if (byWord[w].empty()) continue;
    lp << " w" << w << ":";
    for (std::int32_t place : byWord[w]) lp << " + x" << place << "\n";
    lp << " <= 1\n";
  }
  lp << "Binary\n";
  for (const Candidate& c : candidates) lp << " x" << c.place << "\n";
  lp << "End\n";
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--packing-problem") {
    const std::vector<GridEntries> grids = AllGrids();
    WritePackingProblem(Candidates(grids), argv[2]);
    return 0;
  }
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: make_schedule [--check] FILE\n");
    return 2;
  }
  const std::string path = argv[argc - 1];
  const std::vector<GridEntries> grids = AllGrids();
  const std::vector<Candidate> candidates = Candidates(grids);
  const std::vector<std::int32_t> schedule = MakeSchedule(candidates, rooster::kScheduledDays);
  const std::string text = ScheduleText(schedule);
  if (check) {
    std::ifstream file(path, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (stored == text) return 0;
    std::fprintf(stderr, "%s is not the schedule make_schedule makes\n", path.c_str());
    return 1;
  }
  const std::vector<int> gaps = Gaps(schedule, grids);
  std::printf("grids: %lld, with six different words and clues: %zu\n",
              static_cast<long long>(grids.size()), candidates.size());
  std::printf("days: %d, smallest gap: %d days, median gap: %d days\n", rooster::kScheduledDays,
              gaps.front(), gaps[gaps.size() / 2]);
  std::ofstream(path, std::ios::binary) << text;
  return 0;
}
