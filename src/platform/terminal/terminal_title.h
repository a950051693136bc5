// The terminal window's title, changed only where it can be given back: the
// XTerm title sequence, with the user's own title pushed before the first
// change and popped back afterwards, where the terminal keeps that stack of
// titles (XTerm-like entries, kitty, tmux); or a real status line (tsl/fsl
// that are no window title), which dsl takes away. A title that tsl sets and
// no stack keeps (rxvt-unicode) could only be cleared afterwards, not given
// back, so it is left alone.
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
  // Pushes and pops titles (XTWINOPS 22 and 23), as XTerm-like terminals
  // but st, kitty and tmux do.
  bool keepsTitleStack = false;
};

// Whether the terminal keeps a stack of titles, by what its entry and the
// environment say of it: TERM, and TMUX inside tmux.
bool KeepsTitleStack(bool xtermLike, const char* type, const char* tmux);

// Of the terminal ncurses works; needs its screen set up.
TitleCapabilities TerminalTitleCapabilities();

TitleWay ChooseTitleWay(const TitleCapabilities& capabilities);

// What to send to show `title` (UTF-8), and what to send to take it away.
// `pushed` says whether the user's title is on the stack already; the first
// title pushes it.
std::string ShowTitleBytes(TitleWay way, const TitleCapabilities& capabilities,
                           const std::string& title, bool pushed);
std::string RestoreTitleBytes(TitleWay way, const TitleCapabilities& capabilities);

}  // namespace rooster::platform
