// Numbered puzzles in a terminal: the puzzle a number names, its number in
// the terminal's title and on standard output afterwards, the record the
// games leave, and the summary of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// A file that cannot be opened gives an empty string, so a missing record shows up as zero lines.
std::string FileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The xterm sequence that sets the window title: OSC 2, the text, then BEL as its end.
std::string XtermTitle(const std::string& title) { return "\033]2;" + title + "\007"; }

// Moves on by one character after each hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
int Occurrences(const std::string& text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Drives one program through menu, game and menu again. GoogleTest builds a new fixture for each
// test, so each starts with its own state folder, while programs started within one test share its
// record. The helpers return void because the ASSERT macros need that.
class NumberedPuzzles : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> arguments) {
    PtyOptions options = GameOptions(std::move(arguments));
    options.environment["XDG_STATE_HOME"] = stateHome;
    terminal = StartRooster(options);
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  }
  // Waits for the program to sit idle first, as a key sent while it is still setting up its wait
  // could be discarded.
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
    // Leaving through the menu has to give status 0, unlike the Ctrl-C case below.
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
  EXPECT_NE(results.standardOutput.find(
                "  4711         opgelost            150        6             1\n"),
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
  EXPECT_TRUE(terminal->ScreenContains(": niet opgelost, afgebroken bij 0 strafpunten."))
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
  EXPECT_TRUE(terminal->ScreenContains("Puzzel 12: niet opgelost, afgebroken bij 0 strafpunten."))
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
  EXPECT_EQ(Occurrences(terminal->ScreenDump(),
                        "rooster: De uitslagen van 2 spellen zijn niet "
                        "bewaard"),
            1)
      << terminal->ScreenDump();
}

// Under a file-size limit the sound's start-up (SDL's disk driver writes a
// file) and the record fail as writes do, never by the signal that would end
// the program; every game is tried again, and the end says how many were lost.
TEST_F(NumberedPuzzles, AFileSizeLimitCostsTheRecordNotTheGame) {
  PtyOptions options =
      GameOptions({"-c", "ulimit -f 0 && exec \"$0\" \"$@\"", RoosterBinary(), "--puzzel", "12"});
  options.environment["XDG_STATE_HOME"] = stateHome;
  options.environment["SDL_AUDIODRIVER"] = "disk";
  options.environment["SDL_DISKAUDIOFILE"] = stateHome + "/klank.raw";
  // SDL leaks a little when its disk driver cannot write; that is SDL's, not
  // the program's, and a sanitizer build is told so.
  const std::string sdlLeaks = stateHome + "/lsan-sdl.txt";
  std::ofstream(sdlLeaks) << "leak:libSDL2\n";
  const char* const sanitizerOptions = std::getenv("LSAN_OPTIONS");
  options.environment["LSAN_OPTIONS"] =
      (sanitizerOptions ? std::string(sanitizerOptions) + ":" : std::string()) +
      "suppressions=" + sdlLeaks;
  terminal = std::make_unique<PtyTerminal>("/bin/sh", options);
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  for (int game = 0; game < 2; ++game) {
    StartGame();
    AbandonGame();
  }
  EndProgram();
  const std::string shown = terminal->ScreenDump();
  EXPECT_EQ(Occurrences(shown, "niet bewaard"), 1) << shown;
  EXPECT_TRUE(terminal->ScreenContains("De uitslagen van 2 spellen zijn niet bewaard")) << shown;
  EXPECT_TRUE(terminal->ScreenContains("het bestand is te groot")) << shown;
  EXPECT_TRUE(terminal->ScreenContains("Puzzel 12: niet opgelost, afgebroken bij 0 strafpunten."))
      << shown;
}

// A game whose line could not be written does not keep the next one out of
// the record once the cause is gone.
TEST_F(NumberedPuzzles, EveryGameIsTriedAgainAfterAFailedWrite) {
  const std::filesystem::path blocker = std::filesystem::path(stateHome) / "rooster";
  std::ofstream(blocker) << "no folder";
  Start({});
  StartGame();
  AbandonGame();
  std::filesystem::remove(blocker);
  StartGame();
  AbandonGame();
  EndProgram();
  const std::string shown = terminal->ScreenDump();
  EXPECT_TRUE(terminal->ScreenContains("rooster: De uitslag van 1 spel is niet bewaard: de map "))
      << shown;
  EXPECT_EQ(Occurrences(shown, "niet bewaard"), 1) << shown;
  EXPECT_EQ(Lines(FileContents(RecordFile())).size(), 1u);
}

// The record is found, read and refused by what it is, and the reason given
// in one line of Dutch: never a hang on a pipe or a memory filled from /dev/zero.
TEST(NumberedPuzzleArguments, ResultsThatCannotBeReadSayWhy) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& home)> make;
    std::map<std::string, std::string> environment;
    std::string message;
  };
  const auto record = [](const std::filesystem::path& home) {
    std::filesystem::create_directories(home / "rooster");
    return home / "rooster" / "uitslagen.txt";
  };
  const Case cases[] = {
      {"neither HOME nor XDG_STATE_HOME",
       [](const std::filesystem::path&) {},
       {{"HOME", ""}, {"XDG_STATE_HOME", ""}},
       "rooster: De uitslagen zijn niet te vinden: HOME en XDG_STATE_HOME wijzen geen map aan.\n"},
      {"a link to /dev/zero",
       [&](const std::filesystem::path& home) {
         std::filesystem::create_symlink("/dev/zero", record(home));
       },
       {},
       " is geen gewoon bestand.\n"},
      {"a pipe",
       [&](const std::filesystem::path& home) { mkfifo(record(home).c_str(), 0600); },
       {},
       " is geen gewoon bestand.\n"},
      {"a folder in the way",
       [](const std::filesystem::path& home) { std::ofstream(home / "rooster") << "no folder"; },
       {},
       "uitslagen.txt: een deel van de weg ernaartoe is geen map.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path home = FreshStateHome();
    c.make(home);
    std::map<std::string, std::string> environment = {{"XDG_STATE_HOME", home.string()}};
    for (const auto& [name, value] : c.environment) environment[name] = value;
    const CapturedRun run = RunWithoutTerminal(RoosterBinary(), {"--results"}, environment);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardOutput, "");
    ASSERT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
    EXPECT_EQ(run.standardError.rfind("rooster: De uitslagen ", 0), 0u) << run.standardError;
    EXPECT_TRUE(run.standardError.ends_with(c.message)) << run.standardError;
  }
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
  EXPECT_NE(run.standardError.find("Regel 2 van "), std::string::npos) << run.standardError;
  EXPECT_EQ(FileContents(home / "rooster" / "uitslagen.txt"), text);
}

// A record that is there but cannot be read is no empty record: the player
// hears why, and the status says it failed.
TEST(NumberedPuzzleArguments, ResultsOfAnUnreadableRecordAreAFailure) {
  const std::filesystem::path home = FreshStateHome();
  std::filesystem::create_directories(home / "rooster" / "uitslagen.txt");
  const CapturedRun run =
      RunWithoutTerminal(RoosterBinary(), {"--results"}, {{"XDG_STATE_HOME", home.string()}});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardOutput, "");
  ASSERT_EQ(Lines(run.standardError).size(), 1u) << run.standardError;
  EXPECT_NE(run.standardError.find("uitslagen.txt is een map en geen bestand."), std::string::npos)
      << run.standardError;
}

}  // namespace
}  // namespace rooster::e2e
