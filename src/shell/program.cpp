#include "shell/program.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "game/play_game.h"
#include "help/instructions.h"
#include "screen/abort_dialog.h"
#include "screen/title_screen.h"
#include "shell/menu.h"

namespace rooster {

namespace {

// Below the title frame, whose last row is 24, and outside the rows the menu blanks, so a message
// stays while the menu is redrawn.
constexpr int kErrorRow = 25;

// The console keeps only the monochrome adapter's text memory, and only on a
// monochrome display: there its first byte is the character of cell (1, 1).
// Kept for exactness: the old program found its display this way, so the
// choice is made at the same step of start-up, leaves the same hidden "H", and
// every screen that compares VideoSegment with 0xB000 sees what it saw on a PC.
bool ProbeFindsMonochromeDisplay(Console& console) {
  console.Locate(1, 1);
  console.PrintLine("H");
  return console.PeekVideoMemory(kMonochromeSegment, 0) == console.CharAt(1, 1);
}

// On a colour display pair k is 15 on k, so pair 3 is 15 on 3; on a monochrome one pair 3 is 15 on
// 0 and the others are 0 on 7.
void FixColourScheme(Console& console, bool monochrome) {
  for (int k = 1; k <= 7; ++k) {
    if (monochrome)
      console.ColourScheme[k] = k == 3 ? ColourPair{15, 0} : ColourPair{0, 7};
    else
      console.ColourScheme[k] = ColourPair{15, k};
  }
  console.VideoSegment = monochrome ? kMonochromeSegment : kColourSegment;
}

// A blank (or "-"), the digits and one trailing blank.
std::string PlainNumber(int n) {
  // Widened before the sign change, as the lowest int has no positive counterpart in int.
  const std::string digits = std::to_string(n < 0 ? -static_cast<long>(n) : n);
  return (n < 0 ? "-" : " ") + digits + " ";
}

bool IsAnswerWord(std::string_view word) {
  if (word.size() != 5) return false;
  for (char letter : word)
    if (letter < 'A' || letter > 'Z') return false;
  return true;
}

// However the game ends, solved, abandoned, failed or broken off, its result
// is passed on once the game has left the screen.
class GameEndReport {
 public:
  GameEndReport(Program& program, int puzzleNumber) : program_(program), number_(puzzleNumber) {
    program_.console.ShowPuzzleNumber(number_);
  }
  // Runs on return and on unwinding alike. A destructor is noexcept by default, so gameEnded must
  // not let an exception out.
  ~GameEndReport() {
    program_.console.ShowPuzzleNumber(kRandomPuzzle);
    if (program_.options.gameEnded) program_.options.gameEnded(ResultOf(program_.model, number_));
  }
  GameEndReport(const GameEndReport&) = delete;
  GameEndReport& operator=(const GameEndReport&) = delete;

 private:
  Program& program_;
  int number_;
};

void PlayGameStep(Program& program) {
  // Taken out before play, so a chosen number serves one game, even a failed one, and later games
  // are random.
  const int number = std::exchange(program.nextPuzzle, kRandomPuzzle);
  const GameEndReport report(program, number);
  try {
    PlayOneGame(program.console, program.dictionary, program.model, number);
  } catch (const GameAbandoned&) {
    return;  // the abort dialog has drawn the title screen already
  }
  DrawTitleScreen(program.console);
}

void InstructionsStep(Program& program) {
  ShowInstructions(program.console);
  DrawTitleScreen(program.console);
}

}  // namespace

void PrepareScreen(Console& console) {
  console.InitialiseConsole();
  console.SetColour(layout::kHidden);
  console.ClearScreen();
  console.DiscardWaitingKeys();
  FixColourScheme(console, ProbeFindsMonochromeDisplay(console));
  console.SetColour(layout::kPlain);
  console.ClearScreen();
  console.Seed(console.SecondsSinceMidnight());
}

void EndProgram(Console& console) {
  console.SetColour(layout::kPlain);
  console.ClearScreen();
  console.Present();
}

void ReportError(Console& console, int code, int location) {
  if (code == kStringStorageDamaged) {
    EndProgram(console);
    // Leaves RunStep too, since an exception thrown in a handler is not caught by its sibling
    // handlers.
    throw ProgramEnded{};
  }
  console.Locate(kErrorRow, 1);
  console.Print("Fout");
  console.Print(PlainNumber(code));
  console.Print(" op adres");
  console.Print(PlainNumber(location));
}

// After a listed failure other than damaged storage it returns normally, so the caller's next step
// still runs; exceptions not listed pass through.
void RunStep(Program& program, int location, const std::function<void()>& step) {
  try {
    step();
  } catch (const ConsoleError& error) {
    ReportError(program.console, error.code, location);
  } catch (const StringStorageDamaged&) {
    ReportError(program.console, kStringStorageDamaged, location);
  } catch (const std::bad_alloc&) {
    ReportError(program.console, kOutOfMemory, location);
  } catch (const std::out_of_range&) {
    ReportError(program.console, kSubscriptOutOfRange, location);
  } catch (const std::length_error&) {
    ReportError(program.console, kOutOfStringSpace, location);
  }
}

// The table is a constant, but the old program checked its strings at start-up
// and ended with code 242 when they were damaged; the check is kept so that a
// wrong WordCount, which start-up sets at run time, ends the program the same way.
void CheckWordList(const Dictionary& dictionary) {
  // Checked first, because the count bounds the loop's indexes, which start at 1.
  if (dictionary.WordCount < 1 || dictionary.WordCount > kWordListBound)
    throw StringStorageDamaged("word count out of bounds");
  for (int i = 1; i <= dictionary.WordCount; ++i)
    if (!IsAnswerWord(dictionary.WordList[i]) || dictionary.ClueList[i].empty())
      throw StringStorageDamaged("dictionary entry damaged");
}

void StartUp(Program& program) {
  PrepareScreen(program.console);
  RunStep(program, kStartUpStep + 2, [&] { program.dictionary.WordCount = kDictionaryEntries; });
  RunStep(program, kStartUpStep + 3, [&] { InitialisePuzzleTables(program.model); });
  RunStep(program, kStartUpStep + 4, [&] {
    LoadWordList(program.dictionary);
    CheckWordList(program.dictionary);
  });
  RunStep(program, kStartUpStep + 5, [&] { DrawTitleScreen(program.console); });
}

void RunMainLoop(Program& program) {
  while (program.QuitFlag == 0) {
    // A menu that fails leaves no choice behind, and so ends the run rather
    // than repeating the previous one.
    program.MenuChoice = 0;
    RunStep(program, kMenuStep, [&] { ShowMainMenu(program); });
    if (program.MenuChoice == 1)
      RunStep(program, kGameStep, [&] { PlayGameStep(program); });
    else if (program.MenuChoice == 2)
      RunStep(program, kInstructionsStep, [&] { InstructionsStep(program); });
    else
      program.QuitFlag = 1;
  }
}

void RunProgram(Console& console, const RunOptions& options) {
  Program program(console, options);
  try {
    StartUp(program);
    RunMainLoop(program);
  } catch (const ProgramEnded&) {
    return;
  } catch (const platform::ProgramInterrupted&) {
    // Blanks the screen, then rethrows so that the caller can still return the interruption's exit
    // status.
    EndProgram(console);
    throw;
  }
  EndProgram(console);
}

}  // namespace rooster
