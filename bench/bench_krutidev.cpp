// Cost of handing out a Hindi label: the table lookup plus the full KrutiDev conversion,
// which runs again on every call.
#include <benchmark/benchmark.h>

#include <string>

#include "game/localization/LanguageManager.h"

namespace {

void BM_HindiWord(benchmark::State& state) {
  const LanguageManager words;
  const int word = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string label = words.returnConvLanguage(1, word);
    benchmark::DoNotOptimize(label);
  }
}
BENCHMARK(BM_HindiWord)->DenseRange(0, LanguageManager::kWords - 1);

// One relabelling of every Hindi word; "per_word" is the time of one word.
void BM_AllHindiWords(benchmark::State& state) {
  const LanguageManager words;
  for (auto _ : state) {
    for (int k = 0; k < LanguageManager::kWords; ++k) {
      std::string label = words.returnConvLanguage(1, k);
      benchmark::DoNotOptimize(label);
    }
  }
  state.counters["per_word"] = benchmark::Counter(
      LanguageManager::kWords, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AllHindiWords);

}  // namespace

BENCHMARK_MAIN();
