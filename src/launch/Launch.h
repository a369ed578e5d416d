#pragma once
#include "practice/Return.h"
#include "practice/RunSettings.h"

#include <QString>

#include <array>
#include <utility>
#include <optional>

// How a run is launched, between the screens that ask for runs (the menu,
// the test report) and the practice screens: the screen is made and filled
// in as the menu hands it over, and every table its run reads is opened,
// before it is shown. A table that does not open is refused here, before
// anything of the run shows.
namespace lq {

class Button;
class Form;
class MediaPlayer;
namespace practice {
class Run;
}

// A table a run reads, refused as it opened: the reader's own message,
// which names the file (and the row and the field where it can) and what
// to do.
struct TableRefusal {
  QString message;
};

// A run's practice screen, made for its settings, with every table its run
// reads open; not yet shown. Or, when a table was refused, no screen at all.
struct PreparedRun {
  Form* screen = nullptr;
  practice::Run* run = nullptr;
  MediaPlayer* cues = nullptr;
  // Its two "Main Menu" buttons: under the results, and under a summary.
  std::array<Button*, 2> mainMenu{};
  // The questions its bank has: the most a run of it may ask.
  int bankQuestions = 0;
  std::optional<TableRefusal> refused;

  explicit operator bool() const { return screen != nullptr; }
};

// Makes the screen of a run of `settings` (its "Main Menu" leads by
// `wayBack`; a mistakes run takes its keys from `settings`) and opens its
// tables (the screen's OpenTables). When one is refused, the screen is gone
// before this returns, never shown, and `refused` says why; nothing is
// shown, so the caller decides where the learner stands.
PreparedRun PrepareRun(const practice::RunSettings& settings, WayBack wayBack);

// How many questions the bank of a run of `settings` has, opened and
// checked as the run would open it; nullopt when it is refused (the launch
// then says why).
std::optional<int> BankQuestionCount(const practice::RunSettings& settings);

// The notice for a count above what the bank has, in its two lines: "This
// bank has 15 sentences;" and "choose 15 or fewer.".
std::pair<QString, QString> TooFewQuestions(const practice::RunSettings& settings, int has);

// The error box of a refused table, in the screens' message font.
void ShowRefusal(const TableRefusal& refusal);

} // namespace lq
