// A program under test started without a terminal, and the one way the tests
// read how a process ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rooster::pty {

// How a process ended, from waitpid's status: its exit status, or minus the
// signal that ended it. A program that answers signal n with exit(128 + n),
// as a shell reports it, is so told apart from one that the signal killed.
int StatusOf(int waitStatus);

// Waits for the child `pid` to end, for as long as `patience`: its end as
// StatusOf gives it, or nothing if it still runs (it is then not reaped).
std::optional<int> WaitForExitOf(pid_t pid, std::chrono::milliseconds patience);

// Standard input from /dev/null, standard output and standard error each
// into a file of its own, the clean environment of CleanEnvironment with
// `environment` added, and SIGINT, SIGTERM and SIGHUP at their defaults as
// from an interactive shell, whatever the test runner ignores. Killed if
// still running at the end.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Its end as StatusOf gives it, or nothing if it is still running after
  // `patience` (generous: a window program under the sanitizers ends slowly).
  std::optional<int> WaitForExit(std::chrono::milliseconds patience = std::chrono::seconds(30));
  // Ends it with SIGKILL, if it is still running, and waits for that.
  void Kill();
  std::string StandardOutput() const;
  std::string StandardError() const;
  // Both, for a failure message.
  std::string Output() const { return StandardOutput() + StandardError(); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outputPath_;
  std::string errorPath_;
};

}  // namespace rooster::pty
