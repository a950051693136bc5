#include "shell/command_line.h"

#include <string>
#include <utility>

#include "record/calendar.h"
#include "record/record.h"
#include "shell/program.h"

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
    {"--mono", "--zwart-wit", "", "zonder kleuren spelen (zwart-wit): het best leesbaar voor wie slecht ziet",
     [](CommandLine& l, int) { l.display.forceMonochrome = true; }},
    {"--silent", "--stil", "", "zonder geluid spelen",
     [](CommandLine& l, int) { l.display.silent = true; }},
    {"--theme-colours", "--eigen-kleuren", "",
     "in de terminal de eigen kleuren van de terminal houden",
     [](CommandLine& l, int) { l.display.themeColours = true; }},
    {"--puzzle", "--puzzel", "N", "het eerste spel is puzzel N (1 tot en met 999999)",
     [](CommandLine& l, int n) { l.firstPuzzle = n; }},
    {"--today", "--vandaag", "", "het eerste spel is de puzzel van de dag",
     [](CommandLine& l, int) { l.today = true; }},  // found once all arguments are read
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

// An argument as an option's name and the value GNU's "--puzzle=5" attaches
// to it.
struct SplitArgument {
  std::string_view name;
  std::optional<std::string_view> attached;
};

SplitArgument Split(std::string_view argument) {
  const std::size_t equals =
      argument.substr(0, 2) == "--" ? argument.find('=') : std::string_view::npos;
  if (equals == std::string_view::npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Whether an argument is one of the options, also written "--name=value".
bool NamesAnOption(std::string_view argument) {
  return FindOption(Split(argument).name) != nullptr;
}

// An argument as typed, fit to be shown on a terminal: its control
// characters (C0, DEL and C1) and the bytes that are no UTF-8 written out as
// \xNN, so that no escape sequence in it reaches the terminal.
std::string Shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x06 ? 2
                               : (lead >> 4) == 0x0E ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    bool plain = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; plain && k < length; ++k) plain = (byte(k) & 0xC0) == 0x80;
    if (plain && length == 1) plain = lead >= 0x20 && lead != 0x7F;
    // Two bytes from U+00A0 on: below it are overlong forms and the C1 controls.
    if (plain && length == 2) plain = lead > 0xC2 || (lead == 0xC2 && byte(1) >= 0xA0);
    if (plain) {
      shown.append(text.substr(i, length));
      i += length;
      continue;
    }
    shown += "\\x";
    shown += kHex[lead >> 4];
    shown += kHex[lead & 0x0F];
    ++i;
  }
  return shown;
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
  // Options by the names the user typed, for the messages.
  std::string puzzleChosenBy;  // --puzzle or --today, once one is given
  std::string resultsBy;
  std::string otherOption;  // the first of any other
  std::string printBy;
  const std::size_t count = arguments.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    // GNU's "--puzzle=5" is "--puzzle 5".
    const auto [typedName, attached] = Split(argument);
    const std::string name(typedName);
    const OptionRow* row = FindOption(name);
    if (!row)
      return Refused(kUsageErrorStatus, "Onbekende optie '" + Shown(argument) + "' (zie --help).");
    if (row->value.empty() && attached)
      return Refused(kUsageErrorStatus, name + " neemt geen waarde (zie --help).");
    int value = 0;
    // --print takes its number from --today or --puzzle when none follows it.
    const bool printsChosenPuzzle = row->name == "--print" && !attached &&
                                    (i + 1 == count || NamesAnOption(arguments[i + 1]));
    if (!row->value.empty() && !printsChosenPuzzle) {
      std::optional<std::string_view> text = attached;
      if (!text && i + 1 < count) text = arguments[++i];
      const std::optional<int> number = text ? ParsePuzzleNumber(*text) : std::nullopt;
      if (!number)
        return Refused(kUsageErrorStatus,
                       name + " verwacht een puzzelnummer van 1 tot en met 999999" +
                           (text ? ", niet '" + Shown(*text) + "'" : "") + " (zie --help).");
      value = *number;
    }
    const bool choosesPuzzle = row->name == "--puzzle" || row->name == "--today" ||
                               (row->name == "--print" && !printsChosenPuzzle);
    if (choosesPuzzle) {
      if (!puzzleChosenBy.empty())
        return Refused(kUsageErrorStatus,
                       puzzleChosenBy == name
                           ? name + " mag maar één keer gegeven worden."
                           : puzzleChosenBy + " en " + name + " gaan niet samen: kies één puzzel.");
      puzzleChosenBy = name;
    }
    if (row->name == "--print") printBy = name;
    if (row->name == "--results")
      resultsBy = name;
    else if (otherOption.empty())
      otherOption = name;
    row->apply(line, value);
    // --help and --version settle the run at once, whatever follows them.
    if (line.task == Task::kHelp || line.task == Task::kVersion) return line;
  }
  // Nothing asked for is left undone without a word.
  if (!resultsBy.empty() && !otherOption.empty())
    return Refused(kUsageErrorStatus, resultsBy + " gaat niet samen met " + otherOption +
                                          ": het toont alleen de uitslagen.");
  if (line.today) {
    const CivilDate date = AmsterdamTime(now).date;
    const std::optional<int> puzzle = PuzzleOfTheDay(date);
    if (!puzzle) return Refused(kFailureStatus, NoPuzzleOfTheDay(date));
    line.firstPuzzle = *puzzle;
  }
  if (line.task == Task::kPrint && line.firstPuzzle == kRandomPuzzle)
    return Refused(kUsageErrorStatus, printBy +
                                          " verwacht een puzzelnummer van 1 tot en met 999999, "
                                          "of --today (zie --help).");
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
