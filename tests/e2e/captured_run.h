// Runs a program without a terminal: standard input from /dev/null, standard
// output and standard error into pipes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rooster::e2e {

struct CapturedRun {
  int exitStatus = -1;  // 128 + the signal number when a signal ended it
  std::string standardOutput;
  std::string standardError;
};

// `extraEnvironment` is added to the clean environment (PATH, HOME, TERM, LANG).
CapturedRun RunWithoutTerminal(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& extraEnvironment = {});

// The text split at line feeds; a final line feed ends the last line.
std::vector<std::string> Lines(const std::string& text);

}  // namespace rooster::e2e
