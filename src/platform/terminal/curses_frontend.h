// The screen and keyboard of a terminal, through ncurses. Shows the 80 x 25
// screen centred in the window, blinks cells itself, reads raw bytes and
// decodes them into key strings.
#pragma once

#include <signal.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/system_clock.h"
#include "platform/frontend.h"
#include "platform/key_buffer.h"
#include "platform/terminal/cell_look.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/meta_key_mode.h"
#include "platform/terminal/terminal_title.h"

namespace rooster::platform {

struct CursesFrontendOptions {
  bool monochrome = false;
  // The terminal's own palette for the 16 colours instead of the VGA's.
  bool themeColours = false;
  double escDelaySeconds = 0.05;
  // Called before the terminal is handed back for a suspend (Ctrl-Z).
  std::function<void()> beforeSuspend;
  // The signal mask while waiting for input, when the signals the front end
  // answers are blocked otherwise.
  std::optional<sigset_t> signalsWhileWaiting;
};

// Needs an ncurses screen that is already set up; leaves it set up.
class CursesFrontend : public Frontend, public SleepCompanion {
 public:
  explicit CursesFrontend(CursesFrontendOptions options);
  // Takes the keypad out of application mode and gives the terminal its own
  // title back, while ncurses still has it.
  ~CursesFrontend() override;
  CursesFrontend(const CursesFrontend&) = delete;
  CursesFrontend& operator=(const CursesFrontend&) = delete;

  bool IsMonochrome() const override { return depth_ == ColourDepth::kNone; }
  void Present(const ScreenView& screen) override;
  std::optional<std::string> PollKey() override;
  void WaitForInput(double maxSeconds) override;
  void DiscardTypeAhead() override;
  void ShowPuzzleNumber(int puzzleNumber) override;

  double NextDutyTime() override;
  void DoDueDuties() override;

 private:
  static constexpr std::uint32_t kUnknownCell = 0;  // forces the cell to be drawn

  CursesFrontendOptions options_;
  ColourDepth depth_;
  // The key strings of the terminal's description, in application keypad mode.
  KeyStrings terminalKeys_;
  // What the program last presented, and what the terminal window shows.
  ScreenImage screen_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  bool presented_ = false;
  std::array<std::uint32_t, kScreenCells> drawn_{};
  int cursorState_ = -1;  // the curs_set value last asked for
  // Where the screen sits in the window, and whether the window is too small for it.
  int originRow_ = 0;
  int originColumn_ = 0;
  bool tooSmall_ = false;
  // Colour pairs by the colour numbers of a look (foreground, background),
  // allocated when first used.
  std::map<std::pair<int, int>, int> pairs_;
  int nextPair_ = 1;
  bool hasBlinking_ = false;
  bool blinkShown_ = true;
  double nextToggle_ = 0;
  // Bytes read but not yet decoded: the start of a sequence still arriving.
  std::string pending_;
  double lastByteTime_ = 0;
  // Ctrl-C was typed: the program ends at the next poll or wait.
  bool interrupted_ = false;
  KeyBuffer keys_;
  TitleCapabilities titleCapabilities_;
  TitleWay titleWay_ = TitleWay::kNone;
  int titleNumber_ = 0;       // the puzzle the title shows, 0 for the user's own title
  bool titlePushed_ = false;  // the user's title is on the terminal's stack
  MetaKeyMode metaKeys_;

  static ColourDepth DepthOfTerminal(const CursesFrontendOptions& options);
  void AttendToSignals();
  void Suspend();
  void ReadInput();
  int ReadByte();
  void DecodePending();
  void TakeDecoded(bool final);
  void BlinkIfDue();
  void SetBlinkPhase(double now);
  void UpdateLayout();
  void RedrawWhole();
  void Paint();
  std::uint32_t ShownCell(std::uint16_t cell) const;
  void DrawCell(int index, std::uint32_t shown);
  int PairFor(const CellLook& look);
  void PlaceCursor();
  void ShowSizeRequest();
  void SetCursorState(int state);
  void RestoreTitle();
  void UpdateEmergencyModeBytes();
};

}  // namespace rooster::platform
