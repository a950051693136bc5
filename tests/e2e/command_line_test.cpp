// The program's arguments and its refusal to run without a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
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

// Each option by its English name and by its Dutch alias.
const char* const kOptionNames[] = {"--window",    "--venster",       "--terminal",     "--mono",
                                    "--zwart-wit", "--silent",        "--stil",         "--puzzle",
                                    "--puzzel",    "--today",         "--vandaag",      "--results",
                                    "--uitslagen", "--help",          "--hulp",         "--version",
                                    "--versie",    "--theme-colours", "--eigen-kleuren"};

TEST(CommandLine, HelpNamesTheOptionsAndExits) {
  for (const char* help : {"--help", "--hulp"}) {
    SCOPED_TRACE(help);
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {help});
    EXPECT_EQ(run.exitStatus, 0);
    for (const char* option : kOptionNames)
      EXPECT_NE(run.standardOutput.find(std::string(option) + (option[2] == 'p' ? " N" : "")),
                std::string::npos)
          << option;
    EXPECT_EQ(run.standardError, "");
    // It has to read well in an 80-column terminal.
    std::istringstream lines(run.standardOutput);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST(CommandLine, TheManualPageNamesEveryOptionAndAlias) {
  std::ifstream in(ROOSTER_MAN_PAGE);
  std::ostringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty()) << ROOSTER_MAN_PAGE;
  for (const char* option : kOptionNames) {
    std::string roff;  // "--zwart-wit" is written "\-\-zwart\-wit"
    for (const char* c = option; *c; ++c)
      roff += *c == '-' ? std::string("\\-") : std::string(1, *c);
    EXPECT_NE(text.str().find(roff), std::string::npos) << option;
  }
}

TEST(CommandLine, DutchAliasesDoWhatTheEnglishNamesDo) {
  const CapturedRun english = RunWithoutTerminal(RoosterBinary(), {"--version"});
  const CapturedRun dutch = RunWithoutTerminal(RoosterBinary(), {"--versie"});
  EXPECT_EQ(dutch.exitStatus, 0);
  EXPECT_EQ(dutch.standardOutput, english.standardOutput);
  // Without a terminal both names of a playing option reach the same refusal.
  for (const char* option : {"--zwart-wit", "--stil", "--terminal"}) {
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {option});
    EXPECT_EQ(run.exitStatus, 1) << option;
  }
}

TEST(CommandLine, TextThatCannotBeWrittenIsAFailure) {
  for (const char* option : {"--help", "--version"}) {
    const int status = std::system((RoosterBinary() + " " + option + " >/dev/full").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << option;
    EXPECT_EQ(WEXITSTATUS(status), 1) << option;
  }
}

// Unknown options, and puzzle numbers missing, out of range, not numbers or
// chosen twice.
TEST(CommandLine, AWrongArgumentExitsWithStatus2AndOneLineOnStandardError) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"-x"},
                                             {"extra"},
                                             {"--mono", "--colour"},
                                             {"--version=2"},
                                             {"--puzzle"},
                                             {"--puzzle", "0"},
                                             {"--puzzel", "1000000"},
                                             {"--puzzle", "12a"},
                                             {"--puzzle", "-5"},
                                             {"--puzzle", ""},
                                             {"--puzzle", "5", "--today"},
                                             {"--vandaag", "--vandaag"}}) {
    SCOPED_TRACE(arguments.back());
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
}

// Right arguments get as far as the terminal they lack; the widest puzzle
// numbers among them.
TEST(CommandLine, WithoutATerminalExitsWithStatus1AndOneLineOnStandardError) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"--mono"}, {"--silent"}, {"--puzzle", "123456"}, {"--puzzel", "999999"}}) {
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), arguments);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_EQ(run.standardOutput, "") << "nothing may be drawn";
  }
}

}  // namespace
}  // namespace rooster::e2e
