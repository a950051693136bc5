// Runs a program without a terminal: standard input from /dev/null, standard
// output and standard error into pipes.
#pragma once

#include <string>
#include <vector>

namespace rooster::e2e {

struct CapturedRun {
  int exitStatus = -1;  // 128 + the signal number when a signal ended it
  std::string standardOutput;
  std::string standardError;
};

CapturedRun RunWithoutTerminal(const std::string& program,
                               const std::vector<std::string>& arguments);

// The text split at line feeds; a final line feed ends the last line.
std::vector<std::string> Lines(const std::string& text);

}  // namespace rooster::e2e
