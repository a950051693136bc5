// The page's side of numbered puzzles and of the record of games, which
// puzzles.js keeps: the number shown beside the screen, the record's lines in
// the page's localStorage, the summary under the screen and the offer to
// share a solved puzzle. Plain text both ways. The page calls in only for
// what the shell exports to it (web_main.cpp).
#pragma once

#include <string>

namespace rooster::platform::web {

// Every line the page holds, as one text.
std::string PageRecordText();
// Appends one line (ending in a line feed); false when the page could not keep it.
bool PageAppendRecordLine(const std::string& line);
void PageShowSummary(const std::string& summary);
// Once per run at most: why the record could not be kept.
void PageShowRecordTrouble(const std::string& message);
// A game that ended: what the page may offer to share (never an answer).
void PageGameEnded(int puzzleNumber, bool solved, const std::string& shareText);
void PageShowPuzzleNumber(int puzzleNumber);
// The number the page's address asked for, 0 when it named none the program reads.
void PageAddressPuzzle(int puzzleNumber);

}  // namespace rooster::platform::web
