/*
 * Finds the place of the record file, appends lines to it and reads it back through ParseRecord.
 * Appending makes the folders first, then opens the file, looks at its last byte and writes.
 * Failures are returned as Dutch text instead of being thrown, built from errno, so errno has to
 * survive until the message is made.
 */
#include "record/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rooster {

namespace {

constexpr const char* kFolder = "/rooster";
constexpr const char* kFileName = "/uitslagen.txt";

std::string Reason(int error) { return std::strerror(error); }

// Each folder of the path that is missing, made only for its owner as the XDG
// rules ask; folders that are there already are left as they are.
bool MakeFolders(const std::string& folder) {
  // Makes the parents before the children: "/home/a/b" gives "/home", "/home/a" and "/home/a/b".
  // Searching from the third character on skips the leading slash, and at npos substr yields the
  // whole path and the loop ends.
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // mkdir also reports EEXIST when a plain file has the name, so the result is looked at again.
  // ENOTDIR is set by hand because the caller reads errno.
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

// Whether the file's last byte is something other than a line feed.
bool EndsInsideALine(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return false;
  char last = '\n';
  return pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

}  // namespace

std::optional<std::string> RecordPath(const char* xdgStateHome, const char* home) {
  if (xdgStateHome && xdgStateHome[0] == '/')
    return std::string(xdgStateHome) + kFolder + kFileName;
  if (home && home[0] == '/') return std::string(home) + "/.local/state" + kFolder + kFileName;
  return std::nullopt;
}

std::optional<std::string> RecordPathFromEnvironment() {
  return RecordPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::optional<std::string> AppendRecordLine(const std::string& path, const std::string& line) {
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!folder.empty() && !MakeFolders(folder))
    return "de map " + folder + " kon niet gemaakt worden: " + Reason(errno);
  // Opened for reading too, as EndsInsideALine reads the last byte through the same descriptor.
  // O_APPEND puts the write at the end of the file.
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return path + " kon niet geopend worden: " + Reason(errno);
  const std::string text = EndsInsideALine(fd) ? "\n" + line : line;
  ssize_t written;
  do {
    written = write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  // Kept now because close can overwrite errno.
  const int writeError = errno;
  const bool whole = written == static_cast<ssize_t>(text.size());
  const bool closed = close(fd) == 0;
  if (written < 0) return "schrijven in " + path + " lukte niet: " + Reason(writeError);
  // The part that was written stays in the file; if it ends inside a line, the next call starts
  // with a line feed.
  if (!whole) return "schrijven in " + path + " lukte maar half (is de schijf vol?)";
  if (!closed) return "schrijven in " + path + " lukte niet: " + Reason(errno);
  return std::nullopt;
}

RecordFileContents ReadRecordFile(const std::string& path) {
  RecordFileContents contents;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) contents.failure = path + " kon niet gelezen worden: " + Reason(errno);
    return contents;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // What was read before the error is still parsed, so a caller can get both games and a
      // failure.
      contents.failure = path + " kon niet gelezen worden: " + Reason(errno);
      break;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  contents.record = ParseRecord(text);
  return contents;
}

}  // namespace rooster
