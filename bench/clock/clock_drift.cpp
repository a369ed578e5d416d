// A RealClock timer of 1000 ms over 60 ticks: how far the last tick lands
// from 60 s, and the worst single tick. Runs one minute of real time.
#include "platform/Clock.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

static void BM_RealClockDrift(benchmark::State& state) {
  const int ticks = int(state.range(0));
  const int interval = int(state.range(1));
  for (auto _ : state) {
    QElapsedTimer wall;
    int seen = 0;
    double worst = 0;
    qint64 last = 0;
    lq::Timer timer(nullptr, interval, false, [&] {
      ++seen;
      last = wall.nsecsElapsed();
      worst = std::max(worst, std::abs(last / 1e6 - double(seen) * interval));
      if (seen == ticks)
        QCoreApplication::quit();
    });
    wall.start();
    timer.SetEnabled(true);
    QCoreApplication::exec();
    timer.SetEnabled(false);
    const double drift = last / 1e6 - double(ticks) * interval;
    state.SetIterationTime(last / 1e9);
    state.counters["drift_ms"] = drift;
    state.counters["worst_tick_ms"] = worst;
  }
}
BENCHMARK(BM_RealClockDrift)->Args({60, 1000})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
