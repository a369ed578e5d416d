#pragma once
#include <functional>

namespace lq {

class Form;

// A timer with the classic properties: it ticks while Interval > 0 and
// Enabled; enabling a running timer changes nothing; a new Interval restarts
// the count. Ticks reach the handler through the owner form's dispatch, so a
// failing tick shows the error box and the timer goes on.
class Timer {
public:
  Timer(Form* owner, int intervalMs, bool enabled, std::function<void()> onTimer);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Running() const { return running_; }

private:
  friend class Clock;
  void Tick();
  void Update();

  Form* owner_;
  std::function<void()> onTimer_;
  int interval_;
  bool enabled_;
  bool running_ = false;
};

} // namespace lq
