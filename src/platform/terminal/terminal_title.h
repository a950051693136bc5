// The terminal window's title, where the terminal has one: its terminfo
// status-line strings (tsl/fsl) when it names them, else the XTerm title
// sequence when terminfo says it is XTerm-like (XT). The user's own title is
// pushed before the first change and popped back afterwards, where the
// terminal keeps a stack of titles; elsewhere nothing can bring it back.
#pragma once

#include <string>

namespace rooster::platform {

enum class TitleWay { kNone, kStatusLine, kXterm };

struct TitleCapabilities {
  bool hasStatusLine = false;     // hs
  std::string toStatusLine;       // tsl, already given its column
  std::string fromStatusLine;     // fsl
  std::string disableStatusLine;  // dsl
  bool xtermLike = false;         // XT
};

// Of the terminal ncurses works; needs its screen set up.
TitleCapabilities TerminalTitleCapabilities();
// To the terminal, between ncurses' updates of the screen.
void SendTitleBytes(const std::string& bytes);

TitleWay ChooseTitleWay(const TitleCapabilities& capabilities);

// What to send to show `title` (UTF-8), and what to send to take it away.
// `pushed` says whether the user's title is on the stack already; the first
// title pushes it.
std::string ShowTitleBytes(TitleWay way, const TitleCapabilities& capabilities,
                           const std::string& title, bool pushed);
std::string RestoreTitleBytes(TitleWay way, const TitleCapabilities& capabilities);

}  // namespace rooster::platform
