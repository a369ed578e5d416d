#pragma once
// What the accessibility suites share: screens brought to a phase, and what
// a reader says where the focus is.
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QAccessible>
#include <QTest>

#include <functional>

namespace lqreader {

using namespace lq;
using lqtest::Click;

// Answers every question of a grammar run correctly.
inline void AnswerGrammarRight(TGrammarSect* g, int count) {
  for (int p = 1; p <= count; ++p) {
    g->Tables.SeekSentence(lqtest::GrammarRun().QuestionNumbers[size_t(p)]);
    Click(g->Tables.IsCorrect() ? g->SpeedButton1 : g->SpeedButton2);
  }
}

// Steps a summary of errors to an incorrect sentence, where the link shows.
inline bool StepToLink(TGrammarSect* g) {
  for (int i = 0; i < 50 && !g->Label14->isVisible(); ++i)
    if (!Click(g->SpinButton1Down))
      return false;
  return g->Label14->isVisible();
}

// The screen of three questions, brought to `phase`, with every notice on
// the way dismissed.
inline Form* Prepare(lqtest::Harness& h, const QString& screen, const QString& phase) {
  if (screen == "menu") {
    TBeginMenu* m = lqtest::ReachMenu(h);
    if (phase == "grammar chosen")
      Click(m->GrammarButton);
    return m;
  }
  const bool grammar = screen == "grammar";
  Form* f = grammar ? static_cast<Form*>(lqtest::LaunchGrammar(h, 3))
                    : static_cast<Form*>(lqtest::LaunchVocabulary(h, 3, 10, true));
  auto* g = qobject_cast<TGrammarSect*>(f);
  auto* v = qobject_cast<TVocab*>(f);
  QWidget* first = grammar ? static_cast<QWidget*>(g->SpeedButton1) : v->SpeedButton1;
  QWidget* uncertain = grammar ? static_cast<QWidget*>(g->SpeedButton3) : v->SpeedButton6;
  QWidget* finished = grammar ? static_cast<QWidget*>(g->Button1) : v->Button1;
  if (phase == "uncertain") {
    Click(uncertain), Click(first), Click(first);
  } else if (phase == "change") {
    Click(first), Click(first), Click(first);
  } else if (phase == "results" || phase == "errors" || phase == "all") {
    Click(finished);
    if (phase == "errors")
      Click(grammar ? static_cast<QWidget*>(g->Button3) : v->Button3);
    if (phase == "all")
      Click(g->Button5);
  }
  return f;
}

// What a reader speaks when the focus moves: the name of the control that
// has it, and its description after a slash.
inline QString Spoken(QWidget* window) {
  QWidget* f = window->focusWidget();
  if (!f)
    return "(nothing has the focus)";
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(f);
  QString said = i->text(QAccessible::Name);
  if (const QString d = i->text(QAccessible::Description); !d.isEmpty())
    said += " / " + d;
  return said;
}

// Renders `f` at a laptop's and a large screen's size, checking `fits` at
// each.
inline void ShootAtBothSizes(Form* f, const QString& name, const std::function<void()>& fits = {}) {
  for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
    f->resize(size);
    ProcessPostedEvents();
    if (fits)
      fits();
    lqtest::Screenshot(f, QString("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));
  }
}

} // namespace lqreader
