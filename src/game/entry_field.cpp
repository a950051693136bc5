#include "game/entry_field.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "screen/abort_dialog.h"

namespace rooster {

namespace {

constexpr std::string_view kReveal = "?";

// The first key wipes a stored word only if it is a typed character; after it
// the field is blanked once before the next redraw.
enum class FirstKey { kAwaited, kJustRead, kPast };

struct EntryField {
  int row = 0;
  int column = 0;
  int maxLength = 0;
  std::string startText;
  std::string text;
  int cursorIndex = 1;  // 1-based place where the next character goes
  FirstKey firstKey = FirstKey::kAwaited;
  std::string key;

  int Length() const { return static_cast<int>(text.size()); }
  bool CharacterUnderCursor() const { return cursorIndex <= Length(); }
};

void UseFieldColours(Console& console) {
  console.SetColour(console.DisplayIsMonochrome() ? layout::kEntryFieldMonochrome
                                                  : layout::kEntryField);
}

// Only a-z: accented letters above 127 keep their code, and so does every
// other character, the scan code of an extended key included.
std::string UpperCase(std::string key) {
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

bool IsTypedCharacter(std::string_view key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32;
}

bool IsLeavingKey(std::string_view key) {
  return key == keys::kEnter || key == keys::kHome || key == kReveal;
}

// A stored five-character entry puts the cursor after it, even when it ends in blanks.
int StartingCursorIndex(std::string_view startText, int maxLength) {
  const int length = static_cast<int>(startText.size());
  if (length == maxLength && startText.find_first_not_of(' ') == std::string_view::npos) return 1;
  return std::min(length + 1, maxLength + 1);
}

void PrintBlanks(Console& console, const EntryField& field) {
  console.Locate(field.row, field.column);
  console.Print(std::string(static_cast<std::size_t>(field.maxLength), ' '));
}

void Open(Console& console, EntryField& field) {
  UseFieldColours(console);
  field.row = console.CursorRow();
  field.column = console.CursorColumn();
  field.text = field.startText;
  console.DiscardWaitingKeys();
  field.cursorIndex = StartingCursorIndex(field.startText, field.maxLength);
  PrintBlanks(console, field);
  field.key.clear();
  field.firstKey = FirstKey::kAwaited;
}

void Redraw(Console& console, EntryField& field) {
  if (field.key == keys::kBackspace && field.Length() < field.maxLength) {
    // the cell a removed character has vacated
    console.Locate(field.row, field.column + field.Length());
    console.Print(" ");
  }
  if (field.firstKey == FirstKey::kJustRead) PrintBlanks(console, field);
  console.Locate(field.row, field.column);
  console.Print(field.text);
  console.Locate(field.row, field.column + field.cursorIndex - 1);
  console.ShowCursor();
  if (field.firstKey == FirstKey::kJustRead) field.firstKey = FirstKey::kPast;
}

std::string ReadNextKey(Console& console) {
  std::string key;
  while (key.empty()) key = UpperCase(console.ReadKey());
  return key;
}

// Typing over a stored word replaces it rather than editing it.
void ServeFirstKey(EntryField& field) {
  if (field.firstKey != FirstKey::kAwaited ||
      static_cast<int>(field.startText.size()) != field.maxLength)
    return;
  if (IsTypedCharacter(field.key)) {
    field.text.clear();
    field.cursorIndex = 1;
  }
  field.firstKey = FirstKey::kJustRead;
}

void RemoveBeforeCursor(EntryField& field) {
  if (field.text.empty() || field.cursorIndex <= 1) return;
  field.text.erase(static_cast<std::size_t>(field.cursorIndex - 2), 1);
  --field.cursorIndex;
}

void InsertBlank(EntryField& field) {
  if (field.cursorIndex != 1 && !field.CharacterUnderCursor()) return;
  field.text.insert(static_cast<std::size_t>(field.cursorIndex - 1), 1, ' ');
  if (field.Length() > field.maxLength)
    field.text.resize(static_cast<std::size_t>(field.maxLength));
}

void TypeCharacter(EntryField& field) {
  if (field.cursorIndex > field.maxLength) return;
  if (field.CharacterUnderCursor())
    field.text[static_cast<std::size_t>(field.cursorIndex - 1)] = field.key[0];
  else
    field.text += field.key[0];
  ++field.cursorIndex;
}

// The rules are tried in this order because Right past the end becomes a typed
// blank and Del becomes Backspace, and the later rules see the changed key.
void ApplyKeyRules(EntryField& field) {
  std::string& key = field.key;
  if (key == keys::kLeft && field.cursorIndex > 1) --field.cursorIndex;
  if (key == keys::kBackspace) RemoveBeforeCursor(field);
  if (key == keys::kRight) {
    if (field.CharacterUnderCursor())
      ++field.cursorIndex;
    else
      key = " ";
  }
  if (key == keys::kEnd) field.cursorIndex = field.Length() + 1;
  if (key == keys::kDel && field.CharacterUnderCursor()) {
    ++field.cursorIndex;
    key = keys::kBackspace;
    RemoveBeforeCursor(field);
  }
  if (key == keys::kIns) InsertBlank(field);
  if (IsTypedCharacter(key) && key != kReveal) TypeCharacter(field);
}

void PlayRevealSweep(Console& console) {
  for (int frequency = 1000; frequency >= 100; frequency -= 50) console.Tone(frequency, 0.15);
}

void Leave(Console& console, PuzzleModel& model, EntryField& field) {
  if (field.Length() < field.maxLength)
    field.text.resize(static_cast<std::size_t>(field.maxLength), ' ');
  if (field.key == keys::kEnter) {
    model.EntryResult = kEntryEnter;
    console.Tone(700, 0.7);
  } else if (field.key == keys::kHome) {
    model.EntryResult = kEntryHome;
    console.Tone(1200, 0.7);
  } else {
    model.EntryResult = kEntryReveal;
    PlayRevealSweep(console);
  }
  console.Locate(field.row, field.column);
}

}  // namespace

std::string EditEntryField(Console& console, PuzzleModel& model, std::string_view startText,
                           int maxLength) {
  EntryField field;
  field.maxLength = maxLength;
  field.startText = startText;
  Open(console, field);
  while (!IsLeavingKey(field.key)) {
    // Declining the abort puts screen, cursor and colours back; the redraw shows the cursor again.
    if (field.key == keys::kEsc) ConfirmAbortGame(console);
    Redraw(console, field);
    field.key = ReadNextKey(console);
    console.Tone(100, 0.1);
    ServeFirstKey(field);
    ApplyKeyRules(field);
  }
  Leave(console, model, field);
  return field.text;
}

}  // namespace rooster
