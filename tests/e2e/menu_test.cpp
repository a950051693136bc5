// The program in a terminal from start to end: title screen and menu, the
// instructions, leaving, Ctrl-C, window size and the colourless screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pty_terminal.h"
#include "rooster_screens.h"

namespace rooster::e2e {
namespace {

// PC colour numbers; an xterm-256color terminal shows them as the VGA did.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kCyan = 3;
constexpr int kLightGrey = 7;
constexpr int kWhite = 15;

// Each Start puts a new terminal in place of the old one, whose destructor kills a program still
// running, so a test can loop over cases with a fresh program for each. Until the first Start the
// pointer is null.
class RoosterTerminal : public ::testing::Test {
 protected:
  void Start(const PtyOptions& options = GameOptions()) { terminal = StartRooster(options); }
  // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
  // calling test goes on with its next statement.
  void StartAtMenu(const PtyOptions& options = GameOptions()) {
    Start(options);
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  }
  // Sends keys once the program sits waiting, so that no wait still being
  // set up throws them away.
  void Type(std::string_view keys) {
    ASSERT_TRUE(terminal->WaitUntilIdle());
    terminal->Send(keys);
  }
  // Compares colours by the RGB value on the screen, mapped to a PC colour number, so it does not
  // matter whether the program chose a palette entry or a direct colour. The checks do not stop
  // the test, so one run reports every wrong cell it looks at.
  void ExpectCell(int row, int column, std::string_view glyph, int foreground, int background) {
    const ScreenCell cell = terminal->CellAt(row, column);
    EXPECT_EQ(cell.glyph, glyph) << "at (" << row << ", " << column << ")";
    EXPECT_EQ(pty::VgaColourOf(cell.foregroundRgb), foreground)
        << "at (" << row << ", " << column << "): " << cell.foreground;
    EXPECT_EQ(pty::VgaColourOf(cell.backgroundRgb), background)
        << "at (" << row << ", " << column << "): " << cell.background;
  }

  std::unique_ptr<PtyTerminal> terminal;
};

// What follows the last byte sequence `marker` in `output` once escape
// sequences and control characters are taken out: text printed after it.
std::string TextAfterLast(const std::string& output, std::string_view marker) {
  const std::size_t at = output.rfind(marker);
  // A missing marker gives a text that is not empty, so a comparison with "" fails and says why.
  // Dropping the first byte, the escape, keeps the message printable: "<[?1049l never sent>".
  if (at == std::string::npos) return "<" + std::string(marker.substr(1)) + " never sent>";
  std::string text;
  // Each escape branch leaves i on the last byte of its sequence, and the loop's own step then
  // moves past it.
  for (std::size_t i = at + marker.size(); i < output.size(); ++i) {
    // Where char is signed, the bytes of a UTF-8 glyph such as "░" are negative; without the cast
    // they would fail the 0x20 test below and be lost as control characters.
    const auto byte = static_cast<unsigned char>(output[i]);
    if (byte == 0x1B && i + 1 < output.size() && output[i + 1] == '[') {
      // Both introducer bytes are skipped before the search, because '[' is 0x5B and would itself
      // pass for the final byte. In "\033[23;2t" the search then stops at the 't'.
      i += 2;  // CSI: parameters up to a final byte 0x40-0x7E
      while (i < output.size() && (output[i] < 0x40 || output[i] > 0x7E)) ++i;
    } else if (byte == 0x1B && i + 1 < output.size() && output[i + 1] == ']') {
      while (i < output.size() && output[i] != '\a') ++i;  // OSC up to BEL
    } else if (byte == 0x1B) {
      // For "\033(B" i goes to '(' and then to 'B'; for "\0337" it stops at the '7'.
      ++i;  // two-byte escape; a character set selection takes one more
      if (i < output.size() && (output[i] == '(' || output[i] == ')')) ++i;
    } else if (byte >= 0x20) {
      // A blank counts as text, while carriage return, line feed and BEL are dropped.
      text += output[i];
    }
  }
  return text;
}

TEST_F(RoosterTerminal, TitleScreenAndMenuShowTheirGlyphsInTheirColours) {
  StartAtMenu();
  struct Case {
    int row;
    int column;
    std::string_view glyph;
    int foreground;
    int background;
  };
  // The cells lie on both sides of each boundary: the shaded border ends at column 79 and row 24,
  // the frame runs from (2, 4) to (23, 76), and the cyan panel begins right inside it at (3, 5)
  // and ends at (22, 75). Column 80 and row 25 stay black.
  const Case cases[] = {
      {1, 1, "░", kWhite, kBlue},   {1, 79, "░", kWhite, kBlue},  {24, 1, "░", kWhite, kBlue},
      {12, 3, "░", kWhite, kBlue},  {12, 77, "░", kWhite, kBlue}, {2, 4, "╔", kWhite, kBlue},
      {2, 5, "═", kWhite, kBlue},   {2, 75, "═", kWhite, kBlue},  {2, 76, "╗", kWhite, kBlue},
      {3, 4, "║", kWhite, kBlue},   {22, 76, "║", kWhite, kBlue}, {23, 4, "╚", kWhite, kBlue},
      {23, 40, "═", kWhite, kBlue}, {23, 76, "╝", kWhite, kBlue}, {3, 5, " ", kWhite, kCyan},
      {22, 75, " ", kWhite, kCyan}, {15, 27, "1", kWhite, kCyan}, {20, 30, "K", kWhite, kCyan},
      {1, 80, " ", kWhite, kBlack}, {25, 1, " ", kWhite, kBlack}, {25, 80, " ", kWhite, kBlack},
  };
  for (const Case& c : cases) ExpectCell(c.row, c.column, c.glyph, c.foreground, c.background);

  // The length is the number of cells the text fills, 31 for this line, so the comparison covers
  // the whole item but not what stands after it.
  EXPECT_EQ(terminal->Text(15, 27, 31), "1. Rooster-raadselspelen spelen");
  EXPECT_EQ(terminal->Text(16, 27, 14), "2. Instrukties");
  EXPECT_EQ(terminal->Text(17, 27, 18), "9. Einde programma");
  EXPECT_EQ(terminal->Text(20, 30, 21), "Kies een mogelijkheid");
  EXPECT_FALSE(terminal->CursorVisible());
}

// Checks the banner's area rather than its exact letters: columns 5 and 75 must be blank, and
// between them only dark shade or blanks may stand.
TEST_F(RoosterTerminal, BannerIsMadeOfDarkShadeOnThePanel) {
  StartAtMenu();
  int shaded = 0;
  for (int row = 5; row <= 9; ++row) {
    ExpectCell(row, 5, " ", kWhite, kCyan);
    ExpectCell(row, 75, " ", kWhite, kCyan);
    for (int column = 6; column <= 74; ++column) {
      const ScreenCell cell = terminal->CellAt(row, column);
      // Stops at the first foreign glyph; a banner drawn wrongly could otherwise give hundreds of
      // failures.
      ASSERT_TRUE(cell.glyph == "▓" || cell.glyph == " ") << "(" << row << ", " << column << ")";
      if (cell.glyph != "▓") continue;
      ++shaded;
      EXPECT_EQ(pty::VgaColourOf(cell.backgroundRgb), kCyan);
    }
  }
  // Blanks pass the loop above, so an empty banner would too without this count. The area has 5
  // rows of 69 cells, 345 in all, of which more than 100 must be shaded.
  EXPECT_GT(shaded, 100) << terminal->ScreenDump();
}

TEST_F(RoosterTerminal, InstructionPagesTurnAndEscapeReturnsToTheMenu) {
  StartAtMenu();
  Type("2");
  ASSERT_TRUE(terminal->WaitForTextAt(6, 6, "ALGEMEEN   : De bedoeling van het spel is om het"))
      << terminal->ScreenDump();
  EXPECT_EQ(terminal->Text(3, 5, 34), " INSTRUKTIES ROOSTERRAADSELSPELEN ");
  // The first cell of the top bar and the last of the bottom bar; both are blanks, so the
  // background is what shows.
  ExpectCell(3, 5, " ", kWhite, kLightGrey);
  ExpectCell(22, 75, " ", kWhite, kLightGrey);
  ExpectCell(6, 6, "A", kWhite, kCyan);

  Type(kPageDown);
  ASSERT_TRUE(terminal->WaitForTextAt(6, 6, "BEDIENING COMPUTER :")) << terminal->ScreenDump();
  // The new page has to replace the old one, not be drawn over it with remains of longer lines
  // left standing.
  EXPECT_FALSE(terminal->ScreenContains("ALGEMEEN"));

  Type(kPageUp);
  ASSERT_TRUE(terminal->WaitForTextAt(6, 6, "ALGEMEEN   :")) << terminal->ScreenDump();

  Type(kEscape);
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  EXPECT_FALSE(terminal->ScreenContains("INSTRUKTIES"));
}

TEST_F(RoosterTerminal, RejectedKeysLeaveTheMenuWaiting) {
  StartAtMenu();
  const std::string before = terminal->ScreenDump();
  // The last two keys are escape sequences with digits in them. Read byte by byte, the '2' in
  // "\033[20~" would open the instructions.
  for (std::string_view key : {"x", "3", "\r", "\033[20~", "\033[6~"}) {
    Type(key);
    // Type waits before it sends, not after, so without this wait the screen could be compared
    // before the program has dealt with the last key.
    ASSERT_TRUE(terminal->WaitUntilIdle());
  }
  EXPECT_EQ(terminal->ScreenDump(), before);
  EXPECT_FALSE(terminal->Exited());
}

TEST_F(RoosterTerminal, NineEndsTheProgramAndHandsTheTerminalBack) {
  StartAtMenu();
  // Gives the check after the exit its meaning: a program that had not used the alternate screen
  // would pass that one as well.
  EXPECT_TRUE(terminal->OnAlternateScreen());
  Type("9");
  EXPECT_EQ(terminal->WaitForExit(), 0);
  EXPECT_FALSE(terminal->OnAlternateScreen());
  EXPECT_TRUE(terminal->CursorVisible());
  // The normal screen was blank when the program started and no game was played, so it must still
  // be blank in all 80 columns.
  for (int row = 1; row <= terminal->rows(); ++row)
    EXPECT_EQ(terminal->RowText(row), std::string(80, ' ')) << "row " << row;
  // Leaving the alternate screen is the last thing on the terminal.
  EXPECT_EQ(TextAfterLast(terminal->Output(), "\033[?1049l"), "");
}

TEST_F(RoosterTerminal, CtrlCEndsWithStatus130FromAnyScreen) {
  struct Case {
    const char* where;
    std::string_view keys;   // from the menu
    std::string_view shown;  // what to wait for before Ctrl-C
  };
  const Case cases[] = {
      {"menu", "", kMenuPrompt},
      {"instructions", "2", "ALGEMEEN"},
      {"game", "1", "Strafpunten :"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // The program of the case before has ended, so every case needs a new one.
    StartAtMenu();
    if (!c.keys.empty()) Type(c.keys);
    ASSERT_TRUE(terminal->WaitForText(c.shown)) << terminal->ScreenDump();
    Type(kCtrlC);
    // WaitForExit gives 130 for a program that exits with that status and also for one killed by
    // SIGINT (128 + 2). The two checks below tell them apart: a killed program would leave the
    // alternate screen on.
    EXPECT_EQ(terminal->WaitForExit(), 130);
    EXPECT_FALSE(terminal->OnAlternateScreen());
    EXPECT_TRUE(terminal->CursorVisible());
  }
}

TEST_F(RoosterTerminal, SmallWindowAsksForMoreRoomUntilResized) {
  PtyOptions options = GameOptions();
  options.rows = 20;
  options.columns = 60;
  Start(options);
  // Only the numbers of the size asked for, 80 by 25, are looked for, so the wording of the
  // request is free to change.
  ASSERT_TRUE(terminal->WaitForText("80")) << terminal->ScreenDump();
  EXPECT_TRUE(terminal->ScreenContains("25")) << terminal->ScreenDump();
  EXPECT_FALSE(terminal->ScreenContains(kMenuPrompt));

  // The new size has to wake the program from its wait, so the resize comes only once it is
  // waiting.
  ASSERT_TRUE(terminal->WaitUntilIdle());
  terminal->Resize(25, 80);
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
  ExpectCell(1, 1, "░", kWhite, kBlue);

  // The menu must also take keys after the resize, not just be drawn.
  Type("9");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

TEST_F(RoosterTerminal, ShrinkingTheWindowReplacesTheScreenByTheRequest) {
  StartAtMenu();
  terminal->Resize(20, 60);
  // The prompt starts at (20, 30), which lies inside the smaller window too, so it is the program
  // that has to take it away.
  ASSERT_TRUE(terminal->WaitForTextGone(kMenuPrompt)) << terminal->ScreenDump();
  EXPECT_TRUE(terminal->ScreenContains("80")) << terminal->ScreenDump();
  ASSERT_TRUE(terminal->WaitUntilIdle());
  terminal->Resize(25, 80);
  ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
}

TEST_F(RoosterTerminal, LargerWindowShowsTheScreenCentred) {
  PtyOptions options = GameOptions();
  options.rows = 31;
  options.columns = 100;
  Start(options);
  // Half of the spare room goes before the screen: (31 - 25) / 2 = 3 rows and (100 - 80) / 2 = 10
  // columns, which moves the prompt from (20, 30) to (23, 40).
  ASSERT_TRUE(terminal->WaitForTextAt(20 + 3, 30 + 10, kMenuPrompt)) << terminal->ScreenDump();
  ExpectCell(1 + 3, 1 + 10, "░", kWhite, kBlue);
}

// White on light grey, the colours of the clue box, as the PC showed them
// where the terminal can, in the terminal's own palette where asked.
TEST_F(RoosterTerminal, WhiteOnLightGreyIsThePcsWhereTheTerminalCanShowIt) {
  // The expected colours are compared as the program set them, not by their look: palette entry
  // 231 and RGB FF FF FF are both white but not equal here.
  struct Case {
    const char* why;
    PtyOptions options;
    TerminalColour foreground;
    TerminalColour background;
    bool bold = false;
  };
  PtyOptions truecolor = GameOptions();
  truecolor.term = "st-256color";
  truecolor.environment["COLORTERM"] = "truecolor";
  PtyOptions direct = GameOptions();
  direct.term = "st-direct";
  // The option has to win over COLORTERM, which by itself would lead to direct colours.
  PtyOptions themeDespiteTruecolor = GameOptions({"--eigen-kleuren"});
  themeDespiteTruecolor.environment["COLORTERM"] = "truecolor";
  PtyOptions eightColours = GameOptions();
  eightColours.term = "xterm";
  PtyOptions linuxConsole = GameOptions();
  linuxConsole.term = "linux";
  // In the xterm palette the cube's white is 16 + 36 * 5 + 6 * 5 + 5 = 231. Entry 248 is step 16
  // of the grey ramp, 8 + 10 * 16 = 168 or A8, next to the PC's AA.
  const Case cases[] = {
      {"256 colours: cube white on grey ramp", GameOptions(), TerminalColour::Palette(231),
       TerminalColour::Palette(248)},
      {"COLORTERM=truecolor", truecolor, TerminalColour::Rgb(0xFF, 0xFF, 0xFF),
       TerminalColour::Rgb(0xAA, 0xAA, 0xAA)},
      {"terminfo RGB", direct, TerminalColour::Rgb(0xFF, 0xFF, 0xFF),
       TerminalColour::Rgb(0xAA, 0xAA, 0xAA)},
      // the terminals' own bright white and white are all but the same: black on it
      {"--theme-colours", GameOptions({"--theme-colours"}), TerminalColour::Palette(0),
       TerminalColour::Palette(7)},
      {"--eigen-kleuren", themeDespiteTruecolor, TerminalColour::Palette(0),
       TerminalColour::Palette(7)},
      {"XTerm's eight colours", eightColours, TerminalColour::Palette(0),
       TerminalColour::Palette(7)},
      // bold need not be shown bright: never light grey on light grey
      {"eight colours, bold in black", linuxConsole, TerminalColour::Palette(0),
       TerminalColour::Palette(7), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StartAtMenu(c.options);
    Type("2");
    ASSERT_TRUE(terminal->WaitForTextAt(3, 5, " INSTRUKTIES")) << terminal->ScreenDump();
    // The title starts with a blank in column 5, so column 6 holds its first letter.
    const ScreenCell cell = terminal->CellAt(3, 6);
    EXPECT_EQ(cell.foreground, c.foreground);
    EXPECT_EQ(cell.background, c.background);
    EXPECT_EQ(cell.bold, c.bold);
    Type(kEscape);
    ASSERT_TRUE(WaitForMenu(*terminal)) << terminal->ScreenDump();
    Type("9");
    EXPECT_EQ(terminal->WaitForExit(), 0);
  }
}

TEST_F(RoosterTerminal, WithoutColourNoCellHasAColour) {
  struct Case {
    const char* how;
    PtyOptions options;
  };
  PtyOptions noColour = GameOptions();
  noColour.environment["NO_COLOR"] = "1";
  const Case cases[] = {{"NO_COLOR=1", noColour}, {"--mono", GameOptions({"--mono"})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    StartAtMenu(c.options);
    // The empty string stands for the menu as it first appears, without a key typed.
    for (std::string_view keys : {"", "2"}) {  // the menu, then an instruction page
      if (!keys.empty()) {
        Type(keys);
        ASSERT_TRUE(terminal->WaitForText("ALGEMEEN")) << terminal->ScreenDump();
        ASSERT_TRUE(terminal->WaitUntilIdle());
      }
      for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
          const ScreenCell cell = terminal->CellAt(row, column);
          // Default means that no colour was set for the cell at all; a cell set to black or white
          // explicitly would fail, even if it looked the same.
          ASSERT_TRUE(cell.foreground.IsDefault() && cell.background.IsDefault())
              << "(" << row << ", " << column << ") " << cell.foreground << " on "
              << cell.background;
        }
      }
    }
    // The monochrome screen still draws the frame, and the bars in reverse video.
    EXPECT_EQ(terminal->CellAt(2, 4).glyph, "╔");
    // The instruction page is still shown after the loop: (3, 5) lies in its title bar and (6, 6)
    // is the first letter of its text.
    EXPECT_TRUE(terminal->CellAt(3, 5).reverse);
    EXPECT_FALSE(terminal->CellAt(6, 6).reverse);
  }
}

}  // namespace
}  // namespace rooster::e2e
