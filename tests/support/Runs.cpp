/*
 * Drives the program's own menu and practice screens with simulated mouse and key input. The
 * learner's path runs from ReachMenu through ChooseSection to the count and the seconds. Modal
 * dialogs are answered by actions queued on the Harness before the input that opens them. The
 * direct path skips the menu: it builds a practice screen, hands it its way back and fills its
 * fields before showing it.
 */
#include "support/Runs.h"

#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Inval.h"
#include "menu/Settings.h"
#include "platform/Convert.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "vocabulary/Vocform.h"

namespace lqtest {

using namespace lq;

TBeginMenu* ReachMenu(Harness& h) {
  ResetSettings();
  StartUp();
  // The clock is the harness's manual one, so these 6200 pass at once, without real waiting.
  h.clock.Advance(5000 + 1200);
  const auto welcomes = FormsOf<TForm1>();
  if (welcomes.empty())
    return nullptr;
  TForm1* welcome = welcomes.front();
  // Widget coordinates: in a screen 400 high the click lands at (3, 397), by the lower left
  // corner.
  QTest::mouseClick(welcome, Qt::LeftButton, {}, QPoint(3, welcome->height() - 3));
  ProcessPostedEvents();
  const auto menus = FormsOf<TBeginMenu>();
  return menus.empty() ? nullptr : menus.front();
}

bool ChooseSection(TBeginMenu* menu, Section section) {
  if (section == Section::Grammar)
    return Click(menu->GrammarButton);
  return Click(menu->VocabButton) && Click(section == Section::Antonyms ? menu->RadioButton5 : menu->RadioButton6);
}

QStringList EnterCount(Harness& h, TBeginMenu* menu, Section section, int count) {
  if (!ChooseSection(menu, section))
    return {"no section"};
  QTest::keyClicks(menu->Edit2, QString::number(count));
  QStringList said;
  // Queued before Return is sent, because the notice is answered while that key is still being
  // handled. `said` is captured by reference; ModalFailures drops an unused action before this
  // function returns.
  h.OnModal([&said](QWidget* w) {
    if (auto* notice = qobject_cast<TInvalidForm*>(w)) {
      said << notice->Label1->text() << notice->Label2->text();
      Click(notice->BitBtn1);
    } else {
      said << "unexpected " + w->objectName();
      Dismiss(w);
    }
  });
  Key(menu, Qt::Key_Return);
  h.ModalFailures(); // no notice is no failure here
  return said;
}

Form* LaunchAfterCount(Harness& h, TBeginMenu* menu, int count, int secondsEach) {
  QTest::keyClicks(menu->Edit2, QString::number(count));
  Key(menu, Qt::Key_Return);
  // Both expectations must be queued before the seconds are clicked, and they are met in this
  // order.
  h.ExpectModal("TimeForm");
  h.ExpectModal("Information");
  // Only 10 and 15 are told apart; any other value takes the third button.
  RadioButton* seconds = secondsEach == 10 ? menu->RadioButton1 : secondsEach == 15 ? menu->RadioButton2
                                                                                      : menu->RadioButton3;
  if (!Click(seconds))
    return nullptr;
  if (!h.ModalFailures().isEmpty())
    return nullptr;
  ProcessPostedEvents();
  for (Form* f : Form::LiveForms())
    if (qobject_cast<TGrammarSect*>(f) || qobject_cast<TVocab*>(f))
      return f;
  return nullptr;
}

Form* LaunchFromMenu(Harness& h, TBeginMenu* menu, Section section, int count, int secondsEach) {
  return ChooseSection(menu, section) ? LaunchAfterCount(h, menu, count, secondsEach) : nullptr;
}

namespace {
template <class Screen>
void HandOver(Screen* s, int count, int secondsEach) {
  // 25 questions of 15 seconds make 375 seconds, handed over as 6 minutes and 15 seconds.
  const int total = count * secondsEach;
  s->Edit1->setText(IntToStrWidth(total / 60, 2));
  s->Edit2->setText(IntToStrWidth(total % 60, 2));
  s->Edit3->setText(QString::number(count));
}

template <class Screen>
const practice::Run& OnlyRun(const char* what, const practice::Run& (Screen::*run)() const) {
  // Two live screens stop the binary just as none does, since the run meant would be ambiguous.
  const auto screens = FormsOf<Screen>();
  if (screens.size() != 1)
    qFatal("%zu %s screens are alive, not one", screens.size(), what);
  return (screens.front()->*run)();
}
} // namespace

Form* NewMenu() { return new TBeginMenu; }

const practice::Run& GrammarRun() { return OnlyRun<TGrammarSect>("grammar", &TGrammarSect::GrammarRun); }
const practice::Run& VocabRun() { return OnlyRun<TVocab>("vocabulary", &TVocab::VocabRun); }

TGrammarSect* LaunchGrammar(Harness&, int count, int secondsEach) {
  auto* g = new TGrammarSect;
  // The way back and the fields are set before Show, so the screen has them from its first
  // appearance.
  g->GrammarRun().SetWayBack(NewMenu);
  HandOver(g, count, secondsEach);
  g->Show();
  ProcessPostedEvents();
  return g;
}

TVocab* LaunchVocabulary(Harness&, int count, int secondsEach, bool antonyms) {
  auto* v = new TVocab;
  v->VocabRun().SetWayBack(NewMenu);
  HandOver(v, count, secondsEach);
  v->setWindowTitle(antonyms ? "Antonyms" : "Synonyms");
  v->Edit8->setText(antonyms ? "Ant" : "Syn");
  v->Show();
  ProcessPostedEvents();
  return v;
}

bool AnswerAll(const QStringList& codes, const std::function<QWidget*(const QString&)>& buttonFor) {
  // `buttonFor` is asked only after the previous click and its posted events, so it can look at
  // the screen as it then stands.
  for (const QString& code : codes)
    if (!Click(buttonFor(code)))
      return false;
  return true;
}

} // namespace lqtest
