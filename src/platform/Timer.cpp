/*
 * Keeps the clock in step with the interval and the enabled state: construction and every real
 * change go through Update, and a tick runs the handler.
 */
#include "platform/Timer.h"

#include "platform/Clock.h"
#include "platform/Form.h"

namespace lq {

Timer::Timer(Form* owner, int intervalMs, bool enabled, std::function<void()> onTimer)
    : owner_(owner), onTimer_(std::move(onTimer)), interval_(intervalMs), enabled_(enabled) {
  Update();
}

Timer::~Timer() {
  if (running_)
    Clock::Current().Stop(this);
}

void Timer::SetInterval(int ms) {
  if (ms == interval_)
    return;
  interval_ = ms;
  Update();
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_)
    return;
  enabled_ = on;
  Update();
}

void Timer::Update() {
  // Stopping first makes a change from 500 to 200 ms count afresh; at 0 the timer rests but stays
  // enabled.
  if (running_)
    Clock::Current().Stop(this);
  running_ = enabled_ && interval_ > 0;
  if (running_)
    Clock::Current().Start(this, interval_);
}

void Timer::Tick() {
  if (!running_ || !onTimer_)
    return;
  if (owner_)
    owner_->Dispatch(onTimer_);
  else
    onTimer_();
}

} // namespace lq
