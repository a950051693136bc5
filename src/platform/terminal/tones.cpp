/*
 * Plays queued tones as square waves through SDL's audio device, or passes them to a clock-based
 * generator when sound is not wanted, would play on another machine, or cannot be opened. A tone's
 * length is turned into samples and put in a ring under the device lock. SDL's audio thread then
 * takes samples from the front of the ring whenever it needs a buffer, and writes silence when the
 * ring is empty. The choice of generator is made once, at construction.
 */
#include "platform/terminal/tones.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/terminal/quiet_stderr.h"
#include "platform/terminal/signals.h"

namespace rooster::platform {

namespace {

constexpr int kPreferredRate = 48000;
// About 21 ms: short enough that a tone starts with its key, long enough that
// the audio thread wakes rarely while the program sits idle.
constexpr int kBufferFrames = 1024;
constexpr std::size_t kQueueCapacity = 64;

struct QueuedTone {
  double frequency = 0;
  std::int64_t samplesLeft = 0;
};

void DiscardLogMessage(void*, int, SDL_LogPriority, const char*) {}

bool IsRemoteLogin() {
  return std::getenv("SSH_CONNECTION") || std::getenv("SSH_CLIENT") || std::getenv("SSH_TTY");
}

// Sound stays on this machine unless the user pointed it somewhere on purpose.
bool SoundWouldPlayFarAway() {
  // Only whether the variables are set counts, not what they hold.
  return IsRemoteLogin() && !std::getenv("SDL_AUDIODRIVER") && !std::getenv("PULSE_SERVER");
}

}  // namespace

// Everything below queue_ is touched by the audio callback and is guarded by
// the SDL device lock, which SDL holds while the callback runs.
struct SdlToneGenerator::Device {
  SDL_AudioDeviceID id = 0;
  int rate = kPreferredRate;
  std::array<QueuedTone, kQueueCapacity> queue_{};
  // The ring's live entries run from first, wrapping at the end: with first 62 and count 3 they
  // are 62, 63 and 0, and the next push writes slot 1.
  std::size_t first = 0;
  std::size_t count = 0;
  double phase = 0;  // of the square wave, in periods, 0 <= phase < 1

  void Push(const QueuedTone& tone) {
    if (count == kQueueCapacity) return;  // the console never queues this many
    queue_[(first + count) % kQueueCapacity] = tone;
    ++count;
  }
  void Pop() {
    first = (first + 1) % kQueueCapacity;
    --count;
    // The next tone starts at the beginning of its high half, wherever this one stopped.
    phase = 0;
  }

  // One buffer can span several tones: with 1024 frames wanted and 1000 samples left, the tone
  // ends at frame 1000 and the next one fills the other 24. A tone of zero samples is popped
  // without a sound.
  void Fill(std::int16_t* out, int frames) {
    int done = 0;
    while (done < frames && count > 0) {
      QueuedTone& tone = queue_[first];
      const auto chunk = static_cast<int>(std::min<std::int64_t>(tone.samplesLeft, frames - done));
      Synthesise(tone.frequency, out + done, chunk);
      tone.samplesLeft -= chunk;
      done += chunk;
      if (tone.samplesLeft == 0) Pop();
    }
    std::fill(out + done, out + frames, std::int16_t{0});
  }

  // A frequency the device cannot carry (above half the sample rate) is a rest.
  void Synthesise(double frequency, std::int16_t* out, int frames) {
    const double step = frequency / rate;
    // Written as a negation so that NaN rests too, as do zero, negative values and exactly half
    // the rate.
    if (!(step > 0 && step < 0.5)) {
      std::fill(out, out + frames, std::int16_t{0});
      return;
    }
    // At 48000 samples a second, 12000 Hz gives a step of 0.25: two samples high, two low. As step
    // is below 0.5, one subtraction keeps phase under 1.
    for (int i = 0; i < frames; ++i) {
      out[i] = static_cast<std::int16_t>(phase < 0.5 ? kAmplitude : -kAmplitude);
      phase += step;
      if (phase >= 1) phase -= 1;
    }
  }

  static void SDLCALL Callback(void* self, Uint8* stream, int length) {
    static_cast<Device*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                     length / static_cast<int>(sizeof(std::int16_t)));
  }
};

std::unique_ptr<SdlToneGenerator> SdlToneGenerator::Open() {
  SDL_LogSetOutputFunction(DiscardLogMessage, nullptr);
  // Set before SDL starts, which would otherwise install its own SIGINT and SIGTERM handlers.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const SignalsBlocked blocked;  // the audio thread inherits this mask
  const QuietStandardError quiet(QuietStandardError::When::kAlways);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto device = std::make_unique<Device>();
  SDL_AudioSpec wanted{};
  wanted.freq = kPreferredRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = Device::Callback;
  // The callback keeps this raw pointer; moving the unique_ptr later leaves the Device at the same
  // address.
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  // Only the rate may differ from the request; SDL converts the rest, so Fill can count on 16-bit
  // mono.
  device->id =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id == 0 || obtained.freq <= 0) {
    if (device->id != 0) SDL_CloseAudioDevice(device->id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens the device paused, so the rate is in place before the first callback reads it.
  device->rate = obtained.freq;
  SDL_PauseAudioDevice(device->id, 0);
  return std::unique_ptr<SdlToneGenerator>(new SdlToneGenerator(std::move(device)));
}

SdlToneGenerator::SdlToneGenerator(std::unique_ptr<Device> device) : device_(std::move(device)) {}

SdlToneGenerator::~SdlToneGenerator() {
  Silence();
  const QuietStandardError quiet(QuietStandardError::When::kAlways);
  // Closing ends the callbacks, so it must come before device_ is freed.
  SDL_CloseAudioDevice(device_->id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_Quit();
}

void SdlToneGenerator::Queue(double frequency, double ticks) {
  // Half a second at 48000 gives 24000 samples; a negative length becomes 0.
  const auto samples = static_cast<std::int64_t>(
      std::llround(std::max(0.0, ticks) / kTicksPerSecond * device_->rate));
  SDL_LockAudioDevice(device_->id);
  device_->Push({frequency, samples});
  SDL_UnlockAudioDevice(device_->id);
}

// Includes the tone now playing, but can reach 0 while the last filled buffer is still to be
// heard.
int SdlToneGenerator::Pending() {
  SDL_LockAudioDevice(device_->id);
  const auto count = static_cast<int>(device_->count);
  SDL_UnlockAudioDevice(device_->id);
  return count;
}

void SdlToneGenerator::Silence() {
  SDL_LockAudioDevice(device_->id);
  // first may stay where it is, since Push counts from it.
  device_->count = 0;
  device_->phase = 0;
  SDL_UnlockAudioDevice(device_->id);
}

int SdlToneGenerator::SampleRate() const { return device_->rate; }

TerminalTones::TerminalTones(Clock& clock, bool silent) : timed_(clock) {
  // A null sdl_, also after a failed Open, sends the calls below to timed_.
  if (!silent && !SoundWouldPlayFarAway()) sdl_ = SdlToneGenerator::Open();
}

void TerminalTones::Queue(double frequency, double ticks) {
  if (sdl_) {
    sdl_->Queue(frequency, ticks);
  } else {
    timed_.Queue(frequency, ticks);
  }
}

int TerminalTones::Pending() { return sdl_ ? sdl_->Pending() : timed_.Pending(); }

void TerminalTones::Silence() {
  if (sdl_) {
    sdl_->Silence();
  } else {
    timed_.Silence();
  }
}

}  // namespace rooster::platform
