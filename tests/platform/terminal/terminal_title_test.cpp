// Which way a terminal's title is set, and the bytes each way sends.
#include "platform/terminal/terminal_title.h"

#include <gtest/gtest.h>

#include <string>

namespace rooster::platform {
namespace {

// As terminfo has them: a status line where the entry names one (hs, tsl,
// fsl), else XTerm's sequence where the entry says it is XTerm-like (XT).
TEST(TerminalTitle, TheStatusLineWhereTerminfoHasOneElseXtermsTitleElseNone) {
  struct Case {
    const char* what;
    // Rows fill this in by position: hs, tsl, fsl, dsl, then XT.
    TitleCapabilities capabilities;
    TitleWay way;
  };
  // Having hs and tsl together wins even with XT set. An empty tsl makes hs useless, so that row
  // falls through to XT; tsl without hs counts for nothing and, lacking XT, ends at kNone.
  const Case cases[] = {
      {"status line", {true, "\033]0;", "\007", "", false}, TitleWay::kStatusLine},
      {"status line before XT", {true, "\033]0;", "\007", "", true}, TitleWay::kStatusLine},
      {"hs without tsl", {true, "", "\007", "", true}, TitleWay::kXterm},
      {"tsl without hs", {false, "\033]0;", "\007", "", false}, TitleWay::kNone},
      {"XT only", {false, "", "", "", true}, TitleWay::kXterm},
      {"the Linux console", {false, "", "", "", false}, TitleWay::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseTitleWay(c.capabilities), c.way) << c.what;
}

TEST(TerminalTitle, XtermsTitleIsPushedOnceSetAndPoppedBack) {
  const TitleCapabilities xterm{false, "", "", "", true};
  EXPECT_EQ(ShowTitleBytes(TitleWay::kXterm, xterm, "Puzzel 1", false),
            "\033[22;2t\033]2;Puzzel 1\007");
  // The last argument says a title is already showing. A second push here would put "Puzzel 1" on
  // top of the stack, and the pop at the end would bring that back instead of the user's own
  // title.
  EXPECT_EQ(ShowTitleBytes(TitleWay::kXterm, xterm, "Puzzel 2", true), "\033]2;Puzzel 2\007");
  EXPECT_EQ(RestoreTitleBytes(TitleWay::kXterm, xterm), "\033[23;2t");
}

TEST(TerminalTitle, AStatusLineIsWrittenBetweenTslAndFslAndTakenAwayWithDsl) {
  const TitleCapabilities screen{true, "\033_", "\033\\", "\033_\033\\", false};
  EXPECT_EQ(ShowTitleBytes(TitleWay::kStatusLine, screen, "Puzzel 7", false),
            "\033_Puzzel 7\033\\");
  EXPECT_EQ(RestoreTitleBytes(TitleWay::kStatusLine, screen), "\033_\033\\");
  // The way decides, not the capabilities: kNone sends nothing although the strings are filled in.
  EXPECT_EQ(ShowTitleBytes(TitleWay::kNone, screen, "Puzzel 7", false), "");
  EXPECT_EQ(RestoreTitleBytes(TitleWay::kNone, screen), "");
}

TEST(TerminalTitle, ControlCharactersNeverEndTheSequenceEarly) {
  const TitleCapabilities xterm{false, "", "", "", true};
  // BEL would end the title early and ESC would start another sequence. The dash's bytes 0x80 and
  // 0x93 must stay, so bytes above 0x7F can't be filtered one by one as controls. The literal is
  // split because \x7F would otherwise take in the "d" as a hex digit.
  EXPECT_EQ(ShowTitleBytes(TitleWay::kXterm, xterm,
                           "a\007b\033c\x7F"
                           "d \xE2\x80\x93",
                           true),
            "\033]2;abcd \xE2\x80\x93\007");
}

}  // namespace
}  // namespace rooster::platform
