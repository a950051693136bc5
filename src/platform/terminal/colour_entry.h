// A terminfo entry of the program's own: the terminal's entry with only its
// colours changed, compiled with tic for the one ncurses screen the program
// opens. Terminals that take 24-bit colour differ in which forms of it they
// read, and all of them read "38;2;R;G;B", while the entries' own strings use
// forms that some misread or refuse. Likewise terminals with eight colours in
// their entry that also take the bright foregrounds 90-97.
#pragma once

#include <optional>
#include <string>

namespace rooster::platform {

enum class AddedColours {
  kNone,
  kDirect,  // every colour as 24-bit RGB, "38;2;R;G;B"
  kBright,  // eight colours with bright foregrounds as 90-97
};

// What the terminal's own entry says of its colours.
struct EntryColourFacts {
  int colours = 0;            // colors
  bool describesRgb = false;  // the RGB or Tc capability
  bool xtermLike = false;     // XT
  std::string foreground;     // setaf, as written in the entry
};

struct ColourWishes {
  bool colour = true;       // neither --mono nor NO_COLOR
  bool vgaColours = true;   // the VGA's palette, not the terminal's theme
  bool saysDirect = false;  // COLORTERM says truecolor or 24bit
};

AddedColours ColoursToAdd(const EntryColourFacts& facts, const ColourWishes& wishes);

// The setaf of the program's direct-colour entry: a screen whose entry has it
// draws every colour as 0xRRGGBB, black included.
inline constexpr const char* kDirectForeground =
    "\033[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";

// The entry's name, and its terminfo source built on `baseType`; nothing
// where the type's name could not stand in a source line.
std::string ColourEntryName(AddedColours added);
std::optional<std::string> ColourEntrySource(const std::string& baseType, AddedColours added);

// A folder holding the compiled entry, for the TERMINFO variable while the
// screen is opened; it is removed when this goes. Empty where tic is missing
// or failed: the terminal's own entry is used then.
class CompiledColourEntry {
 public:
  CompiledColourEntry(const std::string& baseType, AddedColours added);
  ~CompiledColourEntry();
  CompiledColourEntry(const CompiledColourEntry&) = delete;
  CompiledColourEntry& operator=(const CompiledColourEntry&) = delete;

  const std::optional<std::string>& folder() const { return folder_; }

 private:
  std::optional<std::string> folder_;
  std::string madeFolder_;
};

}  // namespace rooster::platform
