/*
 * Asks in a box over the game whether to stop, and either puts the screen back or leaves by an
 * exception. SaveScreen keeps the cells in console.ScreenCopy and hands cursor and colours to its
 * caller, who passes them to RestoreScreen. There is one ScreenCopy, so a second save before the
 * restore overwrites the first.
 */
#include "screen/abort_dialog.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "screen/title_screen.h"

namespace rooster {

namespace {

constexpr int kProbeRow = 25;
constexpr int kProbeColumn = 79;
using layout::kAbortDialog;

// clang-format off
constexpr std::array<std::string_view, 5> kBoxLines = {
    "╔════════════════════════╗"_cp437,
    "║                        ║"_cp437,
    "║  Spel afbreken? (J/N)  ║"_cp437,
    "║                        ║"_cp437,
    "╚════════════════════════╝"_cp437,
};
// clang-format on
static_assert(kBoxLines.size() == kAbortDialog.height && kBoxLines[0].size() == kAbortDialog.width);

void DrawQuestionBox(Console& console) {
  console.UsePair(layout::kAbortDialogPair);
  for (int i = 0; i < static_cast<int>(kBoxLines.size()); ++i) {
    console.Locate(kAbortDialog.top + i, kAbortDialog.left);
    console.PrintLine(kBoxLines[i]);
  }
}

// Takes either case: 'J' - 'A' + 'a' is 'j'. A key of more than one character never matches.
bool IsAnswer(const std::string& key, char capital) {
  return key.size() == 1 && (key[0] == capital || key[0] == capital - 'A' + 'a');
}

bool IsYesOrNo(const std::string& key) { return IsAnswer(key, 'J') || IsAnswer(key, 'N'); }

// Every key but J or N is refused with a beep; a poll that finds no key waits on.
std::string AwaitYesOrNo(Console& console) {
  // The loop does not spin while nobody types, since ReadKey goes to sleep after enough empty
  // polls.
  std::string answer = console.ReadKey();
  while (!IsYesOrNo(answer)) {
    answer = console.ReadKey();
    if (!answer.empty() && !IsYesOrNo(answer)) {
      Beep(console);
      answer.clear();
    }
  }
  return answer;
}

}  // namespace

void SaveScreen(Console& console, int& savedCursorRow, int& savedCursorColumn, int& savedBackground,
                int& savedForeground) {
  // Read before the probe below moves the cursor.
  savedCursorRow = console.CursorRow();
  savedCursorColumn = console.CursorColumn();
  // The console's colours are read back the way a PC program would: from a
  // cell just printed in them.
  console.Locate(kProbeRow, kProbeColumn);
  console.Print(" ");
  const int attribute = console.AttributeAt(kProbeRow, kProbeColumn);
  // The low four bits are the foreground and the rest the background: 0x1E is 30, so 14 on 1.
  savedForeground = attribute % 16;
  savedBackground = (attribute - savedForeground) / 16;
  console.SetColour(layout::kPlain);
  console.Locate(kProbeRow, kProbeColumn);
  console.Print(" ");
  console.ReadScreenCells(console.ScreenCopy);
}

void RestoreScreen(Console& console, int savedCursorRow, int savedCursorColumn, int savedBackground,
                   int savedForeground) {
  // Writing the cells leaves cursor and colours alone, so both are set separately.
  console.WriteScreenCells(console.ScreenCopy);
  console.Locate(savedCursorRow, savedCursorColumn);
  console.SetColour(savedForeground, savedBackground);
}

void ConfirmAbortGame(Console& console) {
  int savedCursorRow = 0;
  int savedCursorColumn = 0;
  int savedBackground = 0;
  int savedForeground = 0;
  SaveScreen(console, savedCursorRow, savedCursorColumn, savedBackground, savedForeground);
  DrawQuestionBox(console);
  // Keys typed before the box appeared must not answer it.
  console.DiscardWaitingKeys();
  if (IsAnswer(AwaitYesOrNo(console), 'J')) {
    // Drawn before the throw, which skips the restore below.
    DrawTitleScreen(console);
    throw GameAbandoned{};
  }
  RestoreScreen(console, savedCursorRow, savedCursorColumn, savedBackground, savedForeground);
}

}  // namespace rooster
