#pragma once
#include <functional>

namespace lq {

class Form;

// Where a practice screen goes back to: the screen that launched its run
// hands it over.
using WayBack = std::function<Form*()>;

// Back to a new main menu: the menu is created by `wayBack`, `screen`
// released, the menu shown, then `screen` closed (its close handler stops
// its clock). Without a way back nothing happens.
void BackToMenu(Form* screen, const WayBack& wayBack);

// Runs the part of a run's set-up that can fail: reading the menu's numbers
// and opening the bank. When it fails, the error box says why and the
// learner goes back to a new menu, never left on a screen with no way out.
// True when it succeeded.
bool SetUpOrReturn(Form* screen, const WayBack& wayBack, const std::function<void()>& setUp);

} // namespace lq
