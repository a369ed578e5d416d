// Click to next question painted, on both practice screens, over whole
// 50-question runs on the shipped banks: the answers, the notices at the end
// of the questions, the uncertain questions again, and the change phase
// stepped through from end to end. The clock is the harness's ManualClock; a
// second passes between clicks, outside the timing.
//
// A sample starts at the input event and ends once the screen has painted
// the question: the click's posted events carry the update request, and a
// question whose text did not change is repainted by force. A notice is two
// samples: the click to the notice painted, and its OK to the next question
// painted.
//
// Offscreen at 1920 × 1080 unless QT_QPA_PLATFORM is set. Counters are over
// every click of every run: wall time p50_us, p99_us and max_us; the main
// thread's CPU time cpu_p50_us and cpu_p99_us; clicks per run; the share of
// samples that needed a forced repaint. The Review benchmarks time the review
// after such a run instead: "View Errors", then each "Next Question".
#include "grammar/Gramdata.h"
#include "platform/Random.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include "../Offscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>

#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace lq;

namespace {

constexpr int kQuestions = 50;
constexpr int kSecondsEach = 20;

// Wall time is what the learner waits; the main thread's CPU time is the
// work, which a loaded machine does not inflate.
struct Samples {
  std::vector<double> wall, cpu; // µs
  int forced = 0;
};

qint64 ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class PaintCount : public QObject {
public:
  int n = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      ++n;
    return false;
  }
};

// The buttons of one screen, by what they do.
struct ScreenButtons {
  std::function<QWidget*(int choice)> answer; // 0 .. choices - 1
  int choices;
  QWidget* uncertain;
  QWidget* next;     // the change phase's "Next Question" arrow
  QWidget* question; // what shows the question
};

class Driver {
public:
  Driver(lqtest::Harness& h, Form* screen, const ScreenButtons& b, Samples& samples)
      : h_(h), screen_(screen), b_(b), samples_(samples) {
    b_.question->installEventFilter(&paints_);
    // Mapped and exposed, as under a running event loop: until then an update
    // request paints nothing.
    exposed = QTest::qWaitForWindowExposed(screen_);
    screen_->repaint();
  }

  // One click, timed to the next question painted.
  bool Click(QWidget* button) {
    Begin();
    if (!lqtest::Click(button))
      return false;
    End();
    h_.clock.Advance(1000);
    return true;
  }

  // The next notice, answered with its OK inside its modal loop.
  void ExpectNotice(const QString& name) {
    h_.ExpectModal(name, [this](QWidget* notice) {
      notice->repaint();
      Record();
      Begin();
      lqtest::Dismiss(notice);
    });
  }

  bool exposed = false;

private:
  void Begin() {
    paintsBefore_ = paints_.n;
    watch_.start();
    cpuStart_ = ThreadCpuNs();
  }
  void Record() {
    samples_.wall.push_back(watch_.nsecsElapsed() / 1e3);
    samples_.cpu.push_back((ThreadCpuNs() - cpuStart_) / 1e3);
  }
  void End() {
    if (paints_.n == paintsBefore_) {
      screen_->repaint();
      ++samples_.forced;
    }
    Record();
  }

  lqtest::Harness& h_;
  Form* screen_;
  ScreenButtons b_;
  Samples& samples_;
  PaintCount paints_;
  QElapsedTimer watch_;
  qint64 cpuStart_ = 0;
  int paintsBefore_ = 0;
};

// A whole run: every question answered, every tenth uncertain at first and
// answered when it comes back, then the change phase stepped through once.
bool WholeRun(lqtest::Harness& h, Form* screen, const ScreenButtons& b, quint32 seed, Samples& samples,
              QString& error) {
  Driver d(h, screen, b, samples);
  if (!d.exposed) {
    error = "the screen was never exposed";
    return false;
  }
  std::mt19937 pick(seed);
  int uncertain = 0;
  for (int q = 1; q <= kQuestions; ++q) {
    const bool maybe = q % 10 == 3;
    uncertain += maybe;
    if (q == kQuestions)
      d.ExpectNotice("Maybeform");
    if (!d.Click(maybe ? b.uncertain : b.answer(int(pick() % unsigned(b.choices))))) {
      error = QString("cannot answer question %1").arg(q);
      return false;
    }
  }
  for (int i = 1; i <= uncertain; ++i) {
    if (i == uncertain)
      d.ExpectNotice("AllAnsform");
    if (!d.Click(b.answer(int(pick() % unsigned(b.choices))))) {
      error = QString("cannot answer uncertain question %1").arg(i);
      return false;
    }
  }
  error = h.ModalFailures();
  if (!error.isEmpty())
    return false;
  for (int q = 1; q <= kQuestions; ++q)
    if (!d.Click(b.next)) {
      error = "cannot step in the change phase";
      return false;
    }
  return true;
}

// The review after a run: "View Errors", then every error stepped through
// with "Next Question", each click timed to `shown` painted.
bool Review(lqtest::Harness& h, Form* screen, QWidget* viewErrors, QWidget* next, QWidget* shown, int errors,
            Samples& samples, QString& error) {
  Driver d(h, screen, {{}, 0, nullptr, next, shown}, samples);
  if (!d.Click(viewErrors)) {
    error = "cannot open the review";
    return false;
  }
  for (int i = 1; i < errors; ++i)
    if (!d.Click(next)) {
      error = "cannot step in the review";
      return false;
    }
  return true;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  const size_t rank = size_t(std::ceil(q * double(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

void Report(benchmark::State& state, const Samples& s) {
  const double runs = double(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["p50_us"] = Percentile(s.wall, 0.50);
  state.counters["p99_us"] = Percentile(s.wall, 0.99);
  state.counters["max_us"] = Percentile(s.wall, 1.0);
  state.counters["cpu_p50_us"] = Percentile(s.cpu, 0.50);
  state.counters["cpu_p99_us"] = Percentile(s.cpu, 0.99);
  state.counters["clicks"] = double(s.wall.size()) / runs;
  state.counters["forced"] = s.wall.empty() ? 0 : double(s.forced) / double(s.wall.size());
}

template <class Launch>
void RunScreen(benchmark::State& state, Launch launch) {
  Samples samples;
  quint32 seed = 1;
  for (auto _ : state) {
    const size_t first = samples.wall.size();
    {
      lqtest::Harness h;
      FixRandomSeed(seed);
      QString error;
      const bool ok = launch(h, seed, samples, error);
      FixRandomSeed(std::nullopt);
      if (ok && !h.unexpectedModals.isEmpty())
        error = "unexpected " + h.unexpectedModals.join(',');
      if (!ok || !error.isEmpty()) {
        state.SkipWithError(qPrintable(error.isEmpty() ? QString("the run did not finish") : error));
        break;
      }
    }
    double total = 0;
    for (size_t i = first; i < samples.wall.size(); ++i)
      total += samples.wall[i];
    state.SetIterationTime(total / 1e6);
    ++seed;
  }
  Report(state, samples);
}

void BM_GrammarClick(benchmark::State& state) {
  RunScreen(state, [](lqtest::Harness& h, quint32 seed, Samples& samples, QString& error) {
    TGrammarSect* g = lqtest::LaunchGrammar(h, kQuestions, kSecondsEach);
    const ScreenButtons b{[g](int c) -> QWidget* { return c ? g->SpeedButton2 : g->SpeedButton1; }, 2,
                          g->SpeedButton3, g->SpinButton1Down, g->Label1};
    if (!WholeRun(h, g, b, seed, samples, error))
      return false;
    return lqtest::Click(g->Button1);
  });
}

void BM_VocabularyClick(benchmark::State& state) {
  const bool antonyms = state.range(0) != 0;
  RunScreen(state, [antonyms](lqtest::Harness& h, quint32 seed, Samples& samples, QString& error) {
    TVocab* v = lqtest::LaunchVocabulary(h, kQuestions, kSecondsEach, antonyms);
    QWidget* letters[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
    const ScreenButtons b{[letters](int c) { return letters[c]; }, 5, v->SpeedButton6, v->SpinButton1Down,
                          v->Label1};
    if (!WholeRun(h, v, b, seed, samples, error))
      return false;
    return lqtest::Click(v->Button1);
  });
}

// The review steps alone: the run's clicks are not counted.
void BM_GrammarReview(benchmark::State& state) {
  RunScreen(state, [](lqtest::Harness& h, quint32 seed, Samples& samples, QString& error) {
    TGrammarSect* g = lqtest::LaunchGrammar(h, kQuestions, kSecondsEach);
    const ScreenButtons b{[g](int c) -> QWidget* { return c ? g->SpeedButton2 : g->SpeedButton1; }, 2,
                          g->SpeedButton3, g->SpinButton1Down, g->Label1};
    Samples run;
    if (!WholeRun(h, g, b, seed, run, error) || !lqtest::Click(g->Button1))
      return false;
    return Review(h, g, g->Button3, g->SpinButton1Down, g->Label1, g->Edit6->text().toInt(), samples, error);
  });
}

void BM_VocabularyReview(benchmark::State& state) {
  const bool antonyms = state.range(0) != 0;
  RunScreen(state, [antonyms](lqtest::Harness& h, quint32 seed, Samples& samples, QString& error) {
    TVocab* v = lqtest::LaunchVocabulary(h, kQuestions, kSecondsEach, antonyms);
    QWidget* letters[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
    const ScreenButtons b{[letters](int c) { return letters[c]; }, 5, v->SpeedButton6, v->SpinButton1Down,
                          v->Label1};
    Samples run;
    if (!WholeRun(h, v, b, seed, run, error) || !lqtest::Click(v->Button1))
      return false;
    return Review(h, v, v->Button3, v->SpinButton1Down, v->Label7, v->Edit6->text().toInt(), samples, error);
  });
}

} // namespace

BENCHMARK(BM_GrammarReview)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VocabularyReview)->ArgName("antonyms")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrammarClick)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VocabularyClick)->ArgName("antonyms")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QTemporaryFile screens;
  lqbench::OffscreenUnlessChosen(screens);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
