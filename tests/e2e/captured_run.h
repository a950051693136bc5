// Runs a program to its end without a terminal (a pty::ChildProcess) and
// keeps what it wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rooster::e2e {

struct CapturedRun {
  int exitStatus = -1;  // as pty::StatusOf gives it: minus the signal when a signal ended it
  std::string standardOutput;
  std::string standardError;
};

// `extraEnvironment` is added to the clean environment (PATH, HOME, TERM, LANG).
// A program still running after 10 s is killed.
CapturedRun RunWithoutTerminal(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& extraEnvironment = {});

// The text split at line feeds; a final line feed ends the last line.
std::vector<std::string> Lines(const std::string& text);

}  // namespace rooster::e2e
