/*
 * Runs a program with its output caught in two pipes and returns both texts with its exit status.
 * The pipes are drained before the program is waited for, because a program blocked on a full pipe
 * would never exit. Draining and waiting each have their own time limit, and a program that
 * outlasts both is killed, so a hanging program cannot hang the tests.
 */
#include "captured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "pty_terminal.h"

namespace rooster::e2e {

namespace {

constexpr auto kPatience = std::chrono::seconds(10);

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Reads both pipes until the program has closed them or the time is up.
void Collect(int outFd, int errFd, CapturedRun& run) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&run.standardOutput, &run.standardError};
  while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
    // The 100 ms limit brings the loop back to its deadline even when the program is silent; a
    // time-out or an interrupted poll just goes round again.
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not only POLLIN: a pipe whose writer has gone may report just a
      // hang-up, and the read then returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips a negative descriptor, and the loop ends once both are negative.
        fds[i].fd = -1;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
}

}  // namespace

CapturedRun RunWithoutTerminal(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& extraEnvironment) {
  int out[2];
  int err[2];
  // Close-on-exec keeps the original descriptors out of the program; the copies dup2 makes at 1
  // and 2 lack the flag and survive.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) ThrowSystemError("pipe2");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

  std::vector<std::string> argumentStrings{program};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = pty::CleanEnvironment("xterm-256color", extraEnvironment);
  std::vector<char*> argv = pty::ExecPointers(argumentStrings);
  std::vector<char*> envp = pty::ExecPointers(environment);

  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, read never reports the end of the output and Collect
  // would run to its deadline.
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    // posix_spawn returns its error instead of setting errno, which is where ThrowSystemError
    // looks.
    errno = spawned;
    ThrowSystemError("posix_spawn");
  }

  CapturedRun run;
  Collect(out[0], err[0], run);
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) {
    // Still running with its output closed, or past the time allowed.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        // This wait blocks until the killed program is reaped, and fills in status: SIGKILL gives
        // 128 + 9 = 137 below.
        waitpid(pid, &status, 0);
        break;
      }
      poll(nullptr, 0, 10);
    }
  }
  run.exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return run;
}

// "a\nb" and "a\nb\n" both give two lines, "\n" gives one empty line and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace rooster::e2e
