#include "platform/desktop/tones.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/desktop/quiet_stderr.h"
#include "platform/desktop/signal_set.h"

namespace rooster::platform {

namespace {

constexpr int kPreferredRate = 48000;
// About 21 ms: short enough that a tone starts with its key, long enough
// that the audio thread wakes rarely while tones play.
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
  return IsRemoteLogin() && !std::getenv("SDL_AUDIODRIVER") && !std::getenv("PULSE_SERVER");
}

}  // namespace

// The tone queue is touched by the audio callback and, while the device is
// open, guarded by the SDL device lock, which SDL holds while the callback
// runs. Whether the device is open is guarded by `lifetime`, which the
// program's thread and the closing thread take before the device lock.
struct SdlToneGenerator::Device {
  SDL_AudioSpec wanted{};
  double silenceBeforeClosing = kSilenceBeforeClosing;
  int rate = kPreferredRate;
  std::array<QueuedTone, kQueueCapacity> queue_{};
  std::size_t first = 0;
  std::size_t count = 0;
  double phase = 0;               // of the square wave, in periods, 0 <= phase < 1
  std::int64_t silentFrames = 0;  // played since the queue last ran empty

  std::mutex lifetime;
  std::condition_variable changed;
  SDL_AudioDeviceID id = 0;  // 0 while closed
  bool stopping = false;
  std::thread closer;

  void Push(const QueuedTone& tone) {
    if (count == kQueueCapacity) return;  // the console never queues this many
    queue_[(first + count) % kQueueCapacity] = tone;
    ++count;
  }
  void Pop() {
    first = (first + 1) % kQueueCapacity;
    --count;
    phase = 0;
  }

  void Fill(std::int16_t* out, int frames) {
    int done = 0;
    const bool sounding = count > 0;
    while (done < frames && count > 0) {
      QueuedTone& tone = queue_[first];
      const auto chunk = static_cast<int>(std::min<std::int64_t>(tone.samplesLeft, frames - done));
      Synthesise(tone.frequency, out + done, chunk);
      tone.samplesLeft -= chunk;
      done += chunk;
      if (tone.samplesLeft == 0) Pop();
    }
    std::fill(out + done, out + frames, std::int16_t{0});
    silentFrames = (sounding ? 0 : silentFrames) + (frames - done);
  }

  // A frequency the device cannot carry (above half the sample rate) is a rest.
  void Synthesise(double frequency, std::int16_t* out, int frames) {
    const double step = frequency / rate;
    if (!(step > 0 && step < 0.5)) {
      std::fill(out, out + frames, std::int16_t{0});
      return;
    }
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

  // With `lifetime` held. The device starts paused; the audio thread it
  // starts inherits the blocked signals.
  bool OpenPaused() {
    const SignalsBlocked blocked;
    const QuietStandardError quiet(QuietStandardError::When::kAlways);
    SDL_AudioSpec obtained{};
    id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id != 0 && obtained.freq <= 0) Close();
    if (id == 0) return false;
    rate = obtained.freq;
    // Counted as silent all along: a device opened for no tone (the check
    // that one opens at all) is closed again at once.
    silentFrames = static_cast<std::int64_t>(std::ceil(silenceBeforeClosing * rate));
    phase = 0;
    changed.notify_all();
    return true;
  }

  // With `lifetime` held.
  void Close() {
    const QuietStandardError quiet(QuietStandardError::When::kAlways);
    SDL_CloseAudioDevice(id);
    id = 0;
  }

  // The closing thread: sleeps while the device is closed, and closes it once
  // it has played nothing but silence for silenceBeforeClosing.
  void CloseWhenSilent() {
    std::unique_lock<std::mutex> lock(lifetime);
    while (!stopping) {
      if (id == 0) {
        changed.wait(lock);
        continue;
      }
      SDL_LockAudioDevice(id);
      const bool idle = count == 0;
      const std::int64_t silent = silentFrames;
      SDL_UnlockAudioDevice(id);
      const double needed = silenceBeforeClosing * rate;
      if (idle && static_cast<double>(silent) >= needed) {
        Close();
        continue;
      }
      // While tones play, look again after the whole silence span; once they
      // have stopped, just after it ends. A buffer is played in one go, so
      // allow for one more.
      const double seconds = idle ? (needed - static_cast<double>(silent) + kBufferFrames) / rate
                                  : silenceBeforeClosing;
      changed.wait_for(lock, std::chrono::duration<double>(seconds));
    }
  }
};

std::unique_ptr<SdlToneGenerator> SdlToneGenerator::Open(double silenceBeforeClosing) {
  SDL_LogSetOutputFunction(DiscardLogMessage, nullptr);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const SignalsBlocked blocked;  // the threads started here inherit this mask
  {
    const QuietStandardError quiet(QuietStandardError::When::kAlways);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  }
  auto device = std::make_unique<Device>();
  device->silenceBeforeClosing = silenceBeforeClosing;
  device->wanted.freq = kPreferredRate;
  device->wanted.format = AUDIO_S16SYS;
  device->wanted.channels = 1;
  device->wanted.samples = kBufferFrames;
  device->wanted.callback = Device::Callback;
  device->wanted.userdata = device.get();
  {
    const std::lock_guard<std::mutex> lock(device->lifetime);
    if (!device->OpenPaused()) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    SDL_PauseAudioDevice(device->id, 0);
  }
  Device* const raw = device.get();
  try {
    device->closer = std::thread([raw] { raw->CloseWhenSilent(); });
  } catch (const std::system_error&) {
    // No thread to spare (a memory or process limit): no sound, as without a card.
    {
      const std::lock_guard<std::mutex> lock(device->lifetime);
      device->Close();
    }
    const QuietStandardError quiet(QuietStandardError::When::kAlways);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlToneGenerator>(new SdlToneGenerator(std::move(device)));
}

SdlToneGenerator::SdlToneGenerator(std::unique_ptr<Device> device) : device_(std::move(device)) {}

SdlToneGenerator::~SdlToneGenerator() {
  {
    const std::lock_guard<std::mutex> lock(device_->lifetime);
    device_->stopping = true;
  }
  device_->changed.notify_all();
  device_->closer.join();
  {
    const std::lock_guard<std::mutex> lock(device_->lifetime);
    if (device_->id != 0) device_->Close();
  }
  const QuietStandardError quiet(QuietStandardError::When::kAlways);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_Quit();
}

void SdlToneGenerator::Queue(double frequency, double ticks) { TryQueue(frequency, ticks); }

// A closed device is opened paused and started only once the tone is queued,
// so that its first buffer already holds the tone.
bool SdlToneGenerator::TryQueue(double frequency, double ticks) {
  const std::lock_guard<std::mutex> lock(device_->lifetime);
  const bool reopened = device_->id == 0;
  if (reopened && !device_->OpenPaused()) return false;
  const auto samples = static_cast<std::int64_t>(
      std::llround(std::max(0.0, ticks) / kTicksPerSecond * device_->rate));
  SDL_LockAudioDevice(device_->id);
  device_->Push({frequency, samples});
  SDL_UnlockAudioDevice(device_->id);
  if (reopened) SDL_PauseAudioDevice(device_->id, 0);
  return true;
}

int SdlToneGenerator::Pending() {
  const std::lock_guard<std::mutex> lock(device_->lifetime);
  if (device_->id == 0) return 0;  // closed only once everything has played
  SDL_LockAudioDevice(device_->id);
  const auto count = static_cast<int>(device_->count);
  SDL_UnlockAudioDevice(device_->id);
  return count;
}

void SdlToneGenerator::Silence() {
  const std::lock_guard<std::mutex> lock(device_->lifetime);
  if (device_->id == 0) return;
  SDL_LockAudioDevice(device_->id);
  device_->count = 0;
  device_->phase = 0;
  SDL_UnlockAudioDevice(device_->id);
}

int SdlToneGenerator::SampleRate() const {
  const std::lock_guard<std::mutex> lock(device_->lifetime);
  return device_->rate;
}

bool SdlToneGenerator::DeviceOpen() const {
  const std::lock_guard<std::mutex> lock(device_->lifetime);
  return device_->id != 0;
}

TerminalTones::TerminalTones(Clock& clock, bool silent) : timed_(clock) {
  if (!silent && !SoundWouldPlayFarAway()) sdl_ = SdlToneGenerator::Open();
}

// A tone the sound card cannot take (its device would not open again) is
// kept by the clock, so the program's timing stays the same.
void TerminalTones::Queue(double frequency, double ticks) {
  if (sdl_ && sdl_->TryQueue(frequency, ticks)) return;
  timed_.Queue(frequency, ticks);
}

int TerminalTones::Pending() { return (sdl_ ? sdl_->Pending() : 0) + timed_.Pending(); }

void TerminalTones::Silence() {
  if (sdl_) sdl_->Silence();
  timed_.Silence();
}

}  // namespace rooster::platform
