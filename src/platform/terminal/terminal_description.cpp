#include "platform/terminal/terminal_description.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/pc_keyboard.h"

// <term.h> defines a macro for every terminfo capability name (lines, columns,
// bell, ...), so it comes after everything else.
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace rooster::platform {

namespace {

bool Present(const char* string) {
  return string != nullptr && string != reinterpret_cast<const char*>(-1);
}

}  // namespace

const char* StringCapability(const char* name) {
  const char* value = tigetstr(name);
  return Present(value) ? value : nullptr;
}

KeyStrings DescribedKeyStrings() {
  struct Named {
    const char* capability;
    pc::ScanCodes codes;
  };
  const Named named[] = {
      {"kdch1", pc::kDel},         {"kich1", pc::kIns},
      {"khome", pc::kHome},        {"kend", pc::kEnd},
      {"kpp", pc::kPgUp},          {"knp", pc::kPgDn},
      {"kcuu1", pc::kUp},          {"kcud1", pc::kDown},
      {"kcub1", pc::kLeft},        {"kcuf1", pc::kRight},
      {"kf1", pc::FunctionKey(1)}, {"kf2", pc::FunctionKey(2)},
      {"kf3", pc::FunctionKey(3)}, {"kf4", pc::FunctionKey(4)},
      {"kf5", pc::FunctionKey(5)}, {"kf6", pc::FunctionKey(6)},
      {"kf7", pc::FunctionKey(7)}, {"kf8", pc::FunctionKey(8)},
      {"kf9", pc::FunctionKey(9)}, {"kf10", pc::FunctionKey(10)},
  };
  KeyStrings strings;
  for (const Named& key : named) {
    const char* value = StringCapability(key.capability);
    if (value && value[0] == '\x1B' && value[1] != '\0') strings.push_back({value, key.codes});
  }
  return strings;
}

namespace {

bool DescribesRgb() {
  // ncurses lets RGB be a flag, a number or a string.
  for (const char* name : {"RGB", "Tc"}) {
    if (tigetflag(name) > 0) return true;
    if (tigetnum(name) > 0) return true;
    if (StringCapability(name)) return true;
  }
  return false;
}

}  // namespace

bool DescribesDirectColour() {
  const char* foreground = StringCapability("setaf");
  return DescribesRgb() && foreground && std::strcmp(foreground, kDirectForeground) == 0;
}

EntryColourFacts ColourFactsOf(const std::string& type) {
  EntryColourFacts facts;
  TERMINAL* const current = cur_term;
  int status = 0;
  if (setupterm(type.c_str(), STDOUT_FILENO, &status) != OK) {
    set_curterm(current);
    return facts;
  }
  facts.colours = std::max(0, tigetnum("colors"));
  facts.describesRgb = DescribesRgb();
  facts.xtermLike = tigetflag("XT") > 0;
  if (const char* foreground = StringCapability("setaf")) facts.foreground = foreground;
  del_curterm(cur_term);
  set_curterm(current);
  return facts;
}

void TransmitKeypad(bool on) {
  // Straight to the terminal: ncurses' own keypad switch would also have it
  // decode the keys, which the program does itself.
  if (const char* mode = StringCapability(on ? "smkx" : "rmkx")) {
    std::fflush(stdout);
    tputs(mode, 1, std::putchar);
    std::fflush(stdout);
  }
}

// ncurses has written out all it drew by the time the program gets here, so
// the bytes go straight to the terminal (putp would keep them in a buffer of
// its own that the screen's updates do not empty).
void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace rooster::platform
