/*
 * Waits for a child to end, then copies its status and both outputs into a CapturedRun; Lines
 * splits such text so that tests can count lines.
 */
#include "captured_run.h"

#include <chrono>

#include "child_process.h"

namespace rooster::e2e {

CapturedRun RunWithoutTerminal(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& extraEnvironment) {
  pty::ChildProcess child(program, arguments, extraEnvironment);
  if (!child.WaitForExit(std::chrono::seconds(10))) child.Kill();
  CapturedRun run;
  // The dereference needs a status, which is why a child still running is killed first.
  run.exitStatus = *child.WaitForExit();
  run.standardOutput = child.StandardOutput();
  run.standardError = child.StandardError();
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      // Text after the last line feed is a line too: "a\nb" gives a and b, "a\n" only a.
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace rooster::e2e
