// rooster in a web browser: the game on the page's canvas until the player
// ends it, after which the page keeps the black screen and offers a new start.
// The page may pass "--puzzle N" (from its address) for the first game; every
// game that ends goes into the page's record, and the summary under the
// screen is made from that record here, as `rooster --results` makes it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/web/web_puzzles.h"
#include "platform/web/web_session.h"
#include "record/calendar.h"
#include "record/record.h"
#include "screen/console.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/puzzle_sheet.h"
#include "shell/recorder.h"

namespace {

namespace web = rooster::platform::web;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

void ShowSummary() {
  const rooster::ReadRecord record = rooster::ParseRecord(web::PageRecordText());
  std::string summary = rooster::Summary(record.games, Now());
  if (record.skippedCount > 0)
    summary += rooster::SkippedLinesNote(record, "in de opslag van de pagina") + "\n";
  web::PageShowSummary(summary);
}

// The page's storage as the recorder's sink.
struct PageRecordSink : rooster::RecordSink {
  std::optional<std::string> Keep(const std::string& line) override {
    if (web::PageAppendRecordLine(line)) return std::nullopt;
    return "deze browser staat de pagina geen opslag toe";
  }
};

// A page that cannot keep the record says so once and the game goes on.
void GameEnded(rooster::Recorder& recorder, const rooster::GameResult& result) {
  if (recorder.GameEnded(result)) web::PageShowRecordTrouble(*recorder.Trouble());
  web::PageGameEnded(
      result.puzzleNumber, result.solved,
      result.puzzleNumber != rooster::kRandomPuzzle ? rooster::ShareText(result) : "");
  ShowSummary();
}

}  // namespace

// What the page asks of the program, so that the calendar and the sheet for
// paper are the desktop program's own; exported by the link.
extern "C" {

int rooster_puzzle_of_the_day(double unixSeconds) {
  return rooster::PuzzleOfTheDay(
             rooster::AmsterdamTime(static_cast<std::int64_t>(unixSeconds)).date)
      .value_or(0);
}

// The caller frees the text with the program's free().
char* rooster_puzzle_sheet(int puzzleNumber) {
  if (!rooster::ParsePuzzleNumber(std::to_string(puzzleNumber))) return nullptr;
  const std::string sheet = rooster::PuzzleSheet(puzzleNumber, std::nullopt);
  char* text = static_cast<char*>(std::malloc(sheet.size() + 1));
  if (text) std::memcpy(text, sheet.c_str(), sheet.size() + 1);
  return text;
}
}

int main(int argc, char** argv) {
  web::WebSession session;
  PageRecordSink storage;
  rooster::Recorder recorder(storage, Now);
  rooster::RunOptions run;
  // The page passes only the puzzle of its address; one it cannot read is a random game.
  const rooster::CommandLine line =
      rooster::ParseCommandLine(rooster::ArgumentsOf(argc, argv), Now());
  run.firstPuzzle = line.exitNow ? rooster::kRandomPuzzle : line.firstPuzzle;
  if (argc > 1) web::PageAddressPuzzle(run.firstPuzzle);
  run.gameStarted = [&recorder] { recorder.GameStarted(); };
  run.gameEnded = [&recorder](const rooster::GameResult& result) { GameEnded(recorder, result); };
  try {
    ShowSummary();
    rooster::Console console(session.frontend, session.clock, session.tones);
    rooster::RunProgram(console, run);
    session.Ended();
  } catch (const rooster::platform::ProgramInterrupted&) {
    session.Ended();
  } catch (const std::exception& failure) {
    session.Failed(std::string("programmafout: ") + failure.what());
  } catch (...) {
    session.Failed("programmafout");
  }
  return 0;
}
