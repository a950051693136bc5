#include "platform/desktop/tones.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "support/test_console.h"
#include "thread_refusal.h"

namespace rooster::platform {
namespace {

// Plays through SDL's disk driver, which writes every sample to a file in real
// time, and reads back what was played.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/rooster-tones-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    tones_ = SdlToneGenerator::Open();
    ASSERT_NE(tones_, nullptr);
  }
  void TearDown() override {
    tones_.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::remove(path_.c_str());
  }

  void WaitUntilPlayed() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tones_->Pending() > 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(tones_->Pending(), 0);
  }

  // Closes the device and returns every sample it was given.
  std::vector<std::int16_t> Played() {
    tones_.reset();
    std::ifstream file(path_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  std::string path_;
  std::unique_ptr<SdlToneGenerator> tones_;
};

// The sound between the first and the last sample that is not silence.
std::vector<std::int16_t> Audible(const std::vector<std::int16_t>& samples) {
  const auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
  const auto last =
      std::find_if(samples.rbegin(), samples.rend(), [](auto s) { return s != 0; }).base();
  if (first >= last) return {};
  return {first, last};
}

int SignChanges(const std::int16_t* samples, std::size_t count) {
  int changes = 0;
  for (std::size_t i = 1; i < count; ++i)
    if ((samples[i] < 0) != (samples[i - 1] < 0)) ++changes;
  return changes;
}

TEST_F(DiskAudio, TonesPlayInOrderAsSquareWavesLastingTheirTicksToTheSample) {
  const int rate = tones_->SampleRate();
  tones_->Queue(441, 3.64);  // 0.2 s
  tones_->Queue(1000, 0);    // a tone of no length plays nothing
  tones_->Queue(882, 1.82);  // 0.1 s
  EXPECT_GE(tones_->Pending(), 2);
  WaitUntilPlayed();
  const std::vector<std::int16_t> sound = Audible(Played());

  const auto first = static_cast<std::size_t>(std::llround(3.64 / kTicksPerSecond * rate));
  const auto second = static_cast<std::size_t>(std::llround(1.82 / kTicksPerSecond * rate));
  ASSERT_EQ(sound.size(), first + second);
  for (std::int16_t s : sound)
    ASSERT_TRUE(s == SdlToneGenerator::kAmplitude || s == -SdlToneGenerator::kAmplitude) << s;
  // a square wave changes sign twice a period
  EXPECT_NEAR(SignChanges(sound.data(), first), 2 * 441 * 0.2, 2);
  EXPECT_NEAR(SignChanges(sound.data() + first, second), 2 * 882 * 0.1, 2);
}

TEST_F(DiskAudio, PendingCountsTonesUntilTheyHavePlayed) {
  EXPECT_EQ(tones_->Pending(), 0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) tones_->Queue(500, 0.91);  // 50 ms each
  EXPECT_EQ(tones_->Pending(), 3);
  std::vector<int> seen;  // each count once, in the order seen
  const auto end = start + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    const int pending = tones_->Pending();
    if (seen.empty() || seen.back() != pending) seen.push_back(pending);
    if (pending == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << "never goes up";
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 0);
  // played in real time: the device is ahead by at most a buffer or two
  EXPECT_GT(took.count(), 0.1);
}

TEST_F(DiskAudio, SilenceCutsTheToneAndEmptiesTheQueue) {
  const int rate = tones_->SampleRate();
  tones_->Queue(300, 18.2);  // a second each
  tones_->Queue(400, 18.2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tones_->Silence();
  EXPECT_EQ(tones_->Pending(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<std::int16_t> sound = Audible(Played());
  EXPECT_GT(sound.size(), 0u);
  EXPECT_LT(sound.size(), static_cast<std::size_t>(rate * 9 / 10)) << "cut within the first tone";
}

// A silent open device would wake the process for every buffer: it closes
// after a spell of silence, and the next tone opens it again and plays whole.
TEST_F(DiskAudio, DeviceClosesWhenSilentAndOpensAgainForTheNextTone) {
  constexpr double kSilence = 0.2;
  tones_.reset();
  tones_ = SdlToneGenerator::Open(kSilence);
  ASSERT_NE(tones_, nullptr);
  const auto closedWithin = [&](std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (tones_->DeviceOpen() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !tones_->DeviceOpen();
  };
  // Opened to see that it can be, and closed again, since nothing plays.
  ASSERT_TRUE(closedWithin(std::chrono::seconds(5)));
  EXPECT_EQ(tones_->Pending(), 0);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    tones_->Queue(441, 1.82);  // 0.1 s
    EXPECT_TRUE(tones_->DeviceOpen());
    EXPECT_EQ(tones_->Pending(), 1);
    WaitUntilPlayed();
    // Open for the spell of silence after the tone, and closed after it.
    EXPECT_TRUE(tones_->DeviceOpen());
    ASSERT_TRUE(closedWithin(std::chrono::seconds(5)));
  }
  // Opening again starts the file afresh: it holds the last tone, all of it.
  const int rate = tones_->SampleRate();
  const std::vector<std::int16_t> sound = Audible(Played());
  EXPECT_EQ(sound.size(), static_cast<std::size_t>(std::llround(1.82 / kTicksPerSecond * rate)));
}

TEST(TerminalTones, SilentModeKeepsTheTimingByTheClock) {
  testing::FakeClock clock;
  TerminalTones tones(clock, /*silent=*/true);
  EXPECT_FALSE(tones.Audible());
  tones.Queue(440, 18.2);
  tones.Queue(440, 9.1);
  EXPECT_EQ(tones.Pending(), 2);
  clock.now += 1.0;
  EXPECT_EQ(tones.Pending(), 1);
  clock.now += 0.5;
  EXPECT_EQ(tones.Pending(), 0);
  tones.Queue(440, 18.2);
  tones.Silence();
  EXPECT_EQ(tones.Pending(), 0);
}

// As under a tight memory limit: SDL opens its device, but the thread that
// would close it when silent cannot start.
TEST(TerminalTones, ASoundThatCannotStartIsSilenceWithTheTimingKept) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    const ThreadRefusal refusal;
    EXPECT_EQ(SdlToneGenerator::Open(), nullptr);
    testing::FakeClock clock;
    TerminalTones tones(clock, /*silent=*/false);
    EXPECT_FALSE(tones.Audible());
    tones.Queue(440, 18.2);
    EXPECT_EQ(tones.Pending(), 1);
    clock.now += 1.0;
    EXPECT_EQ(tones.Pending(), 0);
  }
  // and SDL is left as it was: the sound opens again once threads can start
  EXPECT_NE(SdlToneGenerator::Open(), nullptr);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace rooster::platform
