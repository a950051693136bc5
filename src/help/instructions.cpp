/*
 * Shows fixed tables of positioned text inside a frame that is drawn once, and lets the keyboard
 * move between them. ShowInstructions holds the page number and loops: blank the body, write the
 * page, wait for a key. AwaitPageKey hands back just the keys that are valid on the current page,
 * so the loop changes the number without a range check of its own. The frame must come first,
 * because it also sets the colours that the body is cleared and written in.
 */
#include "help/instructions.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "screen/title_screen.h"

namespace rooster {

namespace {

// The panel covers columns 5 to 75, so a text starting at column 19 has room for 57 characters.
constexpr int kPanelLeft = 5;
constexpr int kPanelWidth = 71;
constexpr int kHeaderRow = 3;
constexpr int kFooterRow = 22;
// Body text has to stay within rows 4 to 21: ClearBody blanks no others, and rows 3 and 22 hold
// the bars.
constexpr int kFirstBodyRow = 4;
constexpr int kLastBodyRow = 21;

constexpr std::string_view kHeaderBar =
    " INSTRUKTIES ROOSTERRAADSELSPELEN                                      ";
constexpr std::string_view kFooterBar =
    " [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   ";
static_assert(kHeaderBar.size() == kPanelWidth && kFooterBar.size() == kPanelWidth);

// Row and column are screen positions, not offsets within the panel. The texts are plain literals:
// the 25 points on page 1 do not follow kRevealPenalty.
struct PageLine {
  int row;
  int column;
  std::string_view text;
};

// clang-format off
constexpr std::array<PageLine, 10> kPage1 = {{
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
}};

// The declared count must match the lines: one line too many fails to compile, while a count too
// high leaves an entry at row 0, column 0 that still reaches Locate.
constexpr std::array<PageLine, 9> kPage2 = {{
    {6, 6, "BEDIENING COMPUTER :"},
    {8, 19, "Kies welk woord U wilt invullen door het bijbehorende"},
    {9, 19, "getal in te toetsen."},
    {11, 19, "In een veld in het venster onderaan op het scherm kunt U"},
    {12, 19, "nu het woord invoeren."},
    {14, 19, "Na het intypen van het woord drukt U op de [Enter]-toets"},
    {15, 19, "om het woord in de puzzel te zetten."},
    {16, 19, "Als U op de [Home]-toets drukt, verlaat U het gekozen"},
    {17, 19, "woord, zonder dit in de puzzel in te voeren."},
}};

constexpr std::array<PageLine, 11> kPage3 = {{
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
}};

constexpr std::array<PageLine, 6> kPage4 = {{
    {6, 19, "In vensters aan de rechterkant van het scherm worden"},
    {7, 19, "het aantal strafpunten aangegeven, en worden andere"},
    {8, 19, "aanwijzingen gegeven."},
    {10, 19, "Het programma kan worden gestopt door op de"},
    {11, 19, "[Escape]-toets te drukken."},
    {14, 19, "Wij wensen U veel plezier met ROOSTERRAADSELSPELEN."},
}};
// clang-format on

constexpr std::array<std::span<const PageLine>, kInstructionPages> kPages = {kPage1, kPage2, kPage3,
                                                                             kPage4};

void DrawViewerFrame(Console& console) {
  DrawBackdrop(console);
  console.UsePair(layout::kInstructionBarPair);
  PrintAt(console, kHeaderRow, kPanelLeft, kHeaderBar);
  PrintAt(console, kFooterRow, kPanelLeft, kFooterBar);
  // Selected last, since neither ClearBody nor DrawInstructionPage chooses colours.
  console.UsePair(layout::kPanelPair);
}

void ClearBody(Console& console) {
  const std::string blanks(kPanelWidth, ' ');
  for (int row = kFirstBodyRow; row <= kLastBodyRow; ++row)
    PrintAt(console, row, kPanelLeft, blanks);
}

// The page limits keep the number within 1 to 4: PgDn on page 4 gives false, as does PgUp on page
// 1.
bool TurnsOrLeaves(const std::string& key, int page) {
  return (page > 1 && key == keys::kPgUp) || (page < kInstructionPages && key == keys::kPgDn) ||
         key == keys::kEsc;
}

// Every other key, PgUp on the first page and PgDn on the last included, is
// refused with a beep; a poll that finds no key waits on.
std::string AwaitPageKey(Console& console, int page) {
  std::string key;
  while (true) {
    key = console.ReadKey();
    if (TurnsOrLeaves(key, page)) return key;
    if (!key.empty()) {
      Beep(console);
      key.clear();
    }
  }
}

}  // namespace

void DrawInstructionPage(Console& console, int page) {
  // Pages count from 1 and the array from 0; at() throws std::out_of_range for page 0 or 5.
  for (const PageLine& line : kPages.at(page - 1)) {
    console.Locate(line.row, line.column);
    console.PrintLine(line.text);
  }
}

void ShowInstructions(Console& console) {
  DrawViewerFrame(console);
  int page = 1;
  std::string key;
  do {
    // Pages fill different rows, so without this page 3's lines on rows 15 to 17 would remain
    // below page 4, which ends at row 14.
    ClearBody(console);
    DrawInstructionPage(console, page);
    // Keys pressed before the page was complete are dropped, so they cannot turn it unread.
    console.DiscardWaitingKeys();
    key = AwaitPageKey(console, page);
    if (key == keys::kPgDn) ++page;
    if (key == keys::kPgUp) --page;
  } while (key != keys::kEsc);
}

}  // namespace rooster
