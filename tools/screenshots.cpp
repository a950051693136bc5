// Draws the README's screenshots and the icons (desktop and web page) through the VGA
// renderer, from real games on fixed seeds:
//   rooster_screenshots <screenshot directory> <icon directory>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/play_game.h"
#include "platform/keys.h"
#include "platform/pixels/png_writer.h"
#include "platform/pixels/vga_renderer.h"
#include "puzzle/puzzle_model.h"
#include "screen/title_screen.h"
#include "support/test_console.h"
#include "words/word_list.h"

namespace rooster {
namespace {

namespace pixels = platform::pixels;
using platform::CellAttribute;
using platform::kScreenColumns;
using platform::MakeCell;
using testing::ScriptedFrontend;
using testing::TestConsole;

// The clock reading the generator seeds itself from.
constexpr double kSeed = 9 * 3600 + 17.0;

// A copy of the cells and cursor taken at one moment, so a picture can be drawn after the console
// has moved on. The defaults hide the cursor, which SaveIcons relies on for its own image.
struct Shot {
  ScreenImage cells{};
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
};

Shot Take(const Console& console) {
  Shot shot;
  console.ReadScreenCells(shot.cells);
  shot.cursorRow = console.CursorRow();
  shot.cursorColumn = console.CursorColumn();
  shot.cursorVisible = console.CursorVisible();
  return shot;
}

pixels::IndexedImage Draw(const Shot& shot) {
  pixels::IndexedImage image;
  pixels::Render({shot.cells, shot.cursorRow, shot.cursorColumn, shot.cursorVisible}, {true, true},
                 image);
  return image;
}

const std::vector<std::uint32_t> kPalette(pixels::kPalette.begin(), pixels::kPalette.end());

void Save(const std::string& path, int width, int height, const pixels::IndexedImage& image) {
  if (!pixels::WriteBinaryFile(path, pixels::EncodeIndexedPng(width, height, image, kPalette)))
    throw std::runtime_error("cannot write " + path);
  std::printf("wrote %s\n", path.c_str());
}

// Thrown from the poll callback to leave PlayOneGame once both shots are taken. It does not derive
// from std::exception, so the handler in main would not take it; Play has to catch it.
struct Finished {};

// A game played by script: a few answers typed (one with a wrong letter),
// another half typed, then completed and checked with F9.
struct ScriptedGame {
  TestConsole t;
  PuzzleModel model;
  std::unique_ptr<Dictionary> dictionary = std::make_unique<Dictionary>();
  // 0 until the game screen shows, 1 once the first answers are queued, 2 once the rest of word 6
  // and F9 are queued.
  int stage = 0;
  int idlePolls = 0;
  Shot inProgress;
  Shot check;

  // The 25 counts screen columns; the literal is longer in bytes, because each border character
  // takes several in UTF-8.
  bool GameScreenShown() const { return t.RowText(6, 52, 25) == "║     Strafpunten :     ║"; }

  // Queues the slot number as one script entry, then an entry per letter. Without Enter the word
  // is left unfinished in its field.
  void Type(ScriptedFrontend& frontend, int slot, std::string_view word, bool enter) {
    frontend.script.push_back(std::to_string(slot));
    for (const char letter : word) frontend.script.emplace_back(1, letter);
    if (enter) frontend.script.emplace_back(keys::kEnter);
  }

  // Runs inside PlayOneGame at each poll and moves the script on by stage: queue the answers, wait
  // until they are used up, take a shot, queue the rest, wait again, take the second shot and
  // throw.
  void OnPoll(ScriptedFrontend& frontend) {
    if (stage == 0) {
      if (!GameScreenShown()) return;
      stage = 1;
      std::string wrong(model.SolutionWord[2]);
      // E replaces the fourth letter, or A where that letter is already E, so the word is sure to
      // differ from the solution. The change is made to a copy; the model keeps its answer.
      wrong[3] = wrong[3] == 'E' ? 'A' : 'E';
      Type(frontend, 1, model.SolutionWord[1], true);
      Type(frontend, 4, model.SolutionWord[4], true);
      Type(frontend, 2, wrong, true);
      Type(frontend, 6, model.SolutionWord[6].substr(0, 3), false);
      return;
    }
    // The program waits for a key with the script used up: the screen is final.
    if (!frontend.script.empty() || !frontend.waiting.empty()) {
      idlePolls = 0;
      return;
    }
    // Four idle polls in a row return here and the fifth goes on; a key still queued in between
    // starts the count again.
    if (++idlePolls < 5) return;
    idlePolls = 0;
    if (stage == 1) {
      inProgress = Take(t.console);
      for (const char letter : model.SolutionWord[6].substr(3))
        frontend.script.emplace_back(1, letter);
      frontend.script.emplace_back(keys::kEnter);
      frontend.script.emplace_back(keys::kF9);
      stage = 2;
    } else {
      check = Take(t.console);
      throw Finished{};
    }
  }

  // The tables, word list, clock and callback must be ready before PlayOneGame, which returns
  // control here through Finished. An ordinary return means the second shot was never taken, so it
  // counts as an error.
  void Play() {
    InitialisePuzzleTables(model);
    dictionary->WordCount = kDictionaryEntries;
    LoadWordList(*dictionary);
    t.clock.now = kSeed;
    t.frontend.onPoll = [this](ScriptedFrontend& frontend) { OnPoll(frontend); };
    try {
      PlayOneGame(t.console, *dictionary, model);
    } catch (const Finished&) {
      return;
    }
    throw std::runtime_error("the scripted game ended before its check was shown");
  }
};

// The icon: a corner of the game's own grid, three cells by three around a
// black square, with words in its letters, drawn by the renderer and set on a
// transparent square.
void SaveIcons(const Shot& game, const std::string& directory) {
  constexpr int kRows[] = {11, 12, 13, 14, 15, 16, 21};
  // Three cells of four columns and a closing line make 13 columns; three of two rows and a line
  // make 7. The last entries jump to column 47 and row 21, so the icon closes with those instead
  // of 39 and 17.
  constexpr int kColumns[] = {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 47};
  constexpr const char* kLetters[] = {"KAT", "O A", "MAK"};  // kat, kom, tak, mak
  constexpr int kWidth = 13 * pixels::kCellWidth;
  constexpr int kHeight = 7 * pixels::kCellHeight;
  Shot icon;
  icon.cells.fill(MakeCell(' ', 0x00));
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 13; ++c) {
      // Screen positions count from 1 and the array from 0: row 11, column 27 is index 10 *
      // kScreenColumns + 26.
      std::uint16_t cell = game.cells[(kRows[r] - 1) * kScreenColumns + kColumns[c] - 1];
      // The middle of each cell. At r = 3, c = 6 the letter is kLetters[1][1], a space, so the
      // black square keeps its own cell; elsewhere the letter changes but the game's colours stay.
      if (r % 2 == 1 && c % 4 == 2) {
        const char letter = kLetters[r / 2][c / 4];
        if (letter != ' ') cell = MakeCell(static_cast<std::uint8_t>(letter), CellAttribute(cell));
      }
      icon.cells[r * kScreenColumns + c] = cell;
    }
  }
  const pixels::IndexedImage image = Draw(icon);

  // The grid on a transparent square as wide as it is.
  constexpr int kSide = kWidth;
  // Needs a grid at least as wide as it is high. The rows above and below it keep alpha 0.
  constexpr int kTop = (kSide - kHeight) / 2;
  std::vector<std::uint8_t> square(kSide * kSide * 4, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t rgb = pixels::kPalette[image[y * pixels::kImageWidth + x]];
      std::uint8_t* p = &square[((kTop + y) * kSide + x) * 4];
      p[0] = rgb >> 16, p[1] = (rgb >> 8) & 0xFF, p[2] = rgb & 0xFF, p[3] = 0xFF;
    }

  for (const int size : {48, 128, 192, 256, 512}) {
    std::vector<std::uint8_t> out(size * size * 4, 0);
    // Whole-number division, so 0 means the icon is smaller than the grid. Were kSide 117, size
    // 256 would give scale 2 and a margin of (256 - 234) / 2 = 11.
    const int scale = size / kSide;
    if (scale >= 1) {
      // Whole VGA pixels, centred: as sharp as the screen.
      const int margin = (size - kSide * scale) / 2;
      for (int y = 0; y < kSide * scale; ++y)
        for (int x = 0; x < kSide * scale; ++x)
          for (int k = 0; k < 4; ++k)
            out[((margin + y) * size + margin + x) * 4 + k] =
                square[((y / scale) * kSide + x / scale) * 4 + k];
    } else {
      // Smaller than the grid: each pixel the average of the area it covers.
      constexpr int kSamples = 8;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          double sum[4] = {0, 0, 0, 0};
          for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
              // Steps of an eighth of an output pixel, mapped to the square and rounded down; the
              // last sample still falls below kSide.
              const int fx = ((x * kSamples + sx) * kSide) / (size * kSamples);
              const int fy = ((y * kSamples + sy) * kSide) / (size * kSamples);
              const std::uint8_t* p = &square[(fy * kSide + fx) * 4];
              const double alpha = p[3] / 255.0;
              // Colours are weighted by alpha, so transparent black does not darken the edges.
              // With 32 of 64 samples opaque at red 255, red stays 255 and alpha becomes 128.
              for (int k = 0; k < 3; ++k) sum[k] += p[k] * alpha;
              sum[3] += alpha;
            }
          std::uint8_t* o = &out[(y * size + x) * 4];
          if (sum[3] > 0)
            for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(sum[k] / sum[3] + 0.5);
          o[3] = static_cast<std::uint8_t>(255.0 * sum[3] / (kSamples * kSamples) + 0.5);
        }
    }
    const std::string path = directory + "/rooster-" + std::to_string(size) + ".png";
    if (!pixels::WriteBinaryFile(path, pixels::EncodeRgbaPng(size, size, out)))
      throw std::runtime_error("cannot write " + path);
    std::printf("wrote %s\n", path.c_str());
  }
}

// The icons are cut from the shot taken before F9, so the marks of the check cannot appear in
// them. Failures to write travel up as exceptions to main, which turns them into status 1.
int Main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <screenshot directory> <icon directory>\n", argv[0]);
    return 2;
  }
  const std::string shots = argv[1];
  TestConsole title;
  DrawTitleScreen(title.console);
  Save(shots + "/screenshot-title.png", pixels::kImageWidth, pixels::kImageHeight,
       Draw(Take(title.console)));

  ScriptedGame game;
  game.Play();
  Save(shots + "/screenshot-game.png", pixels::kImageWidth, pixels::kImageHeight,
       Draw(game.inProgress));
  Save(shots + "/screenshot-check.png", pixels::kImageWidth, pixels::kImageHeight,
       Draw(game.check));
  SaveIcons(game.inProgress, argv[2]);
  return 0;
}

}  // namespace
}  // namespace rooster

int main(int argc, char** argv) {
  try {
    return rooster::Main(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rooster_screenshots: %s\n", error.what());
    return 1;
  }
}
