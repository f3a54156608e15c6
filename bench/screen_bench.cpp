// Converting the whole framebuffer through the palette, as a backend does for every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/screen.h"

static void BM_FrameToArgb(benchmark::State& state) {
  quelb::runtime::Screen screen;
  for (int y = 0; y < quelb::runtime::kScreenHeight; ++y) {
    for (int x = 0; x < quelb::runtime::kScreenWidth; ++x) screen.Plot(x, y, (x ^ y) & 15);
  }
  std::vector<uint32_t> argb(static_cast<size_t>(quelb::runtime::kScreenWidth) *
                             quelb::runtime::kScreenHeight);
  for (auto _ : state) {
    screen.ToArgb(argb);
    benchmark::DoNotOptimize(argb.data());
  }
}
BENCHMARK(BM_FrameToArgb)->Unit(benchmark::kMicrosecond);
