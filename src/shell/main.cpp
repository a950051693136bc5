// rooster: the command line, then the game on the terminal or in a window
// until the player ends it. Exit status 0 after the game or --help/--version,
// 1 when neither the terminal nor a window can be used or the program fails,
// 2 for a wrong argument, and the signal's status when the program is broken
// off.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/terminal/terminal_session.h"
#include "platform/window/window_session.h"
#include "screen/console.h"
#include "shell/program.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

constexpr std::string_view kUsage =
    "Gebruik: rooster [--window | --terminal] [--mono] [--silent] [--theme-colours]\n"
    "Rooster Raadselspel: een Nederlandse kruiswoordpuzzel van vijf bij vijf letters.\n"
    "\n"
    "  --window   in een eigen venster spelen, als op het VGA-scherm van de pc\n"
    "  --terminal in deze terminal spelen\n"
    "  --mono     zonder kleuren spelen (zwart-wit)\n"
    "  --silent   zonder geluid spelen\n"
    "  --theme-colours, --eigen-kleuren\n"
    "             in de terminal de eigen kleuren van de terminal houden\n"
    "  --help     deze uitleg tonen en stoppen\n"
    "  --version  het versienummer tonen en stoppen\n"
    "\n"
    "Zonder --window of --terminal speelt het spel in de terminal als het daaruit\n"
    "gestart is, en anders in een venster.\n";

enum class Place { kChosenByStart, kTerminal, kWindow };

struct CommandLine {
  rooster::platform::TerminalOptions options;
  Place place = Place::kChosenByStart;
  std::optional<int> exitNow;  // set when the arguments alone settle the run
};

// Text that could not be written (a full disk, a closed pipe) is a failure, not a success.
int StatusAfterWriting() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : kFailure; }

void PrintError(const std::string& message) {
  std::fprintf(stderr, "rooster: %s\n", message.c_str());
}

CommandLine ParseArguments(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      line.exitNow = StatusAfterWriting();
      return line;
    }
    if (argument == "--version") {
      std::printf("rooster %s\n", ROOSTER_VERSION);
      line.exitNow = StatusAfterWriting();
      return line;
    }
    if (argument == "--mono") {
      line.options.forceMonochrome = true;
    } else if (argument == "--theme-colours" || argument == "--eigen-kleuren") {
      line.options.themeColours = true;
    } else if (argument == "--silent") {
      line.options.silent = true;
    } else if (argument == "--window") {
      line.place = Place::kWindow;
    } else if (argument == "--terminal") {
      line.place = Place::kTerminal;
    } else {
      PrintError("onbekende optie '" + std::string(argument) + "' (zie --help)");
      line.exitNow = kUsageError;
      return line;
    }
  }
  return line;
}

// Every way out of the try block ends the session first, so that the
// terminal is the user's again, or the window closed, before anything is
// written to it. `unavailable` says why the session could not begin, or
// finds another way to play, and gives the exit status.
template <class Session, class Unavailable, class Options, class WhenUnavailable>
int PlayIn(const Options& options, WhenUnavailable unavailable) {
  try {
    Session session(options);
    rooster::Console console(session.frontend(), session.clock(), session.tones());
    rooster::RunProgram(console);
    return 0;
  } catch (const rooster::platform::ProgramInterrupted& interrupted) {
    return interrupted.exitStatus;
  } catch (const Unavailable& reason) {
    return unavailable(reason);
  } catch (const std::exception& failure) {
    PrintError(std::string("programmafout: ") + failure.what());
  } catch (...) {
    PrintError("programmafout");
  }
  return kFailure;
}

int PlayOnTerminal(const rooster::platform::TerminalOptions& options) {
  return PlayIn<rooster::platform::TerminalSession, rooster::platform::TerminalUnavailable>(
      options, [](const std::exception& reason) {
        PrintError(reason.what());
        return kFailure;
      });
}

// Where no window opens, `orElseTerminal` gives the terminal its turn, with
// its own account of why it cannot play either.
int PlayInWindow(const rooster::platform::TerminalOptions& options, bool orElseTerminal) {
  namespace window = rooster::platform::window;
  return PlayIn<window::WindowSession, window::WindowUnavailable>(
      window::WindowOptions{options.forceMonochrome, options.silent},
      [&](const std::exception& reason) {
        if (orElseTerminal) return PlayOnTerminal(options);
        PrintError(reason.what());
        return kFailure;
      });
}

bool StartedFromTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseArguments(argc, argv);
  if (line.exitNow) return *line.exitNow;
  switch (line.place) {
    case Place::kTerminal:
      return PlayOnTerminal(line.options);
    case Place::kWindow:
      return PlayInWindow(line.options, false);
    case Place::kChosenByStart:
      break;
  }
  // Started from a desktop's menu or a file manager: the window if one opens.
  if (StartedFromTerminal() || !HasDisplay()) return PlayOnTerminal(line.options);
  return PlayInWindow(line.options, true);
}
