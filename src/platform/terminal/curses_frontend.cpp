#include "platform/terminal/curses_frontend.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <limits>

#include "platform/cp437.h"
#include "platform/desktop/no_colour.h"
#include "platform/pixels/blink_schedule.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_description.h"

namespace rooster::platform {

namespace {

constexpr int kCtrlCExitStatus = 128 + SIGINT;
constexpr int kTerminalGoneExitStatus = 128 + SIGHUP;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint32_t kValidCell = 1u << 16;
// A terminal nearby answers within milliseconds; one over a slow line that
// answers later has its answers dropped by the key decoder.
constexpr double kAnswerPatienceSeconds = 0.25;
// Longer than any key sequence, so a sequence is decoded whole.
constexpr std::size_t kDecodeBatch = 64;

bool InputOffered() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && input.revents != 0;
}

bool IsBlinking(std::uint16_t cell) { return (CellAttribute(cell) & kBlinkBit) != 0; }

timespec Duration(double seconds) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  return ts;
}

// Words of the text in lines of at most `width` columns.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

CursesFrontend::CursesFrontend(CursesFrontendOptions options)
    : options_(std::move(options)),
      depth_(DepthOfTerminal(options_)),
      terminalKeys_(DescribedKeyStrings()) {
  titleCapabilities_ = TerminalTitleCapabilities();
  titleWay_ = ChooseTitleWay(titleCapabilities_);
  nodelay(stdscr, TRUE);
  // ncurses is left to pass the key bytes on undecoded; the keypad goes into
  // application mode all the same, where the description's key strings hold.
  keypad(stdscr, FALSE);
  TransmitKeypad(true);
  // Only XTerm-like terminals are asked: a terminal that knows no DECRQM
  // might show a piece of the question.
  if (titleCapabilities_.xtermLike) {
    metaKeys_.Begin(kAnswerPatienceSeconds, pending_);
    lastByteTime_ = SystemClock::Now();
  }
  UpdateEmergencyModeBytes();
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Around the screen, and under the size request, the window is black.
  wbkgdset(stdscr, static_cast<chtype>(' ') | COLOR_PAIR(PairFor(LookOf(0x07, depth_))));
  RedrawWhole();
}

ColourDepth CursesFrontend::DepthOfTerminal(const CursesFrontendOptions& options) {
  ColourFacts facts;
  facts.monochromeWanted = options.monochrome || NoColourWanted();
  if (facts.monochromeWanted || !has_colors()) return ColourDepth::kNone;
  facts.themeWanted = options.themeColours;
  facts.hasColours = start_color() == OK;
  facts.colours = COLORS;
  facts.pairs = COLOR_PAIRS;
  facts.describesDirectColour = DescribesDirectColour();
  return ChooseColourDepth(facts);
}

CursesFrontend::~CursesFrontend() {
  TransmitKeypad(false);
  metaKeys_.End();
  RestoreTitle();
}

// A fatal signal, or an exception nobody caught, gives back what this front
// end changed beyond the screen, as the way out through the destructor does.
void CursesFrontend::UpdateEmergencyModeBytes() {
  std::string undo(metaKeys_.UndoBytes());
  if (titlePushed_) undo += RestoreTitleBytes(titleWay_, titleCapabilities_);
  SetEmergencyModeBytes(undo);
}

void CursesFrontend::ShowPuzzleNumber(int puzzleNumber) {
  titleNumber_ = puzzleNumber;
  if (puzzleNumber <= 0) {
    RestoreTitle();
    return;
  }
  if (titleWay_ == TitleWay::kNone) return;
  WriteToTerminal(
      ShowTitleBytes(titleWay_, titleCapabilities_, PuzzleTitle(puzzleNumber), titlePushed_));
  titlePushed_ = true;
  UpdateEmergencyModeBytes();
}

void CursesFrontend::RestoreTitle() {
  if (!titlePushed_) return;
  WriteToTerminal(RestoreTitleBytes(titleWay_, titleCapabilities_));
  titlePushed_ = false;
  UpdateEmergencyModeBytes();
}

void CursesFrontend::Present(const ScreenView& screen) {
  if (TakeSuspendRequest()) Suspend();
  screen_ = screen.cells;
  cursorRow_ = std::clamp(screen.cursorRow, 1, kScreenRows);
  cursorColumn_ = std::clamp(screen.cursorColumn, 1, kScreenColumns);
  cursorVisible_ = screen.cursorVisible;
  // The terminal blinks its own cursor; the text blinks on the VGA's schedule.
  hasBlinking_ = pixels::WhatBlinks({screen_, cursorRow_, cursorColumn_, false}).text;
  presented_ = true;
  SetBlinkPhase(SystemClock::Now());
  Paint();
}

std::optional<std::string> CursesFrontend::PollKey() {
  AttendToSignals();
  ReadInput();
  BlinkIfDue();
  DecodePending();
  return keys_.Pop();
}

// A Ctrl-C among what is dropped still ends the program: it is decoded first,
// and kept for the next poll as any other would be.
void CursesFrontend::DiscardTypeAhead() {
  ReadInput();
  if (!pending_.empty()) TakeDecoded(true);
  flushinp();
  pending_.clear();
  keys_.Clear();
}

void CursesFrontend::WaitForInput(double maxSeconds) {
  AttendToSignals();
  DecodePending();
  if (!keys_.Empty()) return;
  const double now = SystemClock::Now();
  double wake = now + std::max(0.0, maxSeconds);
  if (!pending_.empty()) wake = std::min(wake, lastByteTime_ + options_.escDelaySeconds);
  wake = std::min(wake, NextDutyTime());
  if (wake > now) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // Without a time there is nothing to wake for but input, a resize or a signal.
    const timespec timeout = std::isfinite(wake) ? Duration(wake - now) : timespec{};
    const sigset_t* mask = options_.signalsWhileWaiting ? &*options_.signalsWhileWaiting : nullptr;
    if (ppoll(&input, 1, std::isfinite(wake) ? &timeout : nullptr, mask) > 0 &&
        (input.revents & (POLLHUP | POLLERR | POLLNVAL)))
      throw ProgramInterrupted{kTerminalGoneExitStatus};
  }
  DoDueDuties();
  AttendToSignals();
  DecodePending();
}

double CursesFrontend::NextDutyTime() {
  if (!presented_ || !hasBlinking_ || tooSmall_) return std::numeric_limits<double>::infinity();
  return nextToggle_;
}

// While the program sleeps: keep blinking, follow a resized window, let Ctrl-Z
// stop it. Bytes read on the way wait in pending_ for the next poll.
void CursesFrontend::DoDueDuties() {
  ReadInput();
  BlinkIfDue();
  if (TakeSuspendRequest()) Suspend();
}

// A wait that returns at once (input that never reads) keeps the signals
// from ever being let in by it, so they are let in here.
void CursesFrontend::AttendToSignals() {
  if (options_.signalsWhileWaiting) LetPendingSignalsIn(*options_.signalsWhileWaiting);
  if (const int signal = TakeEndingSignal()) throw ProgramInterrupted{128 + signal};
  if (TakeSuspendRequest()) Suspend();
}

// Hands the terminal back as the shell had it, stops, and on `fg` takes it
// again and paints the whole screen, since the shell has drawn over it.
void CursesFrontend::Suspend() {
  if (options_.beforeSuspend) options_.beforeSuspend();
  TransmitKeypad(false);
  DisarmEmergencyHandBack();
  metaKeys_.End();
  RestoreTitle();
  endwin();
  StopProcess();
  TransmitKeypad(true);
  metaKeys_.Resume();
  UpdateEmergencyModeBytes();
  clearok(curscr, TRUE);
  cursorState_ = -1;
  if (titleNumber_ > 0) ShowPuzzleNumber(titleNumber_);
  RedrawWhole();
  RearmEmergencyHandBack();
}

// Bytes are decoded as they come, so that a long paste never piles up: the
// keys beyond the buffer's 15 are dropped on the way, as the PC drops them.
void CursesFrontend::ReadInput() {
  for (int c = ReadByte(); c != ERR && !interrupted_; c = ReadByte()) {
    if (c == KEY_RESIZE) {
      RedrawWhole();
    } else if (c >= 0 && c <= 0xFF) {
      pending_ += static_cast<char>(c);
      lastByteTime_ = SystemClock::Now();
      if (pending_.size() >= kDecodeBatch) TakeDecoded(false);
    }
  }
}

// ncurses reports a failed read as no input. Input that the terminal still
// offers after a second empty read is input it will never give: the program
// was put in a background group that ignores SIGTTIN, or the line hung up.
// Waiting for it would only spin, so the terminal counts as gone.
int CursesFrontend::ReadByte() {
  const int c = wgetch(stdscr);
  if (c != ERR || !InputOffered()) return c;
  const int again = wgetch(stdscr);  // it may have come just after the first look
  if (again == ERR && InputOffered()) throw ProgramInterrupted{kTerminalGoneExitStatus};
  return again;
}

void CursesFrontend::DecodePending() {
  if (!pending_.empty()) TakeDecoded(false);
  if (!pending_.empty() && SystemClock::Now() - lastByteTime_ >= options_.escDelaySeconds)
    TakeDecoded(true);
  if (interrupted_) {
    interrupted_ = false;
    throw ProgramInterrupted{kCtrlCExitStatus};
  }
}

// Ctrl-C drops everything typed with it; it is acted on at the next poll or
// wait, as the signals are, so a sleep is never thrown out of.
void CursesFrontend::TakeDecoded(bool final) {
  DecodeResult result = DecodeKeys(pending_, final, terminalKeys_);
  pending_.erase(0, result.consumed);
  if (result.interrupted) {
    pending_.clear();
    keys_.Clear();
    interrupted_ = true;
    return;
  }
  if (tooSmall_) return;  // typed at a screen the user cannot see
  for (std::string& key : result.keys) keys_.Push(std::move(key));
}

void CursesFrontend::BlinkIfDue() {
  const double now = SystemClock::Now();
  if (NextDutyTime() > now) return;
  SetBlinkPhase(now);
  Paint();
}

// The phase follows the clock, not the moment of drawing, so that all blinking
// cells go on and off together however they were drawn.
void CursesFrontend::SetBlinkPhase(double now) {
  constexpr pixels::Blinking kText{true, false};
  blinkShown_ = pixels::ShownPhases(now, kText).blinkOn;
  nextToggle_ = pixels::NextShownChange(now, kText);
}

void CursesFrontend::UpdateLayout() {
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  originRow_ = tooSmall_ ? 0 : (LINES - kScreenRows) / 2;
  originColumn_ = tooSmall_ ? 0 : (COLS - kScreenColumns) / 2;
}

void CursesFrontend::RedrawWhole() {
  UpdateLayout();
  werase(stdscr);
  drawn_.fill(kUnknownCell);
  if (presented_ || tooSmall_) {
    Paint();
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void CursesFrontend::Paint() {
  if (tooSmall_) {
    ShowSizeRequest();
    return;
  }
  for (int i = 0; i < kScreenCells; ++i) {
    const std::uint32_t shown = ShownCell(screen_[i]);
    if (shown != drawn_[i]) DrawCell(i, shown);
  }
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

// A cell as it is to appear now: character and attribute without the blink
// bit, a blinking cell in its dark phase being a blank in its colours.
std::uint32_t CursesFrontend::ShownCell(std::uint16_t cell) const {
  std::uint32_t character = CellCharacter(cell);
  if (IsBlinking(cell) && !blinkShown_) character = ' ';
  return kValidCell | static_cast<std::uint32_t>(CellAttribute(cell) & ~kBlinkBit) << 8 | character;
}

void CursesFrontend::DrawCell(int index, std::uint32_t shown) {
  const auto character = static_cast<std::uint8_t>(shown & 0xFF);
  const auto attribute = static_cast<std::uint8_t>((shown >> 8) & 0xFF);
  const CellLook look = LookOf(attribute, depth_);
  const attr_t attributes = (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : A_NORMAL);
  const wchar_t glyph[2] = {static_cast<wchar_t>(cp437::ToUnicode(character)), L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, attributes, static_cast<short>(PairFor(look)), nullptr);
  // The bottom right cell of the window reports an error for the cursor that
  // cannot move on, but is drawn.
  mvwadd_wch(stdscr, originRow_ + index / kScreenColumns, originColumn_ + index % kScreenColumns,
             &cell);
  drawn_[index] = shown;
}

int CursesFrontend::PairFor(const CellLook& look) {
  if (depth_ == ColourDepth::kNone) return 0;
  const std::pair<int, int> colours{look.foreground, look.background};
  if (const auto known = pairs_.find(colours); known != pairs_.end()) return known->second;
  // Extended pairs take the 24-bit colours, which no short holds.
  if (nextPair_ < COLOR_PAIRS &&
      init_extended_pair(nextPair_, look.foreground, look.background) == OK)
    return pairs_[colours] = nextPair_++;
  // Out of pairs: keep at least the background right.
  for (const auto& [known, pair] : pairs_)
    if (known.second == look.background) return pairs_[colours] = pair;
  return pairs_[colours] = 0;
}

void CursesFrontend::PlaceCursor() {
  SetCursorState(cursorVisible_ ? 1 : 0);
  wmove(stdscr, originRow_ + cursorRow_ - 1, originColumn_ + cursorColumn_ - 1);
}

void CursesFrontend::SetCursorState(int state) {
  if (state == cursorState_) return;
  curs_set(state);
  cursorState_ = state;
}

void CursesFrontend::ShowSizeRequest() {
  werase(stdscr);
  const std::string paragraphs[] = {
      "Maak het venster groter:",
      "minstens " + std::to_string(kScreenColumns) + " kolommen en " + std::to_string(kScreenRows) +
          " regels nodig.",
      "",
      "Nu: " + std::to_string(COLS) + " kolommen en " + std::to_string(LINES) + " regels.",
  };
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    const std::vector<std::string> wrapped = WrapWords(paragraph, COLS);
    if (wrapped.empty()) lines.emplace_back();
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < LINES; ++i) {
    const int width = static_cast<int>(lines[i].size());
    mvwaddnstr(stdscr, top + i, std::max(0, (COLS - width) / 2), lines[i].c_str(), COLS);
  }
  SetCursorState(0);
  wnoutrefresh(stdscr);
  doupdate();
  drawn_.fill(kUnknownCell);
}

}  // namespace rooster::platform
