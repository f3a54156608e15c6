// Headless questions per second: the whole game, title and all, played by a scripted player that
// answers every question right or wrong in turn, on the virtual clock; without and with a listener
// to the announcements. Beside it, its floor: a minimal headless loop that does for each question
// only what any question must (one line of text printed, one scripted key awaited and read).
#include <benchmark/benchmark.h>

#include <string>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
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

void BM_HeadlessFloor(benchmark::State& bench) {
  const int questions = static_cast<int>(bench.range(0));
  const std::string line(60, 'Q');
  for (auto _ : bench) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    rt.SetGraphicsMode();
    for (int n = 0; n < questions; ++n) {
      platform.Type(runtime::keys::Char('a'), 1'000'000);
      rt.MoveCursor(7, 10);
      rt.PrintText(line);
      rt.WaitForKey();
      benchmark::DoNotOptimize(rt.ReadKey());
    }
  }
  bench.SetItemsProcessed(bench.iterations() * questions);
}
BENCHMARK(BM_HeadlessFloor)->Arg(500)->ArgName("questions")->Unit(benchmark::kMillisecond);

}  // namespace
