/*
 * Builds a printable page from a puzzle number by running the generator on a console whose screen,
 * clock and sound do nothing. MakeNumberedPuzzle fills a PuzzleModel, and PuzzleSheet goes through
 * that model twice, first for the empty grid and the clues, then for the words and the filled
 * grid. The helpers return pieces of HTML that are joined in page order, and no state is kept
 * between calls.
 */
#include "shell/puzzle_sheet.h"

#include <array>
#include <memory>
#include <string_view>

#include "generator/generator.h"
#include "platform/cp437.h"
#include "screen/console.h"
#include "words/word_list.h"

namespace rooster {
namespace {

// A console nobody sees: the generator draws its waiting screen on it and
// reads no keys from it.
struct NoScreen final : platform::Frontend {
  bool IsMonochrome() const override { return true; }
  void Present(const platform::ScreenView&) override {}
  std::optional<std::string> PollKey() override { return std::nullopt; }
  void WaitForInput(double) override {}
  void DiscardTypeAhead() override {}
};

// Time stands at 0 and Sleep returns at once, so a pause asked of this clock costs nothing and no
// reading differs between runs.
struct StoppedClock final : platform::Clock {
  double SecondsSinceMidnight() override { return 0; }
  double MonotonicSeconds() override { return 0; }
  void Sleep(double) override {}
};

// Pending is 0 from the start, so waiting for the queue to run empty ends at once.
struct NoTones final : platform::ToneGenerator {
  void Queue(double, double) override {}
  int Pending() override { return 0; }
};

constexpr std::array<std::string_view, 7> kWeekdays = {"donderdag", "vrijdag", "zaterdag", "zondag",
                                                       "maandag",   "dinsdag", "woensdag"};

std::string DutchDate(const CivilDate& date) {
  const std::int64_t days = DaysFromCivil(date);  // day 0 was a Thursday
  // The remainder takes the sign of the dividend, so 7 is added for days before day 0: day -1
  // gives -1, then 6, "woensdag".
  const auto weekday = static_cast<std::size_t>(((days % 7) + 7) % 7);
  return std::string(kWeekdays[weekday]) + " " + std::to_string(date.day) + " " +
         std::string(DutchMonthName(date.month)) + " " + std::to_string(date.year);
}

// One pass over the input, so the ampersand of an entity just added is not escaped again. Going
// byte by byte suits UTF-8, whose multi-byte characters contain no ASCII bytes.
std::string EscapedHtml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Rows and columns count from 1: (2, 2) is a block, (1, 2) and (2, 1) are not.
bool IsBlock(int row, int column) { return row % 2 == 0 && column % 2 == 0; }

// The numbers of the slots that start in a cell, as the clues are numbered.
std::string SlotNumbersAt(const PuzzleModel& model, int row, int column) {
  std::string numbers;
  // Slots are tried in rising order, so a cell where 1 and 4 both start reads "1/4"; one where
  // none starts gives an empty string.
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (model.SlotRow[slot] == row && model.SlotColumn[slot] == column)
      numbers += (numbers.empty() ? "" : "/") + std::to_string(slot);
  return numbers;
}

std::string Grid(const PuzzleModel& model, bool filled) {
  std::string html = "<table class=\"rooster\">\n";
  for (int row = 1; row <= kGridSize; ++row) {
    html += "<tr>";
    for (int column = 1; column <= kGridSize; ++column) {
      if (IsBlock(row, column)) {
        html += "<td class=\"blok\"></td>";
        continue;
      }
      html += "<td>";
      if (const std::string numbers = SlotNumbersAt(model, row, column); !numbers.empty())
        html += "<span class=\"nummer\">" + numbers + "</span>";
      if (filled) html += std::string(1, model.LetterGrid[row][column]);
      html += "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string Clues(const PuzzleModel& model, std::string_view heading, int first, int last) {
  std::string html = "<h2>" + std::string(heading) + "</h2>\n<ol class=\"omschrijvingen\">\n";
  // The value attribute carries the slot number, so the list for 4 to 6 does not start again at 1.
  // Clues are converted to UTF-8, the page's charset, before they are escaped.
  for (int slot = first; slot <= last; ++slot)
    html += "<li value=\"" + std::to_string(slot) + "\">" +
            EscapedHtml(cp437::Utf8FromCp437(model.SlotClue[slot])) + "</li>\n";
  return html + "</ol>\n";
}

// Black on white with no backgrounds but the blocks, which ask the browser
// to print them even where it leaves backgrounds out.
constexpr std::string_view kStyle = R"(<style>
@page { size: A4; margin: 18mm; }
html { color: #000; background: #fff; }
body { font-family: "DejaVu Serif", Georgia, serif; font-size: 12pt; margin: 0; }
@media screen { body { margin: 12mm; } }
h1 { font-size: 20pt; margin: 0 0 2mm; }
h2 { font-size: 14pt; margin: 6mm 0 2mm; }
p.puzzel { font-size: 13pt; margin: 0 0 6mm; }
table.rooster { border-collapse: collapse; margin: 4mm 0; }
table.rooster td { width: 16mm; height: 16mm; border: 0.6mm solid #000; padding: 0;
  position: relative; text-align: center; vertical-align: middle;
  font-size: 20pt; font-family: "DejaVu Sans", Arial, sans-serif; }
table.rooster td.blok { background: #000;
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
span.nummer { position: absolute; top: 0.6mm; left: 1mm; font-size: 8pt; }
ol.omschrijvingen { margin: 0; padding-left: 8mm; }
p.strafpunten { margin-top: 8mm; font-size: 10pt; }
section.oplossing { break-before: page; page-break-before: always; }
p.antwoord { margin: 1mm 0; font-size: 14pt; letter-spacing: 0.5mm; }
</style>
)";

}  // namespace

PuzzleModel MakeNumberedPuzzle(int puzzleNumber) {
  NoScreen screen;
  StoppedClock clock;
  NoTones tones;
  Console console(screen, clock, tones);
  console.InitialiseConsole();
  auto dictionary = std::make_unique<Dictionary>();
  dictionary->WordCount = kDictionaryEntries;
  LoadWordList(*dictionary);
  PuzzleModel model;
  InitialisePuzzleTables(model);
  ResetPuzzle(model);
  // No RunStep surrounds this, so a failure here reaches the caller as an exception instead of a
  // line on row 25.
  GeneratePuzzle(console, *dictionary, model, puzzleNumber);
  return model;
}

std::string PuzzleSheet(const PuzzleModel& model, int puzzleNumber,
                        const std::optional<CivilDate>& day) {
  const std::string number = std::to_string(puzzleNumber);
  // The title's dash is written as its UTF-8 bytes; the space after \x93 ends the escape, which
  // would otherwise take in any hex digits that follow.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"nl\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Rooster Raadselspel \xE2\x80\x93 puzzel " +
      number + "</title>\n" + std::string(kStyle) + "</head>\n<body>\n";
  html += "<h1>Rooster Raadselspel</h1>\n<p class=\"puzzel\">Puzzel " + number;
  if (day) html += ", de puzzel van " + DutchDate(*day);
  html += "</p>\n" + Grid(model, false);
  html += Clues(model, "Horizontaal", 1, 3) + Clues(model, "Verticaal", 4, 6);
  html +=
      "<p class=\"strafpunten\">Strafpunten: 1 voor een letter niet ingevuld, 3 voor een letter "
      "fout ingevuld, 25 voor spieken (een woord opvragen).</p>\n";
  // kStyle breaks the page before this section, which keeps the answers off the sheet with the
  // empty grid.
  html += "<section class=\"oplossing\">\n<h2>Oplossing van puzzel " + number + "</h2>\n";
  for (int slot = 1; slot <= kSlotCount; ++slot)
    html += "<p class=\"antwoord\">" + std::to_string(slot) + ". " +
            std::string(model.SolutionWord[slot]) + "</p>\n";
  html += Grid(model, true) + "</section>\n</body>\n</html>\n";
  return html;
}

// The day is printed as given and not compared with the number, so the caller must pass a matching
// pair.
std::string PuzzleSheet(int puzzleNumber, const std::optional<CivilDate>& day) {
  return PuzzleSheet(MakeNumberedPuzzle(puzzleNumber), puzzleNumber, day);
}

}  // namespace rooster
