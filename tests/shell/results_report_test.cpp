/*
 * Checks the report made from a record file: its exit status, its summary and its error lines. The
 * fixture supplies a fresh folder for the test, a table pairs each kind of path with the expected
 * outcome, and a single loop runs ReportResults over them all.
 */
#include "shell/results_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temporary_folder.h"

namespace rooster {
namespace {

constexpr std::int64_t kNow = 1798185600;  // 2026-12-25T00:00:00Z

class ResultsReportTest : public ::testing::Test {
 protected:
  std::filesystem::path folder{testing::MakeTemporaryFolder("rooster-results")};
  // Runs after a failed ASSERT as well, so the folder does not stay behind.
  void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(ResultsReportTest, SaysWhatTheRecordHoldsOrWhyItCannot) {
  ASSERT_FALSE(folder.empty());
  // The stream is a temporary: it is closed at the end of the statement, so both lines are on disk
  // before the report reads them.
  std::ofstream(folder / "two-lines.txt")
      << "2026-12-24T07:00:00Z puzzel=- opgelost=ja strafpunten=12 gespiekt=0 gecontroleerd=2\n"
         "kapot\n";
  // A folder in the file's place exists but cannot be read as text, and that holds for root too,
  // whom file permissions would not stop.
  std::filesystem::create_directory(folder / "a-folder.txt");
  const struct {
    const char* name;
    std::optional<std::string> path;
    int status;
    std::string summaryPart;  // "" for no summary at all
    std::size_t errors;
    std::string errorPart;
  } cases[] = {
      {"no place for a record", std::nullopt, 1, "", 1, "HOME en XDG_STATE_HOME"},
      {"no record yet", (folder / "none.txt").string(), 0, "Nog geen spellen gespeeld.", 0, ""},
      {"a damaged line", (folder / "two-lines.txt").string(), 0, "Gespeeld: 1, opgelost: 1", 1,
       "regel 2 van "},
      // A record that cannot be read is a failure, never an empty record.
      {"an unreadable record", (folder / "a-folder.txt").string(), 1, "", 1,
       "kon niet gelezen worden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResultsReport report = ReportResults(c.path, kNow);
    EXPECT_EQ(report.status, c.status);
    if (c.summaryPart.empty())
      EXPECT_EQ(report.summary, "");
    else
      EXPECT_NE(report.summary.find(c.summaryPart), std::string::npos) << report.summary;
    // An ASSERT, since errors[0] is read below.
    ASSERT_EQ(report.errors.size(), c.errors);
    if (c.errors > 0) {
      EXPECT_NE(report.errors[0].find(c.errorPart), std::string::npos) << report.errors[0];
    }
  }
}

}  // namespace
}  // namespace rooster
