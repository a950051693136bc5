// What a running process shows of itself in /proc and in the files it
// writes: its wake-ups, memory, threads and sound. The end-to-end tests and
// the figures programs both ask.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace rooster::e2e {

// Times the process's threads gave up or were taken off the processor: each
// sleep that ends is one, so over an idle span this counts its wake-ups.
long ContextSwitches(pid_t pid);
// The most memory the process has held at once (VmHWM), in KiB; -1 when unknown.
long PeakMemoryKilobytes(pid_t pid);
// The names of the process's threads.
std::vector<std::string> ThreadNames(pid_t pid);
// Whether SDL has an audio device open: it then runs a thread of its own.
bool AudioThreadRunning(pid_t pid);
// Whether the file (samples as SDL's disk driver writes them) holds a sample
// that is not silence.
bool HoldsSound(const std::string& path);

}  // namespace rooster::e2e
