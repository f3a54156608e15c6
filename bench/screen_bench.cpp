// Converting the framebuffer through the palette, as a backend does for every frame: the whole
// frame, and the rows a frame of the typed-out question changes (one text row, 16 pixel rows).
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/screen.h"

namespace {

using quelb::runtime::kScreenHeight;
using quelb::runtime::kScreenWidth;

quelb::runtime::Screen PatternedScreen() {
  quelb::runtime::Screen screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) screen.Plot(x, y, (x ^ y) & 15);
  }
  return screen;
}

void BM_FrameToArgb(benchmark::State& state) {
  const quelb::runtime::Screen screen = PatternedScreen();
  std::vector<uint32_t> argb(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    screen.ToArgb(argb);
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_FrameToArgb)->Unit(benchmark::kMicrosecond);

// What a backend converts for one frame of typing out: the rows the screen marked as changed.
void BM_TypingFrameChangedRowsToArgb(benchmark::State& state) {
  quelb::runtime::Screen screen = PatternedScreen();
  std::vector<uint32_t> argb(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  char next = 'A';
  for (auto _ : state) {
    screen.ClearChanged();
    screen.MoveCursor(7, 40);
    screen.PrintText(std::string_view(&next, 1));
    next = next == 'Z' ? 'A' : static_cast<char>(next + 1);
    screen.Changed().ForEachRun([&](int top, int bottom) { screen.ToArgb(argb, top, bottom); });
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_TypingFrameChangedRowsToArgb)->Unit(benchmark::kMicrosecond);

}  // namespace
