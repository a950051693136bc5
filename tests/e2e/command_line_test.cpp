// The program's arguments and its refusal to run without a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "captured_run.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

TEST(CommandLine, VersionPrintsOneLineWithTheVersionAndExits) {
  const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::vector<std::string> lines = Lines(run.standardOutput);
  ASSERT_EQ(lines.size(), 1u) << run.standardOutput;
  EXPECT_NE(lines[0].find(ROOSTER_EXPECTED_VERSION), std::string::npos) << lines[0];
  EXPECT_EQ(run.standardError, "");
}

TEST(CommandLine, HelpNamesTheOptionsAndExits) {
  const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  for (const char* option :
       {"--mono", "--silent", "--theme-colours", "--eigen-kleuren", "--version", "--help"})
    EXPECT_NE(run.standardOutput.find(option), std::string::npos) << option;
  EXPECT_EQ(run.standardError, "");
}

TEST(CommandLine, TextThatCannotBeWrittenIsAFailure) {
  for (const char* option : {"--help", "--version"}) {
    const int status = std::system((RoosterBinary() + " " + option + " >/dev/full").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << option;
    EXPECT_EQ(WEXITSTATUS(status), 1) << option;
  }
}

TEST(CommandLine, UnknownArgumentExitsWithStatus2AndOneLineOnStandardError) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"-x"}, {"extra"}, {"--mono", "--colour"}, {"--version=2"}}) {
    SCOPED_TRACE(arguments.back());
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
}

TEST(CommandLine, WithoutATerminalExitsWithStatus1AndOneLineOnStandardError) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"--mono"}, {"--silent"}}) {
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), arguments);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_EQ(run.standardOutput, "") << "nothing may be drawn";
  }
}

}  // namespace
}  // namespace rooster::e2e
