// What `rooster --results` says: the summary of the record file for standard
// output, the lines for standard error, and the exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rooster {

struct ResultsReport {
  std::string summary;              // nothing when the record could not be read
  std::vector<std::string> errors;  // one line each, without "rooster: "
  int status = 0;
};

// `path` is the record file, or nothing where the environment names none;
// `now` (seconds since 1970 UTC) is the day the summary counts up to.
ResultsReport ReportResults(const std::optional<std::string>& path, std::int64_t now);

}  // namespace rooster
