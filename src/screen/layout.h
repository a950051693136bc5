// Where the boxes of the 80 x 25 screens lie and which colours paint each of
// them, by name: the game draws by this layout, and a front end that reads the
// screen to the player finds the boxes by it. It builds on nothing but the
// language, so that any front end may include it.
#pragma once

namespace rooster {

// Foreground 0-15 (16-31 blinking) on background 0-7.
struct ColourPair {
  int foreground = 7;
  int background = 0;
};

// A rectangle of cells, 1-based: rows top to Bottom(), columns left to Right().
struct ScreenBox {
  int top = 1;
  int left = 1;
  int width = 1;
  int height = 1;
  constexpr int Bottom() const { return top + height - 1; }
  constexpr int Right() const { return left + width - 1; }
};

namespace layout {

// The pairs 1-7 of the colour scheme start-up fixes, by what they paint.
inline constexpr int kBoxesPair = 1;  // the entry window and the side boxes
inline constexpr int kMessagePair = 1;
inline constexpr int kGridPair = 3;
inline constexpr int kCluePair = 7;
inline constexpr int kPanelPair = 3;  // inside the title screen's frame: banner, menu, texts
inline constexpr int kTitleFramePair = 1;
inline constexpr int kInstructionBarPair = 7;
inline constexpr int kAbortDialogPair = 4;

// Colours that stay the same whatever the colour scheme.
inline constexpr ColourPair kPlain{7, 0};
inline constexpr ColourPair kHidden{0, 0};  // start-up's first clear screen
inline constexpr ColourPair kBright{15, 0};
inline constexpr ColourPair kInverse{0, 7};
// A screen about to be drawn is cleared in these, and so are the waiting
// messages, the slot numbers, the title's caption and a monochrome title frame.
inline constexpr ColourPair kClearedScreen = kBright;
inline constexpr ColourPair kWaitingText = kBright;
inline constexpr ColourPair kSlotNumbers = kBright;
inline constexpr ColourPair kCaption = kBright;
inline constexpr ColourPair kMonochromeTitleFrame = kBright;
// A typed word is dark on light; a revealed one the other way round. On a
// monochrome display both are turned about.
inline constexpr ColourPair kEntryField = kInverse;
inline constexpr ColourPair kEntryFieldMonochrome = kBright;
inline constexpr ColourPair kRevealedWord = kBright;
inline constexpr ColourPair kRevealedWordMonochrome = kInverse;

// The game screen.
namespace game {

// The clue box: its frame, and the list inside it, one row per slot, each a
// number label and the clue padded to one width.
inline constexpr ScreenBox kClueFrame{1, 5, 46, 8};
inline constexpr ScreenBox kClueList{2, 7, 41, 6};
inline constexpr int kClueLabelWidth = 4;  // " 1. "
inline constexpr int kClueWidth = kClueList.width - kClueLabelWidth;
constexpr int ClueRow(int slot) { return kClueList.top + slot - 1; }

// The grid's frame, and its 5 x 5 letter cells: grid row r and column c (1-5)
// lie at CellRow(r), CellColumn(c), with a frame line or column between two.
inline constexpr ScreenBox kGridFrame{11, 27, 21, 11};
inline constexpr int kFirstCellRow = 12;
inline constexpr int kFirstCellColumn = 29;
inline constexpr int kCellRowStep = 2;
inline constexpr int kCellColumnStep = 4;
constexpr int CellRow(int gridRow) { return kFirstCellRow + (gridRow - 1) * kCellRowStep; }
constexpr int CellColumn(int gridColumn) {
  return kFirstCellColumn + (gridColumn - 1) * kCellColumnStep;
}
// The down slots' numbers stand a cell above the grid, the across slots' a
// cell to its left.
inline constexpr int kDownNumbersRow = CellRow(0);
inline constexpr int kAcrossNumbersColumn = CellColumn(0);

// The entry window along the bottom. While a word is edited its row holds the
// entry field and, after it, the slot's number and clue padded to one width.
inline constexpr ScreenBox kEntryWindow{23, 5, 72, 3};
inline constexpr ScreenBox kEntryRow{24, 7, 48, 1};
inline constexpr ScreenBox kEntryField{24, 7, 5, 1};
inline constexpr int kSlotPromptColumn = 17;
inline constexpr int kSlotPromptClueWidth = 34;

// The four boxes on the right, each a frame of kSideBoxWidth columns.
inline constexpr int kSideBoxColumn = 52;
inline constexpr int kSideBoxWidth = 25;
inline constexpr ScreenBox kTitleBox{1, kSideBoxColumn, kSideBoxWidth, 3};
inline constexpr ScreenBox kPenaltyBox{5, kSideBoxColumn, kSideBoxWidth, 4};
inline constexpr ScreenBox kMessageBox{10, kSideBoxColumn, kSideBoxWidth, 4};
inline constexpr ScreenBox kKeyBox{15, kSideBoxColumn, kSideBoxWidth, 7};
// What changes inside them: the penalty total, the two message lines, and the
// key box's inside, whose help lines start a column in.
inline constexpr ScreenBox kPenaltyTotal{7, 60, 5, 1};
inline constexpr ScreenBox kMessage{11, 54, 22, 2};
inline constexpr ScreenBox kKeyBoxInside{16, 53, 23, 5};
inline constexpr int kKeyHelpColumn = 54;

}  // namespace game

// The screen after a solved game: the title screen with three lines on it.
namespace solved {
inline constexpr int kMessageRow = 15;
inline constexpr int kMessageColumn = 15;
inline constexpr int kTotalRow = 17;
inline constexpr int kPromptRow = 20;
inline constexpr int kTotalColumn = 32;  // and the prompt's
}  // namespace solved

// The question whether to abort, drawn over whatever screen is showing.
inline constexpr ScreenBox kAbortDialog{11, 27, 26, 5};

}  // namespace layout

}  // namespace rooster
