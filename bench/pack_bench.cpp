// Checking question packs: the largest pack the reader takes, read to play it and read with the
// search for easy answers that --check and the page's checker add; the built-in questions over and
// over to 10,000, the pack the desktop's start is measured with (bench/sdl_figures.sh), read to
// play it; and one search on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/large_pack.h"
#include "packs/pack_reader.h"
#include "packs/pack_writer.h"
#include "packs/some_text_passes.h"
#include "questions/question_bank.h"

namespace {

void BM_ReadLargePack(benchmark::State& state) {
  const auto notes = static_cast<quelb::packs::PackNotes>(state.range(0));
  for (auto _ : state) {
    const quelb::packs::PackResult result =
        quelb::packs::ReadPack(quelb::bench_support::LargePack(), notes);
    if (!result.Good()) state.SkipWithError("the pack has problems");
    benchmark::DoNotOptimize(result.records.data());
  }
}
BENCHMARK(BM_ReadLargePack)
    ->ArgName("skipNotes")
    ->Arg(static_cast<int>(quelb::packs::PackNotes::kFind))
    ->Arg(static_cast<int>(quelb::packs::PackNotes::kSkip))
    ->Unit(benchmark::kMillisecond);

void BM_ReadBuiltInQuestionsOverAndOver(benchmark::State& state) {
  static const std::string kPack = [] {
    const auto builtIn = quelb::questions::BuiltInRecords();
    std::vector<quelb::questions::QuestionRecord> records;
    for (size_t i = 0; records.size() < quelb::packs::kPackMaxQuestions; ++i) {
      records.push_back(builtIn[i % (builtIn.size() - 1)]);  // the sentinel left out
    }
    return quelb::packs::ExportPack(records);
  }();
  for (auto _ : state) {
    const quelb::packs::PackResult result =
        quelb::packs::ReadPack(kPack, quelb::packs::PackNotes::kSkip);
    if (!result.Good()) state.SkipWithError("the pack has problems");
    benchmark::DoNotOptimize(result.records.data());
  }
}
BENCHMARK(BM_ReadBuiltInQuestionsOverAndOver)->Unit(benchmark::kMillisecond);

// Two answers of 20 characters that differ only in their last: the search walks every length.
void BM_CoverSearchOfLongAnswers(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        quelb::packs::SomeTextPassesOnly("PALAEONTOLOGIST ABCD", "PALAEONTOLOGIST ABCE"));
  }
}
BENCHMARK(BM_CoverSearchOfLongAnswers)->Unit(benchmark::kMicrosecond);

}  // namespace
