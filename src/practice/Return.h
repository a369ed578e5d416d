#pragma once
#include <functional>

namespace lq {

class Form;

// Back to a new main menu: the menu is created, `screen` released, the menu
// shown, then `screen` closed (its close handler stops its clock).
void BackToMenu(Form* screen);

// Runs the part of a run's set-up that can fail: reading the menu's numbers
// and opening the bank. When it fails, the error box says why and the
// learner goes back to a new menu, never left on a screen with no way out.
// True when it succeeded.
bool SetUpOrReturn(Form* screen, const std::function<void()>& setUp);

} // namespace lq
