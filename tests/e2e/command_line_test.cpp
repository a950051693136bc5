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
  // The assertion ends the test here when the output is empty, because the checks below read
  // lines[0].
  ASSERT_EQ(lines.size(), 1u) << run.standardOutput;
  EXPECT_NE(lines[0].find(ROOSTER_EXPECTED_VERSION), std::string::npos) << lines[0];
  EXPECT_EQ(run.standardError, "");
}

// Each option by its English name and by its Dutch alias.
const char* const kOptionNames[] = {
    "--window",        "--venster", "--terminal", "--mono",    "--zwart-wit", "--silent",
    "--stil",          "--puzzle",  "--puzzel",   "--today",   "--vandaag",   "--results",
    "--uitslagen",     "--help",    "--hulp",     "--version", "--versie",    "--theme-colours",
    "--eigen-kleuren", "--print",   "--afdrukken"};

TEST(CommandLine, HelpNamesTheOptionsAndExits) {
  // Both names of the option go through the same checks, since the Dutch one must print the full
  // text as well.
  for (const char* help : {"--help", "--hulp"}) {
    SCOPED_TRACE(help);
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {help});
    EXPECT_EQ(run.exitStatus, 0);
    // The third character picks out the names that start with p: --puzzle, --puzzel and --print
    // must stand in the text with their value, as "--puzzle N". Every other name is looked for
    // alone, --afdrukken included.
    for (const char* option : kOptionNames)
      EXPECT_NE(run.standardOutput.find(std::string(option) + (option[2] == 'p' ? " N" : "")),
                std::string::npos)
          << option;
    EXPECT_EQ(run.standardError, "");
    // It has to read well in an 80-column terminal.
    std::istringstream lines(run.standardOutput);
    // The size counts bytes and not columns, so a line with accented UTF-8 letters reaches the
    // limit before it is 80 columns wide.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST(CommandLine, TheManualPageNamesEveryOptionAndAlias) {
  std::ifstream in(ROOSTER_MAN_PAGE);
  std::ostringstream text;
  text << in.rdbuf();
  // A page that cannot be opened leaves the text empty; stopping here names the path once instead
  // of failing for each option below.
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
  // Equality with the English run is the check on the text itself, so a new version number needs
  // no change here.
  EXPECT_EQ(dutch.standardOutput, english.standardOutput);
  // Without a terminal both names of a playing option reach the same refusal.
  for (const char* option : {"--zwart-wit", "--stil", "--terminal"}) {
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {option});
    // Status 1 shows that the name was recognised: an unknown option would end with status 2.
    EXPECT_EQ(run.exitStatus, 1) << option;
  }
}

// And it says so, in a line on standard error.
TEST(CommandLine, TextThatCannotBeWrittenIsAFailure) {
  for (const char* option : {"--help", "--version", "--results", "--print=5"}) {
    SCOPED_TRACE(option);
    // The shell takes the word after the script as $0 and the rest as $@, so the script starts the
    // program with the option. Writes to /dev/full fail as on a full disk, and exec puts the
    // program in the shell's place, so the status is its own.
    const CapturedRun run = RunWithoutTerminal(
        "/bin/sh", {"-c", "exec \"$0\" \"$@\" >/dev/full", RoosterBinary(), option},
        {{"XDG_STATE_HOME", FreshStateHome()}});
    EXPECT_EQ(run.exitStatus, 1);
    // Only standard output goes to /dev/full, so the message can still be read here, and it must
    // be all that is written.
    EXPECT_EQ(run.standardError,
              "rooster: De tekst kon niet geschreven worden: de schijf is vol.\n");
  }
}

// GNU's --option=value, for every option that takes a value.
TEST(CommandLine, AnOptionsValueMayFollowAnEqualsSign) {
  // The values include both ends of the range, 1 and 999999.
  for (const char* argument : {"--puzzle=4711", "--puzzel=1", "--puzzle=999999"}) {
    SCOPED_TRACE(argument);
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {argument, "--terminal"});
    EXPECT_EQ(run.exitStatus, 1) << "taken, and refused only for want of a terminal";
    EXPECT_NE(run.standardError.find("geen terminal"), std::string::npos) << run.standardError;
  }
}

// A wrong argument is named as it was typed, with its control characters
// written out so that none reaches the terminal.
TEST(CommandLine, TheMessageNamesWhatWasTypedAndNothingReachesTheTerminalRaw) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The arguments hold raw bytes and the messages their written form: octal 033 becomes \x1b, a
  // lone 9b becomes \x9b, and c2 9b, the UTF-8 form of a control character, becomes \xc2\x9b,
  // while é stays as it is. The literals are split after \x9b because a hex escape takes in every
  // hex digit that follows, here the 3 and the 1 of 31m.
  const Case cases[] = {
      {{"--vandaag", "--vandaag"}, "rooster: --vandaag mag maar één keer gegeven worden.\n"},
      {{"--puzzel", "5", "--today"},
       "rooster: --puzzel en --today gaan niet samen: kies één puzzel.\n"},
      {{"--puzzle=5", "--puzzel=6"},
       "rooster: --puzzle en --puzzel gaan niet samen: kies één puzzel.\n"},
      {{"--uitslagen", "--puzzle", "5"},
       "rooster: --uitslagen gaat niet samen met --puzzle: het toont alleen de uitslagen.\n"},
      {{"--puzzel=abc"},
       "rooster: --puzzel verwacht een puzzelnummer van 1 tot en met 999999, niet 'abc' (zie "
       "--help).\n"},
      {{"--version=2"}, "rooster: --version neemt geen waarde (zie --help).\n"},
      {{"\033]2;gekaapt\007"}, "rooster: Onbekende optie '\\x1b]2;gekaapt\\x07' (zie --help).\n"},
      {{"--mono\x9b"
        "31m"},
       "rooster: Onbekende optie '--mono\\x9b31m' (zie --help).\n"},
      {{"--m\xc2\x9b"
        "31m"},
       "rooster: Onbekende optie '--m\\xc2\\x9b31m' (zie --help).\n"},
      {{"--één"}, "rooster: Onbekende optie '--één' (zie --help).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), c.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    // The whole text is compared, line feed included, so a further line or a raw control byte
    // fails.
    EXPECT_EQ(run.standardError, c.message);
  }
}

// Unknown options, and puzzle numbers missing, out of range, not numbers or
// chosen twice.
TEST(CommandLine, AWrongArgumentExitsWithStatus2AndOneLineOnStandardError) {
  // The numbers lie just outside the range, 0 and 1000000, or are no plain number, as 12a, -5 and
  // the empty string. Options that cannot go together are wrong even if each is right alone.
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
                                             {"--vandaag", "--vandaag"},
                                             {"--puzzle="},
                                             {"--puzzle=0"},
                                             {"--puzzle=5", "--today"},
                                             {"--today=5"},
                                             {"--results", "--puzzle", "5"},
                                             {"--results", "--today"},
                                             {"--results", "--window"},
                                             {"--print"},
                                             {"--print", "0"},
                                             {"--afdrukken", "12a"},
                                             {"--print=5", "--puzzle", "6"}}) {
    SCOPED_TRACE(arguments.back());
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), arguments);
    EXPECT_EQ(run.exitStatus, 2);
    // Lines adds no empty entry for the final line feed, so a count of 1 means one message and no
    // usage text after it.
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
  }
}

// Right arguments get as far as the terminal they lack; the widest puzzle
// numbers among them.
TEST(CommandLine, WithoutATerminalExitsWithStatus1AndOneLineOnStandardError) {
  // The first, empty list is a start with no arguments at all.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"--mono"}, {"--silent"}, {"--puzzle", "123456"}, {"--puzzel", "999999"}}) {
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), arguments);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_NE(run.standardError.find("--venster"), std::string::npos)
        << "it could play in a window";
    EXPECT_EQ(run.standardOutput, "") << "nothing may be drawn";
  }
}

}  // namespace
}  // namespace rooster::e2e
