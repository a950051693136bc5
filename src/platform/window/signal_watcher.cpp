#include "platform/window/signal_watcher.h"

#include <SDL_events.h>

namespace rooster::platform::window {

namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};
// The destructor wakes the thread with this one; it is always in the set.
constexpr int kStopSignal = SIGTERM;

bool IgnoredByParent(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

SignalWatcher::SignalWatcher() {
  sigemptyset(&watched_);
  stopSignalIgnored_ = IgnoredByParent(kStopSignal);
  for (int signal : kWatched)
    if (signal == kStopSignal || !IgnoredByParent(signal)) sigaddset(&watched_, signal);
  pthread_sigmask(SIG_BLOCK, &watched_, &previous_);
  thread_ = std::thread([this] { Watch(); });
}

SignalWatcher::~SignalWatcher() {
  stopping_ = true;
  pthread_kill(thread_.native_handle(), kStopSignal);
  thread_.join();
  // A signal that came meanwhile stays pending and acts as it would have
  // without this program's care once the mask is back.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void SignalWatcher::WakeWithEvent(std::uint32_t eventType) {
  const std::lock_guard<std::mutex> lock(pushing_);
  eventType_ = eventType;
}

void SignalWatcher::Watch() {
  for (;;) {
    int signal = 0;
    if (sigwait(&watched_, &signal) != 0) continue;
    if (stopping_) return;
    if (signal == kStopSignal && stopSignalIgnored_) continue;
    signal_ = signal;
    const std::lock_guard<std::mutex> lock(pushing_);
    if (eventType_) {
      SDL_Event event{};
      event.type = eventType_;
      SDL_PushEvent(&event);
    }
  }
}

}  // namespace rooster::platform::window
