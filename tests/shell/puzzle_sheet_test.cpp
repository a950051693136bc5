// The sheet for paper read back as data: the cells of both grids, the clues
// under their headings and the answers on the solution's own sheet.
#include "shell/puzzle_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "generator/generator.h"
#include "platform/cp437.h"

namespace rooster {
namespace {

struct Cell {
  bool block = false;
  std::string number;  // the slot numbers shown in it
  std::string letter;
};

// The cells of every grid on the page, row after row, 25 a grid.
std::vector<std::vector<Cell>> GridsOf(const std::string& html) {
  // Each table adds its own inner vector, so a page with an extra or a lost grid shows up in the
  // outer size.
  std::vector<std::vector<Cell>> grids;
  // ECMAScript's dot does not match a newline, hence [\s\S]. The lazy *? stops at the first
  // closing tag; a greedy one would run to the last and take both grids as a single table.
  const std::regex table("<table class=\"rooster\">([\\s\\S]*?)</table>");
  // Group 1 is the block's class, group 2 the number, group 3 the letter. A td with other
  // attributes or nested markup does not match and is left out, which the count of 25 then shows.
  const std::regex cell(
      "<td( class=\"blok\")?>(?:<span class=\"nummer\">([^<]*)</span>)?([^<]*)</td>");
  for (auto t = std::sregex_iterator(html.begin(), html.end(), table); t != std::sregex_iterator();
       ++t) {
    // The regex iterator keeps positions inside the string it walks, so the table's text needs a
    // name that outlives the inner loop.
    const std::string body = (*t)[1];
    std::vector<Cell>& grid = grids.emplace_back();
    for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator();
         ++c)
      grid.push_back({(*c)[1].matched, (*c)[2], (*c)[3]});
  }
  return grids;
}

// The list items under a heading, as "value: text".
std::vector<std::string> CluesUnder(const std::string& html, const std::string& heading) {
  const std::size_t start = html.find("<h2>" + heading + "</h2>");
  if (start == std::string::npos) return {};
  // The end of the list bounds the search; without it the first heading would also collect the
  // items of the second. If no list end follows, npos minus start is huge and substr takes the
  // rest of the page.
  const std::size_t end = html.find("</ol>", start);
  const std::string part = html.substr(start, end - start);
  std::vector<std::string> clues;
  // The value is a single digit, which is enough for slots 1 to 6.
  const std::regex item("<li value=\"(\\d)\">([^<]*)</li>");
  for (auto i = std::sregex_iterator(part.begin(), part.end(), item); i != std::sregex_iterator();
       ++i)
    clues.push_back(std::string((*i)[1]) + ": " + std::string((*i)[2]));
  return clues;
}

// The model keeps its clues in code page 437 and the page is UTF-8, so the text is converted
// before comparing. It is not escaped here, so it fits clues without markup characters.
std::string Clue(const PuzzleModel& model, int slot) {
  return std::to_string(slot) + ": " + cp437::Utf8FromCp437(model.SlotClue[slot]);
}

TEST(PuzzleSheetTest, ShowsTheEmptyGridTheCluesAndTheSolutionOnASheetOfItsOwn) {
  const PuzzleModel model = MakeNumberedPuzzle(4711);
  const std::string html = PuzzleSheet(model, 4711, std::nullopt);
  const auto grids = GridsOf(html);
  // An ASSERT, because the loops below index grids[0] and grids[1] and all their 25 cells.
  ASSERT_EQ(grids.size(), 2u);
  for (const auto& grid : grids) ASSERT_EQ(grid.size(), 25u);
  // Row after row: index 0 starts both slot 1 across and slot 4 down, indices 2 and 4 start 5 and
  // 6 down, and indices 10 and 20 start 2 and 3 across.
  const std::array<std::string, 25> numbers = {"1/4", "",  "5", "", "6", "", "", "", "",
                                               "",    "2", "",  "", "",  "", "", "", "",
                                               "",    "",  "3", "", "",  "", ""};
  for (int row = 1; row <= 5; ++row)
    for (int column = 1; column <= 5; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      // LetterGrid counts from 1 and the parsed cells from 0: row 3, column 1 gives 2 * 5 + 0 =
      // 10, where slot 2 starts.
      const int i = (row - 1) * 5 + column - 1;
      // Both even: the four blocks are (2,2), (2,4), (4,2) and (4,4).
      const bool block = row % 2 == 0 && column % 2 == 0;
      EXPECT_EQ(grids[0][i].block, block);
      EXPECT_EQ(grids[0][i].number, numbers[i]);
      EXPECT_EQ(grids[0][i].letter, "") << "the puzzle's grid is empty";
      EXPECT_EQ(grids[1][i].block, block);
      EXPECT_EQ(grids[1][i].letter, block ? "" : std::string(1, model.LetterGrid[row][column]));
    }
  EXPECT_EQ(CluesUnder(html, "Horizontaal"),
            (std::vector<std::string>{Clue(model, 1), Clue(model, 2), Clue(model, 3)}));
  EXPECT_EQ(CluesUnder(html, "Verticaal"),
            (std::vector<std::string>{Clue(model, 4), Clue(model, 5), Clue(model, 6)}));
  // The answers only after the page break, never on the puzzle's own sheet.
  const std::size_t solution = html.find("<section class=\"oplossing\">");
  ASSERT_NE(solution, std::string::npos);
  EXPECT_NE(html.find("section.oplossing { break-before: page"), std::string::npos);
  // The words number 4711 yields, so a generator that picks others for the same number fails here
  // too.
  const std::array<std::string, 6> answers = {"1. KAJAK", "2. REGIE", "3. TONEN",
                                              "4. KORST", "5. JAGEN", "6. KLEIN"};
  // Moves on to each answer found, so the next one must come later in the page, and the first one
  // after the section's opening tag.
  std::size_t after = solution;
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    const std::size_t at = html.find("<p class=\"antwoord\">" + answer + "</p>");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, after) << "in slot order, on the solution's sheet";
    after = at;
    // Without its "1. " the bare word is searched from the top and from the solution; equal
    // positions mean that it occurs nowhere earlier.
    EXPECT_EQ(html.find(answer.substr(3)), html.find(answer.substr(3), solution));
  }
  EXPECT_NE(html.find("<p class=\"puzzel\">Puzzel 4711</p>"), std::string::npos);
  EXPECT_NE(html.find("1 voor een letter niet ingevuld, 3 voor een letter fout ingevuld, 25 voor"),
            std::string::npos);
}

// One file that prints alone: nothing it loads or runs, and A4 asked for.
TEST(PuzzleSheetTest, NeedsNoOtherFileAndRunsNoScript) {
  const std::string html = PuzzleSheet(1, std::nullopt);
  for (const char* part : {"<script", "src=", "href=", "url(", "@import"}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(html.find(part), std::string::npos);
  }
  EXPECT_NE(html.find("@page { size: A4"), std::string::npos);
  // rfind with position 0 can match only at the very start, so not even a blank may come before
  // the doctype.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"nl\">", 0), 0u);
}

TEST(PuzzleSheetTest, ADaysPuzzleGivesItsDateInDutch) {
  struct Case {
    CivilDate date;
    const char* text;
  };
  // The first and last day of a year and a Sunday between them. The closing tag in the text makes
  // the year the end of the line.
  const Case cases[] = {
      {{2025, 1, 1}, "Puzzel 1, de puzzel van woensdag 1 januari 2025</p>"},
      {{2027, 3, 28}, "Puzzel 1, de puzzel van zondag 28 maart 2027</p>"},
      {{2036, 12, 31}, "Puzzel 1, de puzzel van woensdag 31 december 2036</p>"},
  };
  const PuzzleModel model = MakeNumberedPuzzle(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NE(PuzzleSheet(model, 1, c.date).find(c.text), std::string::npos);
  }
}

TEST(PuzzleSheetTest, MarkupInAClueIsShownAsText) {
  PuzzleModel model = MakeNumberedPuzzle(1);
  // All four characters in one clue. Replacing & after < would turn &lt; into &amp;lt; and fail
  // the comparison below.
  model.SlotClue[2] = "Zout & <zuur> \"zoet\"";
  const std::string html = PuzzleSheet(model, 1, std::nullopt);
  EXPECT_NE(html.find("<li value=\"2\">Zout &amp; &lt;zuur&gt; &quot;zoet&quot;</li>"),
            std::string::npos);
}

}  // namespace
}  // namespace rooster
