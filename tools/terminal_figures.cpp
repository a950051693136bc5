// Prints performance figures of the game running in a pseudo-terminal: idle
// wake-ups and CPU use, the time from a key to its beep, start-up time, peak memory, bytes written
// per key and the time from a key to its effect on the screen. One line per figure.
//
// Usage: e2e_figures [path-to-rooster]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "process_probes.h"
#include "pty_terminal.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

using Seconds = std::chrono::duration<double>;

constexpr std::chrono::seconds kIdleSpan{10};
constexpr int kStarts = 10;
constexpr int kLatencyKeys = 30;
// Long enough for every byte a key causes to have arrived.
constexpr milliseconds kSettle{150};

std::string program = RoosterBinary();

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A failed step ends its figure; the screen it left goes to standard error.
void Require(bool ok, const char* what, const PtyTerminal& terminal) {
  if (ok) return;
  std::fprintf(stderr, "%s; the screen:\n%s", what, terminal.ScreenDump().c_str());
  throw Failure(what);
}

std::unique_ptr<PtyTerminal> AtMenu(const PtyOptions& options) {
  std::unique_ptr<PtyTerminal> terminal = std::make_unique<PtyTerminal>(program, options);
  Require(WaitForMenu(*terminal), "the menu did not appear", *terminal);
  return terminal;
}

void Quit(PtyTerminal& terminal) {
  terminal.Send("9");
  terminal.WaitForExit();
}

// Reads output until nothing more has come for a while.
void Settle(PtyTerminal& terminal) {
  while (terminal.Pump(kSettle)) {
  }
}

// CPU time of the whole process, all its threads, from the scheduler's
// nanosecond counts: finer than the clock ticks of /proc/PID/stat.
struct CpuTime {
  double mainThread = 0;
  double otherThreads = 0;
};

CpuTime CpuSeconds(pid_t pid) {
  CpuTime time;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream in(task.path() / "schedstat");
    double nanoseconds = 0;
    if (!(in >> nanoseconds)) continue;
    const bool main = task.path().filename() == std::to_string(pid);
    (main ? time.mainThread : time.otherThreads) += nanoseconds / 1e9;
  }
  return time;
}

int ThreadCount(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(tasks),
                                        std::filesystem::directory_iterator()));
}

std::optional<long> StatusKilobytes(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return std::nullopt;
}

struct Spread {
  double median;
  double ninetieth;
  double slowest;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values[values.size() * 9 / 10], values.back()};
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// With `beepFirst` the span starts 1.5 s after a refused key's beep, once the
// sound device has had its second of silence.
std::string IdleAtMenu(const PtyOptions& options, bool beepFirst = false) {
  std::unique_ptr<PtyTerminal> terminal = AtMenu(options);
  if (beepFirst) {
    terminal->Send("x");
    terminal->PumpFor(milliseconds(1500));
  }
  Settle(*terminal);
  const CpuTime before = CpuSeconds(terminal->pid());
  const long switchesBefore = ContextSwitches(terminal->pid());
  const auto start = Clock::now();
  while (Clock::now() - start < kIdleSpan) terminal->Pump(milliseconds(200));
  const CpuTime after = CpuSeconds(terminal->pid());
  const long switches = ContextSwitches(terminal->pid()) - switchesBefore;
  const int threads = ThreadCount(terminal->pid());
  const double span = Seconds(Clock::now() - start).count();
  Quit(*terminal);
  const double main = after.mainThread - before.mainThread;
  const double others = after.otherThreads - before.otherThreads;
  return Fixed(switches / span, 2) + " wake-ups/s (" + std::to_string(switches) + " in " +
         Fixed(span, 1) + " s, " + std::to_string(threads) + " threads; target <= 1/s), CPU " +
         Fixed(100.0 * (main + others) / span, 4) + " % of one core (main thread " +
         Fixed(100.0 * main / span, 4) + " %, other threads " + Fixed(100.0 * others / span, 4) +
         " %; target <= 0.02 %)";
}

// The rejected key's beep after a spell of silence long enough for the sound
// device to have closed: the time from the key to the first sound in the file
// SDL's disk driver plays into. Without its delay the driver writes each
// buffer as soon as it is filled, instead of one buffer every 21 ms, so the
// file shows the moment the first buffer holding the beep went to the device
// (its own stdio buffer holds two).
std::string BeepAfterSilence() {
  constexpr int kBeeps = 5;
  constexpr std::chrono::seconds kSilence{5};
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rooster-figures-" + std::to_string(getpid())))
          .string();
  PtyOptions options = GameOptions();
  options.environment["SDL_AUDIODRIVER"] = "disk";
  options.environment["SDL_DISKAUDIOFILE"] = path;
  options.environment["SDL_DISKAUDIODELAY"] = "0";
  std::unique_ptr<PtyTerminal> terminal = AtMenu(options);
  std::vector<double> times;
  for (int i = 0; i < kBeeps; ++i) {
    const auto quiet = Clock::now();
    while (Clock::now() - quiet < kSilence) terminal->Pump(milliseconds(100));
    Require(!HoldsSound(path) || i > 0, "sound before the first key", *terminal);
    std::filesystem::remove(path);
    const auto start = Clock::now();
    terminal->Send("x");
    while (!HoldsSound(path) && Clock::now() - start < kPatience)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    Require(HoldsSound(path), "no beep", *terminal);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  Quit(*terminal);
  std::filesystem::remove(path);
  const Spread spread = SpreadOf(times);
  return "median " + Fixed(spread.median, 1) + " ms, slowest " + Fixed(spread.slowest, 1) +
         " ms of " + std::to_string(kBeeps) + " beeps, each after " +
         std::to_string(kSilence.count()) + " s of silence (target <= 30 ms)";
}

std::string StartUp() {
  std::vector<double> times;
  for (int i = 0; i < kStarts; ++i) {
    const auto start = Clock::now();
    PtyTerminal terminal(program, GameOptions());
    // The text itself, not the settled screen: the time is taken when it arrives.
    Require(terminal.WaitUntil([&] { return terminal.Text(20, 30, 21) == kMenuPrompt; }),
            "the menu did not appear", terminal);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    Require(terminal.WaitUntilIdle(), "the program did not settle", terminal);
    Quit(terminal);
  }
  const Spread spread = SpreadOf(times);
  return "median " + Fixed(spread.median, 1) + " ms, slowest " + Fixed(spread.slowest, 1) +
         " ms of " + std::to_string(kStarts) + " starts (target <= 50 ms)";
}

// Opens slot 1's entry field in a fresh game.
void IntoEntryField(PtyTerminal& terminal) {
  terminal.Send("1");
  Require(WaitForGameScreen(terminal), "the game screen did not appear", terminal);
  Require(OpenEntryField(terminal, 1), "the entry field did not open", terminal);
  Settle(terminal);
}

// Returns as soon as the letter is on the emulated screen, without waiting for
// the program to finish its update, so that the time to it can be measured.
bool LetterShown(PtyTerminal& terminal, int place, std::string_view letter) {
  return terminal.WaitUntil(
      [&] { return terminal.Text(kEntryRow, kEntryColumn + place - 1, 1) == letter; });
}

struct GameFigures {
  std::string peakMemory;
  std::string bytesFirstLetter;
  std::string bytesNextLetter;
  std::string latency;
};

GameFigures PlayForFigures() {
  GameFigures figures;
  std::unique_ptr<PtyTerminal> terminal = AtMenu(GameOptions());
  IntoEntryField(*terminal);

  std::size_t mark = terminal->BytesWritten();
  terminal->Send("A");
  Require(LetterShown(*terminal, 1, "A"), "the first letter did not appear", *terminal);
  Settle(*terminal);
  figures.bytesFirstLetter = std::to_string(terminal->BytesSince(mark)) + " bytes (target <= 48)";

  mark = terminal->BytesWritten();
  terminal->Send("B");
  Require(LetterShown(*terminal, 2, "B"), "the second letter did not appear", *terminal);
  Settle(*terminal);
  figures.bytesNextLetter = std::to_string(terminal->BytesSince(mark)) + " bytes (target <= 48)";

  std::vector<double> times;
  for (int i = 0; i < kLatencyKeys; ++i) {
    const std::string letter(1, static_cast<char>('C' + i % 20));
    Require(terminal->WaitUntilIdle(), "the program did not settle", *terminal);
    const auto start = Clock::now();
    terminal->Send(letter);
    Require(LetterShown(*terminal, 3, letter), "a letter did not appear", *terminal);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    Require(terminal->WaitUntilIdle(), "the program did not settle", *terminal);
    terminal->Send(kBackspace);
    Require(LetterShown(*terminal, 3, " "), "backspace did not take the letter away", *terminal);
  }
  const Spread spread = SpreadOf(times);
  figures.latency = "median " + Fixed(spread.median, 2) + " ms, 90 % within " +
                    Fixed(spread.ninetieth, 2) + " ms, slowest " + Fixed(spread.slowest, 2) +
                    " ms of " + std::to_string(kLatencyKeys) + " letters (target <= 5 ms)";

  // Leave the game and play a second one, then ask for the peak.
  terminal->Send(kEscape);
  Require(terminal->WaitForText("Spel afbreken? (J/N)"), "no abort question", *terminal);
  Require(terminal->WaitUntilIdle(), "the program did not settle", *terminal);
  terminal->Send("J");
  Require(WaitForMenu(*terminal), "the menu did not come back", *terminal);
  IntoEntryField(*terminal);
  const std::optional<long> peak = StatusKilobytes(terminal->pid(), "VmHWM");
  const std::optional<long> anonymous = StatusKilobytes(terminal->pid(), "RssAnon");
  const std::optional<long> files = StatusKilobytes(terminal->pid(), "RssFile");
  figures.peakMemory = peak ? Fixed(*peak / 1024.0, 1) + " MB VmHWM after two games; now " +
                                  Fixed(anonymous.value_or(0) / 1024.0, 1) + " MB own data, " +
                                  Fixed(files.value_or(0) / 1024.0, 1) +
                                  " MB mapped program and libraries (target <= 10 MB)"
                            : "not available";
  terminal->Send(kEscape);
  return figures;
}

std::string RejectedKeyBytes() {
  std::unique_ptr<PtyTerminal> terminal = AtMenu(GameOptions());
  Settle(*terminal);
  const std::size_t mark = terminal->BytesWritten();
  terminal->Send("x");
  Settle(*terminal);
  Require(terminal->WaitUntilIdle(), "the program did not settle", *terminal);
  const std::size_t bytes = terminal->BytesSince(mark);
  Quit(*terminal);
  return std::to_string(bytes) + " bytes";
}

// A paste far longer than the 15 keys that wait, then "9" a moment later, as
// a user would type it: the time from the "9" to the program's end.
std::string NineAfterAPaste() {
  std::unique_ptr<PtyTerminal> terminal = AtMenu(GameOptions());
  terminal->Send(std::string(5000, 'x'));
  terminal->PumpFor(milliseconds(300));
  const auto start = Clock::now();
  terminal->Send("9");
  const std::optional<int> status = terminal->WaitForExit(milliseconds(60000));
  Require(status == 0, "the program did not end", *terminal);
  return Fixed(Seconds(Clock::now() - start).count(), 2) + " s (target about 2 s)";
}

void Print(const char* figure, const std::function<std::string()>& measure) {
  std::string value;
  try {
    value = measure();
  } catch (const std::exception& e) {
    value = std::string("failed: ") + e.what();
  }
  std::printf("%-52s %s\n", figure, value.c_str());
  std::fflush(stdout);
}

}  // namespace
}  // namespace rooster::e2e

int main(int argc, char** argv) {
  using namespace rooster::e2e;
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [path-to-rooster]\n", argv[0]);
    return 2;
  }
  if (argc == 2) program = argv[1];

  Print("idle at the menu, 10 s, SDL dummy audio:", [] { return IdleAtMenu(GameOptions()); });
  Print("idle at the menu after a beep, 10 s, SDL dummy audio:",
        [] { return IdleAtMenu(GameOptions(), true); });
  Print("idle at the menu, 10 s, --silent:", [] { return IdleAtMenu(GameOptions({"--silent"})); });
  Print("idle at the menu, 10 s, SDL disk audio:", [] {
    PtyOptions options = GameOptions();
    options.environment["SDL_AUDIODRIVER"] = "disk";
    options.environment["SDL_DISKAUDIOFILE"] = "/dev/null";
    return IdleAtMenu(options);
  });
  Print("key to beep at the menu, SDL disk audio:", BeepAfterSilence);
  Print("\"9\" after a paste of 5,000 keys at the menu, to exit:", NineAfterAPaste);
  Print("start to drawn menu:", StartUp);
  GameFigures game;
  try {
    game = PlayForFigures();
  } catch (const std::exception& e) {
    const std::string failed = std::string("failed: ") + e.what();
    game = {failed, failed, failed, failed};
  }
  Print("peak memory:", [&] { return game.peakMemory; });
  Print("bytes written for a rejected key at the menu:", RejectedKeyBytes);
  Print("bytes written for the first letter in the field:", [&] { return game.bytesFirstLetter; });
  Print("bytes written for a further letter in the field:", [&] { return game.bytesNextLetter; });
  Print("key to screen, a letter in the entry field:", [&] { return game.latency; });
  return 0;
}
