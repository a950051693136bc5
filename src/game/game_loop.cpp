/*
 * Runs the game as a series of commands: a slot key opens the entry field for that word, F9 checks
 * the grid, and the loop ends once a check has set GameOver. EditSlot chooses the slot through
 * model.CurrentSlot, which the prompt, the grid drawing and the reveal all read. EditEntryField
 * reports through model.EntryResult how the field was left, and that decides what becomes of the
 * typed word.
 */
#include "game/game_loop.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "game/check.h"
#include "game/entry_field.h"
#include "game/game_screen.h"
#include "game/reveal.h"
#include "platform/keys.h"
#include "screen/abort_dialog.h"
#include "screen/title_screen.h"

namespace rooster {

namespace {

using namespace layout::game;

constexpr int kWordLength = kEntryField.width;

// Slots count from 1, so the empty label at index 0 only fills the place.
constexpr std::array<std::string_view, kSlotCount + 1> kNumberLabels = {
    "", " 1. ", " 2. ", " 3. ", " 4. ", " 5. ", " 6. "};

// Every clue is printed padded to the same width, so a shorter one never leaves
// part of a previous text behind.
void ListClues(Console& console, const PuzzleModel& model) {
  console.UsePair(layout::kCluePair);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const std::string_view clue = model.SlotClue[slot];
    console.Locate(ClueRow(slot), kClueList.left);
    console.Print(kNumberLabels[slot]);
    console.Print(clue);
    console.Print(Blanks(kClueWidth - static_cast<int>(clue.size())));
  }
}

// The length test comes first, so an empty key is never indexed and a longer key code that begins
// with a digit is not taken for a slot.
bool IsSlotKey(std::string_view key) { return key.size() == 1 && key[0] >= '1' && key[0] <= '6'; }

bool IsCommand(std::string_view key) { return IsSlotKey(key) || key == keys::kF9; }

void BlankEntryRow(Console& console) {
  console.UsePair(layout::kBoxesPair);
  PrintAt(console, kEntryRow.top, kEntryRow.left, Blanks(kEntryRow.width));
}

// While the field is open the key box explains the field's own keys.
void ShowEntryKeys(Console& console) {
  EmptyKeyBox(console);
  console.Locate(kKeyBoxInside.top + 1, kKeyHelpColumn);
  console.PrintLine("[?]     = Spieken");
  console.Locate(kKeyBoxInside.top + 2, kKeyHelpColumn);
  console.PrintLine("[Home]  = Verlaat wrd.");
  console.Locate(kKeyBoxInside.top + 3, kKeyHelpColumn);
  console.PrintLine("[Enter] = Invoeren");
}

void ShowSlotPrompt(Console& console, const PuzzleModel& model, std::string_view slotKey) {
  const std::string_view clue = model.SlotClue[model.CurrentSlot];
  console.Locate(kEntryRow.top, kSlotPromptColumn);
  console.Print(slotKey);
  console.Print(". ");
  console.Print(clue);
  console.Print(Blanks(kSlotPromptClueWidth - static_cast<int>(clue.size())));
}

// Home matches neither branch, so the stored entry and the grid stay as they were and the typed
// word is dropped. After a reveal the typed word is dropped too, because RevealWord stores the
// solution itself.
void UseEntryResult(Console& console, PuzzleModel& model, const std::string& typedWord) {
  if (model.EntryResult == kEntryEnter) {
    model.SlotEntry[model.CurrentSlot] = typedWord;
    DrawSlotEntry(console, model);
  } else if (model.EntryResult == kEntryReveal) {
    RevealWord(console, model);
  }
}

void EditSlot(Console& console, PuzzleModel& model, std::string_view slotKey) {
  console.Tone(950, 0.7);
  BlankEntryRow(console);
  ShowEntryKeys(console);
  // The digit gives the index directly: '4' - '0' is 4. This relies on the caller having passed
  // the key through IsSlotKey, and it must precede the prompt, which looks up the clue by
  // CurrentSlot.
  model.CurrentSlot = slotKey[0] - '0';
  ShowSlotPrompt(console, model, slotKey);
  // EditEntryField opens at the cursor, which the prompt has just moved.
  console.Locate(kEntryField.top, kEntryField.left);
  const std::string typedWord =
      EditEntryField(console, model, model.SlotEntry[model.CurrentSlot], kWordLength);
  UseEntryResult(console, model, typedWord);
  BlankEntryRow(console);
  // Puts back the command help that ShowEntryKeys replaced, and after a reveal also changes the F9
  // line that RevealWord drew.
  DrawKeyPanel(console, kF9LineControleren);
}

}  // namespace

void RunGameLoop(Console& console, PuzzleModel& model) {
  // Full-length blanks rather than empty strings: the field then starts with its cursor on the
  // first place.
  for (int slot = 1; slot <= kSlotCount; ++slot) model.SlotEntry[slot] = Blanks(kWordLength);
  ListClues(console, model);
  do {
    const std::string commandKey = ReadCommandKey(console);
    if (IsSlotKey(commandKey))
      EditSlot(console, model, commandKey);
    else
      CheckGrid(console, model);
  } while (model.GameOver == 0);
}

// Keys typed while the last command was served are dropped once, before the
// wait; a rejected key does not drop the keys typed after it.
std::string ReadCommandKey(Console& console) {
  console.DiscardWaitingKeys();
  for (;;) {
    std::string key;
    while (key.empty()) key = console.ReadKey();
    if (key == keys::kEsc)
      ConfirmAbortGame(console);
    else if (!IsCommand(key))
      Beep(console);
    // Esc fails this test as well, so declining the abort goes back to waiting.
    if (IsCommand(key)) return key;
  }
}

}  // namespace rooster
