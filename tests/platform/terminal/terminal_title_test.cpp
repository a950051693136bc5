// Which way a terminal's title is set, and the bytes each way sends.
#include "platform/terminal/terminal_title.h"

#include <gtest/gtest.h>

#include <string>

namespace rooster::platform {
namespace {

// Changed only where it can be given back: through the title stack where the
// terminal keeps one, through a real status line where dsl takes it away.
TEST(TerminalTitle, ChangedOnlyWhereItCanBeGivenBack) {
  struct Case {
    const char* what;
    TitleCapabilities capabilities;
    TitleWay way;
  };
  // In order, the strings are tsl, fsl and dsl, after the hs flag; the last flag is the title
  // stack. tmux and rxvt-unicode both have a dsl that merely sets an empty title, which would not
  // bring the old one back, so only the stack earns tmux its kXterm.
  const Case cases[] = {
      {"XTerm", {false, "", "", "", true, true}, TitleWay::kXterm},
      {"tmux: a title status line and a stack",
       {true, "\033]0;", "\007", "\033]0;\007", false, true},
       TitleWay::kXterm},
      {"rxvt-unicode: a title status line, no stack",
       {true, "\033]2;", "\007", "\033]2;\007", false, false},
       TitleWay::kNone},
      {"a real status line",
       {true, "\033_", "\033\\", "\033_\033\\", false, false},
       TitleWay::kStatusLine},
      {"hs without tsl", {true, "", "\007", "", false, false}, TitleWay::kNone},
      {"tsl without hs", {false, "\033[?E", "\007", "", false, false}, TitleWay::kNone},
      {"the Linux console", {false, "", "", "", false, false}, TitleWay::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseTitleWay(c.capabilities), c.way) << c.what;
}

TEST(TerminalTitle, TheStackIsKeptByXtermLikeTerminalsButStAndByKittyAndTmux) {
  struct Case {
    bool xtermLike;
    const char* type;
    const char* tmux;
    bool keeps;
  };
  // Neither input decides alone: st is passed as xterm-like and still refused by its type, while a
  // screen type is accepted only when TMUX is set to something. An empty TMUX counts as unset, and
  // a null type keeps no stack.
  const Case cases[] = {
      {true, "xterm", nullptr, true},
      {false, "tmux-256color", nullptr, true},
      {false, "screen-256color", "/tmp/tmux-0/default,1,0", true},
      {false, "xterm-kitty", nullptr, true},
      {false, "rxvt-unicode-256color", nullptr, false},
      {true, "st-256color", nullptr, false},
      {true, "st", nullptr, false},
      {false, "screen-256color", "", false},
      {false, nullptr, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeepsTitleStack(c.xtermLike, c.type, c.tmux), c.keeps)
        << (c.type ? c.type : "no TERM") << " TMUX=" << (c.tmux ? c.tmux : "unset");
}

TEST(TerminalTitle, XtermsTitleIsPushedOnceSetAndPoppedBack) {
  const TitleCapabilities xterm{false, "", "", "", true, true};
  EXPECT_EQ(ShowTitleBytes(TitleWay::kXterm, xterm, "Puzzel 1", false),
            "\033[22;2t\033]2;Puzzel 1\007");
  // The last argument says the old title is already on the stack. A second push here would put
  // "Puzzel 1" on top of it, and the single pop below would then bring that back.
  EXPECT_EQ(ShowTitleBytes(TitleWay::kXterm, xterm, "Puzzel 2", true), "\033]2;Puzzel 2\007");
  EXPECT_EQ(RestoreTitleBytes(TitleWay::kXterm, xterm), "\033[23;2t");
}

TEST(TerminalTitle, AStatusLineIsWrittenBetweenTslAndFslAndTakenAwayWithDsl) {
  const TitleCapabilities screen{true, "\033_", "\033\\", "\033_\033\\", false};
  EXPECT_EQ(ShowTitleBytes(TitleWay::kStatusLine, screen, "Puzzel 7", false),
            "\033_Puzzel 7\033\\");
  EXPECT_EQ(RestoreTitleBytes(TitleWay::kStatusLine, screen), "\033_\033\\");
  // kNone gives no bytes in either direction, even though the capabilities hold usable strings.
  EXPECT_EQ(ShowTitleBytes(TitleWay::kNone, screen, "Puzzel 7", false), "");
  EXPECT_EQ(RestoreTitleBytes(TitleWay::kNone, screen), "");
}

TEST(TerminalTitle, ControlCharactersNeverEndTheSequenceEarly) {
  const TitleCapabilities xterm{false, "", "", "", true, true};
  // The literal is split after \x7F because a hex escape would swallow the d as another digit.
  // BEL, ESC and DEL are dropped, but 0x80 and 0x93 stay: they are part of a UTF-8 dash here, not
  // control characters.
  EXPECT_EQ(ShowTitleBytes(TitleWay::kXterm, xterm,
                           "a\007b\033c\x7F"
                           "d \xE2\x80\x93",
                           true),
            "\033]2;abcd \xE2\x80\x93\007");
}

}  // namespace
}  // namespace rooster::platform
