// How long the generator takes per puzzle, how many attempts a puzzle needs,
// and whether an attempt allocates (it should not: every search is a pass
// over the dictionary in place).
//
//   cmake --preset figures && cmake --build build/figures --target generator_bench &&
//       build/figures/tools/bench/generator_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "generator/generator.h"
#include "platform/frontend.h"
#include "puzzle/puzzle_model.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace {

std::uint64_t allocations = 0;

}  // namespace

// Every allocation of the program passes here, so the generator's can be told
// from the difference in the count across a call.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// GCC takes the free() in a replaced operator delete for a mismatch with new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
#pragma GCC diagnostic pop
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

namespace rooster {
namespace {

// Nobody at the keyboard, and nothing to show.
class SilentFrontend : public platform::Frontend {
 public:
  bool IsMonochrome() const override { return false; }
  void Present(const platform::ScreenView&) override {}
  std::optional<std::string> PollKey() override { return std::nullopt; }
  void WaitForInput(double) override {}
  void DiscardTypeAhead() override {}
};

// Moves a microsecond at every reading, so each generation seeds differently
// and the patience message comes due as in a real search of that length.
class CreepingClock : public platform::Clock {
 public:
  double SecondsSinceMidnight() override {
    now_ += 1e-6;
    if (now_ >= 86400) now_ -= 86400;
    return now_;
  }
  double MonotonicSeconds() override { return SecondsSinceMidnight(); }
  void Sleep(double seconds) override { now_ += seconds; }

 private:
  double now_ = 8 * 3600.0;
};

class MutedTones : public platform::ToneGenerator {
 public:
  void Queue(double, double) override {}
  int Pending() override { return 0; }
};

// A distribution of whole numbers, its storage taken before the benchmark
// runs, so that adding to it allocates nothing.
class Histogram {
 public:
  explicit Histogram(long largest) : counts_(static_cast<std::size_t>(largest) + 1) {}
  void Add(long value) {
    ++counts_[static_cast<std::size_t>(std::clamp<long>(value, 0, Largest()))];
    ++count_;
  }
  long Percentile(double fraction) const {
    const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(count_ - 1));
    std::uint64_t seen = 0;
    for (long value = 0; value <= Largest(); ++value) {
      seen += counts_[static_cast<std::size_t>(value)];
      if (seen > wanted) return value;
    }
    return Largest();
  }

 private:
  // Anything beyond the largest value counts as that value.
  long Largest() const { return static_cast<long>(counts_.size()) - 1; }
  std::vector<std::uint64_t> counts_;
  std::uint64_t count_ = 0;
};

constexpr long kMostAttemptsCounted = 1 << 16;
// Puzzle times in tenths of a microsecond, up to about 26 ms.
constexpr double kTimeStepMicroseconds = 0.1;
constexpr long kLongestTimeCounted = 1 << 18;

void BM_GeneratePuzzle(benchmark::State& state) {
  SilentFrontend frontend;
  CreepingClock clock;
  MutedTones tones;
  Console console(frontend, clock, tones);
  const std::uint64_t atStart = allocations;
  auto dictionary = std::make_unique<Dictionary>();
  if (allocations == atStart) state.SkipWithError("allocations are not being counted");
  dictionary->WordCount = kDictionaryEntries;
  LoadWordList(*dictionary);
  PuzzleModel model;
  InitialisePuzzleTables(model);
  Histogram attemptsPerPuzzle(kMostAttemptsCounted);
  Histogram timePerPuzzle(kLongestTimeCounted);
  GeneratorStatistics total;
  std::uint64_t generatorAllocations = 0;

  for (auto _ : state) {
    ResetPuzzle(model);
    GeneratorStatistics statistics;
    const std::uint64_t before = allocations;
    const auto start = std::chrono::steady_clock::now();
    GeneratePuzzle(console, *dictionary, model, statistics);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    generatorAllocations += allocations - before;
    benchmark::DoNotOptimize(model.LetterGrid);
    total.attempts += statistics.attempts;
    attemptsPerPuzzle.Add(statistics.attempts);
    timePerPuzzle.Add(std::lround(took.count() / kTimeStepMicroseconds));
  }

  const auto attempts = static_cast<double>(total.attempts);
  state.counters["attempts_mean"] =
      benchmark::Counter(attempts / static_cast<double>(state.iterations()));
  state.counters["attempts_median"] = static_cast<double>(attemptsPerPuzzle.Percentile(0.5));
  state.counters["attempts_p99"] = static_cast<double>(attemptsPerPuzzle.Percentile(0.99));
  state.counters["us_per_puzzle_median"] =
      static_cast<double>(timePerPuzzle.Percentile(0.5)) * kTimeStepMicroseconds;
  state.counters["us_per_puzzle_p99"] =
      static_cast<double>(timePerPuzzle.Percentile(0.99)) * kTimeStepMicroseconds;
  state.counters["time_per_attempt"] =
      benchmark::Counter(attempts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_attempt"] = static_cast<double>(generatorAllocations) / attempts;
  state.counters["allocs_per_puzzle"] =
      static_cast<double>(generatorAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GeneratePuzzle)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace rooster

BENCHMARK_MAIN();
