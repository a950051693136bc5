/*
 * Starts a program with its output going to two temporary files, and collects how it ended. The
 * constructor makes the files, builds the argument and environment lists and forks; the wait
 * functions reap the child and keep its status, and the destructor kills what still runs before it
 * removes the files. Files instead of pipes mean that the child cannot block on output nobody
 * reads.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "pty_terminal.h"

namespace rooster::pty {

namespace {

// A file of its own for one of the program's outputs; its path.
std::string MakeOutputFile(int& fd) {
  // An array and not a literal, because mkostemp writes the chosen name over the X's.
  char path[] = "/tmp/rooster-test-output-XXXXXX";
  fd = mkostemp(path, O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkostemp");
  return path;
}

// Reads the file afresh at each call, so it also gives what a running child has written so far.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int StatusOf(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return -WTERMSIG(waitStatus);
  return WEXITSTATUS(waitStatus);
}

// Looks every 5 ms without blocking. The look comes before the check of the clock, so a patience
// of zero still notices a child that has already ended.
std::optional<int> WaitForExitOf(pid_t pid, std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    int raw = 0;
    const pid_t ended = waitpid(pid, &raw, WNOHANG);
    if (ended == pid) return StatusOf(raw);
    // An interrupted call is tried again; another error, such as no such child, gives nothing at
    // once.
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    poll(nullptr, 0, 5);
  }
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment) {
  int out = -1;
  int err = -1;
  outputPath_ = MakeOutputFile(out);
  errorPath_ = MakeOutputFile(err);
  // Everything the child needs is built before the fork.
  std::vector<std::string> argumentStrings{program};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentStrings = CleanEnvironment("xterm-256color", environment);
  std::vector<char*> argv = ExecPointers(argumentStrings);
  std::vector<char*> envp = ExecPointers(environmentStrings);
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test killed halfway leaves nothing running
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    const int null = open("/dev/null", O_RDONLY);
    // dup2 makes copies without close-on-exec, so the three standard descriptors survive execve
    // while out and err themselves are closed by it. Exit status 126 tells a failed setup from
    // 127, a failed execve.
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(err, STDERR_FILENO) < 0)
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The closes below may overwrite errno.
  const int error = errno;
  close(out);
  close(err);
  if (pid_ < 0) throw std::system_error(error, std::generic_category(), "fork");
}

ChildProcess::~ChildProcess() {
  Kill();
  std::remove(outputPath_.c_str());
  std::remove(errorPath_.c_str());
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds patience) {
  // A child can be reaped once only, so its status is kept and later calls answer from it.
  if (!status_ && pid_ > 0) status_ = WaitForExitOf(pid_, patience);
  return status_;
}

void ChildProcess::Kill() {
  // Once reaped, the pid may belong to another process, so it must not be signalled again.
  if (status_ || pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int raw = 0;
  if (waitpid(pid_, &raw, 0) == pid_) status_ = StatusOf(raw);
}

std::string ChildProcess::StandardOutput() const { return ReadFile(outputPath_); }
std::string ChildProcess::StandardError() const { return ReadFile(errorPath_); }

}  // namespace rooster::pty
