#pragma once
#include <functional>
#include <type_traits>
#include <utility>

namespace lq {

class Form;

// Where a practice screen goes back to: the screen that launched its run
// hands it over. Usually a new menu, and the screen going back is released;
// a test's report keeps its sections, hidden, so that their reviews can be
// opened again.
class WayBack {
public:
  WayBack() = default;
  template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, WayBack> &&
                                          std::is_invocable_r_v<Form*, F&>,
                                      int> = 0>
  WayBack(F to) : to_(std::move(to)) {}
  // Back to the form `to` returns, the screen going back only hidden.
  static WayBack Keeping(std::function<Form*()> to) {
    WayBack w(std::move(to));
    w.keeps_ = true;
    return w;
  }

  explicit operator bool() const { return bool(to_); }
  Form* operator()() const { return to_(); }
  bool Keeps() const { return keeps_; }

private:
  std::function<Form*()> to_;
  bool keeps_ = false;
};

// Back to a new main menu: the menu is created by `wayBack`, `screen`
// released, the menu shown, then `screen` closed (its close handler stops
// its clock). A way back that keeps the screen only closes it. Without a way
// back, or when it leads nowhere, nothing happens.
void BackToMenu(Form* screen, const WayBack& wayBack);

// A screen opened from a run's results that can lead back to them: the
// results screen stays, hidden, until then; it is released if the learner
// leaves another way.
class LeadsBack {
public:
  virtual void SetBackTo(Form* results) = 0;

protected:
  ~LeadsBack() = default;
};

// To "My Progress" (registered by start-up) from a run's results, which it
// can lead back to.
void ToProgress(Form* screen);

// Runs the part of a run's set-up that can fail: reading the menu's numbers
// and opening the bank. When it fails, the error box says why and the
// learner goes back to a new menu, never left on a screen with no way out.
// True when it succeeded.
bool SetUpOrReturn(Form* screen, const WayBack& wayBack, const std::function<void()>& setUp);

} // namespace lq
