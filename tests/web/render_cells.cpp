// Renders a screen given as numbers on standard input (2000 cells, then the
// cursor's row, column and visibility, then the blink and cursor phases, 1 for
// on) and writes the picture as 400 lines of 720 hexadecimal palette indices:
// the image the browser test compares the page's screenshot with.
#include <iostream>
#include <string>

#include "platform/pixels/vga_renderer.h"

int main() {
  namespace pixels = rooster::platform::pixels;
  rooster::platform::ScreenImage cells{};
  for (auto& cell : cells) {
    if (!(std::cin >> cell)) {
      std::cerr << "render_cells: expected 2000 cells\n";
      return 2;
    }
  }
  int row = 1, column = 1, visible = 0, blinkOn = 1, cursorOn = 1;
  std::cin >> row >> column >> visible >> blinkOn >> cursorOn;
  const rooster::platform::ScreenView view{cells, row, column, visible != 0};
  pixels::IndexedImage image;
  pixels::Render(view, {blinkOn != 0, cursorOn != 0}, image);
  std::string line(pixels::kImageWidth, '0');
  for (int y = 0; y < pixels::kImageHeight; ++y) {
    for (int x = 0; x < pixels::kImageWidth; ++x)
      line[x] = "0123456789abcdef"[image[y * pixels::kImageWidth + x] & 15];
    std::cout << line << '\n';
  }
  return 0;
}
