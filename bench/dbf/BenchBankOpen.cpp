// Opening the shipped banks as a run opens them, with everything it does at
// that moment: read, validate, index and, where the program checks its
// banks at open, the bank's check.
#include "services/DataDir.h"
#include "services/GrammarBank.h"
#include "vocabulary/WordBank.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>

namespace {

void UseShippedBanks() {
  static const bool set = [] {
    lq::SetDataDirectoryForTesting(QStringLiteral(LEXIQUANT_SHIPPED_DATA));
    // Nothing of the working directory: a bank there would be measured instead.
    return QDir::setCurrent(QDir::tempPath());
  }();
  benchmark::DoNotOptimize(set);
}

void BM_OpenGrammarBank(benchmark::State& state) {
  UseShippedBanks();
  for (auto _ : state) {
    lq::GrammarBank bank;
    bank.OpenSentenceBank();
    benchmark::DoNotOptimize(bank.Sentences().Active());
  }
}
BENCHMARK(BM_OpenGrammarBank)->Unit(benchmark::kMillisecond);

void BM_OpenWordList(benchmark::State& state) {
  UseShippedBanks();
  for (auto _ : state) {
    lq::WordBank list;
    list.Choose(state.range(0) ? "Ant" : "Syn");
    list.Open();
    benchmark::DoNotOptimize(list.Active());
  }
}
BENCHMARK(BM_OpenWordList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
