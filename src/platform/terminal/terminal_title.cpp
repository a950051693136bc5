#include "platform/terminal/terminal_title.h"

#include <cstdlib>
#include <string_view>

#include "platform/terminal/terminal_description.h"

// <term.h> defines a macro for every terminfo capability name, so it comes
// after everything else.
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace rooster::platform {

namespace {

constexpr const char* kPushWindowTitle = "\033[22;2t";
constexpr const char* kPopWindowTitle = "\033[23;2t";

// Control characters in a title would end the sequence early.
std::string Printable(const std::string& title) {
  std::string text;
  for (char c : title)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
  return text;
}

std::string StringOrEmpty(const char* name) {
  const char* value = StringCapability(name);
  return value ? value : "";
}

}  // namespace

TitleCapabilities TerminalTitleCapabilities() {
  TitleCapabilities capabilities;
  capabilities.hasStatusLine = tigetflag("hs") > 0;
  if (const std::string toStatusLine = StringOrEmpty("tsl"); !toStatusLine.empty())
    if (const char* atColumn0 = tiparm(toStatusLine.c_str(), 0))
      capabilities.toStatusLine = atColumn0;
  capabilities.fromStatusLine = StringOrEmpty("fsl");
  capabilities.disableStatusLine = StringOrEmpty("dsl");
  capabilities.xtermLike = tigetflag("XT") > 0;
  // TERM, not the entry's own name: the entry may be the program's own.
  capabilities.keepsTitleStack =
      KeepsTitleStack(capabilities.xtermLike, std::getenv("TERM"), std::getenv("TMUX"));
  return capabilities;
}

bool KeepsTitleStack(bool xtermLike, const char* type, const char* tmux) {
  if (tmux && *tmux) return true;
  const std::string_view name = type ? type : "";
  // st says it is XTerm-like, but pushes and pops no titles.
  if (name == "st" || name.substr(0, 3) == "st-") return false;
  if (xtermLike) return true;
  for (std::string_view family : {"tmux", "xterm-kitty", "kitty"})
    if (name.substr(0, family.size()) == family) return true;
  return false;
}

TitleWay ChooseTitleWay(const TitleCapabilities& capabilities) {
  if (capabilities.keepsTitleStack) return TitleWay::kXterm;
  // An operating-system command (ESC ]) sets the window's title.
  const bool windowTitle = capabilities.toStatusLine.rfind("\033]", 0) == 0;
  if (capabilities.hasStatusLine && !windowTitle && !capabilities.toStatusLine.empty() &&
      !capabilities.fromStatusLine.empty())
    return TitleWay::kStatusLine;
  return TitleWay::kNone;
}

std::string ShowTitleBytes(TitleWay way, const TitleCapabilities& capabilities,
                           const std::string& title, bool pushed) {
  switch (way) {
    case TitleWay::kStatusLine:
      return capabilities.toStatusLine + Printable(title) + capabilities.fromStatusLine;
    case TitleWay::kXterm:
      return (pushed ? "" : kPushWindowTitle) + std::string("\033]2;") + Printable(title) + "\007";
    case TitleWay::kNone:
      break;
  }
  return "";
}

std::string RestoreTitleBytes(TitleWay way, const TitleCapabilities& capabilities) {
  switch (way) {
    case TitleWay::kStatusLine:
      return capabilities.disableStatusLine;
    case TitleWay::kXterm:
      return kPopWindowTitle;
    case TitleWay::kNone:
      break;
  }
  return "";
}

}  // namespace rooster::platform
