/*
 * Runs a thread that ends the whole process unless the guard is destroyed within its patience;
 * under Emscripten the guard does nothing.
 */
#include "support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace rooster::testing {

#ifndef __EMSCRIPTEN__

Watchdog::Watchdog(std::string waitingFor, std::chrono::steady_clock::duration patience)
    : thread_([this, waitingFor = std::move(waitingFor), patience] {
        std::unique_lock<std::mutex> lock(mutex_);
        // Checking done_ under the lock also covers a guard destroyed before this thread starts
        // waiting.
        if (finished_.wait_for(lock, patience, [this] { return done_; })) return;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
        std::fprintf(stderr, "Failure: gave up after %lld s waiting for %s\n",
                     static_cast<long long>(seconds), waitingFor.c_str());
        // _Exit runs no destructors or exit handlers, so buffered output is flushed here.
        std::fflush(nullptr);
        std::_Exit(1);
      }) {}

Watchdog::~Watchdog() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  finished_.notify_all();
  thread_.join();
}

#else

Watchdog::Watchdog(std::string, std::chrono::steady_clock::duration) {}
Watchdog::~Watchdog() = default;

#endif

}  // namespace rooster::testing
