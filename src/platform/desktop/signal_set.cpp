/*
 * Builds the set of answered signals and blocks it in the calling thread; threads created
 * meanwhile inherit that mask.
 */
#include "platform/desktop/signal_set.h"

#include <pthread.h>

namespace rooster::platform {

sigset_t AnsweredSignals() {
  sigset_t answered;
  sigemptyset(&answered);
  for (int signal : kAnsweredSignals) sigaddset(&answered, signal);
  sigaddset(&answered, SIGWINCH);
  return answered;
}

SignalsBlocked::SignalsBlocked() {
  const sigset_t blocked = AnsweredSignals();
  pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

// Puts the whole earlier mask back, so signals blocked before stay blocked. It has to run on the
// constructing thread.
SignalsBlocked::~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace rooster::platform
