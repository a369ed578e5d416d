#pragma once

class QApplication;

namespace lq {

// A caret blinks while the learner works and stands still after ten quiet
// seconds, as desktop toolkits do, so that a form left waiting for its text
// does not wake the machine twice a second. A key, a click or a new focus
// sets it blinking again.
void RestCaretWhenQuiet(QApplication& app);

} // namespace lq
