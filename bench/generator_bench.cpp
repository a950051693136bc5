// How long the generator takes per puzzle, how many attempts a puzzle needs,
// and whether an attempt allocates (it should not: every search is a pass
// over the dictionary in place).
//
//   cmake --preset bench && cmake --build build/bench && build/bench/bench/generator_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "game/model/puzzle_model.h"
#include "generator/generator.h"
#include "platform/frontend.h"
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

// Attempts per puzzle, counted without allocating while the benchmark runs.
class AttemptHistogram {
 public:
  void Add(long attempts) {
    ++counts_[std::min<long>(attempts, kLargest)];
    ++puzzles_;
  }
  long Percentile(double fraction) const {
    const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(puzzles_ - 1));
    std::uint64_t seen = 0;
    for (long attempts = 0; attempts <= kLargest; ++attempts) {
      seen += counts_[attempts];
      if (seen > wanted) return attempts;
    }
    return kLargest;
  }

 private:
  static constexpr long kLargest = 1 << 16;  // anything beyond counts as this
  std::array<std::uint64_t, kLargest + 1> counts_{};
  std::uint64_t puzzles_ = 0;
};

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
  auto histogram = std::make_unique<AttemptHistogram>();
  GeneratorStatistics total;
  std::uint64_t generatorAllocations = 0;

  for (auto _ : state) {
    ResetPuzzle(model);
    GeneratorStatistics statistics;
    const std::uint64_t before = allocations;
    GeneratePuzzle(console, *dictionary, model, statistics);
    generatorAllocations += allocations - before;
    benchmark::DoNotOptimize(model.LetterGrid);
    total.attempts += statistics.attempts;
    histogram->Add(statistics.attempts);
  }

  const auto attempts = static_cast<double>(total.attempts);
  state.counters["attempts_mean"] =
      benchmark::Counter(attempts / static_cast<double>(state.iterations()));
  state.counters["attempts_median"] = static_cast<double>(histogram->Percentile(0.5));
  state.counters["attempts_p99"] = static_cast<double>(histogram->Percentile(0.99));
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
