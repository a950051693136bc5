/*
 * Runs the playing phase of a game: it lists the clues, then waits for a command key, serves it
 * and repeats until GameOver is set. A digit opens the entry field for that slot, and what was
 * typed is stored and drawn, passed over for a reveal, or dropped; F9 goes to the grid check.
 * CurrentSlot in the model tells the prompt, the field and the drawing which slot is meant, so it
 * is set before they run.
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

constexpr int kBoxPair = 1;
constexpr int kCluePair = 7;
constexpr int kWordLength = 5;
constexpr int kClueListWidth = 37;
constexpr int kPromptClueWidth = 34;
constexpr int kEntryRow = 24;
constexpr int kEntryRowWidth = 48;

constexpr std::array<std::string_view, kSlotCount + 1> kNumberLabels = {
    "", " 1. ", " 2. ", " 3. ", " 4. ", " 5. ", " 6. "};

// Every clue is printed padded to the same width, so a shorter one never leaves
// part of a previous text behind.
void ListClues(Console& console, const PuzzleModel& model) {
  console.UsePair(kCluePair);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const std::string_view clue = model.SlotClue[slot];
    console.Locate(slot + 1, 7);
    console.Print(kNumberLabels[slot]);
    console.Print(clue);
    console.Print(Blanks(kClueListWidth - static_cast<int>(clue.size())));
  }
}

bool IsSlotKey(std::string_view key) { return key.size() == 1 && key[0] >= '1' && key[0] <= '6'; }

bool IsCommand(std::string_view key) { return IsSlotKey(key) || key == keys::kF9; }

void BlankEntryRow(Console& console) {
  console.UsePair(kBoxPair);
  PrintAt(console, kEntryRow, 7, Blanks(kEntryRowWidth));
}

// While the field is open the key box explains the field's own keys.
void ShowEntryKeys(Console& console) {
  for (int row = 16; row <= 20; ++row) PrintAt(console, row, 53, Blanks(23));
  console.Locate(17, 54);
  console.PrintLine("[?]     = Spieken");
  console.Locate(18, 54);
  console.PrintLine("[Home]  = Verlaat wrd.");
  console.Locate(19, 54);
  console.PrintLine("[Enter] = Invoeren");
}

void ShowSlotPrompt(Console& console, const PuzzleModel& model, std::string_view slotKey) {
  const std::string_view clue = model.SlotClue[model.CurrentSlot];
  console.Locate(kEntryRow, 17);
  console.Print(slotKey);
  console.Print(". ");
  console.Print(clue);
  // The clue starts in column 20, after digit, point and blank, and its 34 padded places end in
  // column 53, within the columns 7 to 54 that BlankEntryRow wipes.
  console.Print(Blanks(kPromptClueWidth - static_cast<int>(clue.size())));
}

// Home matches neither branch: the typed text is dropped, and the stored entry and the grid keep
// what they had.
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
  // '4' gives slot 4; IsSlotKey has already limited the key to 1 to 6.
  model.CurrentSlot = slotKey[0] - '0';
  ShowSlotPrompt(console, model, slotKey);
  // EditEntryField takes the cursor position as its first cell, and the prompt has just moved the
  // cursor.
  console.Locate(kEntryRow, 7);
  const std::string typedWord =
      EditEntryField(console, model, model.SlotEntry[model.CurrentSlot], kWordLength);
  UseEntryResult(console, model, typedWord);
  BlankEntryRow(console);
  DrawKeyPanel(console, kF9LineControleren);
}

}  // namespace

void RunGameLoop(Console& console, PuzzleModel& model) {
  // An entry of full width that is all blank opens with the cursor in its first place, so an
  // untouched slot behaves as an empty field.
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
    // Esc is no command, so a declined abort also goes round for another key.
    if (IsCommand(key)) return key;
  }
}

}  // namespace rooster
