// rooster: the command line, then the game on the terminal or in a window
// until the player ends it, each game that ends added to the record. Exit
// status 0 after the game or --help/--version/--results,
// 1 when neither the terminal nor a window can be used or the program fails,
// 2 for a wrong argument, and the signal's status when the program is broken
// off.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frontend.h"
#include "platform/terminal/terminal_session.h"
#include "platform/window/window_session.h"
#include "record/calendar.h"
#include "record/record.h"
#include "record/record_file.h"
#include "screen/console.h"
#include "shell/program.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

enum class Place { kChosenByStart, kTerminal, kWindow };
enum class Task { kPlay, kHelp, kVersion, kResults };

struct CommandLine {
  rooster::platform::TerminalOptions options;
  Place place = Place::kChosenByStart;
  Task task = Task::kPlay;
  rooster::RunOptions run;
  bool today = false;
  std::optional<int> exitNow;  // set when the arguments alone settle the run
};

// Every option: its English name, its Dutch alias (the same word where Dutch
// has no other), the value it takes, what --help says, and what it does. A new
// option is one more row.
struct OptionRow {
  std::string_view name;
  std::string_view alias;
  std::string_view value;  // "" for an option without one
  std::string_view meaning;
  void (*apply)(CommandLine& line, int value);
};

constexpr OptionRow kOptions[] = {
    {"--window", "--venster", "", "in een eigen venster spelen, als op het VGA-scherm van de pc",
     [](CommandLine& l, int) { l.place = Place::kWindow; }},
    {"--terminal", "--terminal", "", "in deze terminal spelen",
     [](CommandLine& l, int) { l.place = Place::kTerminal; }},
    {"--mono", "--zwart-wit", "", "zonder kleuren spelen (zwart-wit): het best leesbaar voor wie slecht ziet",
     [](CommandLine& l, int) { l.options.forceMonochrome = true; }},
    {"--silent", "--stil", "", "zonder geluid spelen",
     [](CommandLine& l, int) { l.options.silent = true; }},
    {"--theme-colours", "--eigen-kleuren", "",
     "in de terminal de eigen kleuren van de terminal houden",
     [](CommandLine& l, int) { l.options.themeColours = true; }},
    {"--puzzle", "--puzzel", "N", "het eerste spel is puzzel N (1 tot en met 999999)",
     [](CommandLine& l, int n) { l.run.firstPuzzle = n; }},
    {"--today", "--vandaag", "", "het eerste spel is de puzzel van de dag",
     [](CommandLine& l, int) { l.today = true; }},
    {"--results", "--uitslagen", "", "een overzicht van de gespeelde spellen tonen en stoppen",
     [](CommandLine& l, int) { l.task = Task::kResults; }},
    {"--help", "--hulp", "", "deze uitleg tonen en stoppen",
     [](CommandLine& l, int) { l.task = Task::kHelp; }},
    {"--version", "--versie", "", "het versienummer tonen en stoppen",
     [](CommandLine& l, int) { l.task = Task::kVersion; }},
};

// One option for --help: its names, then its meaning in a column of its own,
// folded at word ends so that no line passes 80 columns; names too long for
// the column stand on a line of their own.
std::string FormatOption(const std::string& names, std::string_view meaning) {
  constexpr std::size_t kMeaningColumn = 28;
  constexpr std::size_t kWidth = 80;
  std::string text = names;
  if (names.size() + 1 > kMeaningColumn)
    text += "\n" + std::string(kMeaningColumn, ' ');
  else
    text.resize(kMeaningColumn, ' ');
  std::size_t column = kMeaningColumn;
  bool first = true;
  while (!meaning.empty()) {
    const std::size_t end = meaning.find(' ');
    const std::string_view word = meaning.substr(0, end);
    meaning = end == std::string_view::npos ? std::string_view() : meaning.substr(end + 1);
    if (!first && column + 1 + word.size() > kWidth) {
      text += "\n" + std::string(kMeaningColumn, ' ');
      column = kMeaningColumn;
      first = true;
    }
    if (!first) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    first = false;
  }
  return text + "\n";
}

std::string Usage() {
  std::string text =
      "Gebruik: rooster [optie]...\n"
      "Rooster Raadselspel: een Nederlandse kruiswoordpuzzel van vijf bij vijf letters.\n"
      "\n";
  for (const OptionRow& row : kOptions) {
    std::string names(row.name);
    if (!row.value.empty()) names += " " + std::string(row.value);
    if (row.alias != row.name) {
      names += ", " + std::string(row.alias);
      if (!row.value.empty()) names += " " + std::string(row.value);
    }
    text += FormatOption("  " + names, row.meaning);
  }
  text +=
      "\n"
      "Zonder --window of --terminal speelt het spel in de terminal als het daaruit\n"
      "gestart is, en anders in een venster.\n"
      "De puzzel van de dag is voor iedereen dezelfde op dezelfde dag in Nederland:\n"
      "puzzel 1 op 1 januari 2025, en elke dag daarna het volgende nummer.\n"
      "Elk spel wordt bijgeschreven in $XDG_STATE_HOME/rooster/uitslagen.txt\n"
      "(gewoonlijk ~/.local/state/rooster/uitslagen.txt).\n";
  return text;
}

// Text that could not be written (a full disk, a closed pipe) is a failure, not a success.
int StatusAfterWriting() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : kFailure; }

void PrintError(const std::string& message) {
  std::fprintf(stderr, "rooster: %s\n", message.c_str());
}

const OptionRow* FindOption(std::string_view argument) {
  for (const OptionRow& row : kOptions)
    if (argument == row.name || argument == row.alias) return &row;
  return nullptr;
}

std::optional<int> TodaysPuzzle() {
  return rooster::PuzzleOfTheDay(rooster::AmsterdamTime(std::time(nullptr)).date);
}

CommandLine ParseArguments(int argc, char** argv) {
  CommandLine line;
  bool numbered = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const OptionRow* row = FindOption(argument);
    if (!row) {
      PrintError("onbekende optie '" + std::string(argument) + "' (zie --help)");
      line.exitNow = kUsageError;
      return line;
    }
    int value = 0;
    if (!row->value.empty()) {
      const std::optional<int> number =
          i + 1 < argc ? rooster::ParsePuzzleNumber(argv[i + 1]) : std::nullopt;
      if (!number) {
        PrintError(std::string(argument) + " verwacht een puzzelnummer van 1 tot en met 999999" +
                   (i + 1 < argc ? ", niet '" + std::string(argv[i + 1]) + "'" : "") +
                   " (zie --help)");
        line.exitNow = kUsageError;
        return line;
      }
      value = *number;
      ++i;
    }
    const bool choosesPuzzle = row->name == "--puzzle" || row->name == "--today";
    if (choosesPuzzle && std::exchange(numbered, true)) {
      PrintError("kies een puzzel: --puzzle en --today gaan niet samen, en elk maar een keer");
      line.exitNow = kUsageError;
      return line;
    }
    row->apply(line, value);
    // --help and --version settle the run at once, whatever follows them.
    if (line.task == Task::kHelp || line.task == Task::kVersion) return line;
  }
  if (line.today) {
    const std::optional<int> today = TodaysPuzzle();
    if (!today) {
      PrintError(
          "de klok van deze computer staat voor 1 januari 2025: er is geen puzzel van de dag");
      line.exitNow = kFailure;
      return line;
    }
    line.run.firstPuzzle = *today;
  }
  return line;
}

// Where the games of this run go: the record file, and a line on standard
// output for each numbered game once the screen is the user's again. Trouble
// with the file is told once, also after the screen is handed back, so that
// nothing is written over the game.
struct Recorder {
  std::optional<std::string> path = rooster::RecordPathFromEnvironment();
  std::vector<std::string> outcomes;
  std::optional<std::string> trouble;

  void GameEnded(const rooster::GameResult& result) {
    if (result.puzzleNumber != rooster::kRandomPuzzle)
      outcomes.push_back(rooster::OutcomeLine(result));
    if (trouble) return;
    if (!path) {
      trouble = "de uitslagen worden niet bewaard: HOME en XDG_STATE_HOME wijzen geen map aan";
      return;
    }
    const rooster::RecordedGame game{static_cast<std::int64_t>(std::time(nullptr)), result};
    if (std::optional<std::string> failure =
            rooster::AppendRecordLine(*path, rooster::RecordLine(game)))
      trouble = "de uitslag is niet bewaard: " + *failure;
  }

  void Report() const {
    if (trouble) PrintError(*trouble);
    for (const std::string& outcome : outcomes) std::printf("%s\n", outcome.c_str());
    std::fflush(stdout);
  }
};

int ShowResults() {
  const std::optional<std::string> path = rooster::RecordPathFromEnvironment();
  if (!path) {
    PrintError("HOME en XDG_STATE_HOME wijzen geen map aan: er zijn geen uitslagen");
    return kFailure;
  }
  const rooster::RecordFileContents contents = rooster::ReadRecordFile(*path);
  if (contents.failure) {
    PrintError(*contents.failure);
    return kFailure;
  }
  for (int number : contents.record.skippedLines)
    PrintError("regel " + std::to_string(number) + " van " + *path +
               " is geen uitslag; die regel blijft staan en wordt overgeslagen");
  const std::string summary =
      rooster::Summary(contents.record.games, static_cast<std::int64_t>(std::time(nullptr)));
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  return StatusAfterWriting();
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
  } catch (const std::exception& failure) {
    PrintError(std::string("programmafout: ") + failure.what());
  } catch (...) {
    PrintError("programmafout");
  }
  return kFailure;
}

int PlayOnTerminal(const rooster::platform::TerminalOptions& options,
                   const rooster::RunOptions& run) {
  return PlayIn<rooster::platform::TerminalSession, rooster::platform::TerminalUnavailable>(
      options, run, [](const std::exception& reason) {
        PrintError(reason.what());
        return kFailure;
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
        return kFailure;
      });
}

bool StartedFromTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

int Play(const CommandLine& line, const rooster::RunOptions& run) {
  switch (line.place) {
    case Place::kTerminal:
      return PlayOnTerminal(line.options, run);
    case Place::kWindow:
      return PlayInWindow(line.options, run, false);
    case Place::kChosenByStart:
      break;
  }
  // Started from a desktop's menu or a file manager: the window if one opens.
  if (StartedFromTerminal() || !HasDisplay()) return PlayOnTerminal(line.options, run);
  return PlayInWindow(line.options, run, true);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseArguments(argc, argv);
  if (line.exitNow) return *line.exitNow;
  switch (line.task) {
    case Task::kHelp: {
      const std::string usage = Usage();
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      return StatusAfterWriting();
    }
    case Task::kVersion:
      std::printf("rooster %s\n", ROOSTER_VERSION);
      return StatusAfterWriting();
    case Task::kResults:
      return ShowResults();
    case Task::kPlay:
      break;
  }
  Recorder recorder;
  rooster::RunOptions run = line.run;
  run.gameEnded = [&recorder](const rooster::GameResult& result) { recorder.GameEnded(result); };
  const int status = Play(line, run);
  recorder.Report();
  return status;
}
