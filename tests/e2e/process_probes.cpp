/*
 * Reads figures about a process from the text files Linux keeps under /proc, and scans a sample
 * file for sound. Thread counts and names come from walking the process's task folder, and the
 * audio check searches those names. A process that is gone gives 0, -1 or an empty list.
 */
#include "process_probes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace rooster::e2e {

// Adds up both counters of every thread, since the process's own status file counts only its main
// thread.
long ContextSwitches(pid_t pid) {
  long switches = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        switches += std::stol(line.substr(line.find(':') + 1));
  }
  return switches;
}

long PeakMemoryKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

std::vector<std::string> ThreadNames(pid_t pid) {
  std::vector<std::string> names;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "comm");
    std::string name;
    if (std::getline(in, name)) names.push_back(name);
  }
  return names;
}

bool AudioThreadRunning(pid_t pid) {
  const std::vector<std::string> names = ThreadNames(pid);
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return name.rfind("SDLAudio", 0) == 0; });
}

bool HoldsSound(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Any byte other than zero counts as sound, so byte order does not matter. A missing or empty
  // file gives false, and an odd last byte is not looked at.
  for (char pair[2]; in.read(pair, 2);)
    if (pair[0] != 0 || pair[1] != 0) return true;
  return false;
}

}  // namespace rooster::e2e
