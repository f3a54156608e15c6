// Headless questions per second: the whole game, title and all, played by a scripted player that
// answers every question right or wrong in turn, on the virtual clock; without and with a listener
// to the announcements.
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
    size_t announced_bytes = 0;
    if (bench.range(1) != 0) {
      rt.SetAnnouncementListener(
          [&](const runtime::Announcement& a) { announced_bytes += a.text.size(); });
    }
    testing_support::ScriptedPlayer player(platform, rt, state, [questions](int n) {
      if (n > questions) return Move::kStop;
      return n % 2 == 0 ? Move::kRight : Move::kWrong;
    });
    player.Play();
    benchmark::DoNotOptimize(state.answeredCount);
    benchmark::DoNotOptimize(announced_bytes);
  }
  bench.SetItemsProcessed(bench.iterations() * questions);
}
BENCHMARK(BM_HeadlessQuestions)
    ->ArgsProduct({{500}, {0, 1}})
    ->ArgNames({"questions", "listening"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
