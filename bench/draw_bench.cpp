// Flood fill and the DRAW language at the sizes the game meets: a whole empty screen and a figure.
#include <benchmark/benchmark.h>

#include "runtime/screen.h"
#include "title/title_sequence.h"

namespace {

using quelb::runtime::Screen;

// Fills all 640 x 480 pixels, alternating two colours so every run fills the whole screen again.
void BM_PaintWholeScreen(benchmark::State& state) {
  Screen screen;
  screen.SetGraphicsMode();
  int colour = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(screen.Paint(320, 240, colour, colour));
    colour = 3 - colour;
  }
  state.SetItemsProcessed(state.iterations() * quelb::runtime::kScreenWidth *
                          quelb::runtime::kScreenHeight);
}
BENCHMARK(BM_PaintWholeScreen)->Unit(benchmark::kMicrosecond);

// Draws the first title figure and fills its body, as the title sequence does.
void BM_DrawAndFillFigure(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.SetGraphicsMode();
    for (const auto script : quelb::title::kFirstFigureScripts) screen.Draw(script);
    benchmark::DoNotOptimize(screen.Paint(320, 260, 5));
  }
}
BENCHMARK(BM_DrawAndFillFigure)->Unit(benchmark::kMicrosecond);

}  // namespace
