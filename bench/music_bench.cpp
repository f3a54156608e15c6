// Synthesising one pass of the background tune at 48 kHz, as the audio callback does, and skipping
// through it as the runtime does when nothing listens. "x_real_time" is seconds of music per
// second.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/game.h"
#include "runtime/music.h"
#include "runtime/timing.h"

namespace {

using quelb::runtime::MusicEntry;
using quelb::runtime::MusicPlayer;

constexpr int kRate = 48000;
constexpr size_t kCallbackFrames = 1024;

std::vector<MusicEntry> TunePass() {
  quelb::runtime::PlayState state;
  return quelb::runtime::ParsePlay(quelb::game::kTuneScript, state);
}

int64_t PassFrames(const std::vector<MusicEntry>& pass) {
  int64_t units = 0;
  for (const MusicEntry& e : pass) units += e.soundUnits + e.silentUnits;
  return quelb::runtime::MusicUnitsToSamples(units, kRate);
}

void BM_RenderTunePass(benchmark::State& state) {
  const std::vector<MusicEntry> pass = TunePass();
  const int64_t frames = PassFrames(pass);
  std::vector<int16_t> buffer(kCallbackFrames);
  for (auto _ : state) {
    MusicPlayer player(kRate);
    player.TryEnqueueMany(pass);
    for (int64_t done = 0; done < frames; done += kCallbackFrames) {
      player.Render(buffer);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  const double musicSeconds = static_cast<double>(frames) / kRate;
  state.counters["x_real_time"] = benchmark::Counter(
      musicSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderTunePass)->Unit(benchmark::kMillisecond);

void BM_SkipTunePass(benchmark::State& state) {
  const std::vector<MusicEntry> pass = TunePass();
  const int64_t frames = PassFrames(pass);
  for (auto _ : state) {
    MusicPlayer player(kRate);
    player.TryEnqueueMany(pass);
    // The runtime advances by the clock in small steps; 800 frames is about one 60 Hz frame.
    for (int64_t done = 0; done < frames; done += 800) player.Skip(800);
    benchmark::DoNotOptimize(player.FramesPlayed());
  }
  const double musicSeconds = static_cast<double>(frames) / kRate;
  state.counters["x_real_time"] = benchmark::Counter(
      musicSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkipTunePass)->Unit(benchmark::kMicrosecond);

}  // namespace
