// What a screen reader gets: every state's tree of accessible interfaces,
// read through Qt's accessibility layer as an assistive technology reads it;
// and the press action, which must act exactly as a click, and only where a
// click could land.
#include "exam/Testrep.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Settings.h"
#include "platform/Random.h"
#include "shell/About.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace lq;
using lqtest::Click;
using lqtest::FormsOf;

namespace {

QString RoleName(QAccessible::Role r) {
  switch (r) {
  case QAccessible::Window: return "frame";
  case QAccessible::Dialog: return "dialog";
  case QAccessible::AlertMessage: return "alert";
  case QAccessible::StaticText: return "label";
  case QAccessible::EditableText: return "text";
  case QAccessible::Graphic: return "image";
  case QAccessible::Link: return "link";
  case QAccessible::Button: return "push button";
  case QAccessible::RadioButton: return "radio button";
  case QAccessible::CheckBox: return "check box";
  case QAccessible::Grouping: return "grouping";
  case QAccessible::Pane: return "panel";
  case QAccessible::Client: return "filler";
  default: return QString("role 0x%1").arg(int(r), 0, 16);
  }
}

bool Named(QAccessibleInterface* i) { return !i->text(QAccessible::Name).trimmed().isEmpty(); }

QString Line(QAccessibleInterface* i) { return RoleName(i->role()) + ' ' + i->text(QAccessible::Name); }

// Every node a reader reaches from `root`, shown ones only, parents first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*, const QString&)>& visit,
          const QString& path = {}) {
  if (!root || root->state().invisible)
    return;
  const QString here = path + '/' + (root->object() ? root->object()->objectName() : QString("?"));
  visit(root, here);
  for (int i = 0; i < root->childCount(); ++i)
    Walk(root->child(i), visit, here);
}

// What a reader would stumble over: a control to read or press with no
// name, a window that is not a frame or a dialog, a picture not read as one,
// a button whose first action is not a press, a child that does not know its
// parent.
QStringList Problems(QWidget* window) {
  QStringList out;
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
  if (!root)
    return {"no interface for the window"};
  if (root->role() != QAccessible::Window && root->role() != QAccessible::Dialog &&
      root->role() != QAccessible::AlertMessage)
    out << "the window reads as " + RoleName(root->role());
  Walk(root, [&](QAccessibleInterface* i, const QString& path) {
    const QAccessible::Role r = i->role();
    for (int c = 0; c < i->childCount(); ++c)
      if (QAccessibleInterface* child = i->child(c);
          !child || !child->parent() || child->parent()->object() != i->object())
        out << path + ": a child that does not know its parent";
    static const QList<QAccessible::Role> readable = {
        QAccessible::Window,    QAccessible::Dialog, QAccessible::AlertMessage, QAccessible::StaticText,
        QAccessible::EditableText, QAccessible::Graphic, QAccessible::Link,     QAccessible::Button,
        QAccessible::RadioButton,  QAccessible::CheckBox};
    if (readable.contains(r) && !Named(i))
      out << path + ": " + RoleName(r) + " without a name";
    if (r == QAccessible::CheckBox)
      out << path + ": a check box, which the program has none of";
    if (qobject_cast<Picture*>(i->object()) && r != QAccessible::Graphic)
      out << path + ": a picture read as " + RoleName(r);
    const bool pressable = r == QAccessible::Button || r == QAccessible::RadioButton || r == QAccessible::Link;
    if (pressable && !i->state().disabled) {
      QAccessibleActionInterface* a = i->actionInterface();
      if (!a || a->actionNames().value(0) != QAccessibleActionInterface::pressAction())
        out << path + ": " + RoleName(r) + " whose first action is not a press";
      else if (a->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        out << path + ": a toggle action, which does not run the handler";
    }
  });
  return out;
}

// "role name" for each named node a reader reaches, in reading order.
QStringList Reading(QWidget* window) {
  QStringList out;
  Walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* i, const QString&) {
    if (Named(i))
      out << Line(i);
  });
  return out;
}

// `expected` lines are in the reading; one ending in '*' names a prefix.
QStringList Missing(const QStringList& reading, const QStringList& expected) {
  QStringList out;
  for (const QString& e : expected) {
    const bool prefix = e.endsWith('*');
    const QString stem = prefix ? e.chopped(1) : e;
    if (std::none_of(reading.begin(), reading.end(),
                     [&](const QString& l) { return prefix ? l.startsWith(stem) : l == stem; }))
      out << e;
  }
  return out;
}

// Presses through the accessible action, as a screen reader does. The press
// lands from the event loop; then what it posted runs, as after a click.
bool Press(QWidget* w) {
  QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  QAccessibleActionInterface* a = i ? i->actionInterface() : nullptr;
  if (!a)
    return false;
  a->doAction(QAccessibleActionInterface::pressAction());
  ProcessPostedEvents();
  ProcessPostedEvents();
  return true;
}

// Answers every question of a grammar run correctly.
void AnswerGrammarRight(TGrammarSect* g, int count) {
  for (int p = 1; p <= count; ++p) {
    g->Tables.SeekSentence(lqtest::GrammarRun().QuestionNumbers[size_t(p)]);
    Click(g->Tables.IsCorrect() ? g->SpeedButton1 : g->SpeedButton2);
  }
}

// Steps a summary of errors to an incorrect sentence, where the link shows.
bool StepToLink(TGrammarSect* g) {
  for (int i = 0; i < 50 && !g->Label14->isVisible(); ++i)
    if (!Click(g->SpinButton1Down))
      return false;
  return g->Label14->isVisible();
}

using Look = std::function<void(QWidget*)>;

// The next modal window is looked at, then dismissed.
void LookAtNextModal(lqtest::Harness& h, const Look& look) {
  h.OnModal([look](QWidget* w) {
    look(w);
    lqtest::Dismiss(w);
  });
}

// Brings the program to `state` and hands the window to look at to `look`,
// inside its modal loop when it is modal.
void Visit(lqtest::Harness& h, const QString& state, const Look& look) {
  if (state == "title") {
    ResetSettings();
    StartUp();
    ProcessPostedEvents();
    look(AboutBox);
  } else if (state == "welcome") {
    ResetSettings();
    StartUp();
    h.clock.Advance(5000 + 2000);
    look(FormsOf<TForm1>().front());
  } else if (state.startsWith("menu")) {
    TBeginMenu* m = lqtest::ReachMenu(h);
    if (state == "menu count")
      Click(m->GrammarButton);
    else if (state == "menu list")
      Click(m->VocabButton);
    else if (state == "menu confirmation")
      Click(m->TofelButton);
    else if (state == "menu seconds") {
      Click(m->GrammarButton);
      QTest::keyClicks(m->Edit2, "10");
      lqtest::Key(m, Qt::Key_Return);
    }
    look(m);
  } else if (state == "invalid entry") {
    TBeginMenu* m = lqtest::ReachMenu(h);
    Click(m->GrammarButton);
    QTest::keyClicks(m->Edit2, "99");
    LookAtNextModal(h, look);
    lqtest::Key(m, Qt::Key_Return);
  } else if (state == "time allotted" || state.endsWith("instructions")) {
    const bool grammar = state.startsWith("grammar");
    TBeginMenu* m = lqtest::ReachMenu(h);
    Click(grammar ? static_cast<QWidget*>(m->GrammarButton) : m->VocabButton);
    if (!grammar)
      Click(state.startsWith("antonym") ? m->RadioButton5 : m->RadioButton6);
    QTest::keyClicks(m->Edit2, "10");
    lqtest::Key(m, Qt::Key_Return);
    if (state == "time allotted") {
      LookAtNextModal(h, look);
      h.ExpectModal("Information");
    } else {
      h.ExpectModal("TimeForm");
      LookAtNextModal(h, look);
    }
    Click(m->RadioButton1);
  } else if (state.startsWith("grammar")) {
    // A summary has incorrect sentences among ten unanswered ones.
    const bool summary = state.contains("summary") || state == "grammar help";
    TGrammarSect* g = lqtest::LaunchGrammar(h, summary ? 10 : 3);
    if (state == "grammar uncertain notice" || state == "grammar uncertain pass") {
      if (state == "grammar uncertain notice")
        LookAtNextModal(h, look);
      lqtest::AnswerAll({"3", "1", "1"},
                        [g](const QString& c) { return c == "1" ? g->SpeedButton1 : g->SpeedButton3; });
    } else if (state == "grammar change notice" || state == "grammar change phase") {
      if (state == "grammar change notice")
        LookAtNextModal(h, look);
      lqtest::AnswerAll({"1", "1", "1"}, [g](const QString&) { return g->SpeedButton1; });
    } else if (state == "grammar celebration") {
      AnswerGrammarRight(g, 3);
      Click(g->Button1);
    } else if (state != "grammar question") {
      Click(g->Button1); // nothing answered: three errors
      if (state == "grammar summary of errors" || state == "grammar help") {
        Click(g->Button3);
        StepToLink(g);
        if (state == "grammar help") {
          LookAtNextModal(h, look);
          Click(g->Label14);
          return;
        }
      } else if (state == "grammar summary of all questions") {
        Click(g->Button5);
      }
    }
    if (!state.endsWith("notice"))
      look(g);
  } else if (state.startsWith("antonym") || state.startsWith("synonym")) {
    TVocab* v = lqtest::LaunchVocabulary(h, 3, 10, state.startsWith("antonym"));
    if (state.endsWith("uncertain notice")) {
      LookAtNextModal(h, look);
      lqtest::AnswerAll({"6", "1", "1"},
                        [v](const QString& c) { return c == "1" ? v->SpeedButton1 : v->SpeedButton6; });
    } else if (state.endsWith("change notice") || state.endsWith("change phase")) {
      if (state.endsWith("notice"))
        LookAtNextModal(h, look);
      lqtest::AnswerAll({"1", "1", "1"}, [v](const QString&) { return v->SpeedButton1; });
    } else if (state.endsWith("results") || state.endsWith("review")) {
      Click(v->Button1);
      if (state.endsWith("review"))
        Click(v->Button3);
    }
    if (!state.endsWith("notice"))
      look(v);
  } else if (state.startsWith("test")) {
    TBeginMenu* m = lqtest::ReachMenu(h);
    Click(m->TofelButton);
    if (state == "test section notice")
      LookAtNextModal(h, look);
    else
      h.OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    h.OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    h.OnModal([](QWidget* w) { lqtest::Dismiss(w); });
    lqtest::Key(m, Qt::Key_Return);
    if (state == "test section notice")
      return;
    ProcessPostedEvents();
    TTestReport* report = FormsOf<TTestReport>().front();
    Click(qobject_cast<TGrammarSect*>(report->SectionScreen(1))->Button1);
    ProcessPostedEvents();
    if (state == "test end confirmation") {
      LookAtNextModal(h, look);
      Click(report->Button2);
      return;
    }
    look(report);
  } else if (state == "error box") {
    LookAtNextModal(h, look);
    ShowErrorBox("The word list could not be read.");
  }
}

// A copy of everything a click or a press could change: the forms alive and
// shown, every control of the shown ones, both runs, the notices and cues.
QStringList Snapshot(lqtest::Harness& h) {
  QStringList forms;
  for (Form* f : Form::LiveForms()) {
    QStringList lines{QString("%1 %2").arg(f->metaObject()->className()).arg(f->isVisible())};
    if (f->isVisible())
      for (QWidget* w : f->findChildren<QWidget*>()) {
        QString line = QString("  %1 %2").arg(w->objectName()).arg(w->isVisibleTo(f));
        if (auto* l = qobject_cast<QLabel*>(w))
          line += " '" + l->text() + "'";
        if (auto* e = qobject_cast<QLineEdit*>(w))
          line += " '" + e->text() + "'";
        if (auto* b = qobject_cast<QAbstractButton*>(w))
          line += b->isChecked() ? " down" : " up";
        lines << line;
      }
    forms << lines.join('\n');
  }
  std::sort(forms.begin(), forms.end());
  QStringList runs;
  auto add = [&runs](const char* section, const practice::Run& r) {
    for (int p = 1; p <= 3; ++p)
      runs << r.Answers[size_t(p)];
    runs << QString("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(section)
                .arg(r.CurrentQuestion)
                .arg(r.ReviewIndex)
                .arg(r.ChangePhase)
                .arg(r.LastAnswered)
                .arg(r.ViewingErrors)
                .arg(r.ViewingAll)
                .arg(r.CorrectCount);
  };
  for (const TGrammarSect* g : lqtest::FormsOf<TGrammarSect>())
    add("grammar", g->GrammarRun());
  for (const TVocab* v : lqtest::FormsOf<TVocab>())
    add("vocabulary", v->VocabRun());
  return forms + runs + QStringList{"modals " + h.modalsSeen.join(','), "cues " + h.audio.Log().join(',')};
}

// The screen of three questions, brought to `phase`, with every notice on
// the way dismissed.
Form* Prepare(lqtest::Harness& h, const QString& screen, const QString& phase) {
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

} // namespace

class TestA11y : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

private slots:
  void initTestCase() { QAccessible::setActive(true); }
  void init() { scope.Init({.harness = false, .seed = 7}); }
  void cleanup() { scope.Cleanup(); }

  // Every state, walked as a reader walks it: nothing to read or press goes
  // without a name, and the reading holds what the learner sees.
  void everyStateReadsWithNames_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QStringList>("unheard");
    auto row = [](const char* state, const QStringList& heard, const QStringList& unheard = {}) {
      QTest::newRow(state) << QString(state) << heard << unheard;
    };
    row("title", {"frame Lexiquant", "image City skyline at night", "label Lexiquant", "label Version: 1.0"});
    row("welcome", {"frame Lexiquant", "label Welcome", "label Lexiquant", "image City skyline at night"},
        {"label W", "label E", "label L"});
    row("menu idle",
        {"frame Lexiquant", "grouping Options", "radio button Grammar/Reading Section",
         "radio button Vocabulary Section", "radio button T.O.E.F.L. Test", "radio button T.O.E.I.C. Test",
         "image Books", "image Notebook page", "push button Exit"},
        {"radio button Blank"});
    row("menu count",
        {"label Enter Number Of Questions", "text Number of questions (1-50)", "push button OK",
         "push button Cancel", "image Question mark"},
        {"label Questions?", "label (1-50)", "push button Exit"});
    row("menu seconds",
        {"label Enter Seconds For Each Question", "radio button 10 Seconds", "radio button 15 Seconds",
         "radio button 20 Seconds", "image Clock"});
    row("menu list", {"label Enter which type of questions you would like:", "radio button Antonyms",
                      "radio button Synonyms"});
    // The confirmation lies over the count's prompts, which go unread.
    row("menu confirmation", {"label You will begin the T.O.E.F.L. test.", "push button OK", "push button Cancel"},
        {"label Enter Number Of Questions", "image Question mark", "text Number of questions (1-50)"});
    row("invalid entry", {"dialog Invalid Entry", "label The number must be between", "label 1 and 50!",
                          "push button OK"});
    row("time allotted",
        {"dialog Time Allotted", "image Clock", "label The time you have to complete", "label this section will be:",
         "text Minutes", "text Seconds", "push button OK"},
        {"label Minutes", "label Seconds"});
    row("grammar instructions",
        {"dialog Information", "label You will be shown 10 sentences.",
         "label If you see a grammatical error, click on the Incorrect button.",
         "label If you believe the sentence is grammatically correct, click on the Correct button.",
         "label If you are uncertain of the answer, click on the Uncertain button.", "label Keys: *"},
        {"label sentences.", "text Number of questions", "image Incorrect button", "label You will be shown*words."});
    row("antonym instructions",
        {"label You will be shown 10 words.", "label Example:", "label Gentle", "image A: Begin", "image B: Rule",
         "image C: Chubby", "image D: Rough", "image E: Lessen", "image Uncertain button",
         "image Arrow pointing to the answer",
         "label You will click on the button you believe is the antonym for Gentle.  If you are uncertain of the "
         "answer, click on the Uncertain button."},
        {"label antonym", "label Rough", "image D: Mild", "label words."});
    row("synonym instructions",
        {"image D: Mild", "label You will click on the button you believe is the synonym for Gentle.  If you are "
                          "uncertain of the answer, click on the Uncertain button."},
        {"label antonym", "image D: Rough"});
    row("grammar question",
        {"frame Grammar and Reading Test", "text Question number", "image Alarm clock", "text Minutes left",
         "text Seconds left", "push button Correct", "push button Incorrect", "push button Uncertain",
         "push button Finished"},
        {"label Question Number:", "label Correct", "label Incorrect", "label Uncertain", "label :",
         "push button Previous Question"});
    row("grammar uncertain notice",
        {"dialog You will be shown the questions you chose to answer with a question mark.",
         "label You will be shown the questions you chose to answer with a", "image question mark", "push button OK"});
    row("grammar uncertain pass", {"push button Correct", "push button Incorrect"}, {"push button Uncertain"});
    row("grammar change notice",
        {"dialog You may change any of the answers previously chosen.",
         "label You may change any of the answers previously chosen.", "push button OK"});
    row("grammar change phase", {"push button Previous Question", "push button Next Question"},
        {"label Previous Question", "label Next Question"});
    // The results lie over the run, which goes unread.
    row("grammar results",
        {"label Results", "text Number of correct answers", "text Number of incorrect answers",
         "text Your percentage", "image Notepad", "push button Main Menu", "push button All Questions",
         "push button View Errors"},
        {"push button Correct", "text Question number", "label Number of Correct Answers:", "push button Finished"});
    row("grammar celebration", {"image Balloons and confetti around the word WOW"}, {"push button View Errors"});
    row("grammar summary of errors",
        {"label SUMMARY OF ERRORS", "label Your Answer:", "label No answer", "label Correct Answer:",
         "image Incorrect", "label The error in this sentence was:", "link *", "push button Main Menu"},
        {"push button Correct"});
    row("grammar summary of all questions", {"label SUMMARY OF QUESTIONS", "text Question number",
                                             "push button Next Question", "image *"});
    row("grammar help", {"dialog *", "push button OK"});
    row("antonym question",
        {"frame Antonyms", "label Antonyms", "text Question number", "push button A: *", "push button E: *",
         "push button Uncertain", "text Minutes left", "push button Finished"},
        {"label Question Number:", "push button A", "push button E"});
    row("antonym uncertain notice",
        {"dialog You will be shown the questions you chose to answer with a question mark."});
    row("antonym change notice", {"dialog You may change any of the answers previously chosen."});
    row("antonym change phase", {"push button Previous Question", "push button Next Question", "push button A: *"},
        {"push button Uncertain"});
    row("antonym results", {"label Results", "text Your percentage", "push button View Errors"},
        {"push button A: *"});
    row("antonym review", {"label Word: *", "label Correct Answer: *", "label Your Answer: *", "push button Main Menu"},
        {"label Word:", "push button A: *"});
    row("synonym question", {"frame Synonyms", "push button C: *"});
    row("test section notice", {"dialog Section 1 of 3: Grammar and Reading", "label T.O.E.F.L. Test",
                                "label Section 1 of 3: Grammar and Reading", "push button OK"},
        {"image *"});
    row("test report",
        {"frame T.O.E.F.L. Test Report", "label T.O.E.F.L. Test Report", "label Next: Section 2 of 3: Antonyms",
         "text Grammar and Reading: correct answers", "text Grammar and Reading: percentage",
         "text Grammar and Reading: time used", "push button Review Grammar and Reading",
         "text Whole test: incorrect answers", "label Percentages of correct answers only: no official score or scale.",
         "push button Next Section", "push button End test"},
        {"label Section", "label Grammar and Reading", "push button Review Antonyms", "push button Main Menu"});
    row("test end confirmation", {"dialog End test", "label End the test now?", "push button OK",
                                  "push button Cancel"});
    row("error box", {"alert Lexiquant", "label The word list could not be read.", "push button OK"});
  }
  void everyStateReadsWithNames() {
    QFETCH(QString, state);
    QFETCH(QStringList, heard);
    QFETCH(QStringList, unheard);
    lqtest::Harness h;
    bool looked = false;
    QStringList problems, reading;
    Visit(h, state, [&](QWidget* w) {
      looked = true;
      problems = Problems(w);
      reading = Reading(w);
    });
    QVERIFY2(looked, "the state was never reached");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    const QStringList missing = Missing(reading, heard);
    QVERIFY2(missing.isEmpty(), qPrintable("not heard: " + missing.join(" | ") + "\nheard:\n" + reading.join('\n')));
    for (const QString& line : unheard)
      QVERIFY2(!Missing(reading, {line}).isEmpty(),
               qPrintable("heard, though not to be: " + line + "\nheard:\n" + reading.join('\n')));
  }

  // The letters name their candidates, and follow the question.
  void lettersReadTheirCandidates() {
    lqtest::Harness h;
    TVocab* v = lqtest::LaunchVocabulary(h, 3);
    SpeedButton* letters[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
    Label* candidates[] = {v->Label7, v->Label8, v->Label9, v->Label10, v->Label11};
    auto check = [&](const char* when) {
      for (int i = 0; i < 5; ++i)
        QVERIFY2(QAccessible::queryAccessibleInterface(letters[i])->text(QAccessible::Name) ==
                     QString("%1: %2").arg(QChar('A' + i)).arg(candidates[i]->text()),
                 when);
    };
    check("first question");
    const QString before = v->Label7->text();
    QVERIFY(Click(v->SpeedButton2));
    check("second question");
    QVERIFY(Press(v->SpeedButton3));
    QVERIFY(Press(v->SpeedButton4)); // the last: the change phase begins at the first
    ProcessPostedEvents();
    QCOMPARE(v->Label7->text(), before);
    check("change phase, first question");
    QVERIFY(Press(v->SpinButton1Down));
    check("change phase, second question");
  }

  // A press is a click: the same run, the same screens, notices and cues.
  void pressActsAsAClick_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("control");
    struct Row {
      const char* screen;
      const char* phase;
      const char* control;
    };
    const Row rows[] = {
        {"grammar", "main", "SpeedButton1"},   {"grammar", "main", "SpeedButton2"},
        {"grammar", "main", "SpeedButton3"},   {"grammar", "main", "Button1"},
        {"grammar", "uncertain", "SpeedButton2"}, {"grammar", "change", "SpinButton1Down"},
        {"grammar", "change", "SpinButton1Up"}, {"grammar", "change", "SpeedButton2"},
        {"grammar", "results", "Button3"},     {"grammar", "results", "Button5"},
        {"grammar", "results", "Button2"},     {"grammar", "errors", "SpinButton1Down"},
        {"grammar", "errors", "Button4"},      {"grammar", "all", "SpinButton1Up"},
        {"vocabulary", "main", "SpeedButton1"}, {"vocabulary", "main", "SpeedButton5"},
        {"vocabulary", "main", "SpeedButton6"}, {"vocabulary", "uncertain", "SpeedButton3"},
        {"vocabulary", "change", "SpinButton1Down"}, {"vocabulary", "change", "SpeedButton4"},
        {"vocabulary", "results", "Button3"},  {"vocabulary", "errors", "SpinButton1Up"},
        {"menu", "idle", "GrammarButton"},     {"menu", "idle", "VocabButton"},
        {"menu", "idle", "Button3"},           {"menu", "grammar chosen", "BitBtn4"},
    };
    for (const Row& r : rows)
      QTest::newRow(QString("%1 %2 %3").arg(r.screen, r.phase, r.control).toUtf8()) << r.screen << r.phase
                                                                                      << r.control;
  }
  void pressActsAsAClick() {
    QFETCH(QString, screen);
    QFETCH(QString, phase);
    QFETCH(QString, control);
    QStringList after[2];
    for (int pressed = 0; pressed < 2; ++pressed) {
      FixRandomSeed(7);
      lqtest::Harness h;
      Form* f = Prepare(h, screen, phase);
      auto* w = f->findChild<QWidget*>(control);
      QVERIFY(w);
      QVERIFY2(Clickable(w), "the control is not there to click");
      const QStringList before = Snapshot(h);
      QVERIFY(pressed ? Press(w) : Click(w));
      after[pressed] = Snapshot(h);
      QVERIFY2(after[pressed] != before, "nothing happened"); // else the row compares nothing with nothing
    }
    QCOMPARE(after[1], after[0]);
  }

  // Where a click could not land, a press does nothing: a hidden, disabled
  // or covered button, a screen behind a notice, the "Toggle" of old.
  void pressWhereNoClickLandsDoesNothing_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("why");
    QTest::newRow("grammar Uncertain gone") << "grammar" << "uncertain" << "SpeedButton3" << "hidden";
    QTest::newRow("grammar arrows before the change phase") << "grammar" << "main" << "SpinButton1Down" << "hidden";
    QTest::newRow("grammar Finished after the results") << "grammar" << "results" << "Button1" << "hidden";
    QTest::newRow("grammar Correct under the results") << "grammar" << "results" << "SpeedButton1" << "covered";
    QTest::newRow("vocabulary A under the results") << "vocabulary" << "results" << "SpeedButton1" << "covered";
    QTest::newRow("vocabulary uncertain gone") << "vocabulary" << "uncertain" << "SpeedButton6" << "hidden";
    QTest::newRow("menu sections while one is chosen") << "menu" << "grammar chosen" << "VocabButton" << "disabled";
    QTest::newRow("menu Exit while a section is chosen") << "menu" << "grammar chosen" << "Button3" << "hidden";
    QTest::newRow("grammar Correct toggled") << "grammar" << "main" << "SpeedButton1" << "toggle";
    QTest::newRow("vocabulary B toggled") << "vocabulary" << "main" << "SpeedButton2" << "toggle";
  }
  void pressWhereNoClickLandsDoesNothing() {
    QFETCH(QString, screen);
    QFETCH(QString, phase);
    QFETCH(QString, control);
    QFETCH(QString, why);
    lqtest::Harness h;
    Form* f = Prepare(h, screen, phase);
    auto* w = f->findChild<QWidget*>(control);
    QVERIFY(w);
    // The control is in the state the row says, or the row proves nothing.
    if (why == "hidden")
      QVERIFY(!w->isVisible());
    else if (why == "disabled")
      QVERIFY(w->isVisible() && !w->isEnabled());
    else if (why == "covered")
      QVERIFY(w->isVisible() && w->isEnabled() && !Clickable(w));
    else
      QVERIFY(Clickable(w));
    const QStringList before = Snapshot(h);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    QVERIFY(i && i->actionInterface());
    i->actionInterface()->doAction(why == "toggle" ? QAccessibleActionInterface::toggleAction()
                                                   : QAccessibleActionInterface::pressAction());
    ProcessPostedEvents();
    ProcessPostedEvents();
    QCOMPARE(Snapshot(h), before);
  }

  // While a notice is up, the screen behind takes no press; the notice's OK
  // does, as its click would.
  void aNoticeTakesThePressesWhileUp_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("grammar") << "grammar";
    QTest::newRow("vocabulary") << "vocabulary";
  }
  void aNoticeTakesThePressesWhileUp() {
    QFETCH(QString, screen);
    lqtest::Harness h;
    const bool grammar = screen == "grammar";
    Form* f = grammar ? static_cast<Form*>(lqtest::LaunchGrammar(h, 1))
                      : static_cast<Form*>(lqtest::LaunchVocabulary(h, 1, 10, true));
    auto* answer = f->findChild<QWidget*>(grammar ? "SpeedButton2" : "SpeedButton3");
    QStringList before, during;
    bool closed = false;
    h.ExpectModal("AllAnsform", [&](QWidget* notice) {
      before = Snapshot(h);
      Press(answer);
      Press(f->findChild<QWidget*>("Button1"));
      during = Snapshot(h);
      Press(notice->findChild<QWidget*>("BitBtn1"));
      closed = !notice->isVisible();
    });
    QVERIFY(Press(f->findChild<QWidget*>("SpeedButton1")));
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(during, before);
    QCOMPARE(grammar ? lqtest::GrammarRun().Answers[1] : lqtest::VocabRun().Answers[1], QString(grammar ? "True" : "A"));
    QVERIFY2(closed, "the notice's OK did not close it");
    QVERIFY(f->findChild<QWidget*>("Button1")->isVisible()); // not finished from behind the notice
    QVERIFY(grammar ? lqtest::GrammarRun().ChangePhase : lqtest::VocabRun().ChangePhase);
  }

  // A press comes back at once and acts from the event loop: a reader's call
  // is not held while the notice it opens is up.
  void aPressReturnsBeforeTheNoticeItOpens() {
    lqtest::Harness h;
    TGrammarSect* g = lqtest::LaunchGrammar(h, 1);
    h.ExpectModal("AllAnsform");
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(g->SpeedButton1);
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(h.modalsSeen.isEmpty());
    QCOMPARE(lqtest::GrammarRun().Answers[1], QString(" "));
    ProcessPostedEvents();
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(lqtest::GrammarRun().Answers[1], QString("True"));
  }

  // The error type opens its help as its click does.
  void theErrorTypeIsALinkThatOpens() {
    lqtest::Harness h;
    TGrammarSect* g = lqtest::LaunchGrammar(h, 10);
    Click(g->Button1);
    Click(g->Button3);
    QVERIFY(StepToLink(g));
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(g->Label14);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), g->Label14->text());
    QString title;
    h.ExpectModal("Help", [&](QWidget* help) {
      title = help->windowTitle();
      lqtest::Dismiss(help);
    });
    QVERIFY(Press(g->Label14));
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(title, g->Label14->text());
  }

  // Pressing the welcome picture leaves for the menu, as clicking it does.
  void theWelcomePicturePressesToTheMenu() {
    lqtest::Harness h;
    ResetSettings();
    StartUp();
    h.clock.Advance(5000 + 400);
    TForm1* welcome = FormsOf<TForm1>().front();
    QVERIFY(FormsOf<TBeginMenu>().empty());
    QVERIFY(Press(welcome->Image1));
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
  }
};

QTEST_MAIN(TestA11y)
#include "tst_a11y.moc"
