#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>

#include <map>

class QTimer;

namespace lq {

class Timer;

// The source of time for every Timer. One clock serves the whole program.
class Clock {
public:
  virtual ~Clock();
  virtual qint64 Now() const = 0; // ms since the clock started
  // Begin counting `t` afresh from now; its ticks fall at now + k × interval.
  virtual void Start(Timer* t, int intervalMs) = 0;
  virtual void Stop(Timer* t) = 0;

  static Clock& Current();
  // Installs `c` (not owned) as the program's clock; nullptr restores the real one.
  static void SetCurrent(Clock* c);

protected:
  static void Deliver(Timer* t);
};

// Real time. Deadlines are absolute, so a repeating timer does not drift; a
// tick that comes late is delivered late, never dropped.
class RealClock final : public QObject, public Clock {
public:
  RealClock();
  ~RealClock() override;
  qint64 Now() const override;
  void Start(Timer* t, int intervalMs) override;
  void Stop(Timer* t) override;

private:
  struct Run {
    QTimer* qt = nullptr;
    qint64 start = 0;
    qint64 delivered = 0;
    int interval = 0;
  };
  void Arm(Run& run);
  void Fire(Timer* t);

  QElapsedTimer elapsed_;
  std::map<Timer*, Run> runs_;
};

// Test time: nothing happens until advance() moves the clock on.
class ManualClock final : public Clock {
public:
  qint64 Now() const override { return now_; }
  void Start(Timer* t, int intervalMs) override;
  void Stop(Timer* t) override;

  // Fires every tick due up to now + ms in time order (ties in the order the
  // timers were started), letting posted events, deferred deletes included,
  // run before, between and after the ticks. Safe to call from inside a tick
  // or a modal dialog.
  void Advance(qint64 ms);
  bool IsRunning(const Timer* t) const;
  // How many timers tick: a program at rest needs none.
  int RunningCount() const { return int(runs_.size()); }

private:
  struct Run {
    qint64 due = 0;
    int interval = 0;
    quint64 order = 0;
  };
  qint64 now_ = 0;
  quint64 started_ = 0;
  std::map<Timer*, Run> runs_;
};

// Runs what the event loop would run next: posted events and deferred deletes.
void ProcessPostedEvents();

} // namespace lq
