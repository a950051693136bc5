#include "record/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace rooster {

namespace {

constexpr const char* kFolder = "/rooster";
constexpr const char* kFileName = "/uitslagen.txt";

std::string NotARegularFile(const std::string& path, mode_t mode) {
  if (S_ISDIR(mode)) return path + " is een map en geen bestand";
  return path + " is geen gewoon bestand";
}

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
bool EndsInsideALine(int fd, const struct stat& info) {
  if (info.st_size == 0) return false;
  char last = '\n';
  return pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

// A part written is followed by the rest, so that a failure gives its reason.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A file system without locks (some network ones) still gets the game: the
// lock only keeps two games from both mending a cut-off last line.
void LockWholeFile(int fd) {
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Opened without waiting (a pipe with nobody at its other end would block
// for ever) and only kept when it is a regular file.
int OpenRegularFile(const std::string& path, int flags, std::string& failure,
                    const char* couldNot) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    failure = NotARegularFile(path, info.st_mode);
    return -1;
  }
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != ENOENT || (flags & O_CREAT)) failure = path + couldNot + DutchReason(errno);
    return -1;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    failure = NotARegularFile(path, info.st_mode);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string DutchReason(int error) {
  switch (error) {
    case ENOENT:
      return "het bestand of de map bestaat niet";
    case EACCES:
    case EPERM:
      return "geen toestemming";
    case ENOTDIR:
      return "een deel van de weg ernaartoe is geen map";
    case EISDIR:
      return "het is een map";
    case ENOSPC:
    case EDQUOT:
      return "de schijf is vol";
    case EROFS:
      return "de schijf kan alleen gelezen worden";
    case EFBIG:
      return "het bestand is te groot";
    default:
      return std::strerror(error);
  }
}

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
    return "de map " + folder + " kon niet gemaakt worden: " + DutchReason(errno);
  std::string failure;
  const int fd =
      OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT, failure, " kon niet geopend worden: ");
  if (fd < 0) return failure;
  struct stat info {};
  LockWholeFile(fd);
  bool written = fstat(fd, &info) == 0;
  if (written) written = WriteAll(fd, EndsInsideALine(fd, info) ? "\n" + line : line);
  const int writeError = errno;
  const bool closed = close(fd) == 0;  // and with it the lock
  if (!written) return "schrijven in " + path + " lukte niet: " + DutchReason(writeError);
  if (!closed) return "schrijven in " + path + " lukte niet: " + DutchReason(errno);
  return std::nullopt;
}

RecordFileContents ReadRecordFile(const std::string& path) {
  RecordFileContents contents;
  std::string failure;
  const int fd = OpenRegularFile(path, O_RDONLY, failure, ": ");
  if (fd < 0) {
    if (!failure.empty()) contents.failure = failure;
    return contents;
  }
  const std::string tooLarge = path + " is groter dan 64 MB en is niet gelezen";
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size > kLargestRecordBytes) {
    close(fd);
    contents.failure = tooLarge;
    return contents;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      contents.failure = path + ": " + DutchReason(errno);
      break;
    }
    if (got == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (text.size() + static_cast<std::size_t>(got) >
        static_cast<std::size_t>(kLargestRecordBytes)) {
      contents.failure = tooLarge;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (contents.failure) return contents;
  contents.record = ParseRecord(text);
  return contents;
}

}  // namespace rooster
