#include "shell/results_report.h"

#include "record/record.h"
#include "record/record_file.h"
#include "shell/command_line.h"

namespace rooster {

ResultsReport ReportResults(const std::optional<std::string>& path, std::int64_t now) {
  ResultsReport report;
  if (!path) {
    report.errors.push_back(
        "De uitslagen zijn niet te vinden: HOME en XDG_STATE_HOME wijzen geen map aan.");
    report.status = kFailureStatus;
    return report;
  }
  const RecordFileContents contents = ReadRecordFile(*path);
  // A record that cannot be read is no record without games: saying "none
  // played" would hide the player's games behind a success.
  if (contents.failure) {
    report.errors.push_back("De uitslagen zijn niet te lezen: " + *contents.failure + ".");
    report.status = kFailureStatus;
    return report;
  }
  // One line however many there are: a damaged record must not flood the terminal.
  if (contents.record.skippedCount > 0)
    report.errors.push_back(SkippedLinesNote(contents.record, "van " + *path));
  report.summary = Summary(contents.record.games, now);
  return report;
}

}  // namespace rooster
