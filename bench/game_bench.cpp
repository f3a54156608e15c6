// Headless questions per second: the whole game, title and all, played by the scripted player
// answering every question right or wrong in turn, on the virtual clock.
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "tests/support/scripted_player.h"

namespace {

using namespace quelb;
using testing_support::Move;

void BM_HeadlessQuestions(benchmark::State& bench) {
  const int questions = static_cast<int>(bench.range(0));
  for (auto _ : bench) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    game::GameState state;
    testing_support::ScriptedPlayer player(platform, rt, state, [questions](int n) {
      if (n > questions) return Move::kStop;
      return n % 2 == 0 ? Move::kRight : Move::kWrong;
    });
    player.Play();
    benchmark::DoNotOptimize(state.answeredCount);
  }
  bench.SetItemsProcessed(bench.iterations() * questions);
}
BENCHMARK(BM_HeadlessQuestions)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
