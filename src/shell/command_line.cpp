#include "shell/command_line.h"

#include <utility>

#include "record/calendar.h"

namespace rooster {

namespace {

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
    {"--mono", "--zwart-wit", "", "zonder kleuren spelen (zwart-wit)",
     [](CommandLine& l, int) { l.display.forceMonochrome = true; }},
    {"--silent", "--stil", "", "zonder geluid spelen",
     [](CommandLine& l, int) { l.display.silent = true; }},
    {"--theme-colours", "--eigen-kleuren", "",
     "in de terminal de eigen kleuren van de terminal houden",
     [](CommandLine& l, int) { l.display.themeColours = true; }},
    {"--puzzle", "--puzzel", "N", "het eerste spel is puzzel N (1 tot en met 999999)",
     [](CommandLine& l, int n) { l.firstPuzzle = n; }},
    {"--today", "--vandaag", "", "het eerste spel is de puzzel van de dag",
     [](CommandLine&, int) {}},  // the date is read once the arguments are
    {"--print", "--afdrukken", "N",
     "puzzel N (of met --today die van de dag) als HTML-pagina voor A4 op de standaarduitvoer "
     "zetten en stoppen",
     [](CommandLine& l, int n) {
       l.task = Task::kPrint;
       if (n != kRandomPuzzle) l.firstPuzzle = n;
     }},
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

const OptionRow* FindOption(std::string_view argument) {
  for (const OptionRow& row : kOptions)
    if (argument == row.name || argument == row.alias) return &row;
  return nullptr;
}

CommandLine Refused(int status, std::string error) {
  CommandLine line;
  line.exitNow = status;
  line.error = std::move(error);
  return line;
}

}  // namespace

std::vector<std::string_view> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments, std::int64_t now) {
  CommandLine line;
  bool numbered = false;
  bool today = false;
  const std::size_t count = arguments.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    const OptionRow* row = FindOption(argument);
    if (!row)
      return Refused(kUsageErrorStatus,
                     "onbekende optie '" + std::string(argument) + "' (zie --help)");
    int value = 0;
    // --print takes its number from --today or --puzzle when none follows it.
    const bool printsChosenPuzzle =
        row->name == "--print" && (i + 1 == count || FindOption(arguments[i + 1]));
    if (!row->value.empty() && !printsChosenPuzzle) {
      const std::optional<int> number =
          i + 1 < count ? ParsePuzzleNumber(arguments[i + 1]) : std::nullopt;
      if (!number)
        return Refused(kUsageErrorStatus,
                       std::string(argument) +
                           " verwacht een puzzelnummer van 1 tot en met 999999" +
                           (i + 1 < count ? ", niet '" + std::string(arguments[i + 1]) + "'" : "") +
                           " (zie --help)");
      value = *number;
      ++i;
    }
    const bool choosesPuzzle = row->name == "--puzzle" || row->name == "--today" ||
                               (row->name == "--print" && !printsChosenPuzzle);
    if (choosesPuzzle && std::exchange(numbered, true))
      return Refused(kUsageErrorStatus,
                     "kies een puzzel: --puzzle en --today gaan niet samen, en elk maar een keer");
    today = today || row->name == "--today";
    row->apply(line, value);
    // --help and --version settle the run at once, whatever follows them.
    if (line.task == Task::kHelp || line.task == Task::kVersion) return line;
  }
  if (today) {
    const std::optional<int> puzzle = PuzzleOfTheDay(AmsterdamTime(now).date);
    if (!puzzle)
      return Refused(
          kFailureStatus,
          "de klok van deze computer staat voor 1 januari 2025: er is geen puzzel van de dag");
    line.firstPuzzle = *puzzle;
    line.today = true;
  }
  if (line.task == Task::kPrint && line.firstPuzzle == kRandomPuzzle)
    return Refused(kUsageErrorStatus,
                   "--print verwacht een puzzelnummer van 1 tot en met 999999, of --today (zie "
                   "--help)");
  return line;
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
      "Zo wordt een puzzel op papier gezet: rooster --print 4711 > puzzel.html,\n"
      "en die pagina in een browser afdrukken.\n"
      "Elk spel wordt bijgeschreven in $XDG_STATE_HOME/rooster/uitslagen.txt\n"
      "(gewoonlijk ~/.local/state/rooster/uitslagen.txt).\n";
  return text;
}

}  // namespace rooster
