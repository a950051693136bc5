/*
 * Runs the instruction viewer against a scripted console and compares the resulting characters,
 * colours and tones with page texts kept here. ExpectedBody lays one page of kPages out as the
 * panel should show it, and ExpectPageOnScreen and ExpectBarsIntact compare that with the real
 * screen. A script that ends in Esc lets ShowInstructions return. One without Esc runs dry, and
 * the ScriptExhausted thrown then leaves the screen as the last key made it, which is how a page
 * in the middle of a visit can be inspected.
 */
#include "help/instructions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::RecordedTone;
using testing::ScriptedFrontend;
using testing::ScriptExhausted;
using testing::TestConsole;

// Rows and columns count from 1, as the console's do, so every use as an index subtracts the
// origin of the area it fills.
struct Line {
  int row;
  int column;
  std::string text;
};

// Page n is entry n - 1. The tests loop up to kInstructionPages and index this table unchecked, so
// a page added to the viewer needs an entry here too. The text is plain ASCII, so one byte is one
// screen cell and size() is the width on screen.
const std::vector<std::vector<Line>> kPages = {
    {
        {6, 6, "ALGEMEEN   : De bedoeling van het spel is om het"},
        {7, 19, "kruiswoordraadsel geheel in te vullen, en daarbij zo"},
        {8, 19, "min mogelijk strafpunten te halen."},
        {10, 19, "Een `IJ' wordt daarbij als `Y' ingevoerd."},
        {12, 19, "Er kan net zolang worden doorgespeeld, tot het"},
        {13, 19, "kruiswoordraadsel volledig en goed is ingevuld."},
        {15, 19, "Bij het spel krijgt U eventueel strafpunten als volgt:"},
        {16, 19, "  - Een letter niet ingevuld         :  1 strafpunt"},
        {17, 19, "  - Een letter fout ingevuld         :  3 strafpunten"},
        {18, 19, "  - Spieken (opvragen van een woord) : 25 strafpunten"},
    },
    {
        {6, 6, "BEDIENING COMPUTER :"},
        {8, 19, "Kies welk woord U wilt invullen door het bijbehorende"},
        {9, 19, "getal in te toetsen."},
        {11, 19, "In een veld in het venster onderaan op het scherm kunt U"},
        {12, 19, "nu het woord invoeren."},
        {14, 19, "Na het intypen van het woord drukt U op de [Enter]-toets"},
        {15, 19, "om het woord in de puzzel te zetten."},
        {16, 19, "Als U op de [Home]-toets drukt, verlaat U het gekozen"},
        {17, 19, "woord, zonder dit in de puzzel in te voeren."},
    },
    {
        {6, 19, "Als de hele puzzel is ingevuld, kan door op de"},
        {7, 19, "[F9]-toets te drukken de puzzel gecontroleerd worden."},
        {8, 19, "Als er geen fouten in de ingevulde puzzel zitten,"},
        {9, 19, "is het spel afgelopen. Hoe minder strafpunten U daarbij"},
        {10, 19, "behaalt heeft, hoe beter het is."},
        {11, 19, "Als er nog wel fouten in de puzzel zitten, krijgt U de"},
        {12, 19, "bijbehorende strafpunten, en wordt het spel vervolgd."},
        {14, 19, "Als de speler een woord niet te weten komt, kan dit"},
        {15, 19, "worden opgevraagd door eerst het gewenste woord te"},
        {16, 19, "kiezen, en dan op de [?]-toets (spieken) te drukken."},
        {17, 19, "Het juiste woord wordt dan in de puzzel ingevuld."},
    },
    {
        {6, 19, "In vensters aan de rechterkant van het scherm worden"},
        {7, 19, "het aantal strafpunten aangegeven, en worden andere"},
        {8, 19, "aanwijzingen gegeven."},
        {10, 19, "Het programma kan worden gestopt door op de"},
        {11, 19, "[Escape]-toets te drukken."},
        {14, 19, "Wij wensen U veel plezier met ROOSTERRAADSELSPELEN."},
    },
};

// Both bars are compared over the full 71 columns from 5 to 75, so their trailing blanks count.
const std::string kHeaderBar =
    " INSTRUKTIES ROOSTERRAADSELSPELEN                                      ";
const std::string kFooterBar =
    " [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   ";

const std::string kEsc(keys::kEsc);
const std::string kPgUp(keys::kPgUp);
const std::string kPgDn(keys::kPgDn);

// What the panel's body rows 4-21 (columns 5-75) must show for a page.
std::vector<std::string> ExpectedBody(int page) {
  // Index 0 stands for row 4 and offset 0 for column 5. The line at row 6, column 19 therefore
  // goes into rows[2] from offset 14.
  std::vector<std::string> rows(18, std::string(71, ' '));
  // Replacing as many blanks as the text is long keeps each row at 71 characters; a text running
  // past column 75 would lengthen the row and fail the comparison.
  for (const Line& line : kPages[page - 1])
    rows[line.row - 4].replace(line.column - 5, line.text.size(), line.text);
  return rows;
}

// EXPECT rather than ASSERT lets every wrong row be reported, each with a dump of the screen.
void ExpectPageOnScreen(const TestConsole& t, int page) {
  SCOPED_TRACE("page " + std::to_string(page));
  const std::vector<std::string> body = ExpectedBody(page);
  for (int row = 4; row <= 21; ++row)
    EXPECT_EQ(t.RowText(row, 5, 71), body[row - 4]) << "row " << row << "\n" << t.Dump();
}

// The bars lie directly above and below the body, so a blanking that reaches one row too far shows
// here.
void ExpectBarsIntact(const TestConsole& t) {
  EXPECT_EQ(t.RowText(3, 5, 71), kHeaderBar);
  EXPECT_EQ(t.RowText(22, 5, 71), kFooterBar);
}

// Script PgDn so often that the viewer stands on `page`.
void TurnTo(TestConsole& t, int page) {
  // Page 1 needs no key, and page 4 needs three.
  for (int i = 1; i < page; ++i) t.Script({kPgDn});
}

// Calls the page drawing without the viewer around it, so no bars or backdrop may appear and all
// cells outside the page's lines must stay blank.
TEST(DrawInstructionPage, WritesEveryLineAtItsRowAndColumnAndNothingElse) {
  for (int page = 1; page <= kInstructionPages; ++page) {
    SCOPED_TRACE(page);
    TestConsole t;
    t.console.SetColour(15, 3);
    t.console.ClearScreen();
    DrawInstructionPage(t.console, page);
    std::vector<std::string> expected(kRows, std::string(kColumns, ' '));
    for (const Line& line : kPages[page - 1]) {
      // The sum is the last column the text occupies, so column 75, the panel's edge, stays blank.
      // The check comes before the replace, which would otherwise lengthen the expected row.
      ASSERT_LE(line.column - 1 + line.text.size(), 74u) << line.text;  // inside the panel
      expected[line.row - 1].replace(line.column - 1, line.text.size(), line.text);
    }
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(t.RowText(row), expected[row - 1]);
  }
}

// The viewer has to choose its colours by the kind of display, so the same visit is made on a
// colour and on a monochrome console.
TEST(ShowInstructions, DrawsBarsInPairSevenAndTextInPairThreeOnTheBackdrop) {
  struct Display {
    bool monochrome;
    std::uint8_t bars;
    std::uint8_t text;
  };
  // The high digit of an attribute is the background and the low one the foreground: 0x7F is
  // colour 15 on 7, and 0x3F is 15 on 3.
  for (const Display d : {Display{false, 0x7F, 0x3F}, Display{true, 0x70, 0x0F}}) {
    SCOPED_TRACE(d.monochrome ? "monochrome" : "colour");
    TestConsole t(d.monochrome);
    t.Script({kEsc});
    ShowInstructions(t.console);
    ExpectBarsIntact(t);
    for (int column = 5; column <= 75; ++column) {
      EXPECT_EQ(t.console.AttributeAt(3, column), d.bars);
      EXPECT_EQ(t.console.AttributeAt(22, column), d.bars);
      for (int row = 4; row <= 21; ++row) EXPECT_EQ(t.console.AttributeAt(row, column), d.text);
    }
    EXPECT_EQ(t.console.CharAt(2, 4), 201);  // the backdrop's ╔
    // The text colour is still the current one after the viewer has returned.
    EXPECT_EQ(t.console.CurrentAttribute(), d.text);
    ExpectPageOnScreen(t, 1);
  }
}

TEST(ShowInstructions, PgDnAndPgUpTurnThePagesBlankingTheBodyInBetween) {
  struct Case {
    std::vector<std::string> keys;
    int page;
  };
  // The last case walks through pages 1, 2, 1, 2, 3, 4, 3 and 2, so turning back and forth must
  // keep count exactly.
  const std::vector<Case> cases = {
      {{kPgDn}, 2},
      {{kPgDn, kPgDn}, 3},
      {{kPgDn, kPgDn, kPgDn}, 4},
      {{kPgDn, kPgDn, kPgDn, kPgUp}, 3},
      {{kPgDn, kPgDn, kPgUp, kPgUp}, 1},
      {{kPgDn, kPgUp, kPgDn, kPgDn, kPgDn, kPgUp, kPgUp}, 2},
  };
  for (const Case& c : cases) {
    TestConsole t;
    for (const std::string& key : c.keys) t.Script({key});
    // No case ends in Esc, so the viewer asks for one key too many and stops with the reached page
    // still on screen.
    EXPECT_THROW(ShowInstructions(t.console), ScriptExhausted);
    // This also proves the blanking: row 6 of page 2 starts at column 6 but that of page 3 at
    // column 19, so leftovers of the old page would show.
    ExpectPageOnScreen(t, c.page);
    ExpectBarsIntact(t);
    EXPECT_TRUE(t.tones.played.empty());
  }
}

TEST(ShowInstructions, PgUpOnTheFirstPageAndPgDnOnTheLastBeepAndChangeNothing) {
  {
    TestConsole t;
    t.Script({kPgUp});
    EXPECT_THROW(ShowInstructions(t.console), ScriptExhausted);
    ExpectPageOnScreen(t, 1);
    EXPECT_EQ(t.TakeTones(), (std::vector<RecordedTone>{{200, 2}}));
  }
  {
    TestConsole t;
    // Three keys reach the last page; the two after it must each give a tone of their own and turn
    // nothing.
    TurnTo(t, 4);
    t.Script({kPgDn, kPgDn});
    EXPECT_THROW(ShowInstructions(t.console), ScriptExhausted);
    ExpectPageOnScreen(t, 4);
    ExpectBarsIntact(t);
    EXPECT_EQ(t.TakeTones(), (std::vector<RecordedTone>{{200, 2}, {200, 2}}));
  }
}

TEST(ShowInstructions, EveryOtherKeyBeepsOnceAndLeavesThePage) {
  const std::vector<std::string> others = {std::string(keys::kEnter),
                                           "a",
                                           "Z",
                                           "1",
                                           "9",
                                           " ",
                                           std::string(keys::kHome),
                                           std::string(keys::kEnd),
                                           std::string(keys::kLeft),
                                           std::string(keys::kRight),
                                           keys::Extended(keys::scan::kUp),
                                           keys::Extended(keys::scan::kDown),
                                           keys::Extended(keys::scan::kF1),
                                           std::string(keys::kF9),
                                           std::string(keys::kBackspace)};
  for (const std::string& key : others) {
    // PrintToString makes control bytes in a key readable in the failure message.
    SCOPED_TRACE(::testing::PrintToString(key));
    TestConsole t;
    // Page 2 has a neighbour on both sides, so a key wrongly taken for PgUp or PgDn would change
    // the page, which on page 1 a false PgUp would not.
    t.Script({kPgDn, key});
    EXPECT_THROW(ShowInstructions(t.console), ScriptExhausted);
    ExpectPageOnScreen(t, 2);
    EXPECT_EQ(t.TakeTones(), (std::vector<RecordedTone>{{200, 2}}));
  }
}

TEST(ShowInstructions, EscLeavesFromEveryPageAndTheNextVisitOpensAtPageOne) {
  for (int page = 1; page <= kInstructionPages; ++page) {
    SCOPED_TRACE(page);
    TestConsole t;
    TurnTo(t, page);
    t.Script({kEsc});
    ShowInstructions(t.console);
    // An empty script shows that the viewer really read up to the Esc. The page it stood on is
    // still on screen, since leaving does not clear it.
    EXPECT_TRUE(t.frontend.script.empty());
    ExpectPageOnScreen(t, page);
    EXPECT_TRUE(t.tones.played.empty());

    // The same console is used again, so a page number surviving from the first visit would show
    // as a page other than 1.
    t.Script({kEsc});
    ShowInstructions(t.console);
    ExpectPageOnScreen(t, 1);
  }
}

TEST(ShowInstructions, KeysTypedBeforeAPageIsCompleteAreDiscarded) {
  TestConsole t;
  // These keys are waiting before the viewer starts. Had they counted, the PgDns would have turned
  // pages and the "x" would have beeped.
  t.TypeAhead({kPgDn, kPgDn, "x"});
  t.Script({kPgDn, kEsc});
  // Keys arriving while page 2 is being drawn: they are waiting at the first
  // poll after the page turn.
  bool typedDuringPageTwo = false;
  // The hook knows page 2 by its heading and acts once only; without the flag it would add new
  // keys at every later poll.
  t.frontend.onPoll = [&](ScriptedFrontend& frontend) {
    if (!typedDuringPageTwo && t.RowText(6, 6, 9) == "BEDIENING") {
      typedDuringPageTwo = true;
      frontend.waiting.push_back(kPgDn);
      frontend.waiting.push_back("q");
    }
  };
  ShowInstructions(t.console);
  // Without this check the test could pass with the hook never having typed anything.
  EXPECT_TRUE(typedDuringPageTwo);
  EXPECT_TRUE(t.frontend.waiting.empty());
  ExpectPageOnScreen(t, 2);
  EXPECT_TRUE(t.tones.played.empty());
}

}  // namespace
}  // namespace rooster
