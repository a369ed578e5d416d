#pragma once
// Whole runs for the practice tests: reaching the menu, launching a run as
// the menu does, answering a list of codes.
#include "support/TestSupport.h"

#include <QStringList>

#include <functional>

namespace lq {
namespace practice {
class Run;
}
class Form;
class TBeginMenu;
class TGrammarSect;
class TVocab;
} // namespace lq

namespace lqtest {

// Start-up to the first menu, the welcome screen clicked away.
lq::TBeginMenu* ReachMenu(Harness& h);

enum class Section { Grammar, Antonyms, Synonyms };
// The section clicked in the menu, and for vocabulary its list.
bool ChooseSection(lq::TBeginMenu* menu, Section section);
// The section chosen, then `count` typed with Return: the two lines of the
// notice that refuses it, or nothing when the count is taken.
QStringList EnterCount(Harness& h, lq::TBeginMenu* menu, Section section, int count);
// From the count panel (a count refused before): `count` typed with Return,
// the seconds clicked, the two dialogs answered; the practice screen or
// nullptr.
lq::Form* LaunchAfterCount(Harness& h, lq::TBeginMenu* menu, int count, int secondsEach = 10);
// From `menu`, as a learner: the section, the list, the count typed with
// Return, the seconds clicked; the time and instruction dialogs answered
// with OK. Returns the practice screen, shown and activated, or nullptr.
lq::Form* LaunchFromMenu(Harness& h, lq::TBeginMenu* menu, Section section, int count, int secondsEach);

// A practice screen filled in as the menu hands it over (the time allotted
// for count × secondsEach), shown and activated; the screens are registered,
// so that its way back reaches a new menu.
lq::TGrammarSect* LaunchGrammar(Harness& h, int count, int secondsEach = 10);
lq::TVocab* LaunchVocabulary(Harness& h, int count, int secondsEach = 10, bool antonyms = true);

// The way back the menu hands a run: a new menu.
lq::Form* NewMenu();

// The run of the one grammar (vocabulary) screen alive; the test binary
// stops with a message when there is none.
const lq::practice::Run& GrammarRun();
const lq::practice::Run& VocabRun();

// Clicks the button that `buttonFor` names for each code in turn; false as
// soon as one cannot be clicked (hidden, disabled or none).
bool AnswerAll(const QStringList& codes, const std::function<QWidget*(const QString&)>& buttonFor);

} // namespace lqtest
