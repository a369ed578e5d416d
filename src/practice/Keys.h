#pragma once
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QWidget;

namespace lq {

// A key that answers for a button of a practice screen, or, without a
// button, runs its action.
struct KeyBinding {
  int key;
  QAbstractButton* button;
  std::function<void()> action = {};
};

// Each key clicks its button when a learner's mouse could (shown, enabled,
// not covered by a panel), and does nothing otherwise. The keys reach the
// screen before its focused button does, and never while a notice is up.
// Return and Enter do nothing on the screen but open a focused link, so a
// stray key never ends a run; "Finished" and "Main Menu" take a click, or
// Tab and Space.
void BindPracticeKeys(QWidget* screen, std::initializer_list<KeyBinding> bindings);

} // namespace lq
