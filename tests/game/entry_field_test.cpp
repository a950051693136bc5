/*
 * Tests EditEntryField, the five-character overwrite field in which the player types a word. Keys
 * come from a script: without a leaving key the field stops by ScriptExhausted and can be seen
 * open, while with one it returns the text padded to five characters. How it was left goes into
 * the model's EntryResult, except when the player abandons the game, which ends the call by an
 * exception. The recorded tones show which keys were handled, because the field clicks for a key
 * before acting on it.
 */
#include "game/entry_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "puzzle/puzzle_model.h"
#include "screen/abort_dialog.h"
#include "support/test_console.h"

namespace rooster {
namespace {

using testing::RecordedTone;
using testing::ScriptExhausted;
using testing::TestConsole;

constexpr RecordedTone kClick = {100, 0.1};
constexpr std::uint8_t kFieldColour = 0x70;            // 0 on 7
constexpr std::uint8_t kMonochromeFieldColour = 0x0F;  // 15 on 0

// Owned strings, because the key lists below hold std::string and a string_view does not convert
// to that by itself.
const std::string kLeft(keys::kLeft);
const std::string kRight(keys::kRight);
const std::string kEnd(keys::kEnd);
const std::string kIns(keys::kIns);
const std::string kDel(keys::kDel);
const std::string kHome(keys::kHome);
const std::string kEnter(keys::kEnter);
const std::string kBackspace(keys::kBackspace);
const std::string kEsc(keys::kEsc);
// The length is needed: the first byte is NUL, and without it the string would come out empty.
const std::string kCtrlLeft("\0s", 2);
const std::string kCtrlF10("\0g", 2);

// The tones that follow the leaving key's click. A result other than Enter or Home gets the sweep
// for "?", nineteen tones from 1000 down to 100.
std::vector<RecordedTone> LeavingTones(int entryResult) {
  if (entryResult == kEntryEnter) return {{700, 0.7}};
  if (entryResult == kEntryHome) return {{1200, 0.7}};
  std::vector<RecordedTone> sweep;
  for (int frequency = 1000; frequency >= 100; frequency -= 50)
    sweep.push_back({1.0 * frequency, 0.15});
  return sweep;
}

std::vector<RecordedTone> Clicks(std::size_t keys) {
  return std::vector<RecordedTone>(keys, kClick);
}

// Row 24 of the game screen as the game loop leaves it for the field: the
// entry window's inside in pair 1, here with leftovers in the field's cells
// that opening the field must blank.
struct EntryRow {
  // Pair 1 is chosen before clearing, so the cleared cells take its colours. The second Locate is
  // needed because printing moved the cursor to column 12 and the field opens where the cursor
  // stands.
  explicit EntryRow(bool monochrome = false) : t(monochrome) {
    t.console.UsePair(1);
    t.console.ClearScreen();
    t.console.Locate(24, 7);
    t.console.Print("#####");
    t.console.Locate(24, 7);
  }

  // Appends to the script, so a test can add the leaving key after the others with a second call.
  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) t.frontend.script.push_back(key);
  }
  std::string Edit(std::string_view startText) {
    return EditEntryField(t.console, model, startText, 5);
  }
  // Runs the field until it waits for a key that does not come.
  void EditUntilWait(std::string_view startText) { EXPECT_THROW(Edit(startText), ScriptExhausted); }
  // The sixth cell lies outside the field and shows whether anything spills over its edge.
  std::string Field() const { return t.RowText(24, 7, 6); }  // the five cells and the one after

  TestConsole t;
  PuzzleModel model;
};

// Each case states two moments: the field still open after the typed keys, and the outcome once
// the leaving key has followed.
struct EditCase {
  const char* name;
  std::string start;
  std::vector<std::string> typed;  // the keys before the leaving one
  std::string leave;
  const char* shown;  // columns 7-12 of row 24 while the field waits after `typed`
  int cursorColumn;   // while it waits
  std::string result;
  int entryResult;
};

// A start text that fills all five places is wiped if the very first key types a character.
// Another first key, even one that only clicks, ends that chance, and the text is then edited in
// place.
TEST(EditEntryField, EditsLikeAnOverwriteFieldAndHandsBackFiveCharacters) {
  // An empty slot is stored as five blanks, but the field treats it as no text at all: it opens
  // with the cursor on the first place, not after the fifth.
  const std::string empty = "     ";
  // The cursor column is 7 plus the characters before the cursor, so after a full word it stands
  // on 12, outside the field. Ins example: A B C D E leaves it on 12, three Lefts bring it to 9,
  // and Ins pushes C and D right, drops the E and gives "AB CD". With "?" as the first key the
  // open field still shows ZEBRA, yet the result is blank, because "?" wipes like any typed
  // character.
  const EditCase cases[] = {
      {"an empty slot opens with the cursor on the first place",
       empty,
       {},
       kEnter,
       "      ",
       7,
       "     ",
       kEntryEnter},
      {"an empty slot typed A B C",
       empty,
       {"A", "B", "C"},
       kEnter,
       "ABC   ",
       10,
       "ABC  ",
       kEntryEnter},
      {"a stored word opens with the cursor after it",
       "ZEBRA",
       {},
       kEnter,
       "ZEBRA ",
       12,
       "ZEBRA",
       kEntryEnter},
      {"a stored word is wiped by the first typed letter",
       "ZEBRA",
       {"K"},
       kEnter,
       "K     ",
       8,
       "K    ",
       kEntryEnter},
      {"a stored word is wiped by a typed blank too",
       "ZEBRA",
       {" "},
       kEnter,
       "      ",
       8,
       "     ",
       kEntryEnter},
      {"Left first keeps the stored word",
       "ZEBRA",
       {kLeft, "S"},
       kEnter,
       "ZEBRS ",
       12,
       "ZEBRS",
       kEntryEnter},
      {"after a first key that types nothing a full word takes no more",
       "ZEBRA",
       {std::string(keys::kF9), "K"},
       kEnter,
       "ZEBRA ",
       12,
       "ZEBRA",
       kEntryEnter},
      {"a shorter start text is edited, not wiped",
       "AB",
       {"C"},
       kEnter,
       "ABC   ",
       10,
       "ABC  ",
       kEntryEnter},
      {"Ins at place 3 of A B C D E loses the E",
       empty,
       {"A", "B", "C", "D", "E", kLeft, kLeft, kLeft, kIns},
       kEnter,
       "AB CD ",
       9,
       "AB CD",
       kEntryEnter},
      {"Del at place 2 of A B C D E",
       empty,
       {"A", "B", "C", "D", "E", kLeft, kLeft, kLeft, kLeft, kDel},
       kEnter,
       "ACDE  ",
       8,
       "ACDE ",
       kEntryEnter},
      {"Backspace blanks the cell it vacates",
       empty,
       {"A", "B", "C", kBackspace},
       kEnter,
       "AB    ",
       9,
       "AB   ",
       kEntryEnter},
      {"Left and Backspace at place 1 change nothing",
       empty,
       {"A", kLeft, kLeft, kBackspace, "B"},
       kEnter,
       "B     ",
       8,
       "B    ",
       kEntryEnter},
      {"Right over a character moves on",
       empty,
       {"A", "B", "C", kLeft, kLeft, kRight, "X"},
       kEnter,
       "ABX   ",
       10,
       "ABX  ",
       kEntryEnter},
      {"Right at the end of A B adds a blank",
       empty,
       {"A", "B", kRight, "C"},
       kEnter,
       "AB C  ",
       11,
       "AB C ",
       kEntryEnter},
      {"End goes after the last character",
       empty,
       {"A", "B", "C", kLeft, kLeft, kEnd, "D"},
       kEnter,
       "ABCD  ",
       11,
       "ABCD ",
       kEntryEnter},
      {"Del in an empty field changes nothing",
       empty,
       {"A", kBackspace, kDel},
       kEnter,
       "      ",
       7,
       "     ",
       kEntryEnter},
      {"Ins at place 1 puts a blank into an empty text",
       empty,
       {"A", kBackspace, kIns, kEnd, "B"},
       kEnter,
       " B    ",
       9,
       " B   ",
       kEntryEnter},
      {"Ins after the last character changes nothing",
       empty,
       {"A", kIns, "B"},
       kEnter,
       "AB    ",
       9,
       "AB   ",
       kEntryEnter},
      {"Right in a full field changes nothing",
       empty,
       {"A", "B", "C", "D", "E", kRight, "F"},
       kEnter,
       "ABCDE ",
       12,
       "ABCDE",
       kEntryEnter},
      {"Ins at place 1 of A B moves it right",
       empty,
       {"A", "B", kLeft, kLeft, kIns, "X"},
       kEnter,
       "XAB   ",
       8,
       "XAB  ",
       kEntryEnter},
      {"Del on the fifth character of A B C D E",
       empty,
       {"A", "B", "C", "D", "E", kLeft, kDel},
       kEnter,
       "ABCD  ",
       11,
       "ABCD ",
       kEntryEnter},
      {"a sixth character is refused",
       empty,
       {"A", "B", "C", "D", "E", "F"},
       kEnter,
       "ABCDE ",
       12,
       "ABCDE",
       kEntryEnter},
      {"lower case comes back in upper case",
       empty,
       {"z", "e", "b", "r", "a"},
       kEnter,
       "ZEBRA ",
       12,
       "ZEBRA",
       kEntryEnter},
      {"accented letters, digits and punctuation are taken unchanged",
       empty,
       {std::string("ë"_cp437), std::string("ä"_cp437), "7", "-"},
       kEnter,
       "ëä7-  ",
       11,
       std::string("ëä7- "_cp437),
       kEntryEnter},
      {"other keys only click",
       empty,
       {"A", std::string(keys::kF9), std::string(keys::kPgUp), std::string(keys::kPgDn),
        std::string(keys::kTab), keys::Extended(keys::scan::kUp), "B"},
       kEnter,
       "AB    ",
       9,
       "AB   ",
       kEntryEnter},
      {"? as the first key asks for the answer, the word wiped",
       "ZEBRA",
       {},
       "?",
       "ZEBRA ",
       12,
       "     ",
       kEntryReveal},
      {"? after typing", empty, {"A"}, "?", "A     ", 8, "A    ", kEntryReveal},
      {"Home leaves", "ZEBRA", {"K"}, kHome, "K     ", 8, "K    ", kEntryHome},
      {"Ctrl+Left acts as Del",
       empty,
       {"A", "B", "C", kLeft, kLeft, kCtrlLeft},
       kEnter,
       "AC    ",
       8,
       "AC   ",
       kEntryEnter},
      {"Ctrl+F10 acts as Home", "ZEBRA", {}, kCtrlF10, "ZEBRA ", 12, "ZEBRA", kEntryHome},
  };
  // Every case runs twice on fresh consoles, since leaving hides the cursor and moves it back to
  // column 7, which would destroy what the first run looks at.
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      EntryRow waiting;
      waiting.Type(c.typed);
      waiting.EditUntilWait(c.start);
      EXPECT_EQ(waiting.Field(), c.shown);
      EXPECT_EQ(waiting.t.console.CursorRow(), 24);
      EXPECT_EQ(waiting.t.console.CursorColumn(), c.cursorColumn);
      EXPECT_TRUE(waiting.t.console.CursorVisible());
      // One click for each key, also for those that change nothing, such as a refused sixth
      // character.
      EXPECT_EQ(waiting.t.tones.played, Clicks(c.typed.size()));
    }
    EntryRow row;
    // Given a known value first, so the result does not rest on how the model starts out.
    row.model.EntryResult = 0;
    row.Type(c.typed);
    row.Type({c.leave});
    EXPECT_EQ(row.Edit(c.start), c.result);
    EXPECT_EQ(row.model.EntryResult, c.entryResult);
    EXPECT_EQ(row.t.console.CursorRow(), 24);
    EXPECT_EQ(row.t.console.CursorColumn(), 7);
    EXPECT_FALSE(row.t.console.CursorVisible());
    // The leaving key clicks too, hence the extra one, and its own tones come after that click.
    std::vector<RecordedTone> tones = Clicks(c.typed.size() + 1);
    for (const RecordedTone& tone : LeavingTones(c.entryResult)) tones.push_back(tone);
    EXPECT_EQ(row.t.tones.played, tones);
    // No key may be left over: the field must not have closed before the leaving key.
    EXPECT_TRUE(row.t.frontend.script.empty());
  }
}

// The leaving keys' tones, by the numbers: one each for Enter and Home, a
// falling sweep of nineteen for "?", all after the key's click.
TEST(EditEntryField, EachLeavingKeyHasItsOwnTones) {
  struct Case {
    std::string key;
    std::size_t tones;
    RecordedTone first;
    RecordedTone last;
  };
  // The sweep falls from 1000 to 100 in steps of 50: 900 / 50 + 1 = 19 tones.
  const Case cases[] = {{kEnter, 1, {700, 0.7}, {700, 0.7}},
                        {kHome, 1, {1200, 0.7}, {1200, 0.7}},
                        {"?", 19, {1000, 0.15}, {100, 0.15}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EntryRow row;
    row.Type({c.key});
    row.Edit("     ");
    const std::vector<RecordedTone>& played = row.t.tones.played;
    // Must stop the test on failure, because the lines below index into the recording.
    ASSERT_EQ(played.size(), 1 + c.tones);
    EXPECT_EQ(played.front(), kClick);
    EXPECT_EQ(played[1], c.first);
    EXPECT_EQ(played.back(), c.last);
    // Entry 0 is the click and entry 1 the first leaving tone, so steps are compared from entry 2.
    // For Enter and Home there are just two entries and the loop does nothing.
    for (std::size_t i = 2; i < played.size(); ++i)
      EXPECT_EQ(played[i - 1].frequency - played[i].frequency, 50) << i;
  }
}

TEST(EditEntryField, TheFieldCellsTakeTheFieldColours) {
  for (bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "monochrome" : "colour");
    const std::uint8_t field = monochrome ? kMonochromeFieldColour : kFieldColour;
    const std::uint8_t window = monochrome ? 0x70 : 0x1F;  // pair 1
    EntryRow row(monochrome);
    row.Type({"A"});
    row.EditUntilWait("ZEBRA");
    // Four of these five cells are blank after the wipe, so the field colours must cover the whole
    // width and not just the text. The window cells on either side keep theirs.
    for (int column = 7; column <= 11; ++column)
      EXPECT_EQ(row.t.console.AttributeAt(24, column), field) << column;
    EXPECT_EQ(row.t.console.AttributeAt(24, 6), window);
    EXPECT_EQ(row.t.console.AttributeAt(24, 12), window);

    EntryRow left(monochrome);
    left.Type({"A", kEnter});
    left.Edit("     ");
    // The field does not restore the colours it found: its own stay current, and a caller that
    // prints next must choose a pair first.
    EXPECT_EQ(left.t.console.CurrentAttribute(), field);
  }
}

TEST(EditEntryField, OpensWhereTheCursorIs) {
  EntryRow row;
  row.t.console.Locate(10, 30);
  row.Type({"A", "B"});
  row.EditUntilWait("     ");
  EXPECT_EQ(row.t.RowText(10, 30, 6), "AB    ");
  EXPECT_EQ(row.t.console.CursorColumn(), 32);
  // The leftovers in row 24 are still there, so opening the field blanks the five cells at the
  // cursor and not a fixed place.
  EXPECT_EQ(row.Field(), "##### ");
}

TEST(EditEntryField, KeysTypedBeforeTheFieldOpenedAreDiscarded) {
  EntryRow row;
  // Had these been kept, the X would have been typed and the Enter would have closed the field
  // before the A.
  row.t.TypeAhead({"X", keys::kEnter});
  row.Type({"A", kEnter});
  EXPECT_EQ(row.Edit("     "), "A    ");
  // The click for A, the click for Enter and the tone of Enter. Discarded keys make no sound.
  EXPECT_EQ(row.t.tones.played.size(), 3u);
}

TEST(EditEntryField, EscThenNoRedrawsTheTextAndCursorAndEditingGoesOn) {
  EntryRow row;
  // K wipes ZEBRA, so after the question the field must show the edited text and not the start
  // text.
  row.Type({"K", kEsc, "N"});
  row.EditUntilWait("ZEBRA");
  EXPECT_EQ(row.Field(), "K     ");
  EXPECT_EQ(row.t.console.CursorRow(), 24);
  EXPECT_EQ(row.t.console.CursorColumn(), 8);
  EXPECT_TRUE(row.t.console.CursorVisible());
  EXPECT_EQ(row.t.console.AttributeAt(24, 7), kFieldColour);
  EXPECT_EQ(row.t.RowText(13, 27, 26), std::string(26, ' '));  // the question is gone

  EntryRow going;
  // The L is added behind the K: coming back from the question does not make the next key a first
  // key again, which would wipe the text.
  going.Type({"K", kEsc, "n", "L", kEnter});
  EXPECT_EQ(going.Edit("ZEBRA"), "KL   ");
  EXPECT_EQ(going.model.EntryResult, kEntryEnter);
  // Five keys are scripted but four clicks expected, so Esc and its answer make one click between
  // them.
  std::vector<RecordedTone> tones = Clicks(4);
  tones.push_back({700, 0.7});
  EXPECT_EQ(going.t.tones.played, tones);
}

TEST(EditEntryField, EscAsTheFirstKeyKeepsTheStoredWord) {
  EntryRow row;
  // Esc uses up the first-key chance to wipe, so the K meets a full word with the cursor behind it
  // and is refused.
  row.Type({kEsc, "N", "K"});
  row.EditUntilWait("ZEBRA");
  EXPECT_EQ(row.Field(), "ZEBRA ");
  EXPECT_EQ(row.t.console.CursorColumn(), 12);
}

TEST(EditEntryField, EscThenYesAbandonsTheGameWithoutAResult) {
  EntryRow row;
  // The value set here must survive: the exception leaves the field before a result is written, so
  // a caller must not read one after GameAbandoned.
  row.model.EntryResult = 0;
  row.Type({"K", kEsc, "J"});
  EXPECT_THROW(row.Edit("ZEBRA"), GameAbandoned);
  EXPECT_EQ(row.model.EntryResult, 0);
}

}  // namespace
}  // namespace rooster
