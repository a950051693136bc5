// Tones through the sound card (SDL audio), or, where there is none, kept by
// the clock alone so the program's timing does not change.
#pragma once

#include <memory>

#include "platform/frontend.h"
#include "platform/tone_queue.h"

namespace rooster::platform {

// Square waves from SDL's audio callback. Durations are counted in samples,
// so a tone of n ticks lasts n / 18.2 s to the sample. An open audio device
// keeps a thread waking for every buffer even when it plays silence, so the
// device is closed once it has been silent for a while and opened again for
// the next tone.
class SdlToneGenerator : public ToneGenerator {
 public:
  static constexpr double kSilenceBeforeClosing = 1.0;  // seconds

  // Opens the default audio device (or whatever SDL_AUDIODRIVER names);
  // nullptr when SDL cannot start, no device opens or no thread can be started.
  static std::unique_ptr<SdlToneGenerator> Open(
      double silenceBeforeClosing = kSilenceBeforeClosing);
  ~SdlToneGenerator() override;
  SdlToneGenerator(const SdlToneGenerator&) = delete;
  SdlToneGenerator& operator=(const SdlToneGenerator&) = delete;

  void Queue(double frequency, double ticks) override;
  // Queue, telling whether the tone will play: false when the device was
  // closed and would not open again.
  bool TryQueue(double frequency, double ticks);
  int Pending() override;
  // Cuts the tone playing and forgets the queued ones.
  void Silence();
  int SampleRate() const;
  // Whether the audio device is open (and its thread running) just now.
  bool DeviceOpen() const;
  // Peak sample value of the square wave (16-bit signed samples).
  static constexpr int kAmplitude = 6000;

  struct Device;

 private:
  explicit SdlToneGenerator(std::unique_ptr<Device> device);
  std::unique_ptr<Device> device_;
};

// The session's tone generator: SDL when it can play, the timed queue when it
// cannot or must not (silent mode, or a remote login, whose sound would come
// out of the far machine's speakers).
class TerminalTones : public ToneGenerator {
 public:
  TerminalTones(Clock& clock, bool silent);
  void Queue(double frequency, double ticks) override;
  int Pending() override;
  void Silence();
  bool Audible() const { return sdl_ != nullptr; }

 private:
  TimedToneQueue timed_;
  std::unique_ptr<SdlToneGenerator> sdl_;
};

}  // namespace rooster::platform
