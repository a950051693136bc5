// A signal at the worst moment for the front end: after it last looked at
// the signals, just before it sleeps waiting for input with no time limit.
// No real timing can aim at that moment; the test program's own ppoll, which
// stands in front of the C library's, does.
#pragma once

namespace rooster::platform {

// The next ppoll on one descriptor without a time limit first sends the
// signal to the process. A SIGWINCH comes from the terminal, made 20 x 60.
void SignalBeforeNextEndlessWait(int signal);

// From now on every such ppoll returns at once, claiming input, as a terminal
// does whose reads fail.
void ClaimInputAtEveryEndlessWait();

}  // namespace rooster::platform
