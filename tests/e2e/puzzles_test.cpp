// Numbered puzzles in a terminal: the puzzle a number names, its number in
// the terminal's title and on standard output afterwards, the record the
// games leave, and the summary of it.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "captured_run.h"
#include "record/calendar.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

constexpr std::string_view kAbortQuestion = "Spel afbreken? (J/N)";
// The answers the generator's own tests pin for puzzle 4711.
const std::array<std::string, 6> kAnswersOf4711 = {"KAJAK", "REGIE", "TONEN",
                                                   "KORST", "JAGEN", "KLEIN"};

std::string FileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string XtermTitle(const std::string& title) { return "\033]2;" + title + "\007"; }

int Occurrences(const std::string& text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class NumberedPuzzles : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> arguments) {
    PtyOptions options = GameOptions(std::move(arguments));
    options.environment["XDG_STATE_HOME"] = stateHome;
    terminal = StartRooster(options);
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  }
  void Type(std::string_view keys) {
    ASSERT_TRUE(terminal->WaitUntilIdle());
    terminal->Send(keys);
  }
  void StartGame() {
    Type("1");
    ASSERT_TRUE(WaitForGameScreen(*terminal)) << terminal->ScreenDump();
  }
  void AbandonGame() {
    Type(kEscape);
    ASSERT_TRUE(terminal->WaitForTextAt(13, 30, kAbortQuestion)) << terminal->ScreenDump();
    Type("J");
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  }
  void EndProgram() {
    Type("9");
    EXPECT_EQ(terminal->WaitForExit(), 0);
  }
  std::filesystem::path RecordFile() const {
    return std::filesystem::path(stateHome) / "rooster" / "uitslagen.txt";
  }

  std::string stateHome = FreshStateHome();
  std::unique_ptr<PtyTerminal> terminal;
};

TEST_F(NumberedPuzzles, Puzzle4711IsTheFirstGameWithItsNumberInTheTitleAndAfterwards) {
  Start({"--puzzle", "4711"});
  StartGame();
  EXPECT_NE(terminal->Output().find(XtermTitle("Rooster Raadselspel \xE2\x80\x93 puzzel 4711")),
            std::string::npos)
      << "the title names the puzzle";
  for (int slot = 1; slot <= 6; ++slot) {
    SCOPED_TRACE(slot);
    ASSERT_TRUE(OpenEntryField(*terminal, slot)) << terminal->ScreenDump();
    EXPECT_EQ(RevealOpenSlot(*terminal), kAnswersOf4711[slot - 1]) << terminal->ScreenDump();
  }
  Type(kF9);
  ASSERT_TRUE(terminal->WaitForTextAt(18, 53, "   Druk op een toets   ")) << terminal->ScreenDump();
  Type(" ");
  ASSERT_TRUE(terminal->WaitForText("Strafpunten : 150")) << terminal->ScreenDump();
  Type("x");
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  EXPECT_NE(terminal->Output().find("\033[23;2t"), std::string::npos)
      << "the user's own title comes back after the numbered game";

  const std::size_t beforeSecondGame = terminal->BytesWritten();
  StartGame();  // random, as every later game
  EXPECT_EQ(terminal->Output().find("puzzel 4711", beforeSecondGame), std::string::npos);
  AbandonGame();
  EndProgram();

  // Standard output, once the terminal is the user's again: one line for the one numbered game.
  EXPECT_FALSE(terminal->OnAlternateScreen());
  EXPECT_TRUE(terminal->ScreenContains("Puzzel 4711: opgelost met 150 strafpunten."))
      << terminal->ScreenDump();
  EXPECT_EQ(Occurrences(terminal->ScreenDump(), "Puzzel "), 1) << terminal->ScreenDump();

  const std::string record = FileContents(RecordFile());
  const std::vector<std::string> lines = Lines(record);
  ASSERT_EQ(lines.size(), 2u) << record;
  EXPECT_NE(lines[0].find(" puzzel=4711 opgelost=ja strafpunten=150 gespiekt=6 gecontroleerd=1"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(" puzzel=- opgelost=nee strafpunten=0 gespiekt=0 gecontroleerd=0"),
            std::string::npos)
      << lines[1];

  const CapturedRun results =
      RunWithoutTerminal(RoosterBinary(), {"--uitslagen"}, {{"XDG_STATE_HOME", stateHome}});
  EXPECT_EQ(results.exitStatus, 0);
  EXPECT_EQ(results.standardError, "");
  EXPECT_NE(results.standardOutput.find("Gespeeld: 2, opgelost: 1\n"), std::string::npos)
      << results.standardOutput;
  EXPECT_NE(results.standardOutput.find("beste 150, gemiddeld 150,0"), std::string::npos)
      << results.standardOutput;
  EXPECT_NE(results.standardOutput.find("puzzel 4711    opgelost   150 strafpunten"),
            std::string::npos)
      << results.standardOutput;
}

TEST_F(NumberedPuzzles, TodayPlaysThePuzzleOfTheDayAndAnAbandonedOneIsSaidSo) {
  const auto today = [] {
    return PuzzleOfTheDay(AmsterdamTime(std::time(nullptr)).date).value_or(0);
  };
  const int before = today();
  Start({"--vandaag"});
  StartGame();
  const int after = today();  // in case the test runs across midnight
  const bool titled =
      terminal->Output().find("puzzel " + std::to_string(before) + "\007") != std::string::npos ||
      terminal->Output().find("puzzel " + std::to_string(after) + "\007") != std::string::npos;
  EXPECT_TRUE(titled) << "today is puzzle " << before;
  AbandonGame();
  EndProgram();
  EXPECT_TRUE(terminal->ScreenContains(": niet opgelost, gestopt bij 0 strafpunten."))
      << terminal->ScreenDump();
}

// The title goes back to the user's own while the shell has the terminal
// (Ctrl-Z), and names the puzzle again once the game takes it back (fg).
TEST_F(NumberedPuzzles, AfterCtrlZAndBackTheTitleNamesThePuzzleAgain) {
  Start({"--puzzle", "4711"});
  StartGame();
  const std::string title = XtermTitle("Rooster Raadselspel \xE2\x80\x93 puzzel 4711");
  const int entries = terminal->AlternateScreenEntries();
  // The pseudo-terminal's session has no job control shell, so the stop
  // itself does not happen; handing back and taking over again does.
  Type("\x1A");
  ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->AlternateScreenEntries() > entries; }));
  ASSERT_TRUE(WaitForGameScreen(*terminal)) << terminal->ScreenDump();
  const std::string& output = terminal->Output();
  const std::size_t handedBack = output.rfind("\033[?1049l");
  ASSERT_NE(handedBack, std::string::npos);
  EXPECT_NE(output.find(title, handedBack), std::string::npos) << "no title after the return";
  AbandonGame();
  EndProgram();
}

// Broken off in the middle, the game still counts, as given up.
TEST_F(NumberedPuzzles, AGameBrokenOffWithCtrlCIsRecordedAndToldAsGivenUp) {
  Start({"--puzzel", "12"});
  StartGame();
  Type(kCtrlC);
  EXPECT_EQ(terminal->WaitForExit(), 130);
  EXPECT_TRUE(terminal->ScreenContains("Puzzel 12: niet opgelost, gestopt bij 0 strafpunten."))
      << terminal->ScreenDump();
  const std::vector<std::string> lines = Lines(FileContents(RecordFile()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" puzzel=12 opgelost=nee "), std::string::npos) << lines[0];
}

// A record that cannot be written costs nothing but one message, given after
// the terminal is handed back.
TEST_F(NumberedPuzzles, ARecordThatCannotBeWrittenIsToldOnceAfterTheGame) {
  std::ofstream(std::filesystem::path(stateHome) / "rooster") << "no folder";
  Start({});
  for (int game = 0; game < 2; ++game) {
    StartGame();
    AbandonGame();
  }
  EXPECT_EQ(Occurrences(terminal->Output(), "niet bewaard"), 0) << "nothing over the game";
  EndProgram();
  EXPECT_FALSE(terminal->OnAlternateScreen());
  EXPECT_EQ(Occurrences(terminal->ScreenDump(), "rooster: de uitslag is niet bewaard"), 1)
      << terminal->ScreenDump();
}

TEST(NumberedPuzzleArguments, ResultsSkipDamagedLinesWithAWarningAndKeepThem) {
  const std::filesystem::path home = FreshStateHome();
  std::filesystem::create_directories(home / "rooster");
  const std::string text =
      "2026-12-24T07:00:00Z puzzel=- opgelost=ja strafpunten=12 gespiekt=0 gecontroleerd=2\n"
      "kapot\n";
  std::ofstream(home / "rooster" / "uitslagen.txt") << text;
  const CapturedRun run =
      RunWithoutTerminal(RoosterBinary(), {"--results"}, {{"XDG_STATE_HOME", home.string()}});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.standardOutput.find("Gespeeld: 1, opgelost: 1\n"), std::string::npos)
      << run.standardOutput;
  ASSERT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
  EXPECT_NE(run.standardError.find("regel 2 "), std::string::npos) << run.standardError;
  EXPECT_EQ(FileContents(home / "rooster" / "uitslagen.txt"), text);
}

}  // namespace
}  // namespace rooster::e2e
