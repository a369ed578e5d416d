// A RealClock timer ticking at 1000 ms: where each tick lands against its
// deadline (start + k × interval). The longest run is 50 questions × 20 s, so
// the full case is 1000 ticks, about 17 minutes of real time; the 60-tick
// case is the quick look (--benchmark_filter=/60/). Not run by CI.
//   drift_ms       last tick against its deadline (the run's total drift)
//   worst_tick_ms  the tick furthest from its deadline, either way
//   worst_gap_ms   the gap between two ticks furthest from the interval
//   lost_ticks     ticks that came only after the next deadline had passed,
//                  so that a second went by without its tick
//   early_ticks    ticks before their deadline
#include "platform/Clock.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

static void BM_RealClockDrift(benchmark::State& state) {
  const int ticks = int(state.range(0));
  const int interval = int(state.range(1));
  for (auto _ : state) {
    QElapsedTimer wall;
    std::vector<qint64> at; // ns since the timer was started
    at.reserve(size_t(ticks));
    lq::Timer timer(nullptr, interval, false, [&] {
      at.push_back(wall.nsecsElapsed());
      if (int(at.size()) == ticks)
        QCoreApplication::quit();
    });
    wall.start();
    timer.SetEnabled(true);
    QCoreApplication::exec();
    timer.SetEnabled(false);

    double worst = 0, worstGap = 0;
    int lost = 0, early = 0;
    for (int k = 0; k < ticks; ++k) {
      const double late = at[size_t(k)] / 1e6 - double(k + 1) * interval;
      if (std::abs(late) > std::abs(worst))
        worst = late;
      lost += late >= interval;
      early += late < 0;
      const double gap = (at[size_t(k)] - (k ? at[size_t(k - 1)] : 0)) / 1e6 - interval;
      if (std::abs(gap) > std::abs(worstGap))
        worstGap = gap;
    }
    const qint64 last = at.back();
    state.SetIterationTime(last / 1e9);
    state.counters["drift_ms"] = last / 1e6 - double(ticks) * interval;
    state.counters["worst_tick_ms"] = worst;
    state.counters["worst_gap_ms"] = worstGap;
    state.counters["lost_ticks"] = lost;
    state.counters["early_ticks"] = early;
  }
}
BENCHMARK(BM_RealClockDrift)
    ->Args({60, 1000})
    ->Args({1000, 1000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
