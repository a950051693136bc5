#include "platform/web/web_puzzles.h"

#include <emscripten.h>

#include <vector>

namespace rooster::platform::web {

namespace {

// The page may lack puzzles.js (a copy of the site without it): then there is
// nothing to show and nothing kept, and the game goes on. (The bodies are
// stringified by the preprocessor, and clang-format, as the preprocessor,
// reads "===" as two tokens: "==" it is.)

EM_JS(int, JsRecordBytes, (), {
  if (typeof RoosterPuzzles == "undefined") return 0;
  return lengthBytesUTF8(RoosterPuzzles.recordText());
});

EM_JS(void, JsCopyRecord, (char* buffer, int size), {
  const text = typeof RoosterPuzzles == "undefined" ? "" : RoosterPuzzles.recordText();
  stringToUTF8(text, buffer, size);
});

EM_JS(int, JsAppendRecordLine, (const char* line), {
  if (typeof RoosterPuzzles == "undefined") return 0;
  return RoosterPuzzles.appendRecordLine(UTF8ToString(line)) ? 1 : 0;
});

EM_JS(void, JsShowSummary, (const char* summary), {
  if (typeof RoosterPuzzles != "undefined") RoosterPuzzles.showSummary(UTF8ToString(summary));
});

EM_JS(void, JsShowRecordTrouble, (const char* message), {
  if (typeof RoosterPuzzles != "undefined") RoosterPuzzles.showTrouble(UTF8ToString(message));
});

EM_JS(void, JsGameEnded, (int number, int solved, const char* shareText), {
  if (typeof RoosterPuzzles != "undefined")
    RoosterPuzzles.gameEnded(number, !!solved, UTF8ToString(shareText));
});

EM_JS(void, JsShowPuzzleNumber, (int number), {
  if (typeof RoosterPuzzles != "undefined") RoosterPuzzles.showNumber(number);
});

EM_JS(void, JsAddressPuzzle, (int number), {
  if (typeof RoosterPuzzles != "undefined") RoosterPuzzles.addressPuzzle(number);
});

}  // namespace

std::string PageRecordText() {
  const int bytes = JsRecordBytes();
  if (bytes <= 0) return "";
  std::vector<char> buffer(static_cast<std::size_t>(bytes) + 1);
  JsCopyRecord(buffer.data(), bytes + 1);
  return std::string(buffer.data(), static_cast<std::size_t>(bytes));
}

bool PageAppendRecordLine(const std::string& line) { return JsAppendRecordLine(line.c_str()) != 0; }

void PageShowSummary(const std::string& summary) { JsShowSummary(summary.c_str()); }

void PageShowRecordTrouble(const std::string& message) { JsShowRecordTrouble(message.c_str()); }

void PageGameEnded(int puzzleNumber, bool solved, const std::string& shareText) {
  JsGameEnded(puzzleNumber, solved ? 1 : 0, shareText.c_str());
}

void PageShowPuzzleNumber(int puzzleNumber) { JsShowPuzzleNumber(puzzleNumber); }

void PageAddressPuzzle(int puzzleNumber) { JsAddressPuzzle(puzzleNumber); }

}  // namespace rooster::platform::web
