// Headless questions per second: the whole game, title and all, played by a scripted player that
// answers every question right or wrong in turn, on the virtual clock; without and with a listener
// to the announcements.
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"

namespace {

using namespace quelb;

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
    platform.SetPlayer([&](runtime::HeadlessPlatform& p) {
      if (state.questionNumber == 0) {
        p.Type(runtime::keys::Char(' '));
        return true;
      }
      if (state.questionNumber > questions) return false;
      const bool right = state.questionNumber % 2 == 0;
      if (state.kind == 0) {
        p.Type(right ? std::string_view(state.answer1) : std::string_view("#"));
        p.Type(runtime::keys::Enter());
      } else {
        const int option = right ? state.kind : state.kind % 3 + 1;
        p.Type(runtime::keys::Char(static_cast<char>('a' + option - 1)));
      }
      return true;
    });
    try {
      game::RunGame(rt, state);
    } catch (const runtime::ScriptEnded&) {
    }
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
