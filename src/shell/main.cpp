// rooster: the command line, then the game on the terminal or in a window
// until the player ends it, each game that ends added to the record. Exit
// status 0 after the game or --help/--version/--results,
// 1 when neither the terminal nor a window can be used or the program fails,
// 2 for a wrong argument, and the signal's status when the program is broken
// off.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frontend.h"
#include "platform/terminal/terminal_session.h"
#include "platform/window/window_session.h"
#include "record/record_file.h"
#include "screen/console.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/puzzle_sheet.h"
#include "shell/recorder.h"
#include "shell/results_report.h"

namespace {

using rooster::kFailureStatus;
using rooster::Place;
using rooster::Task;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Every message in one style: "rooster: " and a sentence, also where the
// text comes from a library that ends it without a full stop.
void PrintError(std::string message) {
  if (!message.empty() && message.back() != '.') message += '.';
  std::fprintf(stderr, "rooster: %s\n", message.c_str());
}

// Text that could not be written (a full disk, a closed pipe) is a failure,
// not a success, and standard error says so.
int StatusAfterWriting() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  PrintError("De tekst kon niet geschreven worden: " + rooster::DutchReason(errno));
  return kFailureStatus;
}

int ShowResults() {
  const rooster::ResultsReport report =
      rooster::ReportResults(rooster::RecordPathFromEnvironment(), Now());
  for (const std::string& error : report.errors) PrintError(error);
  if (report.status != 0) return report.status;
  std::fwrite(report.summary.data(), 1, report.summary.size(), stdout);
  return StatusAfterWriting();
}

// Trouble with the record file is told once, and each numbered game's
// outcome, after the screen is handed back, so that nothing is written over
// the game.
void ReportRecording(const rooster::Recorder& recorder) {
  if (recorder.Trouble()) PrintError(*recorder.Trouble());
  for (const std::string& outcome : recorder.Outcomes()) std::printf("%s\n", outcome.c_str());
  std::fflush(stdout);
}

// Every way out of the try block ends the session first, so that the
// terminal is the user's again, or the window closed, before anything is
// written to it. `unavailable` says why the session could not begin, or
// finds another way to play, and gives the exit status.
template <class Session, class Unavailable, class Options, class WhenUnavailable>
int PlayIn(const Options& options, const rooster::RunOptions& run, WhenUnavailable unavailable) {
  try {
    Session session(options);
    rooster::Console console(session.frontend(), session.clock(), session.tones());
    rooster::RunProgram(console, run);
    return 0;
  } catch (const rooster::platform::ProgramInterrupted& interrupted) {
    return interrupted.exitStatus;
  } catch (const Unavailable& reason) {
    return unavailable(reason);
  } catch (const std::bad_alloc&) {
    PrintError("Programmafout: te weinig geheugen");
  } catch (const std::exception& failure) {
    PrintError(std::string("Programmafout: ") + failure.what());
  } catch (...) {
    PrintError("Programmafout");
  }
  return kFailureStatus;
}

int PlayOnTerminal(const rooster::platform::TerminalOptions& options,
                   const rooster::RunOptions& run) {
  return PlayIn<rooster::platform::TerminalSession, rooster::platform::TerminalUnavailable>(
      options, run, [](const std::exception& reason) {
        PrintError(reason.what());
        return kFailureStatus;
      });
}

// Where no window opens, `orElseTerminal` gives the terminal its turn, with
// its own account of why it cannot play either.
int PlayInWindow(const rooster::platform::TerminalOptions& options, const rooster::RunOptions& run,
                 bool orElseTerminal) {
  namespace window = rooster::platform::window;
  return PlayIn<window::WindowSession, window::WindowUnavailable>(
      window::WindowOptions{options.forceMonochrome, options.silent}, run,
      [&](const std::exception& reason) {
        if (orElseTerminal) return PlayOnTerminal(options, run);
        PrintError(reason.what());
        return kFailureStatus;
      });
}

bool StartedFromTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

int Play(const rooster::CommandLine& line, const rooster::RunOptions& run) {
  const rooster::platform::TerminalOptions options{line.display.forceMonochrome,
                                                   line.display.silent, line.display.themeColours};
  switch (line.place) {
    case Place::kTerminal:
      return PlayOnTerminal(options, run);
    case Place::kWindow:
      return PlayInWindow(options, run, false);
    case Place::kChosenByStart:
      break;
  }
  // Started from a desktop's menu or a file manager: the window if one opens.
  if (StartedFromTerminal() || !HasDisplay()) return PlayOnTerminal(options, run);
  return PlayInWindow(options, run, true);
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which is
  // reported, instead of the signal ending the program where it stands: in
  // the sound's start-up, or in the middle of a game.
  std::signal(SIGXFSZ, SIG_IGN);
  const rooster::CommandLine line =
      rooster::ParseCommandLine(rooster::ArgumentsOf(argc, argv), Now());
  if (!line.error.empty()) PrintError(line.error);
  if (line.exitNow) return *line.exitNow;
  switch (line.task) {
    case Task::kHelp: {
      const std::string usage = rooster::Usage();
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      return StatusAfterWriting();
    }
    case Task::kVersion:
      std::printf("rooster %s\n", ROOSTER_VERSION);
      return StatusAfterWriting();
    case Task::kResults:
      return ShowResults();
    case Task::kPrint: {
      const std::string sheet = rooster::PuzzleSheet(
          line.firstPuzzle,
          line.today ? std::optional(rooster::DayOfPuzzle(line.firstPuzzle)) : std::nullopt);
      std::fwrite(sheet.data(), 1, sheet.size(), stdout);
      return StatusAfterWriting();
    }
    case Task::kPlay:
      break;
  }
  rooster::FileRecordSink file(rooster::RecordPathFromEnvironment());
  rooster::Recorder recorder(file, Now);
  rooster::RunOptions run;
  run.firstPuzzle = line.firstPuzzle;
  run.gameStarted = [&recorder] { recorder.GameStarted(); };
  run.gameEnded = [&recorder](const rooster::GameResult& result) { recorder.GameEnded(result); };
  const int status = Play(line, run);
  ReportRecording(recorder);
  return status;
}
