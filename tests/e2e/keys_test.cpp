// Keys as a user types them at the program in a terminal: keys typed ahead of
// a wait, Alt combinations, a long paste, and the program asleep while it
// waits. Beeps are heard through SDL's disk driver, which plays into a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "process_probes.h"
#include "pty_terminal.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

constexpr std::string_view kAbortQuestion = "Spel afbreken? (J/N)";
// Longer than the Esc delay and the time a beep takes to reach the file.
constexpr milliseconds kSettle{400};

class RoosterKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    sound_ = (std::filesystem::temp_directory_path() /
              ("rooster-keys-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
  }
  void TearDown() override {
    terminal.reset();
    std::remove(sound_.c_str());
  }

  PtyOptions Options(std::vector<std::string> arguments = {}) {
    PtyOptions options = GameOptions(std::move(arguments));
    options.environment["SDL_AUDIODRIVER"] = "disk";
    options.environment["SDL_DISKAUDIOFILE"] = sound_;
    return options;
  }
  void StartAtMenu(const PtyOptions& options) {
    terminal = StartRooster(options);
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  }
  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(StartAtMenu(Options()));
    terminal->Send("1");
    ASSERT_TRUE(WaitForGameScreen(*terminal)) << terminal->ScreenDump();
  }
  // From here on a beep shows in the sound file: the device has closed after
  // the last tone, and opening it again starts a new file.
  void Listen() {
    ASSERT_TRUE(terminal->WaitUntil([&] { return !AudioThreadRunning(terminal->pid()); }))
        << "the sound device stays open";
    std::remove(sound_.c_str());
  }
  bool Beeped() { return HoldsSound(sound_); }
  bool WaitForBeep() {
    return terminal->WaitUntil([&] { return Beeped(); }) && terminal->WaitUntilIdle();
  }
  void Settle() { terminal->PumpFor(kSettle); }

  std::string sound_;
  std::unique_ptr<PtyTerminal> terminal;
};

// A key typed before a wait for a key is lost, even an Esc the front end
// still holds to see whether a key sequence follows it.
TEST_F(RoosterKeys, EscTypedWhileTheProgramStartsIsLost) {
  terminal = StartRooster(Options());
  terminal->Send(kEscape);
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  Settle();
  EXPECT_FALSE(Beeped());
  // The menu goes on waiting, and a refused key is heard.
  terminal->Send("x");
  EXPECT_TRUE(WaitForBeep());
}

TEST_F(RoosterKeys, SecondEscOfABurstDoesNotAnswerTheAbortQuestion) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Listen();
  terminal->Send("\033\033");
  ASSERT_TRUE(terminal->WaitForTextAt(13, 30, kAbortQuestion)) << terminal->ScreenDump();
  Settle();
  EXPECT_FALSE(Beeped());
  EXPECT_TRUE(terminal->ScreenContains(kAbortQuestion));
  terminal->Send("x");  // still asking, and refusing other keys
  EXPECT_TRUE(WaitForBeep());
}

TEST_F(RoosterKeys, EscTypedWithTheSlotDigitIsLostWhenTheEntryFieldOpens) {
  for (std::string_view second : {kEscape, std::string_view("x")}) {
    SCOPED_TRACE(second == kEscape ? "Esc" : "x");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    terminal->Send("1" + std::string(second));
    ASSERT_TRUE(terminal->WaitUntil([&] {
      return terminal->CursorVisible() && terminal->CursorRow() == kEntryRow;
    })) << terminal->ScreenDump();
    Settle();
    EXPECT_FALSE(terminal->ScreenContains(kAbortQuestion)) << terminal->ScreenDump();
    EXPECT_EQ(terminal->Text(kEntryRow, kEntryColumn, 5), "     ") << terminal->ScreenDump();
    EXPECT_EQ(terminal->CursorColumn(), kEntryColumn);
  }
}

// rxvt-unicode, mlterm and st send the keypad's keys with NumLock off as
// ESC O and a letter, which once typed the digit printed on the key: keypad
// End opened word 1, keypad Home typed a 7 in the entry field. They are the
// PC's End and Home.
TEST_F(RoosterKeys, TheKeypadWithNumLockOffIsTheCursorKeys) {
  PtyOptions options = Options();
  options.term = "rxvt-unicode-256color";
  ASSERT_NO_FATAL_FAILURE(StartAtMenu(options));
  terminal->Send("1");
  ASSERT_TRUE(WaitForGameScreen(*terminal)) << terminal->ScreenDump();
  terminal->Send("\x1BOq");  // keypad End
  Settle();
  EXPECT_FALSE(terminal->CursorVisible() && terminal->CursorRow() == kEntryRow)
      << "no word opened: " << terminal->ScreenDump();
  ASSERT_TRUE(OpenEntryField(*terminal, 2)) << terminal->ScreenDump();
  terminal->Send("\x1BOw");  // keypad Home: leave the word
  ASSERT_TRUE(terminal->WaitUntil([&] { return !terminal->CursorVisible(); }))
      << terminal->ScreenDump();
  EXPECT_EQ(terminal->Text(kEntryRow, kEntryColumn, 5), "     ") << terminal->ScreenDump();
}

// The PC gives Alt combinations as extended keys, which the menu refuses; an
// Esc followed at once by a key is such a combination.
TEST_F(RoosterKeys, AltCombinationsAtTheMenuBeepAndChooseNothing) {
  struct Case {
    const char* what;
    std::string_view bytes;
  };
  const Case cases[] = {{"Alt+9", "\0339"}, {"Esc and 1 at once", "\0331"}, {"Alt+2", "\0332"}};
  ASSERT_NO_FATAL_FAILURE(StartAtMenu(Options()));
  const std::string menu = terminal->ScreenDump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listen();
    terminal->Send(c.bytes);
    EXPECT_TRUE(WaitForBeep());
    Settle();
    EXPECT_FALSE(terminal->Exited());
    EXPECT_EQ(terminal->ScreenDump(), menu);
  }
  terminal->Send("9");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// Only 15 keys wait; the rest of a long paste is lost instead of being
// refused one beep at a time, so a choice typed after it soon counts.
TEST_F(RoosterKeys, KeyAfterALongPasteActsWithinSeconds) {
  struct Case {
    const char* what;
    std::string_view key;
    int exitStatus;
  };
  const Case cases[] = {{"9", "9", 0}, {"Ctrl-C", kCtrlC, 130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartAtMenu(Options()));
    terminal->Send(std::string(5000, 'x'));
    // As a user would, once the paste is in: the key then comes after it,
    // not amid it, where the full buffer would drop it as the PC does.
    ASSERT_TRUE(terminal->WaitForKeyWait()) << "the paste was never worked through";
    terminal->Send(c.key);
    EXPECT_EQ(terminal->WaitForExit(milliseconds(8000)), c.exitStatus);
  }
}

// A paste is decoded as it is read, a few dozen bytes at a time, so that the
// keys the buffer has no room for are dropped on the way: holding the whole
// paste and every key decoded from it would take memory in proportion to it.
TEST_F(RoosterKeys, ALongPasteIsDecodedAsItComesNotHeldWhole) {
  PtyOptions options = Options({"--silent"});
  // The sanitizer's quarantine would otherwise hold on to what was freed.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  options.environment["ASAN_OPTIONS"] =
      std::string(sanitizer ? sanitizer : "") + (sanitizer ? ":" : "") + "quarantine_size_mb=1";
  ASSERT_NO_FATAL_FAILURE(StartAtMenu(options));
  const long before = PeakMemoryKilobytes(terminal->pid());
  ASSERT_GT(before, 0);
  constexpr std::size_t kPaste = 1 << 20;
  terminal->Send(std::string(kPaste, 'x'));
  ASSERT_TRUE(terminal->WaitForKeyWait()) << "the paste was never worked through";
  const long growth = PeakMemoryKilobytes(terminal->pid()) - before;
  // Decoded whole, its keys alone would take 32 times the paste.
  EXPECT_LT(growth, 8 * static_cast<long>(kPaste / 1024)) << "KiB more for a paste of 1 MiB";
  terminal->Send("9");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// The sweep that announces faults is a sleep; keys typed during it are
// dropped before the game asks for a key, but Ctrl-C still ends the program.
TEST_F(RoosterKeys, OnlyCtrlCTypedDuringTheFaultSweepCounts) {
  constexpr std::string_view kFaults = "Fouten";
  constexpr std::string_view kPrompt = "Druk op een toets";
  struct Case {
    const char* what;
    std::string_view key;
    bool ends;
  };
  const Case cases[] = {{"Ctrl-C", kCtrlC, true}, {"x", "x", false}, {"Esc", kEscape, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(terminal->WaitUntilIdle());
    const std::string before = terminal->ScreenDump();
    terminal->Send(kF9);
    // The key panel empties once the sweep has begun; the faults show after it.
    ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->ScreenDump() != before; }));
    ASSERT_FALSE(terminal->ScreenContains(kFaults)) << "the sweep is over already";
    terminal->Send(c.key);
    if (c.ends) {
      EXPECT_EQ(terminal->WaitForExit(), 130);
      continue;
    }
    ASSERT_TRUE(terminal->WaitForText(kPrompt)) << terminal->ScreenDump();
    Settle();
    EXPECT_TRUE(terminal->ScreenContains(kPrompt)) << terminal->ScreenDump();
    EXPECT_FALSE(terminal->ScreenContains(kAbortQuestion)) << terminal->ScreenDump();
    EXPECT_FALSE(terminal->Exited());
  }
}

// Waiting for a key the program sleeps: nothing wakes it, not the screen, not
// the sound once it has fallen silent.
TEST_F(RoosterKeys, IdleAtTheMenuTheProgramSleeps) {
  constexpr milliseconds kSpan{3000};
  constexpr long kMostWakeUps = 15;  // about 5 a second; polling would give hundreds
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    bool beepFirst;
  };
  const Case cases[] = {
      {"with sound", {}, false}, {"after a beep", {}, true}, {"--silent", {"--silent"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartAtMenu(Options(c.arguments)));
    if (c.beepFirst) {
      terminal->Send("x");
      ASSERT_TRUE(WaitForBeep());
      terminal->PumpFor(milliseconds(1500));  // the sound device closes after a second of silence
    }
    ASSERT_TRUE(terminal->WaitUntilIdle());
    const long before = ContextSwitches(terminal->pid());
    terminal->PumpFor(kSpan);
    const long wakeUps = ContextSwitches(terminal->pid()) - before;
    EXPECT_LE(wakeUps, kMostWakeUps);
    EXPECT_FALSE(AudioThreadRunning(terminal->pid()));
  }
}

// A signal the program does not answer may come to the sound's thread as well
// as to the program's own: either way the terminal is handed back first.
TEST_F(RoosterKeys, AnUnansweredSignalDuringABeepHandsTheTerminalBack) {
  ASSERT_NO_FATAL_FAILURE(StartAtMenu(Options()));
  terminal->Send("x");
  ASSERT_TRUE(terminal->WaitUntil([&] { return AudioThreadRunning(terminal->pid()); }))
      << "the refused key did not beep";
  terminal->Signal(SIGALRM);
  EXPECT_EQ(terminal->WaitForExit(), -SIGALRM);
  EXPECT_FALSE(terminal->OnAlternateScreen());
  EXPECT_TRUE(terminal->CursorVisible());
  const termios before = terminal->ModesBefore();
  const termios now = terminal->ModesNow();
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
}

}  // namespace
}  // namespace rooster::e2e
