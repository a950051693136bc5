#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/cp437.h"
#include "platform/terminal/signals.h"
#include "platform/vga_palette.h"
#include "pty_terminal.h"
#include "signal_before_wait.h"

namespace rooster::platform {
namespace {

using pty::milliseconds;
using pty::PtyTerminal;
using pty::Report;

// Lies below 128, so it cannot be taken for 128 plus a signal number, nor for the 0 of a normal
// end.
constexpr int kExitUnavailable = 99;
// The terminal's number for each PC colour (the PC's brown is dark yellow).
constexpr int kTerminalColour[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Gives the bytes in decimal with spaces between, so a key that starts with a zero byte can still
// be compared as text: the bytes 0 and 67 become "0 67". The unsigned char matters for codes above
// 127: 0x89 gives "137", where a signed char would give "-119".
std::string CodesOf(const std::string& key) {
  std::string text;
  for (unsigned char c : key) text += (text.empty() ? "" : " ") + std::to_string(c);
  return text;
}

struct Program {
  TerminalOptions options{.forceMonochrome = false, .silent = true};
  ScreenImage image{};
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  // After showing the image: 0 reports keys until "q"; > 0 sleeps that long and ends.
  double sleepSeconds = 0;
  // Each "n" typed shows this image instead.
  ScreenImage next{};
  // > 0: before reporting keys, sleeps that long and drops what was typed
  // meanwhile, as the game does before it asks for a key.
  double discardAfterSeconds = 0;
  // That sleep goes past the clock, so nothing reads the keys during it.
  bool sleepUnread = false;
  // Sent just before the first wait for a key, which is then without a time
  // limit, as the console's is.
  int signalBeforeWait = 0;
  // The COLORTERM variable; unset without it.
  const char* colorTerm = nullptr;
  // The waits for a key are without a time limit and return at once.
  bool waitsReturnAtOnce = false;
  // > 0: the title shows this puzzle.
  int puzzleNumber = 0;
  // The state of metaSendsEscape the terminal reports, as xterm does: "2"
  // for reset; none for what the emulator itself answers.
  const char* metaSendsEscape = nullptr;
};

// Clears what the shell that started the tests may have set, so that the outcome does not depend
// on who runs them. It must come before the session is made and before a test sets one of these
// variables itself, since it would remove that value again.
void SetTerminalEnvironment(const char* type) {
  setenv("TERM", type, 1);
  unsetenv("NO_COLOR");
  unsetenv("ESCDELAY");
  unsetenv("COLORTERM");
}

// What the child runs: a session showing an image, then reporting each key by
// its codes until "q", the way the console uses the front end.
int RunProgram(int report, const Program& program) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);  // a signal's core dump would only litter the build
  try {
    TerminalSession session(program.options);
    Frontend& frontend = session.frontend();
    Report(report, frontend.IsMonochrome() ? "mono" : "colour");
    frontend.Present(
        {program.image, program.cursorRow, program.cursorColumn, program.cursorVisible});
    if (program.puzzleNumber > 0) frontend.ShowPuzzleNumber(program.puzzleNumber);
    Report(report, "shown");
    if (program.sleepSeconds > 0) {
      session.clock().Sleep(program.sleepSeconds);
      return 0;
    }
    if (program.discardAfterSeconds > 0) {
      if (program.sleepUnread) {
        std::this_thread::sleep_for(std::chrono::duration<double>(program.discardAfterSeconds));
      } else {
        session.clock().Sleep(program.discardAfterSeconds);
      }
      frontend.DiscardTypeAhead();
      Report(report, "discarded");
    }
    if (program.signalBeforeWait) SignalBeforeNextEndlessWait(program.signalBeforeWait);
    if (program.waitsReturnAtOnce) ClaimInputAtEveryEndlessWait();
    const bool endless = program.signalBeforeWait || program.waitsReturnAtOnce;
    const double wait = endless ? std::numeric_limits<double>::infinity() : 0.025;
    for (;;) {
      const std::optional<std::string> key = frontend.PollKey();
      if (!key) {
        frontend.WaitForInput(wait);
        continue;
      }
      if (*key == "q") return 0;
      if (*key == "n") {
        frontend.Present({program.next, program.cursorRow, program.cursorColumn, false});
        Report(report, "next");
        continue;
      }
      Report(report, CodesOf(*key));
    }
  } catch (const ProgramInterrupted& interrupted) {
    return interrupted.exitStatus;
  } catch (const TerminalUnavailable&) {
    return kExitUnavailable;
  }
}

// Fills the screen with spaces that still carry their attribute, so the background half of it
// shows: 0x07 gives a black screen, 0x1F a blue one.
ScreenImage Blank(std::uint8_t attribute = 0x07) {
  ScreenImage image;
  image.fill(MakeCell(' ', attribute));
  return image;
}

// Writes one cell per byte, taking each byte as a PC character code and not as UTF-8. Row and
// column count from 0: text put at row 5, column 0 is read back in row 6, column 1 of the
// terminal. The index simply runs on, so text past column 79 would continue on the next row, and
// the caller keeps it inside the image.
void Put(ScreenImage& image, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text)
    image[static_cast<std::size_t>(row * kScreenColumns + column++)] =
        MakeCell(static_cast<std::uint8_t>(c), attribute);
}

std::unique_ptr<PtyTerminal> Start(const Program& program, int rows = 25, int columns = 80,
                                   const char* type = "xterm-256color",
                                   const char* noColour = nullptr) {
  auto terminal = std::make_unique<PtyTerminal>(rows, columns, [&](int report) {
    SetTerminalEnvironment(type);
    if (noColour) setenv("NO_COLOR", noColour, 1);
    if (program.colorTerm) setenv("COLORTERM", program.colorTerm, 1);
    return RunProgram(report, program);
  });
  if (program.metaSendsEscape)
    terminal->AnswerBeforeTheEmulator(
        "\x1B[?1036$p\x1B[c",
        std::string("\x1B[?1036;") + program.metaSendsEscape + "$y\x1B[?64;1;22c");
  EXPECT_TRUE(terminal->WaitForReports(2)) << "the program did not show its screen";
  terminal->PumpFor(milliseconds(100));
  return terminal;
}

// Whether the keypad is in application mode after the first `end` bytes of
// the output: the last keypad switch (ESC = on, ESC > off) says.
bool KeypadInApplicationMode(const std::string& output, std::size_t end = std::string::npos) {
  const std::string before = output.substr(0, end);
  const std::size_t on = before.rfind("\x1B=");
  const std::size_t off = before.rfind("\x1B>");
  // Without any switch the keypad counts as normal. With "on" at byte 5 and "off" at byte 90, the
  // whole output says normal mode, but its first 50 bytes say application mode.
  return on != std::string::npos && (off == std::string::npos || off < on);
}

// The last switch of a mode in the output: 'h' set, 'l' reset, 0 never switched.
char LastSwitch(const std::string& output, const std::string& mode) {
  const std::size_t on = output.rfind(mode + "h");
  const std::size_t off = output.rfind(mode + "l");
  if (on == std::string::npos && off == std::string::npos) return 0;
  if (on == std::string::npos) return 'l';
  if (off == std::string::npos) return 'h';
  return on > off ? 'h' : 'l';
}

// Gives -1 for anything but a palette entry, such as a direct RGB colour, so a test can ask in one
// comparison whether a palette colour is in force.
int IndexedColour(const pty::TerminalColour& colour) {
  return colour.kind == pty::TerminalColour::Kind::kPalette ? colour.index : -1;
}

TEST(TerminalSession, DrawsEveryCodeWithItsPcGlyph) {
  Program program;
  program.image = Blank();
  // The codes go into the first 256 cells in order: three full rows of 80 and 16 cells of the
  // fourth. Code 100 is therefore looked up at row 100 / 80 + 1 = 2, column 100 % 80 + 1 = 21.
  for (int code = 0; code < 256; ++code)
    program.image[static_cast<std::size_t>(code)] = MakeCell(static_cast<std::uint8_t>(code), 0x07);
  auto terminal = Start(program);
  // Code 1 is the white smiling face, in the second cell. Once it is there drawing has begun, and
  // the pause after it lets the rest arrive.
  ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->GlyphAt(1, 2) == U'\u263A'; }));
  terminal->PumpFor(milliseconds(100));
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(terminal->GlyphAt(code / kScreenColumns + 1, code % kScreenColumns + 1),
              static_cast<std::uint32_t>(cp437::ToUnicode(static_cast<std::uint8_t>(code))))
        << "code " << code;
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// How a terminal shows the PC's colours.
enum class Shows {
  kTheme8,   // its own eight colours, bright through bold
  kTheme16,  // its own sixteen
  k256,      // the nearest entries of its 256-colour cube and grey ramp
  kDirect,   // the VGA colours exactly
};

// The nearest 256-colour entry of each VGA colour, worked out by hand: the
// cube's levels are 0, 95, 135, 175, 215, 255, the greys 8, 18, ... 238.
constexpr int kNearest256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};

// Eight colours show a bright foreground on its own base colour (white on
// light grey) in black or light grey, since bold need not be bright.
int EightColourForeground(int foreground, int background) {
  if (foreground < 8 || (foreground & 7) != background) return foreground & 7;
  const bool light = background == 2 || background == 3 || background >= 6;
  return light ? 0 : 7;
}

pty::TerminalColour ExpectedColour(Shows shows, int pc) {
  switch (shows) {
    case Shows::kTheme8:
      return pty::TerminalColour::Palette(kTerminalColour[pc & 7]);
    case Shows::kTheme16:
      return pty::TerminalColour::Palette(kTerminalColour[pc]);
    case Shows::k256:
      return pty::TerminalColour::Palette(kNearest256[pc]);
    case Shows::kDirect:
      break;
  }
  const std::uint32_t rgb = kVgaPalette[static_cast<std::size_t>(pc)];
  return pty::TerminalColour::Rgb(static_cast<std::uint8_t>(rgb >> 16),
                                  static_cast<std::uint8_t>(rgb >> 8),
                                  static_cast<std::uint8_t>(rgb));
}

// One terminal and the colours it should end up with. A null colorTerm leaves COLORTERM unset, and
// themeColours is passed on as the session option of that name.
struct ColourCase {
  const char* why;
  const char* terminalType;
  const char* colorTerm;
  bool themeColours;
  Shows shows;
};

// GoogleTest finds this function through the type's namespace and prints the case by its
// description, not as raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.why; }

class Colours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colours, PcColoursAsTheTerminalCanShowThem) {
  const ColourCase& c = GetParam();
  // Every foreground on every background needs more colour pairs than
  // eight-colour terminals have; there, all foregrounds on two backgrounds and
  // white on each.
  auto shown = [&](int foreground, int background) {
    return c.shows != Shows::kTheme8 || background < 2 || foreground == 15;
  };
  Program program;
  program.options.themeColours = c.themeColours;
  program.colorTerm = c.colorTerm;
  program.image = Blank();
  for (int foreground = 0; foreground < 16; ++foreground)
    for (int background = 0; background < 8; ++background)
      if (shown(foreground, background))
        Put(program.image, background, foreground * 2, "X",
            static_cast<std::uint8_t>(background << 4 | foreground));
  auto terminal = Start(program, 25, 80, c.terminalType);
  ASSERT_FALSE(terminal->Reports().empty());
  EXPECT_EQ(terminal->Reports()[0], "colour");
  const bool vga = c.shows == Shows::k256 || c.shows == Shows::kDirect;
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      if (!shown(foreground, background)) continue;
      const pty::ScreenCell cell = terminal->CellAt(background + 1, foreground * 2 + 1);
      EXPECT_EQ(cell.glyph, "X");
      const bool whiteOnLightGrey = foreground == 15 && background == 7;
      const int shownForeground = c.shows == Shows::kTheme8
                                      ? EightColourForeground(foreground, background)
                                  : c.shows == Shows::kTheme16 && whiteOnLightGrey ? 0
                                                                                   : foreground;
      EXPECT_EQ(cell.foreground, ExpectedColour(c.shows, shownForeground))
          << foreground << " on " << background;
      EXPECT_EQ(cell.background, ExpectedColour(c.shows, background))
          << foreground << " on " << background;
      // read back as RGB, the VGA's colours, or none of them where the theme rules
      EXPECT_EQ(pty::VgaColourOf(cell.foregroundRgb),
                vga ? std::optional<int>(foreground) : std::nullopt)
          << foreground << " on " << background;
      EXPECT_EQ(pty::VgaColourOf(cell.backgroundRgb),
                vga ? std::optional<int>(background) : std::nullopt)
          << foreground << " on " << background;
      EXPECT_EQ(cell.bold, c.shows == Shows::kTheme8 && foreground >= 8) << foreground;
      EXPECT_EQ(cell.reverse, false);
    }
  }
  // nothing is left in the terminal's own default colours: the screen is black
  EXPECT_EQ(terminal->CellAt(25, 80).background, ExpectedColour(c.shows, 0));
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalTypes, Colours,
    ::testing::Values(
        ColourCase{"xterm_256color", "xterm-256color", nullptr, false, Shows::k256},
        ColourCase{"COLORTERM_truecolor", "xterm-256color", "truecolor", false, Shows::kDirect},
        ColourCase{"COLORTERM_24bit", "st", "24bit", false, Shows::kDirect},
        // kitty: no kitty-direct under kitty's own name, but Tc in its entry
        ColourCase{"terminfo_Tc", "xterm-kitty", nullptr, false, Shows::kDirect},
        ColourCase{"terminfo_RGB", "xterm-direct", nullptr, false, Shows::kDirect},
        ColourCase{"theme_colours_in_256", "xterm-256color", nullptr, true, Shows::kTheme16},
        ColourCase{"theme_colours_despite_COLORTERM", "xterm-256color", "truecolor", true,
                   Shows::kTheme16},
        ColourCase{"theme_colours_in_direct", "xterm-direct", nullptr, true, Shows::kTheme8},
        ColourCase{"COLORTERM_other", "xterm-256color", "yes", false, Shows::k256},
        ColourCase{"rxvt_unicode_88", "rxvt-unicode", nullptr, false, Shows::kTheme16},
        ColourCase{"COLORTERM_on_88", "rxvt-unicode", "truecolor", false, Shows::kDirect},
        // xterm's eight colours, with the bright foregrounds 90-97 that XTerm takes
        ColourCase{"xterm_8", "xterm", nullptr, false, Shows::kTheme16},
        ColourCase{"linux", "linux", nullptr, false, Shows::kTheme8}));

// Whatever the entry's own strings are, 24-bit colour goes out in the one
// form that every terminal reads: xterm-direct's own would send the colon
// form, which qterminal misreads and st and rxvt-unicode refuse.
TEST(TerminalSession, TwentyFourBitColourOnlyInTheSemicolonForm) {
  for (const char* type : {"xterm-direct", "kitty-direct", "xterm-256color"}) {
    Program program;
    program.image = Blank();
    program.colorTerm = "truecolor";
    Put(program.image, 0, 0, "Raadsel", 0x7F);
    auto terminal = Start(program, 25, 80, type);
    ASSERT_TRUE(terminal->WaitForText("Raadsel")) << type;
    EXPECT_NE(terminal->Output().find("\x1B[38;2;255;255;255m"), std::string::npos) << type;
    EXPECT_NE(terminal->Output().find("\x1B[48;2;170;170;170m"), std::string::npos) << type;
    EXPECT_EQ(terminal->Output().find("8:2:"), std::string::npos) << type << ": no colon form";
    EXPECT_EQ(terminal->Output().find("\x1B[38;5;"), std::string::npos) << type;
    terminal->Send("q");
    EXPECT_EQ(terminal->WaitForExit(), 0);
  }
}

// A null noColour leaves NO_COLOR unset; an empty one sets it without a value, which must not turn
// colour off.
struct MonochromeCase {
  const char* why;
  bool force;
  const char* terminalType;
  const char* noColour;
  bool monochrome;
};

void PrintTo(const MonochromeCase& c, std::ostream* os) { *os << c.why; }

class Monochrome : public ::testing::TestWithParam<MonochromeCase> {};

TEST_P(Monochrome, DecidedOnceAtStartAndDrawnWithoutColour) {
  const MonochromeCase& c = GetParam();
  Program program;
  program.options.forceMonochrome = c.force;
  program.image = Blank();
  // Five attributes for the ways a cell can look without colour. A light grey background becomes
  // reverse and a bright foreground becomes bold: 0x70 is reverse only, 0x0F bold only, 0x07
  // neither and 0x7F both. Yellow on blue, 0x1E, is bold only, so its blue is lost.
  Put(program.image, 0, 0, "R", 0x70);
  Put(program.image, 0, 1, "B", 0x0F);
  Put(program.image, 0, 2, "N", 0x07);
  Put(program.image, 0, 3, "Y", 0x1E);
  Put(program.image, 0, 4, "W", 0x7F);
  auto terminal = Start(program, 25, 80, c.terminalType, c.noColour);
  // The W is the rightmost of the five letters, so the test waits for that one before it looks at
  // the others.
  ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->GlyphAt(1, 5) == U'W'; }));
  EXPECT_EQ(terminal->Reports()[0], c.monochrome ? "mono" : "colour");
  if (c.monochrome) {
    const struct {
      int column;
      bool bold, reverse;
    } expected[] = {
        {0, false, true}, {1, true, false}, {2, false, false}, {3, true, false}, {4, true, true}};
    for (const auto& e : expected) {
      const pty::ScreenCell cell = terminal->CellAt(1, e.column + 1);
      EXPECT_EQ(cell.bold, e.bold) << e.column;
      EXPECT_EQ(cell.reverse, e.reverse) << e.column;
      // Bold and reverse must do the work alone: a cell that also had a palette colour would fail
      // here.
      EXPECT_EQ(IndexedColour(cell.foreground), -1) << e.column;
      EXPECT_EQ(IndexedColour(cell.background), -1) << e.column;
    }
  }
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, Monochrome,
    ::testing::Values(MonochromeCase{"colour terminal", false, "xterm-256color", nullptr, false},
                      MonochromeCase{"--mono", true, "xterm-256color", nullptr, true},
                      MonochromeCase{"NO_COLOR set", false, "xterm-256color", "1", true},
                      MonochromeCase{"NO_COLOR empty", false, "xterm-256color", "", false},
                      MonochromeCase{"no colours", false, "vt100", nullptr, true}));

TEST(TerminalSession, KeysArriveDecodedIncludingControlKeysTheTerminalWouldTakeOtherwise) {
  Program program;
  program.image = Blank();
  auto terminal = Start(program);
  const struct {
    std::string bytes;
    std::string codes;
  } keys[] = {
      {"\x1B[20~", "0 67"}, {"\xC3\xAB", "137"}, {"\x1BOH", "0 71"},     {"\x7F", "8"},
      {"\r", "13"},         {"\x1B", "27"},      {"\x13", "19"},         {"\x11", "17"},
      {"\x1C", "28"},       {"\x16", "22"},      {"\x1B[1;5D", "0 115"},
  };
  std::size_t reports = terminal->Reports().size();
  for (const auto& key : keys) {
    // Each key is sent only after the one before it was reported. Sent together, the lone ESC and
    // the byte after it could be read as one key.
    terminal->Send(key.bytes);
    ASSERT_TRUE(terminal->WaitForReports(++reports)) << key.codes;
    EXPECT_EQ(terminal->Reports().back(), key.codes);
  }
  terminal->Send("\xE2\x82\xAC");  // a euro sign has no CP437 code: no key
  // This key marks the place behind the euro sign: had that given a key, its report would have
  // come first and the count would be off by one.
  terminal->Send("a");
  ASSERT_TRUE(terminal->WaitForReports(++reports));
  EXPECT_EQ(terminal->Reports().back(), "97");
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// st sends ESC [ P and ESC [ 4 h for Del and Ins until the keypad is put in
// application mode; there it sends what its terminfo entry names.
TEST(TerminalSession, KeypadInApplicationModeWhileItRunsAndTheEntrysKeysRead) {
  Program program;
  program.image = Blank();
  auto terminal = Start(program, 25, 80, "st-256color");
  // Both strings hold two switches, one for the cursor keys (ESC [ ? 1 h or l) and one for the
  // keypad (ESC = or ESC >). That is why Left is typed as ESC O D below and not as ESC [ D.
  const std::string keypadOn = "\x1B[?1h\x1B=";
  const std::string keypadOff = "\x1B[?1l\x1B>";
  EXPECT_NE(terminal->Output().find(keypadOn), std::string::npos)
      << "keypad to application mode: "
      << ::testing::PrintToString(terminal->Output().substr(0, 120));
  const struct {
    std::string bytes;
    std::string codes;
  } keys[] = {{"\x1B[3~", "0 83"}, {"\x1B[2~", "0 82"}, {"\x1B[1~", "0 71"},
              {"\x1B[4~", "0 79"}, {"\x1BOD", "0 75"},  {"\x1B[20~", "0 67"}};
  std::size_t reports = terminal->Reports().size();
  for (const auto& key : keys) {
    terminal->Send(key.bytes);
    ASSERT_TRUE(terminal->WaitForReports(++reports)) << key.codes;
    EXPECT_EQ(terminal->Reports().back(), key.codes);
  }
  // Taken before "q" is sent, so that the last check finds only a switch back that was written
  // while the program ended.
  const std::size_t before = terminal->Output().size();
  const std::size_t lastOn = terminal->Output().rfind(keypadOn);
  const std::size_t lastOff = terminal->Output().rfind(keypadOff);
  EXPECT_TRUE(lastOff == std::string::npos || lastOff < lastOn)
      << "normal mode again while running";
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
  EXPECT_NE(terminal->Output().find(keypadOff, before), std::string::npos) << "keypad back";
}

// A VT52 sends ESC A for Up and ESC P for F1, which other terminals send for
// Alt+A and Alt+P: only its terminfo entry tells.
TEST(TerminalSession, KeysAreReadAsTheTerminfoEntryNamesThem) {
  Program program;
  program.image = Blank();
  auto terminal = Start(program, 25, 80, "vt52");
  // The escape and the letter are separate literals for A and D because both are hexadecimal
  // digits: "\x1BA" would be read as one long escape. P, ? and q are not, so they can follow
  // directly.
  const struct {
    std::string bytes;
    std::string codes;
  } keys[] = {{"\x1B"
               "A",
               "0 72"},
              {"\x1B"
               "D",
               "0 75"},
              {"\x1BP", "0 59"},
              {"\x1B?x", "0 67"},
              {"\x1Bq", "0 16"}};  // the last: still Alt+Q
  std::size_t reports = terminal->Reports().size();
  for (const auto& key : keys) {
    terminal->Send(key.bytes);
    ASSERT_TRUE(terminal->WaitForReports(++reports)) << key.codes;
    EXPECT_EQ(terminal->Reports().back(), key.codes);
  }
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

TEST(TerminalSession, LoneEscWaitsForTheUsersEscDelay) {
  Program program;
  program.image = Blank();
  // Built by hand because Start has no parameter for ESCDELAY, and the variable has to be set
  // after the environment is cleaned.
  auto terminal = std::make_unique<PtyTerminal>(25, 80, [&](int report) {
    SetTerminalEnvironment("xterm-256color");
    setenv("ESCDELAY", "400", 1);
    return RunProgram(report, program);
  });
  ASSERT_TRUE(terminal->WaitForReports(2));
  terminal->Send("\x1B");
  // Half of the 400 ms delay: ESC may still be the start of a longer sequence, so there must be
  // nothing beyond the two opening reports yet. The wait that follows is generous, so a slow
  // machine does not fail it.
  terminal->PumpFor(milliseconds(200));
  EXPECT_EQ(terminal->Reports().size(), 2u);
  ASSERT_TRUE(terminal->WaitForReports(3, milliseconds(5000)));
  EXPECT_EQ(terminal->Reports().back(), "27");
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

TEST(TerminalSession, CursorShownOnlyWhenTheScreenAsksForIt) {
  for (bool visible : {true, false}) {
    Program program;
    program.image = Blank();
    program.cursorRow = 3;
    program.cursorColumn = 5;
    program.cursorVisible = visible;
    auto terminal = Start(program);
    EXPECT_EQ(terminal->CursorVisible(), visible);
    // A hidden cursor may stand anywhere, so its place is checked only when it shows.
    if (visible) {
      EXPECT_EQ(terminal->CursorRow(), 3);
      EXPECT_EQ(terminal->CursorColumn(), 5);
    }
    terminal->Send("q");
    EXPECT_EQ(terminal->WaitForExit(), 0);
  }
}

TEST(TerminalSession, SendsOnlyWhatChangedAndNothingWhileIdle) {
  Program program;
  program.image = Blank();
  Put(program.image, 5, 0, "Een regel tekst die blijft staan", 0x1F);
  // Copied first and then changed in one place, so the two images differ in exactly one cell: the
  // E of "Een" becomes the Z of "Zen".
  program.next = program.image;
  Put(program.next, 5, 0, "Z", 0x1F);
  auto terminal = Start(program);
  // Lets the first drawing finish; bytes from it that came later would be counted against the idle
  // second.
  terminal->PumpFor(milliseconds(200));
  std::size_t mark = terminal->BytesWritten();
  // The key loop goes round about 40 times in this second, so even one byte for each poll or wait
  // would be noticed.
  terminal->PumpFor(milliseconds(1000));
  EXPECT_EQ(terminal->BytesSince(mark), 0u) << "an idle screen is not redrawn";
  mark = terminal->BytesWritten();
  terminal->Send("n");
  ASSERT_TRUE(terminal->WaitForReports(3));
  terminal->PumpFor(milliseconds(200));
  EXPECT_EQ(terminal->TrimmedRowText(6), "Zen regel tekst die blijft staan");
  // the cell, its colours and the cursor going back: far less than a row
  EXPECT_LT(terminal->BytesSince(mark), 64u) << "one cell changed";
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

TEST(TerminalSession, BlinkingCellsBlinkWhileTheProgramWaitsOrSleeps) {
  // Zero keeps the child in its key loop, where WaitForInput has to do the blinking; 2.5 seconds
  // puts it in the clock's Sleep, and that is long enough to cover the two seconds of watching.
  for (double sleep : {0.0, 2.5}) {
    Program program;
    program.image = Blank();
    // The top bit of 0x8F makes the B blink. The S has the same colours without that bit and has
    // to be there in all 40 samples.
    Put(program.image, 0, 0, "B", 0x8F);
    Put(program.image, 0, 1, "S", 0x0F);
    program.sleepSeconds = sleep;
    auto terminal = Start(program);
    int shown = 0;
    int hidden = 0;
    int steady = 0;
    for (int i = 0; i < 40; ++i) {  // two seconds
      terminal->PumpFor(milliseconds(50));
      (terminal->GlyphAt(1, 1) == U'B' ? shown : hidden) += 1;
      steady += terminal->GlyphAt(1, 2) == U'S';
    }
    // Ten of the 40 samples is half a second for each state, which leaves room for any phase of
    // the blinking and for a slow machine.
    EXPECT_GE(shown, 10) << "sleep " << sleep;
    EXPECT_GE(hidden, 10) << "sleep " << sleep;
    EXPECT_EQ(steady, 40);
    // The sleeping child ends by itself; only the one in the key loop waits for a "q".
    if (sleep == 0) terminal->Send("q");
    EXPECT_EQ(terminal->WaitForExit(), 0);
  }
}

TEST(TerminalSession, CentresTheScreenAndAsksForALargerWindowWhenTooSmall) {
  Program program;
  program.image = Blank(0x1F);
  Put(program.image, 0, 0, "Linksboven", 0x1F);
  // The window has 5 rows and 20 columns to spare. Half of that, rounded down, is 2 rows above and
  // 10 columns to the left, so the first cell of the screen is at row 3, column 11.
  auto terminal = Start(program, 30, 100);
  EXPECT_EQ(terminal->TrimmedRowText(3), std::string(10, ' ') + "Linksboven");
  EXPECT_EQ(terminal->CellAt(1, 1).background, ExpectedColour(Shows::k256, 0))
      << "black around the screen";
  EXPECT_EQ(terminal->CellAt(3, 11).background, ExpectedColour(Shows::k256, 1));

  terminal->Resize(20, 60);
  ASSERT_TRUE(terminal->WaitUntil([&] {
    for (int row = 0; row < 20; ++row)
      if (terminal->TrimmedRowText(row + 1).find("Maak het venster groter") != std::string::npos)
        return true;
    return false;
  }));
  terminal->Send("x");  // typed at a screen the user cannot see: dropped
  // Gives the program time to read the x while the window is still too small; after the resize it
  // would count as a normal key.
  terminal->PumpFor(milliseconds(200));

  terminal->Resize(25, 80);
  ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->TrimmedRowText(1) == "Linksboven"; }));
  EXPECT_EQ(terminal->CellAt(25, 80).background, ExpectedColour(Shows::k256, 1)) << "drawn whole";
  terminal->Send("y");
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
  // The two opening reports and 121 for the y. An x that was kept would have added a 120 before
  // it.
  ASSERT_EQ(terminal->Reports().size(), 3u);
  EXPECT_EQ(terminal->Reports()[2], "121");
}

TEST(TerminalSession, FollowsAResizeEvenWhileTheProgramSleeps) {
  Program program;
  program.image = Blank(0x1F);
  Put(program.image, 0, 0, "Linksboven", 0x1F);
  // Longer than the 2 seconds allowed for the redraw below, so that the new layout has to appear
  // during the sleep and not after it.
  program.sleepSeconds = 3;
  auto terminal = Start(program);
  terminal->Resize(30, 100);
  EXPECT_TRUE(terminal->WaitUntil(
      [&] { return terminal->TrimmedRowText(3) == std::string(10, ' ') + "Linksboven"; },
      milliseconds(2000)));
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

TEST(TerminalSession, CtrlZHandsTheTerminalBackAndRedrawsOnReturn) {
  Program program;
  program.image = Blank();
  program.metaSendsEscape = "2";
  Put(program.image, 3, 3, "Nog hier", 0x1E);
  auto terminal = Start(program);
  EXPECT_EQ(terminal->AlternateScreenEntries(), 1);
  EXPECT_TRUE(KeypadInApplicationMode(terminal->Output()));
  // The pseudo-terminal's session has no job control shell, so the stop
  // itself does not happen; handing back and taking over again does.
  terminal->Send("\x1A");
  ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->AlternateScreenEntries() == 2; }));
  ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->TrimmedRowText(4) == "   Nog hier"; }));
  terminal->Send("a");
  ASSERT_TRUE(terminal->WaitForReports(3));
  EXPECT_EQ(terminal->Reports().back(), "97");
  const std::string& output = terminal->Output();
  EXPECT_FALSE(KeypadInApplicationMode(output, output.find("\x1B[?1049l")))
      << "the keypad in its normal mode while the shell has the terminal";
  EXPECT_TRUE(KeypadInApplicationMode(output)) << "and in application mode again after";
  EXPECT_EQ(LastSwitch(output.substr(0, output.find("\x1B[?1049l")), "\x1B[?1036"), 'l')
      << "Alt as the shell had it while it has the terminal";
  EXPECT_EQ(LastSwitch(output, "\x1B[?1036"), 'h') << "and as the game needs it after";
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// Compares the four sets of flags and every control character one by one. The separate speed
// fields are left out.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

struct EndCase {
  const char* how;
  std::string typed;  // or else
  int signal;
  int exitStatus;
  bool afterASuspend = false;  // Ctrl-Z and back first
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.how; }

class Ending : public ::testing::TestWithParam<EndCase> {};

TEST_P(Ending, HandsTheTerminalBackAsItWas) {
  Program program;
  program.image = Blank(0x4E);
  program.cursorVisible = false;
  auto terminal = Start(program);
  ASSERT_TRUE(terminal->OnAlternateScreen());
  EXPECT_FALSE(terminal->CursorVisible());
  EXPECT_FALSE(SameModes(terminal->ModesNow(), terminal->ModesBefore()));
  if (GetParam().afterASuspend) {
    terminal->Send("\x1A");
    ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->AlternateScreenEntries() == 2; }));
    ASSERT_TRUE(terminal->WaitUntilIdle());
  }
  if (GetParam().signal) {
    terminal->Signal(GetParam().signal);
  } else {
    terminal->Send(GetParam().typed);
  }
  EXPECT_EQ(terminal->WaitForExit(), GetParam().exitStatus);
  EXPECT_FALSE(terminal->OnAlternateScreen());
  EXPECT_TRUE(terminal->CursorVisible());
  EXPECT_TRUE(SameModes(terminal->ModesNow(), terminal->ModesBefore()));
  EXPECT_EQ(IndexedColour(terminal->CellAt(25, 1).background), -1) << "colours reset";
  EXPECT_FALSE(KeypadInApplicationMode(terminal->Output())) << "keypad in its normal mode";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Ending,
    ::testing::Values(EndCase{"normal end", "q", 0, 0}, EndCase{"Ctrl-C", "\x03", 0, 130},
                      EndCase{"SIGINT", "", SIGINT, 130}, EndCase{"SIGTERM", "", SIGTERM, 143},
                      EndCase{"SIGHUP", "", SIGHUP, 129}, EndCase{"SIGQUIT", "", SIGQUIT, -SIGQUIT},
                      EndCase{"SIGPIPE", "", SIGPIPE, -SIGPIPE},
                      EndCase{"SIGUSR1", "", SIGUSR1, -SIGUSR1},
                      EndCase{"SIGUSR2", "", SIGUSR2, -SIGUSR2},
                      EndCase{"SIGALRM", "", SIGALRM, -SIGALRM},
                      EndCase{"SIGXCPU", "", SIGXCPU, -SIGXCPU},
                      EndCase{"SIGQUIT after Ctrl-Z and back", "", SIGQUIT, -SIGQUIT, true},
                      EndCase{"SIGTERM after Ctrl-Z and back", "", SIGTERM, 143, true}));

// XTerm reports its metaSendsEscape mode as reset (2): it is set for the game,
// so that Alt+key comes as ESC and the key, and reset on every way out, as is
// the title the game gave the window: popped back, by the fatal signals too.
TEST_P(Ending, PutsBackTheAltKeysModeAndTheTitle) {
  Program program;
  program.image = Blank();
  program.metaSendsEscape = "2";
  program.puzzleNumber = 12;
  auto terminal = Start(program);
  ASSERT_TRUE(terminal->WaitUntil([&] {
    return LastSwitch(terminal->Output(), "\x1B[?1036") == 'h';
  })) << "set while the game runs";
  EXPECT_NE(terminal->Output().find("\x1B[22;2t"), std::string::npos) << "the user's title pushed";
  if (GetParam().signal) {
    terminal->Signal(GetParam().signal);
  } else {
    terminal->Send(GetParam().typed);
  }
  EXPECT_EQ(terminal->WaitForExit(), GetParam().exitStatus);
  const std::string& output = terminal->Output();
  EXPECT_EQ(LastSwitch(output, "\x1B[?1036"), 'l') << "reset on the way out";
  const std::size_t pushed = output.rfind("\x1B[22;2t");
  const std::size_t popped = output.rfind("\x1B[23;2t");
  EXPECT_TRUE(popped != std::string::npos && popped > pushed) << "the user's title popped back";
}

// Set already, or unknown to the terminal: left as it is.
TEST(TerminalSession, AltKeysModeLeftAloneWhereItIsNotReset) {
  for (const char* state : {"1", "0", "4"}) {
    Program program;
    program.image = Blank();
    program.metaSendsEscape = state;
    auto terminal = Start(program);
    terminal->Send("a");
    ASSERT_TRUE(terminal->WaitForReports(3)) << state;
    EXPECT_EQ(terminal->Reports().back(), "97") << "the answers are no keys";
    terminal->Send("q");
    EXPECT_EQ(terminal->WaitForExit(), 0);
    EXPECT_EQ(LastSwitch(terminal->Output(), "\x1B[?1036"), 0) << state;
  }
}

// Ended by the signal itself, as the shell expects of SIGQUIT (and of the
// others), not by an exit status that merely looks like it; and not at all
// by one the parent set to be ignored (`trap '' QUIT`), as without us.
TEST(TerminalSession, SignalsNotAnsweredEndTheProcessAsThemselves) {
  struct Case {
    int signal;
    bool ignoredByParent;
  };
  for (const Case& c :
       {Case{SIGQUIT, false}, Case{SIGUSR1, false}, Case{SIGQUIT, true}, Case{SIGPIPE, true}}) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(reports[0]);
      if (c.ignoredByParent) std::signal(c.signal, SIG_IGN);
      // No terminal: the catcher alone, as the session holds it.
      const SignalCatcher catcher;
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      (void)!write(reports[1], "r", 1);
      for (;;) pause();
    }
    close(reports[1]);
    char ready = 0;
    ASSERT_EQ(read(reports[0], &ready, 1), 1);
    close(reports[0]);
    kill(pid, c.signal);
    // One that ends it does so at once; one ignored has had its chance by then.
    const std::optional<int> end =
        pty::WaitForExitOf(pid, c.ignoredByParent ? milliseconds(300) : milliseconds(5000));
    if (!end) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(end, c.ignoredByParent ? std::nullopt : std::optional<int>(-c.signal))
        << "signal " << c.signal << (c.ignoredByParent ? ", ignored by the parent" : "");
  }
}

struct TypedAheadCase {
  const char* what;
  bool unread;  // still in the terminal when dropped, or read during the sleep
  std::string typed;
  int exitStatus;
};

void PrintTo(const TypedAheadCase& c, std::ostream* os) { *os << c.what; }

class TypedAhead : public ::testing::TestWithParam<TypedAheadCase> {};

// Keys typed ahead are dropped, but a Ctrl-C among them is not: it ends the
// program at the next poll.
TEST_P(TypedAhead, OnlyCtrlCOutlivesTheDiscard) {
  const TypedAheadCase& c = GetParam();
  Program program;
  program.image = Blank();
  // Long enough for the parent to type during the sleep, since it has already spent 100 ms in
  // Start and spends another 100 ms after sending.
  program.discardAfterSeconds = 2;
  program.sleepUnread = c.unread;
  auto terminal = Start(program);
  terminal->Send(c.typed);
  terminal->PumpFor(milliseconds(100));
  // Still two reports means that "discarded" has not come yet, so the text really was typed ahead.
  ASSERT_EQ(terminal->Reports().size(), 2u) << "typed after the sleep";
  ASSERT_TRUE(terminal->WaitForReports(3));
  // Typed after the drop. If a Ctrl-C was kept, the program ends at its first poll and never
  // reports this b; otherwise it is the one key reported, as 98.
  terminal->Send("b");
  terminal->Send("q");
  EXPECT_EQ(terminal->WaitForExit(), c.exitStatus);
  // Skips the colour mode, "shown" and "discarded", which leaves the keys.
  const std::vector<std::string> keys(terminal->Reports().begin() + 3, terminal->Reports().end());
  EXPECT_EQ(keys, c.exitStatus == 0 ? std::vector<std::string>{"98"} : std::vector<std::string>{});
}

// Ctrl-C is tried alone, behind an escape sequence and behind a hundred other keys, because it
// must be found wherever it stands in what was typed. The last case ends in a lone ESC: if that
// survived the drop, it could join the b typed later into one key, and the result would not be 98.
INSTANTIATE_TEST_SUITE_P(Keys, TypedAhead,
                         ::testing::Values(TypedAheadCase{"Ctrl-C read", false, "\x03", 130},
                                           TypedAheadCase{"Ctrl-C after keys read", false,
                                                          "a\x1B[20~\x03", 130},
                                           TypedAheadCase{"Ctrl-C after a burst read", false,
                                                          std::string(100, 'x') + "\x03", 130},
                                           TypedAheadCase{"Ctrl-C unread", true, "ab\x03", 130},
                                           TypedAheadCase{"keys read", false, "a\x1B[20~", 0},
                                           TypedAheadCase{"keys unread", true, "a\x1B", 0}));

// What should be seen once the wait has ended: the program gone, the screen given up and taken
// again, or the request for a larger window.
enum class Answer { kEnds, kSuspends, kAsksForALargerWindow };

struct SignalCase {
  const char* name;
  int signal;
  Answer answer;
  int exitStatus;  // when it ends
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalJustBeforeTheWait : public ::testing::TestWithParam<SignalCase> {};

// The wait for a key has no time limit: only the signal can end it.
TEST_P(SignalJustBeforeTheWait, EndsTheWait) {
  const SignalCase& c = GetParam();
  Program program;
  program.image = Blank();
  Put(program.image, 3, 3, "Nog hier", 0x1E);
  program.signalBeforeWait = c.signal;
  // Start still gets its two reports, as the signal is armed after both; from then on the child is
  // waiting or already acting on the signal.
  auto terminal = Start(program);
  switch (c.answer) {
    case Answer::kEnds:
      EXPECT_EQ(terminal->WaitForExit(), c.exitStatus);
      EXPECT_FALSE(terminal->OnAlternateScreen());
      EXPECT_TRUE(SameModes(terminal->ModesNow(), terminal->ModesBefore()));
      return;
    case Answer::kSuspends:
      ASSERT_TRUE(terminal->WaitUntil([&] { return terminal->AlternateScreenEntries() == 2; }));
      ASSERT_TRUE(
          terminal->WaitUntil([&] { return terminal->TrimmedRowText(4) == "   Nog hier"; }));
      terminal->Send("q");
      EXPECT_EQ(terminal->WaitForExit(), 0);
      return;
    case Answer::kAsksForALargerWindow:
      // The window is 20 rows high by now, as the signal comes from making the terminal 20 x 60.
      // The message may be in any of them.
      EXPECT_TRUE(terminal->WaitUntil([&] {
        for (int row = 1; row <= 20; ++row)
          if (terminal->TrimmedRowText(row).find("Maak het venster groter") != std::string::npos)
            return true;
        return false;
      })) << terminal->ScreenDump();
      // A "q" would not do here: keys typed while the window is too small are dropped.
      terminal->Signal(SIGTERM);
      EXPECT_EQ(terminal->WaitForExit(), 128 + SIGTERM);
      return;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalJustBeforeTheWait,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM, Answer::kEnds, 143},
                                           SignalCase{"SIGHUP", SIGHUP, Answer::kEnds, 129},
                                           SignalCase{"SIGINT", SIGINT, Answer::kEnds, 130},
                                           SignalCase{"SIGTSTP", SIGTSTP, Answer::kSuspends, 0},
                                           SignalCase{"SIGWINCH", SIGWINCH,
                                                      Answer::kAsksForALargerWindow, 0}));

// A job control shell's background job that ignores SIGTTIN: the terminal
// still offers what is typed, but every read of it fails (EIO).
TEST(TerminalSession, ATerminalThatWillNotBeReadEndsTheProgramAsAHangUp) {
  Program program;
  program.image = Blank();
  auto terminal = std::make_unique<PtyTerminal>(25, 80, [&](int report) {
    SetTerminalEnvironment("xterm-256color");
    // With SIGTTIN ignored, a read from the background fails with EIO; left at its default, it
    // would stop the whole process and the test would hang.
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);  // so that handing the terminal back is not stopped
    // This second process does nothing but be the foreground group, which puts the program under
    // test in the background.
    const pid_t foreground = fork();
    if (foreground == 0) {
      // The helper is killed if its parent dies early, so that it does not stay behind holding the
      // terminal.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setpgid(0, 0);
      for (;;) pause();
    }
    // Parent and helper both make this call, because either may run first; the group has to exist
    // before the terminal is given to it.
    setpgid(foreground, foreground);
    tcsetpgrp(STDIN_FILENO, foreground);
    const int status = RunProgram(report, program);
    kill(foreground, SIGKILL);
    waitpid(foreground, nullptr, 0);
    return status;
  });
  ASSERT_TRUE(terminal->WaitForReports(2)) << "the program did not show its screen";
  terminal->Send("a");
  // The exit status is that of a hang-up, 128 + 1 = 129, though no SIGHUP was sent.
  EXPECT_EQ(terminal->WaitForExit(), 128 + SIGHUP) << "still waiting for a key it cannot read";
  EXPECT_EQ(terminal->Reports().size(), 2u);
  EXPECT_FALSE(terminal->OnAlternateScreen());
}

// Signals are let through only in the wait, and a wait that returns at once
// never lets them in: the front end must still act on them.
TEST(TerminalSession, EndingSignalsActWhenTheWaitReturnsAtOnce) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    Program program;
    program.image = Blank();
    // The child goes round its key loop without pause: the wait claims input each time and the
    // poll finds none.
    program.waitsReturnAtOnce = true;
    auto terminal = Start(program);
    terminal->Signal(signal);
    EXPECT_EQ(terminal->WaitForExit(), 128 + signal) << "signal " << signal << " never acted on";
    EXPECT_FALSE(terminal->OnAlternateScreen());
  }
}

TEST(TerminalSession, UncaughtExceptionStillHandsTheTerminalBack) {
  auto terminal = std::make_unique<PtyTerminal>(25, 80, [](int report) {
    SetTerminalEnvironment("xterm-256color");
    TerminalSession session({.forceMonochrome = false, .silent = true});
    ScreenImage image = Blank(0x1F);
    session.frontend().Present({image, 1, 1, false});
    Report(report, "shown");
    throw std::runtime_error("onverwacht");
    return 0;
  });
  ASSERT_TRUE(terminal->WaitForReports(1));
  EXPECT_EQ(terminal->WaitForExit(), -SIGABRT);
  EXPECT_FALSE(terminal->OnAlternateScreen());
  EXPECT_TRUE(terminal->CursorVisible());
  EXPECT_TRUE(SameModes(terminal->ModesNow(), terminal->ModesBefore()));
  EXPECT_FALSE(KeypadInApplicationMode(terminal->Output())) << "keypad in its normal mode";
  bool messageShown = false;
  for (int row = 0; row < 25; ++row)
    messageShown |= terminal->TrimmedRowText(row + 1).find("onverwacht") != std::string::npos;
  EXPECT_TRUE(messageShown) << "the reason reaches the user";
}

TEST(TerminalSession, RefusesWhatIsNoTerminalAndWritesNothing) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // Input comes from a device that is no terminal, and both output streams go into the pipe, so
    // anything the session writes would be caught.
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    SetTerminalEnvironment("xterm-256color");
    try {
      TerminalSession session({});
      // _exit skips the exit handlers and does not flush the output buffers copied from the test
      // program; their text would otherwise end up in the pipe.
      _exit(0);
    } catch (const TerminalUnavailable& unavailable) {
      const std::string what = unavailable.what();
      // The message has to be a single line with something in it; otherwise the child ends with 1
      // and the status check below fails.
      _exit(what.empty() || what.find('\n') != std::string::npos ? 1 : kExitUnavailable);
    }
  }
  // Without this the pipe would keep a writer, and the read below would wait forever when nothing
  // was written.
  close(output[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  char buffer[64];
  // 0 is the end of the pipe: the child is gone and not one byte was written.
  EXPECT_EQ(read(output[0], buffer, sizeof buffer), 0) << "nothing drawn";
  close(output[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitUnavailable);
}

TEST(TerminalSession, RefusesAnUnknownTerminalType) {
  auto terminal = std::make_unique<PtyTerminal>(25, 80, [](int) {
    SetTerminalEnvironment("no-such-terminal");
    try {
      TerminalSession session({});
      return 0;
    } catch (const TerminalUnavailable&) {
      return kExitUnavailable;
    }
  });
  EXPECT_EQ(terminal->WaitForExit(), kExitUnavailable);
  // The refusal has to come before any output, since the control codes of an unknown terminal are
  // not known either.
  EXPECT_EQ(terminal->BytesWritten(), 0u);
  EXPECT_FALSE(terminal->OnAlternateScreen());
}

// TERM is whatever the environment holds: the message names it in a line
// that fits, with nothing in it that the terminal would act on.
TEST(TerminalSession, AnUnknownTerminalTypeIsNamedShortAndHarmless) {
  // The first name is cut to 32 characters and gets three dots. In the second, ESC and BEL each
  // become a question mark, so "[2J" stays as plain text and cannot clear the screen.
  const struct {
    std::string type;
    std::string shown;
  } cases[] = {
      {std::string(5000, 'x'), "\"" + std::string(32, 'x') + "...\""},
      {"vt\x1B[2J\a100", "\"vt?[2J?100\""},
  };
  for (const auto& c : cases) {
    auto terminal = std::make_unique<PtyTerminal>(25, 80, [&](int report) {
      SetTerminalEnvironment(c.type.c_str());
      try {
        TerminalSession session({});
        return 0;
      } catch (const TerminalUnavailable& unavailable) {
        Report(report, unavailable.what());
        return kExitUnavailable;
      }
    });
    EXPECT_EQ(terminal->WaitForExit(), kExitUnavailable);
    // The session never starts, so the message is the only report.
    ASSERT_EQ(terminal->Reports().size(), 1u);
    const std::string& message = terminal->Reports()[0];
    EXPECT_NE(message.find(c.shown), std::string::npos) << message;
    EXPECT_LE(message.size(), 100u) << message;
  }
}

}  // namespace
}  // namespace rooster::platform
