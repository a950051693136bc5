// xterm and mlterm send Alt with a key as an 8-bit character by default (in a
// UTF-8 locale Alt+Q arrives as "ñ"), which would be typed into the game.
// Their metaSendsEscape mode (1036) makes them send ESC and the key, which is
// Alt as every other terminal sends it. The program asks the terminal for the
// mode, sets it only where the terminal says it is reset, and puts it back on
// every way out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rooster::platform {

// The question: the mode's state (DECRQM), then the device's attributes
// (DA1), which every terminal answers, so that the answers' end is known.
inline constexpr std::string_view kMetaModeQuestion = "\033[?1036$p\033[c";
inline constexpr std::string_view kMetaSendsEscapeOn = "\033[?1036h";
inline constexpr std::string_view kMetaSendsEscapeOff = "\033[?1036l";

struct MetaModeAnswers {
  // The mode's state as the terminal reports it: 0 unknown, 1 set, 2 reset,
  // 3 always set, 4 always reset; nothing where it gave no report.
  std::optional<int> state;
  bool complete = false;  // the attributes came: nothing more will
  std::string typed;      // what came between that is no answer: keys
};

// The answers in what the terminal sent after the question.
MetaModeAnswers ReadMetaModeAnswers(std::string_view bytes);

// Whether the program should set the mode, by the terminal's answer.
bool ShouldSetMetaSendsEscape(const MetaModeAnswers& answers);

// The mode for one session: asked for and set by Begin, put back by End.
class MetaKeyMode {
 public:
  // Asks the terminal (within `patienceSeconds`) and sets the mode where it
  // is reset; the keys typed meanwhile are added to `typed`.
  void Begin(double patienceSeconds, std::string& typed);
  // What puts the mode back as it was; empty where it was left alone.
  std::string_view UndoBytes() const;
  void End();
  void Resume();

 private:
  bool set_ = false;
  bool on_ = false;
};

}  // namespace rooster::platform
