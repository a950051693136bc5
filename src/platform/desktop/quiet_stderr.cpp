/*
 * Swaps descriptor 2 for /dev/null and keeps a duplicate of the old one in saved_, which stays -1
 * if nothing was replaced, making Restore do nothing.
 */
#include "platform/desktop/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rooster::platform {

QuietStandardError::QuietStandardError(When when) {
  if (when == When::kOnlyIfTerminal && !isatty(STDERR_FILENO)) return;
  // Text already buffered still goes to the old destination.
  std::fflush(stderr);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  // Starting at 3 keeps the duplicate off the standard descriptors.
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0) dup2(nowhere, STDERR_FILENO);
  close(nowhere);
}

void QuietStandardError::Restore() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
}

}  // namespace rooster::platform
