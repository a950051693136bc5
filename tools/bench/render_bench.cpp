// How long the VGA renderer takes to draw a whole frame, and to turn it into
// the pixels a window or a canvas takes.
//
//   cmake --preset figures && cmake --build build/figures --target render_bench &&
//       build/figures/tools/bench/render_bench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/frontend.h"
#include "platform/pixels/cell_reader.h"
#include "platform/pixels/vga_renderer.h"

namespace {

using namespace rooster::platform;

// Every character in every colour, blinking ones among them, and the cursor.
ScreenImage BusyScreen() {
  ScreenImage cells;
  for (int i = 0; i < kScreenCells; ++i)
    cells[i] = MakeCell(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13));
  return cells;
}

void BM_RenderFrame(benchmark::State& state) {
  const ScreenImage cells = BusyScreen();
  pixels::IndexedImage image;
  bool phase = false;
  for (auto _ : state) {
    pixels::Render({cells, 12, 40, true}, {phase, phase}, image);
    phase = !phase;
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

// A frame drawn, then given the form a window (ARGB words) or a canvas (RGBA
// bytes) takes.
template <typename Pixel, void (*Convert)(const pixels::IndexedImage&, std::vector<Pixel>&)>
void BM_RenderFrameAndConvert(benchmark::State& state) {
  const ScreenImage cells = BusyScreen();
  pixels::IndexedImage image;
  std::vector<Pixel> converted;
  for (auto _ : state) {
    pixels::Render({cells, 12, 40, true}, {true, true}, image);
    Convert(image, converted);
    benchmark::DoNotOptimize(converted.data());
  }
}
BENCHMARK(BM_RenderFrameAndConvert<std::uint32_t, pixels::ToArgb>)
    ->Name("BM_RenderFrameToArgb")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameAndConvert<std::uint8_t, pixels::ToRgbaBytes>)
    ->Name("BM_RenderFrameToRgbaBytes")
    ->Unit(benchmark::kMicrosecond);

void BM_ReadCellsBack(benchmark::State& state) {
  pixels::IndexedImage image;
  pixels::Render({BusyScreen(), 1, 1, false}, {true, true}, image);
  for (auto _ : state) benchmark::DoNotOptimize(pixels::ReadCells(image).ok);
}
BENCHMARK(BM_ReadCellsBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
