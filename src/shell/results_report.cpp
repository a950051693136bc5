#include "shell/results_report.h"

#include "record/record.h"
#include "record/record_file.h"
#include "shell/command_line.h"

namespace rooster {

ResultsReport ReportResults(const std::optional<std::string>& path, std::int64_t now) {
  ResultsReport report;
  if (!path) {
    report.errors.push_back("HOME en XDG_STATE_HOME wijzen geen map aan: er zijn geen uitslagen");
    report.status = kFailureStatus;
    return report;
  }
  const RecordFileContents contents = ReadRecordFile(*path);
  // A record that cannot be read is no record without games: saying "none
  // played" would hide the player's games behind a success.
  if (contents.failure) {
    report.errors.push_back(*contents.failure);
    report.status = kFailureStatus;
    return report;
  }
  for (int number : contents.record.skippedLines)
    report.errors.push_back("regel " + std::to_string(number) + " van " + *path +
                            " is geen uitslag; die regel blijft staan en wordt overgeslagen");
  report.summary = Summary(contents.record.games, now);
  return report;
}

}  // namespace rooster
