/*
 * Drives Timer ticks from real time or from a clock moved by hand. Both clocks keep a map of
 * running timers; each due run has its next deadline set first and then goes through Deliver to
 * Timer::Tick. Because a tick may stop or restart timers, its own included, no map iterator is
 * used after a delivery.
 */
#include "platform/Clock.h"

#include "platform/Timer.h"

#include <QCoreApplication>
#include <QTimer>

namespace lq {

Clock::~Clock() = default;

namespace {
Clock* installed = nullptr;
} // namespace

Clock& Clock::Current() {
  if (installed)
    return *installed;
  static RealClock* real = new RealClock; // lives as long as the process; timers may outlive main()
  return *real;
}

void Clock::SetCurrent(Clock* c) { installed = c; }

void Clock::Deliver(Timer* t) { t->Tick(); }

RealClock::RealClock() { elapsed_.start(); }

RealClock::~RealClock() {
  for (auto& [t, run] : runs_)
    delete run.qt;
}

qint64 RealClock::Now() const { return elapsed_.elapsed(); }

void RealClock::Start(Timer* t, int intervalMs) {
  Run& run = runs_[t];
  if (!run.qt) {
    run.qt = new QTimer;
    run.qt->setSingleShot(true);
    run.qt->setTimerType(Qt::PreciseTimer);
    QObject::connect(run.qt, &QTimer::timeout, this, [this, t] { Fire(t); });
  }
  run.start = Now();
  run.delivered = 0;
  run.interval = intervalMs;
  Arm(run);
}

void RealClock::Arm(Run& run) {
  // Counted from the start, not from the last tick: start 1000, interval 200 and two ticks
  // delivered give 1600. At 1630 the wait is clamped to 0, so the late tick follows at once.
  const qint64 due = run.start + (run.delivered + 1) * run.interval;
  run.qt->start(int(qMax<qint64>(0, due - Now())));
}

void RealClock::Stop(Timer* t) {
  auto it = runs_.find(t);
  if (it == runs_.end())
    return;
  it->second.qt->stop();
  // Stop may be called from inside this QTimer's own timeout, so the object must outlive the
  // signal; deleteLater leaves it to the event loop.
  it->second.qt->deleteLater();
  runs_.erase(it);
}

void RealClock::Fire(Timer* t) {
  auto it = runs_.find(t);
  if (it == runs_.end())
    return;
  // The next deadline is set before the tick runs, as the tick may open a
  // modal dialog whose loop must go on receiving this timer's ticks.
  ++it->second.delivered;
  Arm(it->second);
  Deliver(t);
}

void ManualClock::Start(Timer* t, int intervalMs) {
  runs_[t] = Run{now_ + intervalMs, intervalMs, started_++};
}

void ManualClock::Stop(Timer* t) { runs_.erase(t); }

bool ManualClock::IsRunning(const Timer* t) const {
  return runs_.count(const_cast<Timer*>(t)) != 0;
}

void ManualClock::Advance(qint64 ms) {
  const qint64 target = now_ + qMax<qint64>(0, ms);
  ProcessPostedEvents();
  for (;;) {
    // Searched afresh on each round, as the tick just delivered may have changed the map.
    auto next = runs_.end();
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
      if (it->second.due > target)
        continue;
      if (next == runs_.end() || it->second.due < next->second.due ||
          (it->second.due == next->second.due && it->second.order < next->second.order))
        next = it;
    }
    if (next == runs_.end())
      break;
    Timer* t = next->first;
    // A nested Advance may already have moved now_ past this deadline; time must not run
    // backwards.
    now_ = qMax(now_, next->second.due);
    next->second.due += next->second.interval;
    Deliver(t);
    ProcessPostedEvents();
  }
  now_ = qMax(now_, target);
}

void ProcessPostedEvents() {
  QCoreApplication::sendPostedEvents();
  // Deferred deletes are asked for by type, since the plain call can leave them queued.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace lq
