// rooster in a web browser: the game on the page's canvas until the player
// ends it, after which the page keeps the black screen and offers a new start.
// The page may pass "--puzzle N" (from its address) for the first game; every
// game that ends goes into the page's record, and the summary under the
// screen is made from that record here, as `rooster --results` makes it.
#include <cstdint>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/web/web_puzzles.h"
#include "platform/web/web_session.h"
#include "record/record.h"
#include "screen/console.h"
#include "shell/program.h"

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

// A page that cannot keep the record says so once and the game goes on.
struct PageRecorder {
  bool troubleShown = false;
  std::int64_t startedAt = 0;

  void GameEnded(const rooster::GameResult& result) {
    const rooster::RecordedGame game{Now(), result, startedAt};
    if (!web::PageAppendRecordLine(rooster::RecordLine(game)) && !troubleShown) {
      troubleShown = true;
      web::PageShowRecordTrouble(
          "De uitslag kon niet bewaard worden: deze browser staat de pagina geen opslag toe.");
    }
    web::PageGameEnded(
        result.puzzleNumber, result.solved,
        result.puzzleNumber != rooster::kRandomPuzzle ? rooster::ShareText(result) : "");
    ShowSummary();
  }
};

int FirstPuzzle(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--puzzle")
      if (const std::optional<int> number = rooster::ParsePuzzleNumber(argv[i + 1])) return *number;
  return rooster::kRandomPuzzle;
}

}  // namespace

int main(int argc, char** argv) {
  web::WebSession session;
  PageRecorder recorder;
  rooster::RunOptions run;
  run.firstPuzzle = FirstPuzzle(argc, argv);
  run.gameStarted = [&recorder] { recorder.startedAt = Now(); };
  run.gameEnded = [&recorder](const rooster::GameResult& result) { recorder.GameEnded(result); };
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
