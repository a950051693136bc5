// The terminal harness itself, against the shell, so that a failing game test
// points at the game and not at the harness.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include "captured_run.h"
#include "pty_terminal.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

PtyOptions Shell(const std::string& script) {
  PtyOptions options;
  options.arguments = {"-c", script};
  return options;
}

TEST(PtyTerminal, ReadsGlyphsColoursAndAttributesOfCells) {
  // The text fills row 1: Hallo in columns 1 to 5, a space, the shade in 7, then X, W, R and C in
  // 8 to 11. The closing read keeps the shell alive while the cells are checked.
  PtyTerminal terminal("/bin/sh", Shell("printf '\\033[31;44mHallo\\033[0m ░\\033[1;5;7mX\\033[0m"
                                        "\\033[97;46mW\\033[38;2;1;2;3mR\\033[0m"
                                        "\\033[38;5;248;48;5;19mC\\033[0m'; read x"));
  ASSERT_TRUE(terminal.WaitForText("RC")) << terminal.ScreenDump();

  const ScreenCell h = terminal.CellAt(1, 1);
  EXPECT_EQ(h.glyph, "H");
  EXPECT_EQ(h.foreground, TerminalColour::Palette(1));
  EXPECT_EQ(h.background, TerminalColour::Palette(4));
  EXPECT_FALSE(h.bold);

  const ScreenCell shade = terminal.CellAt(1, 7);
  EXPECT_EQ(shade.glyph, "░");
  EXPECT_TRUE(shade.foreground.IsDefault());
  EXPECT_TRUE(shade.background.IsDefault());

  const ScreenCell x = terminal.CellAt(1, 8);
  EXPECT_TRUE(x.bold);
  EXPECT_TRUE(x.blink);
  EXPECT_TRUE(x.reverse);

  EXPECT_EQ(terminal.CellAt(1, 9).foreground, TerminalColour::Palette(15));
  EXPECT_EQ(terminal.CellAt(1, 9).background, TerminalColour::Palette(6));
  EXPECT_EQ(terminal.CellAt(1, 10).foreground, TerminalColour::Rgb(1, 2, 3));
  // As RGB: 24-bit colours and the 256-colour cube and greys, never the theme's 16 or the default.
  EXPECT_EQ(terminal.CellAt(1, 10).foregroundRgb, 0x010203u);
  EXPECT_EQ(terminal.CellAt(1, 11).foreground, TerminalColour::Palette(248));
  // Greys start at 232 with level 8 and rise by 10: 248 gives 8 + 16 * 10 = 168, or A8. Colour 19
  // is 16 + 3, no red or green and blue step 3, which is 175, or AF.
  EXPECT_EQ(terminal.CellAt(1, 11).foregroundRgb, 0xA8A8A8u);
  EXPECT_EQ(terminal.CellAt(1, 11).backgroundRgb, 0x0000AFu);
  EXPECT_EQ(h.foregroundRgb, std::nullopt);
  EXPECT_EQ(shade.backgroundRgb, std::nullopt);
  EXPECT_EQ(terminal.Text(1, 1, 5), "Hallo");

  terminal.Send("\n");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

// In a terminal or without one, an end by a signal is told apart from a
// program's own exit with the status a shell would show for that signal.
TEST(PtyTerminal, ReportsExitStatusAndDeathBySignalAsRunWithoutTerminalDoes) {
  struct Case {
    const char* script;
    int status;
  };
  // SIGTERM is 15, so exit 143 must stay 143 while a death by that signal gives -15.
  for (const Case& c :
       {Case{"exit 3", 3}, Case{"kill -TERM $$", -SIGTERM}, Case{"exit 143", 128 + SIGTERM},
        Case{"kill -KILL $$", -SIGKILL}, Case{"true", 0}}) {
    PtyTerminal terminal("/bin/sh", Shell(c.script));
    EXPECT_EQ(terminal.WaitForExit(), c.status) << c.script;
    EXPECT_EQ(RunWithoutTerminal("/bin/sh", {"-c", c.script}).exitStatus, c.status) << c.script;
  }
}

TEST(PtyTerminal, GivesTheChildACleanEnvironment) {
  // The variable is set in the test's own process, from which a child would normally inherit it;
  // the script prints none only if it is unset.
  setenv("E2E_LEAKED_VARIABLE", "leaked", 1);
  PtyOptions options = Shell(
      "printf '%s|%s|%s|%s' \"$TERM\" \"$LANG\" \"${E2E_LEAKED_VARIABLE-none}\""
      " \"$EXTRA\"; read x");
  options.environment["EXTRA"] = "extra";
  PtyTerminal terminal("/bin/sh", options);
  // An EXPECT, so that the variable is removed below even when the text never comes.
  EXPECT_TRUE(terminal.WaitForText("xterm-256color|C.UTF-8|none|extra")) << terminal.ScreenDump();
  unsetenv("E2E_LEAKED_VARIABLE");
}

TEST(PtyTerminal, ResizeReachesTheChildAsAWindowChange) {
  // The shell runs a trap only after the current command ends, so the loop sleeps in short steps;
  // the trap then prints the new size and exits.
  PtyTerminal terminal("/bin/sh", Shell("trap 'stty size; exit 0' WINCH; stty size; "
                                        "while :; do sleep 0.02; done"));
  ASSERT_TRUE(terminal.WaitForText("25 80")) << terminal.ScreenDump();
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Resize(30, 100);
  EXPECT_TRUE(terminal.WaitForText("30 100")) << terminal.ScreenDump();
  EXPECT_EQ(terminal.rows(), 30);
  EXPECT_EQ(terminal.RowText(30).size(), 100u);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST(PtyTerminal, CountsTheBytesWrittenAfterAMark) {
  // The word ready is printed after echo is switched off, so seeing it means that the line feed
  // sent later is not echoed and counted.
  PtyTerminal terminal("/bin/sh", Shell("stty -echo; printf ready; read x; printf 12345; read x"));
  ASSERT_TRUE(terminal.WaitForText("ready"));
  ASSERT_TRUE(terminal.WaitUntilIdle());
  const std::size_t mark = terminal.BytesWritten();
  terminal.Send("\n");
  ASSERT_TRUE(terminal.WaitForText("12345"));
  EXPECT_EQ(terminal.BytesSince(mark), 5u);  // echo is off: only what the program printed
  terminal.Send("\n");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST(PtyTerminal, TracksCursorVisibilityAndTheAlternateScreen) {
  PtyTerminal terminal("/bin/sh", Shell("printf 'main\\033[?1049h\\033[?25l\\033[5;9Halt'; read x; "
                                        "printf '\\033[?25h\\033[?1049l'"));
  ASSERT_TRUE(terminal.WaitForText("alt"));
  EXPECT_TRUE(terminal.OnAlternateScreen());
  EXPECT_FALSE(terminal.CursorVisible());
  EXPECT_EQ(terminal.CursorRow(), 5);
  // The text alt starts in column 9 and fills 9 to 11, which leaves the cursor in 12.
  EXPECT_EQ(terminal.CursorColumn(), 12);
  EXPECT_FALSE(terminal.ScreenContains("main"));
  terminal.Send("\n");
  // The sequences that undo the switch come only after the read, so the end is awaited before the
  // screen is checked.
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_FALSE(terminal.OnAlternateScreen());
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_TRUE(terminal.ScreenContains("main"));
}

// Idle is not taken while typed bytes wait unread, and a key wait is told
// from a pause that reads nothing.
TEST(PtyTerminal, IdleNeedsEveryKeyReadAndAKeyWaitComesAfterAnyPause) {
  // For the first second the typed line lies unread and nothing is printed; the wait must not take
  // that silence for idleness.
  PtyTerminal shell("/bin/sh", Shell("sleep 1; read line; echo \"got $line\"; read x"));
  shell.Send("abc\n");
  ASSERT_TRUE(shell.WaitUntilIdle());
  EXPECT_EQ(shell.UnreadInput(), 0);
  EXPECT_TRUE(shell.ScreenContains("got abc")) << shell.ScreenDump();
  shell.Send("\n");
  EXPECT_EQ(shell.WaitForExit(), 0);

  // With no descriptors the first ppoll is a pure pause of one second; the second has no time
  // limit and returns once input arrives.
  PtyTerminal pausing(25, 80, [](int report) {
    const timespec pause{1, 0};
    ppoll(nullptr, 0, &pause, nullptr);
    pty::Report(report, "pause over");
    pollfd input{STDIN_FILENO, POLLIN, 0};
    ppoll(&input, 1, nullptr, nullptr);
    return 0;
  });
  ASSERT_TRUE(pausing.WaitForKeyWait());
  // A wait that took the pause for a key wait would find no report yet.
  EXPECT_EQ(pausing.Reports(), std::vector<std::string>{"pause over"});
  pausing.Send("\n");
  EXPECT_EQ(pausing.WaitForExit(), 0);
}

TEST(RunWithoutTerminal, SeparatesOutputErrorsAndStatus) {
  // The shell prints no-tty only when its standard input is not a terminal.
  const CapturedRun run = RunWithoutTerminal(
      "/bin/sh", {"-c", "test -t 0 || echo no-tty; echo out; echo err >&2; exit 4"});
  EXPECT_EQ(run.exitStatus, 4);
  EXPECT_EQ(run.standardOutput, "no-tty\nout\n");
  EXPECT_EQ(Lines(run.standardError), std::vector<std::string>{"err"});
}

}  // namespace
}  // namespace rooster::e2e
