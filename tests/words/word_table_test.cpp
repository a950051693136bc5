/*
 * Checks the built-in dictionary table itself, without loading it into a game. One test compares
 * the words with a full expected list; the others look at the clues: exact samples, ambiguity
 * between words, give-aways, length, letter case, character set and spelling. Each test fetches
 * the table afresh and changes nothing, so they can run in any order. Clues are held in code page
 * 437, one byte per character, which the length and character checks rely on and which Describe
 * converts for failure messages.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "words/word_list.h"

namespace rooster {
namespace {

// Where char is signed this value is negative, so it has to be compared with another char, as
// below, and not with the integer 0x89.
constexpr char kCp437EDiaeresis = '\x89';  // ë

// The answer words as the game has always shipped them, in stored order.
constexpr std::string_view kExpectedWords =
    "AAIEN AALST AARDE AARDS ABCES ABUIS ADDER ADIEU ADIOS ADRES ADRIE AFVAL AFWAS AFZET "
    "AGENT AGNES AJUUS AKKER ALERT ALIAS ALIBI ALICE ALLEN ALLES ALTYD AMMAN AMPER ANDES "
    "ANDRE ANGEL ANGST ANIMO ANJER ANKER ANTON APART APPEL APRIL ARENA AREND ARMOE AROMA "
    "ARTIS ASSEN ATLAS ATOOM AVOND "
    "BAARN BAARS BAJES BAKEN BAKJE BALEN BALIE BANJO BAREN BARET BARON BASEL BASIS BASTA "
    "BATIG BAZIN BEELD BEEST BEGIN BEIDE BEIGE BEKJE BENDE BENEN BESTE BETON BEURS BEVEL "
    "BEVEN BEVER BEWYS BIELS BIZON BLAAS BLAUW BLOED BLOES BLOTE BLUES BOETE BONUS BOREN "
    "BORST BOVEN BRAAM BREDA BREED BREIN BRIES BROEK BROER BRONS BROOD BRUIN BRUUT BUREN "
    "BUSTE BYZYN "
    "CARLA CELLO CHAOS CHILI CHINA CHIPS CLAIM CLOWN CORRY CRASH "
    "DALEN DATUM DEBAT DEBBY DECOR DEELS DEENS DEGEN DEKEN DELFT DERDE DEREN DIKTE DIVAN "
    "DODEN DONAU DOORN DOPEN DOSIS DOVEN DOZYN DRANG DREUN DRUIF DUITS DUNNE DUREN DWAAS "
    "DWARS DWERG "
    "EDELE EERST EIGEN EIKEN EINDE EITJE EIWIT ELFDE ELITE EMMEN EMMER ENGEL ENKEL ERVEN "
    "ESSEN ETAGE ETHER EUVEL EVERT EXCES "
    "FALEN FALIE FIETS FLARD FLAUW FLETS FLINK FLITS FLUIT FOBIE FOREL FRAME FRANK FRANS "
    "FREEK FRITS FRONS "
    "GAPEN GARDE GAREN GAZON GEMIS GENIE GENRE GENUA GERDA GESIS GEVEN GEWIN GEWIS GEZAG "
    "GEZIN GILDE GINDS GIRAF GLANS GLOBE GOUDA GRAAF GRAAN GRENS GRIEK GRIEP GROEN GROEP "
    "GROET GROND GROOT GUNST "
    "HAAKS HAGEL HAKEN HALEN HALLO HALTE HAMER HANDS HARDE HARRY HATEN HAVEN HAVIK HECHT "
    "HEDEN HEIDE HELEN HETZE HOEVE HOLTE HOOFD HOORN HOREN HOTEL HULDE HUREN HYGEN "
    "IDAHO IDOOL IEDER IERSE IKOON IMAGO IMKER IMMER INDEX INDIA INEEN INTRO ISLAM IZAAK "
    "JACHT JAGEN JAGER JAKOB JAPAN JEANS JEZUS JOHAN JOKER JONGE JOOST "
    "KAARS KADET KAJAK KAKEN KALER KAMER KANON KAPEN KARIG KARIN KEREN KETEN KEUZE KEVER "
    "KIEUW KLAAR KLAAS KLANT KLEIN KLERK KLONT KLOON KLUIS KLUIT KLUNS KNAAK KNOOP KNOTS "
    "KOERS KOETS KOKEN KOLOS KONYN KOPER KOPIE KOREA KOREN KORST KOUDE KOZYN KRAAI KRANS "
    "KREET KRENT KROON KRUIK KRUIT KWAAL "
    "LAARS LABEL LADEN LAKEI LANGE LANGS LARIE LEEUW LELIE LELYK LENEN LENTE LEPRA LEREN "
    "LEVEN LEVER LEZEN LEZER LIAAN LIBEL LILLE LINDA LISSE LOODS LOPEN LOPIK LORRE LOVEN "
    "LOZEN LUCHT LUIER LYMEN LYNEN "
    "MAAND MAGIE MAINE MALEN MANEN MARKT MEEUW MENEN MEREL METEN METER METRO MIEKE MIXEN "
    "MOKER MOLEN MOTEL MOTOR MYTER "
    "NAALD NAAST NACHT NAIEF NAMEN NANCY NAPPA NATIE NEDER NEGEN NEGER NEPAL NERTS NEVEL "
    "NEVEN NICHT NIETS NIEUW NOORS NYGEN NYLON "
    "OEVER OKSEL OMDAT OMWEG ONDER ONRYP ONVRY ONWIL ONZIN OPEEN OPERA OPIUM OPTIE ORGEL "
    "ORGIE OVAAL "
    "PAARD PAARS PANNE PARYS PASEN PATAT PATER PAULA PETER PEZEN PIANO PINDA PISTE PLAAT "
    "PLANT PLOEG PLUIS PLUTO POEMA POGEN POLEN POLIO POLIS POORT POTEN PRAAG PRENT PRINS "
    "PRIVE PRUIM PSALM PUPIL PUREE "
    "RABAT RADEN RADON RADYS RAKEN RAKET RAPEN RATIO RAVYN RAYON RAZEN REBUS RECHT REEDS "
    "REEKS REGEN REGIE REGIO REIMS REINE REKEL RENTE REUMA RINUS RIOOL RITME ROBOT ROBYN "
    "ROGGE ROKJE ROMAN ROUTE ROVEN ROVER ROZYN RUGBY RUINE RUMBA RUZIE RYGEN RYMEN RYZEN "
    "SABEL SAMEN SATAN SATYN SCALP SCENE SCHAP SCHEP SCHIP SCHOL SCHOP SCHYN SCORE SERIE "
    "SERRE SHIRT SINUS SKIEN SLANG SLEDE SLOEP SLOOF SLOOM SLOOP SLOOT SLUIS SMAAK SMOES "
    "SNEEK SNOEK SNOET SNUIT SOEST SOFIA SPAAN SPEER SPITS SPLIT SPORT STAAF STAAL STAAT "
    "STAGE START STEEN STENO STERK STOER STOET STORM STRYD STULP STUUR SUITE "
    "TAKJE TANTE TARWE TEDER TEELT TEGEN TEKEN TELEN TELER TERUG TEXAS THANS THUIS TIPSY "
    "TIRAN TOETS TOKIO TONEN TONIC TONYN TOORN TOREN TRAAG TRAAN TRAGE TREDE TREIN TREND "
    "TROEF TROON TROTS TROUW TRUCK TRUUS TSAAR TUNER TURYN TYGER "
    "UITJE UKKIE ULTRA UNIEK URINE "
    "VADER VANAF VAREN VECHT VEGEN VENLO VENUS VIOOL VIRUS VLEES VLIEG VLIES VODDE VORST "
    "VREDE VREES VROUW VRYER "
    "WAARD WAGEN WAGON WAKEN WALES WAPEN WATER WEERT WEESP WEIDE WENEN WEREN WETEN WEVEN "
    "WEZEN WILMA WISSE WODKA WOEDE WOLGA WYLEN WYZEN "
    "YSDAG YSSEL YSTYD YSVRY YUCCA "
    "ZAGEN ZAKEN ZEBRA ZEIST ZELFS ZESDE ZEVEN ZOMER ZWAAN ZWAAR ZWARE ZWART ZWEED";

// Cuts the text at any run of white space and returns copies; blank text gives an empty vector.
// The expected list is a row of adjacent literals that the compiler joins, so each line but the
// last needs its trailing space: without it AVOND and BAARN would merge into one word and the size
// check would see 632. The braces around the stream's argument keep the line from being parsed as
// a function declaration.
std::vector<std::string> Split(std::string_view text) {
  std::istringstream stream{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Builds the label for failure messages, such as AALST "Plaats in België". The clue goes through
// UTF-8 because the raw byte for ë would not be valid in UTF-8 output.
std::string Describe(const DictionaryEntry& entry) {
  return std::string(entry.word) + " \"" + cp437::Utf8FromCp437(entry.clue) + "\"";
}

// The exact list also pins the words' shape (five capitals, no Q) and their
// ascending order; a table that broke either would not compile.
TEST(DictionaryTable, HoldsEveryWordInItsStoredOrder) {
  const auto table = DictionaryTable();
  const auto expected = Split(kExpectedWords);
  ASSERT_EQ(expected.size(), 633u);
  // Both sizes are asserted before the loop, which uses one index for both sequences and would
  // otherwise read past the end of the shorter one.
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].word, expected[i]) << "entry " << i + 1;
  }
}

// The index counts from 1, as the loaded word list does, while the table counts from 0: ZWEED,
// number 633, is table[632].
struct FixedClue {
  int index;
  std::string_view word;
  std::string_view clue;
};

TEST(DictionaryTable, KnownCluesAreExact) {
  // Besides ordinary clues the sample takes in the extremes the later tests describe: two-letter
  // clues such as "Nu", the 27 characters of PRINS, the four clues in lower case and all twelve
  // with ë.
  const FixedClue kFixed[] = {
      {1, "AAIEN", "Aanhalen"_cp437},
      {2, "AALST", "Plaats in België"_cp437},
      {3, "AARDE", "Grond"_cp437},
      {4, "AARDS", "Werelds"_cp437},
      {5, "ABCES", "Gezwel"_cp437},
      {8, "ADIEU", "Afscheidsgroet"_cp437},
      {9, "ADIOS", "Afscheidsgroet"_cp437},
      {11, "ADRIE", "Jongensnaam"_cp437},
      {25, "ALTYD", "Immer"_cp437},
      {26, "AMMAN", "Hoofdstad van Jordanië"_cp437},
      {110, "CHINA", "Land in Azië"_cp437},
      {190, "GENUA", "Plaats in Italië"_cp437},
      {229, "HEDEN", "Nu"_cp437},
      {251, "INDIA", "Land in Azië"_cp437},
      {260, "JAPAN", "Land in Azië"_cp437},
      {282, "KLAAR", "Af"_cp437},
      {302, "KOREA", "Land in Azië"_cp437},
      {371, "NAMEN", "Plaats in België"_cp437},
      {378, "NEPAL", "Land in Azië"_cp437},
      {393, "ONRYP", "niet rijp"_cp437},
      {431, "PRINS", "Lid van het koninklijk huis"_cp437},
      {444, "RATIO", "rede"_cp437},
      {450, "REEDS", "Al"_cp437},
      {498, "SLEDE", "Ar"_cp437},
      {516, "SPLIT", "Plaats in Joegoslavië"_cp437},
      {526, "STOER", "ferm"_cp437},
      {544, "THANS", "Nu"_cp437},
      {569, "TURYN", "Plaats in Italië"_cp437},
      {573, "ULTRA", "zeer, erg"_cp437},
      {598, "WALES", "Deel van Groot-Brittannië"_cp437},
      {619, "YSVRY", "Vrij vanwege de vorst"_cp437},
      {633, "ZWEED", "Europeaan"_cp437},
  };
  const auto table = DictionaryTable();
  for (const auto& fixed : kFixed) {
    const auto& entry = table[fixed.index - 1];
    // Checking the word as well tells a shifted table apart from a changed clue.
    EXPECT_EQ(entry.word, fixed.word) << "entry " << fixed.index;
    EXPECT_EQ(entry.clue, fixed.clue) << Describe(entry);
  }
}

// Only letters 1, 3 and 5 of a word cross others, so two words that share a
// clue and agree in those letters look alike to the player: typing the other
// one would cost points though it fits the clue and every crossing.
TEST(DictionaryTable, NoTwoWordsWithOneClueAgreeInTheCrossingLetters) {
  // Grouping by clue first means that only words the player could confuse are compared. AARDE and
  // ADRIE agree in A, R and E, but their clues differ, so they never meet here.
  std::map<std::string_view, std::vector<std::string_view>> wordsByClue;
  for (const auto& entry : DictionaryTable()) wordsByClue[entry.clue].push_back(entry.word);
  for (const auto& [clue, words] : wordsByClue) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      // Starting at i + 1 takes each pair once and never sets a word against itself.
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        const std::string_view a = words[i];
        const std::string_view b = words[j];
        // Offsets 0, 2 and 4 are letters 1, 3 and 5, and one difference is enough. ADIEU and ADIOS
        // share "Afscheidsgroet" and agree in A and I; only the last letter, U against S, keeps
        // them apart.
        EXPECT_FALSE(a[0] == b[0] && a[2] == b[2] && a[4] == b[4])
            << a << " and " << b << " share \"" << cp437::Utf8FromCp437(clue) << "\"";
      }
    }
  }
}

// A clue that holds the answer's stem gives the answer away ("Iedereen" for
// IEDER). IJ is compared spelt out, as the clues write it.
TEST(DictionaryTable, NoClueHoldsTheFirstFourLettersOfItsAnswer) {
  for (const auto& entry : DictionaryTable()) {
    // Each Y becomes two letters before the stem is cut, so YSDAG turns into IJSDAG and its stem
    // is IJSD, not YSDA.
    std::string spelt;
    for (const char letter : entry.word)
      spelt += letter == 'Y' ? std::string("IJ") : std::string(1, letter);
    std::string clue(entry.clue);
    // The clue is raised to capitals because the answers are. The cast to unsigned char is
    // required: toupper is undefined for negative values other than EOF, which the byte for ë
    // would be where char is signed.
    for (char& c : clue) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The stem may not occur anywhere in the clue, not just at its start. For IEDER it is IEDE,
    // which is found in IEDEREEN.
    EXPECT_EQ(clue.find(spelt.substr(0, 4)), std::string::npos) << Describe(entry);
  }
}

// Proper names are clued by their kind; these counts are part of the table.
TEST(DictionaryTable, KindCluesKeepTheirCounts) {
  // Adding, removing or rewording an entry with one of these clues means changing its number here.
  const std::pair<std::string_view, int> kKinds[] = {
      {"Jongensnaam", 13}, {"Meisjesnaam", 13}, {"Beroep", 10}};
  for (const auto& [clue, count] : kKinds) {
    int found = 0;
    // The whole clue must be equal, byte for byte; one that merely contains the kind is not
    // counted.
    for (const auto& entry : DictionaryTable()) found += entry.clue == clue ? 1 : 0;
    EXPECT_EQ(found, count) << clue;
  }
}

// The clue list has 37 places and the entry prompt 34, with room to spare for 27.
TEST(DictionaryTable, EveryClueIsTwoToTwentySevenCharacters) {
  // size() counts bytes, which equals characters only because a clue uses one byte for each; in
  // UTF-8 every ë would count twice. Both limits are reached: "Nu" has 2 and "Lid van het
  // koninklijk huis" has 27.
  for (const auto& entry : DictionaryTable()) {
    EXPECT_GE(entry.clue.size(), 2u) << Describe(entry);
    EXPECT_LE(entry.clue.size(), 27u) << Describe(entry);
  }
}

TEST(DictionaryTable, OnlyFourCluesBeginInLowerCase) {
  // The exceptions are listed by answer word, not by clue, and bind both ways: a listed word must
  // start in lower case and any other must start with a capital, so a digit, a space or ë in first
  // place fails too.
  const std::set<std::string_view> kLowerCaseStart = {"ONRYP", "RATIO", "STOER", "ULTRA"};
  for (const auto& entry : DictionaryTable()) {
    // An empty clue has to end the test here, since front() on an empty view is undefined.
    ASSERT_FALSE(entry.clue.empty()) << entry.word;
    const char first = entry.clue.front();
    if (kLowerCaseStart.contains(entry.word)) {
      EXPECT_TRUE(first >= 'a' && first <= 'z') << Describe(entry);
    } else {
      EXPECT_TRUE(first >= 'A' && first <= 'Z') << Describe(entry);
    }
  }
}

TEST(DictionaryTable, CluesArePrintableAsciiWithEDiaeresisInTwelve) {
  const std::set<std::string_view> kWithEDiaeresis = {"AALST", "NAMEN", "AMMAN", "CHINA",
                                                      "INDIA", "JAPAN", "KOREA", "NEPAL",
                                                      "GENUA", "TURYN", "SPLIT", "WALES"};
  // Collects the words whose clue has at least one ë; being a set, it takes a second ë in the same
  // clue without effect.
  std::set<std::string_view> found;
  for (const auto& entry : DictionaryTable()) {
    for (const char c : entry.clue) {
      if (c == kCp437EDiaeresis) {
        found.insert(entry.word);
      } else {
        // Any other byte above 127 fails whether char is signed or not: it is either negative, so
        // below the space, or greater than the tilde. The message casts through unsigned char to
        // show the code as a positive number.
        EXPECT_TRUE(c >= ' ' && c <= '~')
            << Describe(entry) << " holds code " << static_cast<int>(static_cast<unsigned char>(c));
      }
    }
  }
  // Comparing whole sets catches both a listed word that lost its ë and an unlisted one that
  // gained it.
  EXPECT_EQ(found, kWithEDiaeresis);
}

// The answers write IJ as Y to fit one cell; the clues never do. A y in a clue
// is a slip unless it belongs to one of the few loanwords that really have one.
TEST(DictionaryTable, CluesSpellIjInFull) {
  // Both spellings are listed because find is case-sensitive.
  const std::string_view kRealY[] = {"baby", "Baby", "loyaal", "Loyaal"};
  for (const auto& entry : DictionaryTable()) {
    std::string clue(entry.clue);
    for (const auto word : kRealY) {
      // Each hit is overwritten with as many dashes, and the search then starts again from the
      // front. It ends because dashes cannot match a listed word. Overwriting rather than erasing
      // keeps the letters on either side from closing up into a new match.
      for (auto at = clue.find(word); at != std::string::npos; at = clue.find(word)) {
        clue.replace(at, word.size(), word.size(), '-');
      }
    }
    // What is left should hold no y at all: "baby" has become four dashes by now, while a clue
    // with "ryp" for "rijp" would still be caught.
    EXPECT_EQ(clue.find_first_of("yY"), std::string::npos) << Describe(entry);
  }
}

}  // namespace
}  // namespace rooster
