// What a screen reader gets: every state's tree of accessible interfaces,
// read through Qt's accessibility layer as an assistive technology reads it;
// and the press action, which must act exactly as a click, and only where a
// click could land.
#include "exam/Testrep.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Settings.h"
#include "progress/Progress.h"
#include "../progress/Fixture.h"
#include "Reader.h"
#include "platform/Random.h"
#include "shell/About.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QItemSelectionModel>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace lq;
using namespace lqreader;
using lqtest::Click;
using lqtest::FormsOf;

namespace {

// Turns a role into the word that begins a line of a reading, so the expected rows further down
// are written in these words, and changing one here breaks the rows that use it. Client reads as
// "filler", which is how the rows name question lines, report rows and the scores chart. A role
// without a word still shows up in a failure by its value in hexadecimal: 40 would give "role
// 0x28".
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
  case QAccessible::Table: return "table";
  case QAccessible::List: return "list";
  case QAccessible::ListItem: return "list item";
  case QAccessible::PageTab: return "page tab";
  case QAccessible::PageTabList: return "page tab list";
  default: return QString("role 0x%1").arg(int(r), 0, 16);
  }
}

// A name of nothing but spaces counts as no name. Problems reports such a node when its role has
// to be read, while Reading simply leaves it out.
bool Named(QAccessibleInterface* i) { return !i->text(QAccessible::Name).trimmed().isEmpty(); }

// The name goes in untrimmed, so a stray space in it makes an exact row such as "push button OK"
// fail.
QString Line(QAccessibleInterface* i) { return RoleName(i->role()) + ' ' + i->text(QAccessible::Name); }

// Every node a reader reaches from `root`, shown ones only, parents first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*, const QString&)>& visit,
          const QString& path = {}) {
  // An invisible node takes its whole subtree with it, so what lies inside a hidden panel is not
  // visited either. The null check serves both a window without an interface and a child() that
  // returns nothing.
  if (!root || root->state().invisible)
    return;
  // An interface need not stand for a QObject, and "?" keeps its place in the path. The path is
  // there for messages: a panel P in a form F is reported as "/F/P".
  const QString here = path + '/' + (root->object() ? root->object()->objectName() : QString("?"));
  visit(root, here);
  // The node was visited before its children, and the children follow in index order, which makes
  // the visiting order the reading order.
  for (int i = 0; i < root->childCount(); ++i)
    Walk(root->child(i), visit, here);
}

// What a reader would stumble over: a control to read or press with no
// name, a window that is not a frame or a dialog, a picture not read as one,
// a button whose first action is not a press, a child that does not know its
// parent.
QStringList Problems(QWidget* window) {
  // Collects the findings for the whole tree instead of stopping at the first one, so a failing
  // state lists them together. An empty list means that the window passed.
  QStringList out;
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
  if (!root)
    return {"no interface for the window"};
  // The window itself may read as a frame, a dialog or an alert; the last is what the error box
  // is. Another role is noted, and the walk still goes on.
  if (root->role() != QAccessible::Window && root->role() != QAccessible::Dialog &&
      root->role() != QAccessible::AlertMessage)
    out << "the window reads as " + RoleName(root->role());
  Walk(root, [&](QAccessibleInterface* i, const QString& path) {
    const QAccessible::Role r = i->role();
    // Looks at the direct children here, before the walk decides which of them are shown, so a
    // hidden child must know its parent too. Objects are compared rather than interface pointers,
    // as what matters is that both stand for the same widget.
    for (int c = 0; c < i->childCount(); ++c)
      if (QAccessibleInterface* child = i->child(c);
          !child || !child->parent() || child->parent()->object() != i->object())
        out << path + ": a child that does not know its parent";
    // Groupings, panels, fillers, lists, tables and page tabs are not in this list and may go
    // without a name. They hold other things, and Reading passes over them when they have none.
    static const QList<QAccessible::Role> readable = {
        QAccessible::Window,    QAccessible::Dialog, QAccessible::AlertMessage, QAccessible::StaticText,
        QAccessible::EditableText, QAccessible::Graphic, QAccessible::Link,     QAccessible::Button,
        QAccessible::RadioButton,  QAccessible::CheckBox};
    if (readable.contains(r) && !Named(i))
      out << path + ": " + RoleName(r) + " without a name";
    // Reported even when it has a name: a button or option that reads as a check box has been
    // given the wrong role.
    if (r == QAccessible::CheckBox)
      out << path + ": a check box, which the program has none of";
    if (qobject_cast<Picture*>(i->object()) && r != QAccessible::Graphic)
      out << path + ": a picture read as " + RoleName(r);
    // A disabled control is let off, since it need not offer an action until it can be used.
    const bool pressable = r == QAccessible::Button || r == QAccessible::RadioButton || r == QAccessible::Link;
    if (pressable && !i->state().disabled) {
      QAccessibleActionInterface* a = i->actionInterface();
      // value(0) gives an empty string for an empty list, so a control without actions is reported
      // rather than read out of range. The toggle is looked for anywhere in the list, because a
      // reader may choose an action that is not the first.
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
  // A window without an interface yields an empty list here, so its expected lines come out as
  // missing and no crash follows.
  Walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* i, const QString&) {
    if (Named(i))
      out << Line(i);
  });
  return out;
}

// `expected` lines are in the reading; one ending in '*' names a prefix.
QStringList Missing(const QStringList& reading, const QStringList& expected) {
  // Returns the expected lines that nothing in the reading matches. It serves both ways round: for
  // lines that must be heard the result has to be empty, and for a line that must not be heard it
  // has to hold that line.
  QStringList out;
  for (const QString& e : expected) {
    // The star is recognised as the last character of a line. "label Keys: *" becomes the stem
    // "label Keys: " and matches a reading line that begins so, whereas a line without the star
    // has to match whole.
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
  // Each step allows for nothing having come from the one before, so a null widget, a missing
  // interface or a missing action interface gives false. True says that the press was asked for,
  // not that it had an effect; tests that care about the effect compare Snapshot before and after.
  QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
  QAccessibleActionInterface* a = i ? i->actionInterface() : nullptr;
  if (!a)
    return false;
  a->doAction(QAccessibleActionInterface::pressAction());
  ProcessPostedEvents();
  ProcessPostedEvents();
  return true;
}

using Look = std::function<void(QWidget*)>;

// The next modal window is looked at, then dismissed.
void LookAtNextModal(lqtest::Harness& h, const Look& look) {
  // Has to be called before the step that opens the window, because that step does not return
  // until its modal loop ends. `look` is captured by value since the handler runs after this
  // function has returned.
  h.OnModal([look](QWidget* w) {
    look(w);
    lqtest::Dismiss(w);
  });
}

// Brings the program to `state` and hands the window to look at to `look`,
// inside its modal loop when it is modal.
void Visit(lqtest::Harness& h, const QString& state, const Look& look) {
  // The branches test by prefix, so their order matters: "grammar instructions" must be caught
  // before the general "grammar" branch. A state that no branch knows leaves `look` uncalled,
  // which the caller has to notice.
  if (state == "title") {
    ResetSettings();
    StartUp();
    ProcessPostedEvents();
    look(AboutBox);
  } else if (state == "welcome") {
    ResetSettings();
    StartUp();
    // The simulated clock counts milliseconds, so this moves it on by seven seconds.
    // theWelcomePicturePressesToTheMenu finds the same form already there, and no menu yet, at
    // 5400.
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
      // A valid count and Return bring up the choice of seconds. None is chosen, so the menu stays
      // in this step and is looked at as it stands.
      Click(m->GrammarButton);
      QTest::keyClicks(m->Edit2, "10");
      lqtest::Key(m, Qt::Key_Return);
    }
    look(m);
  } else if (state == "invalid entry") {
    TBeginMenu* m = lqtest::ReachMenu(h);
    Click(m->GrammarButton);
    QTest::keyClicks(m->Edit2, "99");
    // 99 lies outside 1 to 50, so Return opens the notice and comes back once it is closed. The
    // look has to be in place before the key is sent.
    LookAtNextModal(h, look);
    lqtest::Key(m, Qt::Key_Return);
  } else if (state == "time allotted" || state.endsWith("instructions")) {
    // "time allotted" does not begin with "grammar", so it goes the vocabulary way, with
    // RadioButton6 for synonyms. Ten questions are asked for in each of these states, which is
    // where the 10 in the instruction rows comes from.
    const bool grammar = state.startsWith("grammar");
    TBeginMenu* m = lqtest::ReachMenu(h);
    Click(grammar ? static_cast<QWidget*>(m->GrammarButton) : m->VocabButton);
    if (!grammar)
      Click(state.startsWith("antonym") ? m->RadioButton5 : m->RadioButton6);
    QTest::keyClicks(m->Edit2, "10");
    lqtest::Key(m, Qt::Key_Return);
    // Choosing the seconds opens two windows, TimeForm and then Information. Handlers are set up
    // in that order, with the look taking the place of the one that the state names.
    if (state == "time allotted") {
      LookAtNextModal(h, look);
      h.ExpectModal("Information");
    } else {
      h.ExpectModal("TimeForm");
      LookAtNextModal(h, look);
    }
    // Sets the two windows off, so it must come after their handlers. It chooses 10 seconds a
    // question, which makes the allotted time 10 x 10 = 100 seconds.
    Click(m->RadioButton1);
  } else if (state.startsWith("grammar")) {
    // A summary has incorrect sentences among ten unanswered ones.
    const bool summary = state.contains("summary") || state == "grammar help";
    TGrammarSect* g = lqtest::LaunchGrammar(h, summary ? 10 : 3);
    if (state == "grammar uncertain notice" || state == "grammar uncertain pass") {
      if (state == "grammar uncertain notice")
        LookAtNextModal(h, look);
      // "3" stands for the Uncertain button and "1" for Correct. One uncertain answer among the
      // three is enough to bring the notice and a second pass after the last question. For the
      // pass itself the notice is not looked at, and the form is looked at below.
      lqtest::AnswerAll({"3", "1", "1"},
                        [g](const QString& c) { return c == "1" ? g->SpeedButton1 : g->SpeedButton3; });
    } else if (state == "grammar change notice" || state == "grammar change phase") {
      if (state == "grammar change notice")
        LookAtNextModal(h, look);
      // Three definite answers leave nothing uncertain, so the run goes straight to the notice of
      // the change phase.
      lqtest::AnswerAll({"1", "1", "1"}, [g](const QString&) { return g->SpeedButton1; });
    } else if (state == "grammar celebration") {
      // Without a single error the celebration shows in place of the way to the errors, so these
      // answers must be right whatever sentences are drawn.
      AnswerGrammarRight(g, 3);
      Click(g->Button1);
    } else if (state != "grammar question") {
      Click(g->Button1); // nothing answered: three errors
      if (state == "grammar summary of errors" || state == "grammar help") {
        Click(g->Button3);
        // The result is not checked here. If no incorrect sentence turns up, the row for the
        // summary of errors fails on its missing "link *" line.
        StepToLink(g);
        if (state == "grammar help") {
          // The click on the link returns after the help has been looked at and closed. The early
          // return then keeps the form behind it from being looked at as well.
          LookAtNextModal(h, look);
          Click(g->Label14);
          return;
        }
      } else if (state == "grammar summary of all questions") {
        Click(g->Button5);
      }
    }
    // A notice has been looked at inside its modal loop by now. A second look would overwrite the
    // caller's reading with that of the form behind it.
    if (!state.endsWith("notice"))
      look(g);
  } else if (state.startsWith("antonym") || state.startsWith("synonym")) {
    // Both kinds of vocabulary run share this branch; the last argument is true for antonyms and
    // false for synonyms.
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
      // Finishing at once leaves the questions unanswered, so they count as errors and the review
      // opened by Button3 has entries to show.
      Click(v->Button1);
      if (state.endsWith("review"))
        Click(v->Button3);
    }
    if (!state.endsWith("notice"))
      look(v);
  } else if (state.startsWith("test")) {
    // Return starts the test and passes through three modal windows, the section notice first.
    // Handlers for the three must be in place before the key is sent, also when the first one is
    // the window to look at.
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
    // Finishes the first section with nothing answered, and no time has passed on the simulated
    // clock. That is why the report rows expect 40 questions, 0 correct, 40 incorrect and 0
    // minutes 0 seconds.
    Click(qobject_cast<TGrammarSect*>(report->SectionScreen(1))->Button1);
    ProcessPostedEvents();
    if (state == "test end confirmation") {
      // The confirmation is looked at inside the click that opens it. Returning afterwards keeps
      // the report from replacing its reading.
      LookAtNextModal(h, look);
      Click(report->Button2);
      return;
    }
    look(report);
  } else if (state.startsWith("progress")) {
    // The known runs, on each page; or none; or the journal failing.
    if (state == "progress failing")
      h.journal.fault = "the disk is full";
    else if (state != "progress empty")
      h.journal.runs = fixture::KnownRuns();
    // The journal is given its runs or its fault before the screen is made and shown, so the
    // screen finds them there when it reads.
    RegisterScreens();
    auto* p = new TProgress;
    p->Show();
    ProcessPostedEvents();
    // The place in this list is the page index, so the order must follow the tabs: scores is 0 and
    // mistakes is 3. The empty and failing states are not in the list and leave the pages alone.
    const QStringList pages = {"progress scores", "progress grammar", "progress vocabulary", "progress mistakes"};
    if (pages.contains(state))
      p->Pages->setCurrentIndex(int(pages.indexOf(state)));
    ProcessPostedEvents();
    look(p);
  } else if (state == "error box") {
    // ShowErrorBox runs a modal loop of its own, so the look has to be queued before the call.
    LookAtNextModal(h, look);
    ShowErrorBox("The word list could not be read.");
  }
}

// A copy of everything a click or a press could change: the forms alive and
// shown, every control of the shown ones, both runs, the notices and cues.
// Not where the focus is, which a click moves and a press does not, nor the
// spoken lines that follow it.
QStringList Snapshot(lqtest::Harness& h) {
  // Returns plain text that can be compared as a whole. Two snapshots are equal when nothing
  // recorded here differs, even if the forms are listed in another order.
  QStringList forms;
  for (Form* f : Form::LiveForms()) {
    // A hidden form adds just its class and a 0. Its controls are left out, so a change inside it
    // goes unnoticed here unless it shows in the runs, notices or cues.
    QStringList lines{QString("%1 %2").arg(f->metaObject()->className()).arg(f->isVisible())};
    if (f->isVisible())
      for (QWidget* w : f->findChildren<QWidget*>()) {
        if (w->property("lqSpoken").toBool())
          continue;
        // Asks whether the widget would show within its form, so one inside a hidden panel counts
        // as hidden even if it is not hidden itself.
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
  // The order of the live forms need not be the same from one round to the next. Sorting keeps a
  // click and a press that leave the same screens behind from comparing as different.
  std::sort(forms.begin(), forms.end());
  QStringList runs;
  // Reads answers 1 to 3, which is what the runs from Prepare hold. The notice test takes
  // snapshots of a run of one question as well, so Answers must reach index 3 even then.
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
  // The windows seen and the cues played add up over the life of the harness. A notice that opened
  // and closed between two snapshots therefore still tells them apart.
  return forms + runs + QStringList{"modals " + h.modalsSeen.join(','), "cues " + h.audio.Log().join(',')};
}


// Types `text` where the focus is, as a learner's keyboard does.
void Type(QWidget* window, const QString& text) {
  // The focus is looked up again for each character, since a keystroke may move it, as it would
  // for a learner typing. With no focus the window itself gets the key.
  for (QChar c : text)
    QTest::keyClicks(window->focusWidget() ? window->focusWidget() : window, QString(c));
  ProcessPostedEvents();
}

// The results as the panel's boxes show them.
QString ResultsShown(QLineEdit* correct, QLineEdit* incorrect, QLineEdit* percent) {
  // Built from the boxes on the screen rather than from the run, so comparing it with Spoken ties
  // what is said to what is shown. With three unanswered questions it gives "Results: 0 correct, 3
  // incorrect, 0 percent".
  return QString("Results: %1 correct, %2 incorrect, %3 percent")
      .arg(correct->text(), incorrect->text(), percent->text().trimmed());
}

// A grammar summary entry as the screen shows it, part by part.
QStringList GrammarEntryShown(TGrammarSect* g, const QString& answer) {
  // The right answer is taken from the screen, where SpeedButton7 shows for a correct sentence.
  // The learner's own answer has to come from the caller. The error type and correction are asked
  // for just where the link shows.
  QStringList parts{"Your answer: " + answer,
                    QString("Correct answer: ") + (g->SpeedButton7->isVisible() ? "Correct" : "Incorrect")};
  if (g->Label14->isVisible())
    parts << "Error type: " + g->Label14->text() << "Correction: " + g->Label17->text();
  return parts;
}

// `said` holds each of `parts`, in this order.
bool SaysInOrder(const QString& said, const QStringList& parts) {
  // The search goes on behind the part just found, so parts cannot overlap or share text. In "a b
  // a" the parts "b", "a" are found, but "b", "a", "a" are not, as nothing is left for the third.
  // An empty list of parts passes.
  qsizetype at = 0;
  for (const QString& part : parts) {
    at = said.indexOf(part, at);
    if (at < 0)
      return false;
    at += part.size();
  }
  return true;
}

} // namespace

class TestA11y : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

private slots:
  // Qt normally switches accessibility on when an assistive technology connects, and none does
  // during a test run. Code that asks QAccessible::isActive() would otherwise behave as if no
  // reader were there.
  void initTestCase() { QAccessible::setActive(true); }
  // Runs before each data row too. Tests make their own harness, because pressActsAsAClick needs a
  // fresh one for each of its two rounds. The fixed seed keeps the drawn questions the same from
  // run to run.
  void init() { scope.Init({.harness = false, .seed = 7}); }
  void cleanup() { scope.Cleanup(); }

  // Every state, walked as a reader walks it: nothing to read or press goes
  // without a name, and the reading holds what the learner sees.
  void everyStateReadsWithNames_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QStringList>("unheard");
    // The state is both the row's tag and the text handed to Visit. A misspelt one therefore fails
    // as a state that was never reached instead of passing unseen.
    auto row = [](const char* state, const QStringList& heard, const QStringList& unheard = {}) {
      QTest::newRow(state) << QString(state) << heard << unheard;
    };
    row("title", {"frame Lexiquant: title", "image City skyline at night", "label Lexiquant", "label Version: 1.0"});
    // The greeting has to be heard as one word; separate letters such as "W" and "E" must not be
    // read.
    row("welcome", {"frame Lexiquant: welcome", "label Welcome", "label Lexiquant", "image City skyline at night"},
        {"label W", "label E", "label L"});
    row("menu idle",
        {"frame Lexiquant: main menu", "grouping Options", "radio button Grammar/Reading Section",
         "radio button Vocabulary Section", "radio button T.O.E.F.L. Test", "radio button T.O.E.I.C. Test",
         "image Books", "image Notebook page", "push button Exit", "push button My Progress",
         "push button Options…", "label Questions: shipped banks"},
        {"radio button Blank"});
    row("menu count",
        {"label Enter Number Of Questions", "text Number of questions (1-50)", "push button OK",
         "push button Cancel", "image Question mark"},
        {"label Questions?", "label (1-50)", "push button Exit", "push button My Progress", "push button Options…"});
    // The seconds lie over the count, which goes unread.
    row("menu seconds",
        {"panel Enter Seconds For Each Question", "radio button 10 Seconds", "radio button 15 Seconds",
         "radio button 20 Seconds", "image Clock"},
        {"label Enter Seconds For Each Question", "text Number of questions (1-50)", "push button OK",
         "push button Cancel", "label Enter Number Of Questions"});
    row("menu list", {"panel Enter which type of questions you would like:", "radio button Antonyms",
                      "radio button Synonyms"},
        {"label Enter which type of questions you would like:"});
    // The confirmation lies over the count's prompts, which go unread.
    row("menu confirmation", {"label You will begin the T.O.E.F.L. test.", "push button OK", "push button Cancel"},
        {"label Enter Number Of Questions", "image Question mark", "text Number of questions (1-50)"});
    row("invalid entry", {"dialog Invalid Entry", "label The number must be between", "label 1 and 50!",
                          "push button OK"});
    // Ten questions at 10 seconds are 100 seconds, read as 1 minute 40 seconds. The whole sentence
    // stands in one label, so the boxes and the words beside them must not be heard a second time.
    row("time allotted",
        {"dialog Time Allotted", "image Clock", "label The time you have to complete",
         "label this section will be: 1 minute 40 seconds", "push button OK"},
        {"label Minutes", "label Seconds", "text Minutes", "text Seconds"});
    row("grammar instructions",
        {"dialog Information", "label You will be shown 10 sentences.",
         "label If you see a grammatical error, click on the Incorrect button.",
         "label If you believe the sentence is grammatically correct, click on the Correct button.",
         "label If you are uncertain of the answer, click on the Uncertain button.", "label Keys: *"},
        {"label sentences.", "text Number of questions", "image Incorrect button", "label You will be shown*words."});
    row("antonym instructions",
        {"label You will be shown 10 words.",
         "label Example: Gentle. A Begin, B Rule, C Chubby, D Rough, E Lessen. The arrow points to D, Rough, the "
         "antonym of Gentle.",
         "label You will click on the button you believe is the antonym for Gentle.  If you are uncertain of the "
         "answer, click on the Uncertain button."},
        {"label antonym", "label Rough", "image D: Mild", "label words.", "label Gentle", "image A: Begin",
         "image Arrow pointing to the answer"});
    row("synonym instructions",
        {"label Example: Gentle. A Begin, B Rule, C Chubby, D Mild, E Lessen. The arrow points to D, Mild, the "
         "synonym of Gentle.",
         "label You will click on the button you believe is the synonym for Gentle.  If you are "
                          "uncertain of the answer, click on the Uncertain button."},
        {"label antonym", "image D: Rough", "image D: Mild"});
    // The question line reads as a filler. The label form of the same text is on the unheard list,
    // so the question is not read twice when a learner goes through the screen.
    row("grammar question",
        {"frame Grammar and Reading Test", "text Question number", "image Alarm clock", "text Minutes left",
         "text Seconds left", "radio button Correct", "radio button Incorrect", "radio button Uncertain",
         "push button Finished", "filler Question 1 of 3: *"},
        {"label Question Number:", "label Correct", "label Incorrect", "label Uncertain", "label :",
         "push button Previous Question", "label Question 1 of 3: *"});
    // On the screen the sentence ends in a picture of a question mark. The dialog's name has to
    // carry the whole sentence in words, while the label stops before the picture.
    row("grammar uncertain notice",
        {"dialog You will be shown the questions you chose to answer with a question mark.",
         "label You will be shown the questions you chose to answer with a", "image question mark", "push button OK"});
    row("grammar uncertain pass", {"radio button Correct", "radio button Incorrect", "filler Question 1 of 3: *"},
        {"radio button Uncertain"});
    row("grammar change notice",
        {"dialog You may change any of the answers previously chosen.",
         "label You may change any of the answers previously chosen.", "push button OK"});
    row("grammar change phase", {"push button Previous Question", "push button Next Question"},
        {"label Previous Question", "label Next Question"});
    // The results lie over the run, which goes unread.
    row("grammar results",
        {"label Results", "text Number of correct answers", "text Number of incorrect answers",
         "text Your percentage", "image Notepad", "push button Main Menu", "push button All Questions",
         "push button View Errors", "push button My Progress"},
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
        {"frame Antonyms", "label Antonyms", "text Question number", "radio button A: *", "radio button E: *",
         "radio button Uncertain", "text Minutes left", "push button Finished"},
        {"label Question Number:", "push button A", "push button E"});
    row("antonym uncertain notice",
        {"dialog You will be shown the questions you chose to answer with a question mark."});
    row("antonym change notice", {"dialog You may change any of the answers previously chosen."});
    row("antonym change phase", {"push button Previous Question", "push button Next Question", "radio button A: *"},
        {"radio button Uncertain"});
    row("antonym results", {"label Results", "text Your percentage", "push button View Errors",
                            "push button My Progress"},
        {"radio button A: *"});
    row("antonym review", {"label Word: *", "label Correct Answer: *", "label Your Answer: *", "push button Main Menu"},
        {"label Word:", "radio button A: *"});
    row("synonym question", {"frame Synonyms", "radio button C: *"});
    row("test section notice", {"dialog Section 1 of 3: Grammar and Reading", "label T.O.E.F.L. Test",
                                "label Section 1 of 3: Grammar and Reading", "push button OK"},
        {"image *"});
    // Each row one sentence; the boxes and names it reads go unread.
    row("test report",
        {"frame T.O.E.F.L. Test Report", "label T.O.E.F.L. Test Report", "filler Next: Section 2 of 3: Antonyms",
         "filler Grammar and Reading: 40 questions, 0 correct, 40 incorrect, 0 percent, 0 minutes 0 seconds used",
         "push button Review Grammar and Reading", "filler Antonyms: not taken", "filler Synonyms: not taken",
         "filler Whole test: 40 questions, 0 correct, 40 incorrect, 0 percent, 0 minutes 0 seconds used",
         "label Percentages of correct answers only: no official score or scale.", "push button Next Section",
         "push button End test"},
        {"label Section", "label Grammar and Reading", "push button Review Antonyms", "push button Main Menu",
         "label Next: Section 2 of 3: Antonyms", "text Grammar and Reading: correct answers",
         "text Whole test: incorrect answers"});
    row("test end confirmation", {"dialog End test", "label End the test now?", "push button OK",
                                  "push button Cancel"});
    // The progress screen: its tables and charts named, each page's controls.
    row("progress scores",
        {"frame My Progress", "label My Progress", "table Totals", "page tab Scores", "page tab Mistakes",
         "table Runs", "push button Save the runs as CSV…", "push button Main Menu",
         "filler Chart of the scores over time"},
        {"push button Practise my mistakes: *"});
    // The share comes from the known runs: progressTablesRead finds Word order asked 5 times and
    // missed 4 times, and 4 / 5 is 80 %.
    row("progress grammar",
        {"table Error types", "list Chart of the weakest error types",
         "list item Word order: 80 % wrong or uncertain, bar 1 of 3", "label Click a bar*"},
        {"table Runs"});
    row("progress vocabulary", {"table Words missed most often", "label The 20 words you missed most often"});
    row("progress mistakes",
        {"table Missed questions", "push button Save the missed questions as CSV…",
         "push button Practise my mistakes: Grammar, 6 due", "push button Practise my mistakes: Antonyms, 25 due",
         "push button Practise my mistakes: Synonyms, 0 due", "label A question you missed is due*"},
        {"label Grammar: 6 due", "label Antonyms: 25 due", "label Synonyms: 0 due"}); // read with their buttons
    row("progress empty", {"frame My Progress", "label No runs yet*", "push button Main Menu"},
        {"table Runs", "page tab Scores"});
    row("progress failing", {"label The journal could not be read: the disk is full.*", "push button Main Menu"},
        {"table Totals"});
    row("error box", {"alert Lexiquant", "label The word list could not be read.", "push button OK"});
  }
  void everyStateReadsWithNames() {
    QFETCH(QString, state);
    QFETCH(QStringList, heard);
    QFETCH(QStringList, unheard);
    lqtest::Harness h;
    bool looked = false;
    QStringList problems, reading;
    // Visit calls the look before it returns, so capturing the locals by reference is sound.
    // Findings are stored and judged afterwards: a QVERIFY in here would leave just the callback,
    // with the modal window still to be dismissed.
    Visit(h, state, [&](QWidget* w) {
      looked = true;
      problems = Problems(w);
      reading = Reading(w);
    });
    QVERIFY2(looked, "the state was never reached");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    const QStringList missing = Missing(reading, heard);
    QVERIFY2(missing.isEmpty(), qPrintable("not heard: " + missing.join(" | ") + "\nheard:\n" + reading.join('\n')));
    // A line that must not be heard is passed on its own, and Missing has to give it back. One
    // call with the whole list would pass as soon as a single line was absent.
    for (const QString& line : unheard)
      QVERIFY2(!Missing(reading, {line}).isEmpty(),
               qPrintable("heard, though not to be: " + line + "\nheard:\n" + reading.join('\n')));
  }

  // The set-up puts the focus where the learner goes on, and a reader says
  // it: never a control left covered or hidden.
  void theSetUpMovesTheFocusOn_data() {
    QTest::addColumn<QStringList>("steps"); // "click NAME", "type TEXT", "key Return" / "key Escape"
    QTest::addColumn<QStringList>("focus"); // after each step: "NAME: what is said"
    // The digit typed after Return goes to the options for the seconds, where it must not move the
    // focus or bring the covered count back. Escape then returns to the button the learner started
    // from, so that another section can be chosen without searching.
    QTest::newRow("grammar")
        << QStringList{"click GrammarButton", "type 3", "key Return", "type 2", "key Escape"}
        << QStringList{"Edit2: Number of questions (1-50)", "Edit2: Number of questions (1-50)",
                       "RadioButton1: 10 Seconds", "RadioButton1: 10 Seconds", "GrammarButton: Grammar/Reading Section"};
    // Here the type of question comes first. Choosing Antonyms uncovers the count and takes the
    // focus there, so the number can be typed at once.
    QTest::newRow("vocabulary") << QStringList{"click VocabButton", "click RadioButton5", "type 12", "key Return",
                                               "key Escape"}
                                << QStringList{"RadioButton5: Antonyms", "Edit2: Number of questions (1-50)",
                                               "Edit2: Number of questions (1-50)", "RadioButton1: 10 Seconds",
                                               "VocabButton: Vocabulary Section"};
    // The notice comes and goes within the Return step. Afterwards the focus must be back in the
    // count, ready for another number.
    QTest::newRow("rejected count") << QStringList{"click GrammarButton", "type 99", "key Return"}
                                    << QStringList{"Edit2: Number of questions (1-50)",
                                                   "Edit2: Number of questions (1-50)",
                                                   "Edit2: Number of questions (1-50)"};
    // The focus lands on OK, so the text of the confirmation has to travel as that button's
    // description, which Spoken puts after the slash. Without it a learner would hear no more than
    // "OK".
    QTest::newRow("T.O.E.F.L.") << QStringList{"click TofelButton", "key Escape"}
                                << QStringList{"BitBtn1: OK / You will begin the T.O.E.F.L. test. 3 sections, up to 26 minutes 40 seconds.",
                                               "TofelButton: T.O.E.F.L. Test"};
    QTest::newRow("T.O.E.I.C.") << QStringList{"click ToeikButton", "key Escape"}
                                << QStringList{"BitBtn1: OK / You will begin the T.O.E.I.C. test 3 sections, up to 15 minutes.",
                                               "ToeikButton: T.O.E.I.C. Test"};
  }
  void theSetUpMovesTheFocusOn() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, focus);
    lqtest::Harness h;
    TBeginMenu* m = lqtest::ReachMenu(h);
    QCOMPARE(m->focusWidget()->objectName() + ": " + Spoken(m), QString("GrammarButton: Grammar/Reading Section"));
    // Queued for each row, though the rejected count is the row that brings a notice about.
    h.OnModal([](QWidget* w) { lqtest::Dismiss(w); }); // the invalid entry, if one comes
    for (int i = 0; i < steps.size(); ++i) {
      // The first word is the verb and the rest, spaces included, is its object: "key Return"
      // gives "key" and "Return". `focus` must hold one entry for each step, as both lists are
      // read with the same index.
      const QString verb = steps[i].section(' ', 0, 0), what = steps[i].section(' ', 1);
      if (verb == "click")
        QVERIFY2(Click(m->findChild<QWidget*>(what)), qPrintable(steps[i]));
      else if (verb == "type")
        Type(m, what);
      else
        lqtest::Key(m, what == "Return" ? Qt::Key_Return : Qt::Key_Escape);
      // Being visible is not enough, because a panel may lie over a control that Qt still counts
      // as visible. Covered tells these apart.
      QWidget* f = m->focusWidget();
      QVERIFY2(f && f->isVisible() && !Covered(f), qPrintable(steps[i] + ": the focus is on nothing to see"));
      QCOMPARE(f->objectName() + ": " + Spoken(m), focus[i]);
    }
  }

  // The time dialog reads its minutes and seconds as words of its sentence.
  void theTimeAllottedReadsInWords_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("said");
    // The three options stand for 10, 15 and 20 seconds a question. 6 x 10 = 60 seconds tests the
    // full minute with its singular and zero seconds, 7 x 15 = 105 gives 1 minute 45, and the
    // largest count, 50 x 20 = 1000, gives 16 minutes 40.
    QTest::newRow("1 at 10") << 1 << "RadioButton1" << "0 minutes 10 seconds";
    QTest::newRow("6 at 10") << 6 << "RadioButton1" << "1 minute 0 seconds";
    QTest::newRow("7 at 15") << 7 << "RadioButton2" << "1 minute 45 seconds";
    QTest::newRow("50 at 20") << 50 << "RadioButton3" << "16 minutes 40 seconds";
  }
  void theTimeAllottedReadsInWords() {
    QFETCH(int, count);
    QFETCH(QString, seconds);
    QFETCH(QString, said);
    lqtest::Harness h;
    TBeginMenu* m = lqtest::ReachMenu(h);
    Click(m->GrammarButton);
    Type(m, QString::number(count));
    lqtest::Key(m, Qt::Key_Return);
    QStringList reading;
    // The time dialog is read while it is up and then dismissed, which lets the second window
    // follow. Both are expected before the click on the seconds, since that click opens them.
    h.ExpectModal("TimeForm", [&](QWidget* w) {
      reading = Reading(w);
      lqtest::Dismiss(w);
    });
    h.ExpectModal("Information");
    QVERIFY(Click(m->findChild<QWidget*>(seconds)));
    LQ_MODALS_AS_EXPECTED(h);
    QVERIFY2(reading.contains("label this section will be: " + said), qPrintable(reading.join('\n')));
  }

  // A grammar run, key by key: every question, every change and every entry
  // of the summary is said as the focus moves to it, and so are the time
  // left and the results.
  void aGrammarRunIsSpokenStepByStep() {
    lqtest::Harness h;
    TGrammarSect* g = lqtest::LaunchGrammar(h, 3, 20);
    // Label1 is read when the lambda is called, not when it is made. It therefore has to be called
    // after the key that moved the run on, or it would hold the previous sentence.
    auto question = [g](int p) { return QString("Question %1 of 3: %2").arg(p).arg(g->Label1->text()); };
    QVERIFY2(Spoken(g).startsWith(question(1)), qPrintable(Spoken(g)));
    // Marks question 1 as uncertain. Questions 2 and 3 get definite answers below, so question 1
    // is the one that comes back after the Maybeform notice.
    lqtest::Key(g, Qt::Key_U);
    QVERIFY2(Spoken(g).startsWith(question(2)), qPrintable(Spoken(g)));
    lqtest::Key(g, Qt::Key_C);
    QVERIFY2(Spoken(g).startsWith(question(3)), qPrintable(Spoken(g)));
    h.ExpectModal("Maybeform");
    lqtest::Key(g, Qt::Key_I);
    LQ_MODALS_AS_EXPECTED(h);
    QVERIFY2(Spoken(g).startsWith(question(1)) && !Spoken(g).contains("Your answer"), qPrintable(Spoken(g)));
    h.ExpectModal("AllAnsform");
    // Settles the one open question as Correct, which ends the uncertain pass and leads to the
    // change phase.
    lqtest::Key(g, Qt::Key_C);
    LQ_MODALS_AS_EXPECTED(h);
    // The change phase says the answer that is down.
    QVERIFY2(SaysInOrder(Spoken(g), {question(1), "Your answer: Correct."}), qPrintable(Spoken(g)));
    lqtest::Key(g, Qt::Key_Down);
    QVERIFY2(SaysInOrder(Spoken(g), {question(2), "Your answer: Correct."}), qPrintable(Spoken(g)));
    // In the change phase an answer stays on its question instead of going on to the next, so
    // question 2 is said again with its new answer.
    lqtest::Key(g, Qt::Key_I);
    QVERIFY2(SaysInOrder(Spoken(g), {question(2), "Your answer: Incorrect."}), qPrintable(Spoken(g)));
    // On the answer button itself the reader says its state, so the focus
    // stays there.
    g->SpeedButton1->setFocus();
    // Space presses the focused button and so turns question 2 back to Correct. The answers
    // expected in the summary below depend on it.
    QTest::keyClick(g->SpeedButton1, Qt::Key_Space);
    QCOMPARE(g->focusWidget(), static_cast<QWidget*>(g->SpeedButton1));
    QCOMPARE(QAccessible::queryAccessibleInterface(g->SpeedButton1)->role(), QAccessible::RadioButton);
    QVERIFY(QAccessible::queryAccessibleInterface(g->SpeedButton1)->state().checked);
    lqtest::Key(g, Qt::Key_T);
    QCOMPARE(Spoken(g), TimeInWords(g->Edit1->text().toInt(), g->Edit2->text().toInt()) + " left");
    const QString timeSaid = Spoken(g);
    // Three of the 60 seconds of this run pass (3 questions at 20 seconds), far from a time-out.
    // The earlier text is kept for comparison, as the boxes may have moved on while the spoken
    // line must not.
    h.clock.Advance(3000);
    QCOMPARE(Spoken(g), timeSaid); // the clock ticks silently
    QVERIFY(Click(g->Button1));
    QCOMPARE(Spoken(g), ResultsShown(g->Edit5, g->Edit6, g->Edit7));
    QVERIFY(!g->TimeUp->isVisible()); // nothing new after "Finished"
    QVERIFY(Click(g->Button5));
    // Indexed by question number, so the first entry is a filler. Question 1 was settled in the
    // uncertain pass, question 2 was changed and changed back, and question 3 kept its first
    // answer.
    const QString answers[] = {"", "Correct", "Correct", "Incorrect"};
    // The fourth round checks that Down wraps from the last question to the first.
    for (int p : {1, 2, 3, 1}) {
      QVERIFY2(SaysInOrder(Spoken(g), QStringList{question(p)} + GrammarEntryShown(g, answers[p])),
               qPrintable(Spoken(g)));
      lqtest::Key(g, Qt::Key_Down);
    }
  }

  // The errors of a grammar run are said as the summary shows them, with
  // the question of the run each was.
  void theSummaryOfErrorsIsSpoken() {
    lqtest::Harness h;
    TGrammarSect* g = lqtest::LaunchGrammar(h, 10);
    // With no answers each of the ten questions is an error, so the place among the errors and the
    // question's number are the same. That is why one value fills both places below: entry 4 must
    // begin "4 of 10. Question 4 of 10: ".
    QVERIFY(Click(g->Button1)); // nothing answered
    QVERIFY(Click(g->Button3));
    for (int entry = 1; entry <= 10; ++entry) {
      // Which error of how many, as shown above the arrows, then the question.
      QVERIFY2(Spoken(g).startsWith(QString("%1 of 10. Question %1 of 10: ").arg(entry) + g->Label1->text()),
               qPrintable(Spoken(g)));
      QVERIFY2(SaysInOrder(Spoken(g), GrammarEntryShown(g, "No answer")), qPrintable(Spoken(g)));
      lqtest::Key(g, Qt::Key_Down);
    }
  }

  // A vocabulary run: the word and its candidates, the answer in the change
  // phase, the results, each error.
  void anAntonymRunIsSpokenStepByStep() {
    lqtest::Harness h;
    TVocab* v = lqtest::LaunchVocabulary(h, 2, 20, true);
    // Its number, as the screen shows it, then the word and its candidates.
    auto question = [v](int p) {
      // The number is filled in first and the texts then go in together in one call, so a percent
      // sign in a word is not taken for a placeholder. The labels are read at the time of the
      // call, as in the grammar test.
      return QString("Question %1 of 2. %2: A %3, B %4, C %5, D %6, E %7")
          .arg(p)
          .arg(v->Label1->text(), v->Label7->text(), v->Label8->text(), v->Label9->text(), v->Label10->text(),
               v->Label11->text());
    };
    QCOMPARE(Spoken(v), question(1) + '.');
    lqtest::Key(v, Qt::Key_A);
    QCOMPARE(Spoken(v), question(2) + '.');
    h.ExpectModal("AllAnsform");
    lqtest::Key(v, Qt::Key_B);
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(Spoken(v), question(1) + ". Your answer: A " + v->Label7->text() + '.');
    // With two questions, Up from the first leads to the second, where the answer B given before
    // the notice must be said.
    lqtest::Key(v, Qt::Key_Up);
    QCOMPARE(Spoken(v), question(2) + ". Your answer: B " + v->Label8->text() + '.');
    lqtest::Key(v, Qt::Key_T);
    QCOMPARE(Spoken(v), TimeInWords(v->Edit1->text().toInt(), v->Edit2->text().toInt()) + " left");
    QVERIFY(Click(v->Button1));
    QCOMPARE(Spoken(v), ResultsShown(v->Edit5, v->Edit6, v->Edit7));
    if (!v->Button3->isVisible())
      QSKIP("both answers right: no errors to review with this draw");
    QVERIFY(Click(v->Button3));
    // Goes through at most two entries, and no more than the errors that Edit6 counts, since one
    // of the two answers may have been right.
    for (int entry = 0; entry < 2 && entry < v->Edit6->text().toInt(); ++entry) {
      // The place ("1 of 2"), the three words, then their meanings as the
      // review shows them.
      QCOMPARE(v->Label20->text(), QString("%1 of %2").arg(entry + 1).arg(v->Edit6->text()));
      // The review uses the candidate labels anew: Label7 now holds the word, Label9 the right
      // answer and Label10 the learner's own. The meanings in Label19 are added line by line, each
      // as a sentence of its own.
      QCOMPARE(Spoken(v), Sentences(QStringList{v->Label20->text(), "Word: " + v->Label7->text(),
                                                "Correct answer: " + v->Label9->text(),
                                                "Your answer: " + v->Label10->text()} +
                                    v->Label19->text().split('\n')));
      // Checks the first line of the meanings directly, without going through Sentences, so that a
      // meaning dropped in there would still be noticed.
      QVERIFY2(v->Label19->text().isEmpty() || Spoken(v).contains(v->Label19->text().section('\n', 0, 0).trimmed()),
               qPrintable(Spoken(v)));
      lqtest::Key(v, Qt::Key_Down);
    }
  }

  // A time-out says so and shows so; "Finished" shows and says nothing new.
  void theEndIsSaidAndShown_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("grammar time-out") << "grammar" << true;
    QTest::newRow("grammar finished") << "grammar" << false;
    QTest::newRow("vocabulary time-out") << "vocabulary" << true;
    QTest::newRow("vocabulary finished") << "vocabulary" << false;
  }
  void theEndIsSaidAndShown() {
    QFETCH(QString, screen);
    QFETCH(bool, timeOut);
    lqtest::Harness h;
    const bool grammar = screen == "grammar";
    Form* f = grammar ? static_cast<Form*>(lqtest::LaunchGrammar(h, 1)) : lqtest::LaunchVocabulary(h, 1);
    auto* timeUp = f->findChild<QLabel*>("TimeUp");
    QVERIFY(timeUp && !timeUp->isVisible());
    // One question is allowed 10 seconds here, so moving the clock on by 10000 milliseconds uses
    // up the run's time exactly. The other way ends it by the button with time to spare.
    if (timeOut)
      h.clock.Advance(10000);
    else
      QVERIFY(Click(f->findChild<QWidget*>("Button1")));
    QVERIFY(f->findChild<QWidget*>("Panel2")->isVisible());
    // The results panel shows after either ending, so the notice beside it is what tells a
    // time-out from finishing.
    QCOMPARE(timeUp->isVisible(), timeOut);
    lqtest::Screenshot(f, QString("end_%1_%2").arg(screen, timeOut ? "time_out" : "finished"));
    const QString results = ResultsShown(f->findChild<QLineEdit*>("Edit5"), f->findChild<QLineEdit*>("Edit6"),
                                         f->findChild<QLineEdit*>("Edit7"));
    QCOMPARE(Spoken(f), timeOut ? "Time is up! " + results : results);
    QCOMPARE(timeUp->text(), QString("Time is up!"));
    lqtest::Key(f, Qt::Key_T); // the clock is gone: T says nothing
    QCOMPARE(Spoken(f), timeOut ? "Time is up! " + results : results);
  }

  // The keyboard focus shows plainly on every button and option, at the
  // design size and on a large screen: a ring of at least two pixels.
  void theFocusIsPlainlyVisible_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("size");
    const QSize sizes[] = {{640, 480}, {1920, 1080}};
    const char* rows[][2] = {{"menu", "GrammarButton"}, {"menu", "Button3"},      {"menu seconds", "RadioButton2"},
                             {"menu seconds", "BitBtn3"}, {"grammar", "SpeedButton1"}, {"grammar", "Button1"},
                             {"vocabulary", "SpeedButton3"}, {"grammar results", "Button2"},
                             {"grammar", "QuestionLineA"},   {"vocabulary", "QuestionLineA"},
                             {"progress", "WeaknessChart"},  {"progress", "ScoresChart"}};
    // Pairs the twelve controls with both sizes, which makes 24 rows. The size is part of the tag
    // because tags should differ from one another.
    for (const QSize& size : sizes)
      for (const auto& r : rows)
        QTest::newRow(QString("%1 %2 %3x%4").arg(r[0], r[1]).arg(size.width()).arg(size.height()).toUtf8())
            << QString(r[0]) << QString(r[1]) << size;
  }
  void theFocusIsPlainlyVisible() {
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QSize, size);
    lqtest::Harness h;
    Form* f = nullptr;
    if (screen.startsWith("menu")) {
      TBeginMenu* m = lqtest::ReachMenu(h);
      if (screen == "menu seconds") {
        Click(m->GrammarButton);
        Type(m, "5");
        lqtest::Key(m, Qt::Key_Return);
      }
      f = m;
    } else if (screen.startsWith("grammar")) {
      f = lqtest::LaunchGrammar(h, 3);
      if (screen == "grammar results")
        Click(f->findChild<QWidget*>("Button1"));
    } else if (screen == "progress") {
      h.journal.runs = fixture::KnownRuns();
      RegisterScreens();
      auto* p = new TProgress;
      p->Show();
      // The charts are on different pages, and the one under test has to be on the current page or
      // the visibility check below fails.
      p->Pages->setCurrentIndex(control == "WeaknessChart" ? 1 : 0);
      f = p;
    } else {
      f = lqtest::LaunchVocabulary(h, 3);
    }
    f->resize(size);
    QApplication::setActiveWindow(f); // a focus is drawn only in the active window
    ProcessPostedEvents();
    auto* w = f->findChild<QWidget*>(control);
    QVERIFY(w && w->isVisible());
    f->findChild<QWidget*>(screen.startsWith("menu") ? "Image2" : screen == "progress" ? "Button1" : "Label1")
        ->setFocus(); // away, where it can
    // The widget asked to take the focus may refuse it, so the control is also told to give it up.
    // Otherwise the first picture might already hold the ring, and the two would not differ.
    w->clearFocus();
    const QImage without = w->grab().toImage();
    w->setFocus();
    QVERIFY(w->hasFocus());
    const QImage with = w->grab().toImage();
    lqtest::Screenshot(f, QString("focus_%1_%2_%3x%4").arg(screen, control).arg(size.width()).arg(size.height()).replace(' ', '_'));
    // The loop below reads both pictures at the same coordinates, so they must be of one size.
    QCOMPARE(with.size(), without.size());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        changed += with.pixel(x, y) != without.pixel(x, y);
    // A one-pixel line around the control changes about one perimeter; the
    // ring at least two.
    const int perimeter = 2 * (with.width() + with.height());
    // For a control of 100 by 30 pixels the perimeter is 260, so at least 2 x 260 x 0.8 = 416
    // pixels must change. A line one pixel wide changes about 260 and fails.
    QVERIFY2(changed >= 2 * perimeter * 0.8, qPrintable(QString("%1 pixels change, perimeter %2").arg(changed).arg(perimeter)));
  }

  // The progress screen's tables read cell by cell under their headers, as
  // the screen shows them; each cell says its header too, since a reader
  // says a whole row as Down reaches it without them.
  void progressTablesRead() {
    lqtest::Harness h;
    h.journal.runs = fixture::KnownRuns();
    RegisterScreens();
    // The totals speak of "this week", so the screen is made with a fixed present: seven days and
    // an hour after the first day of the known runs. With the real date the expected 1 run and 175
    // questions would not hold.
    TProgress::SetNowForTesting(fixture::kDay1.addDays(7).addSecs(3600));
    auto* p = new TProgress;
    p->Show();
    ProcessPostedEvents();
    // Given back once the screen has been filled, so that later tests do not go on with the fixed
    // time.
    TProgress::SetNowForTesting({});
    struct Expect {
      QWidget* table;
      int pageIndex;
      QStringList headers;
      QStringList firstRow;
    };
    // Headers are listed bare, as the header cells give them, and the first row as the cells say
    // it, with the header in front. The two lists of an entry must be equally long, since one
    // column number reads both.
    const Expect tables[] = {
        {p->Totals, 0, {"Runs", "Questions answered", "Time practised"},
         {"Runs this week: 1", "Questions answered this week: 175", "Time practised this week: 4 min 00 s"}},
        {p->WeaknessTable, 1, {"Error type", "Asked", "Missed", "Share"},
         {"Error type: Word order", "Asked: 5", "Missed: 4", "Share: 80 %"}},
        {p->WordsTable, 2, {"List", "Word", "Right answer", "Your last answer", "Missed"},
         {"List: Antonyms", "Word: word24", "Right answer: answer24", "Your last answer: answer24", "Missed: 25"}},
    };
    for (const Expect& e : tables) {
      // The table's page is brought up first, so the table is examined in the state in which a
      // reader would meet it.
      p->Pages->setCurrentIndex(e.pageIndex);
      ProcessPostedEvents();
      QAccessibleInterface* i = QAccessible::queryAccessibleInterface(e.table);
      QVERIFY(i && i->tableInterface());
      // Entering a page, a reader says the page's controls, not a "layered
      // pane" around them: the page's tab has been said already.
      for (QAccessibleInterface* up = i->parent(); up; up = up->parent())
        QVERIFY2(up->role() != QAccessible::LayeredPane, qPrintable(e.headers.join(' ')));
      QAccessibleTableInterface* t = i->tableInterface();
      // Must hold before the loop, which uses the column number as an index into both expected
      // lists.
      QCOMPARE(t->columnCount(), int(e.headers.size()));
      for (int c = 0; c < t->columnCount(); ++c) {
        QAccessibleInterface* cell = t->cellAt(0, c);
        QVERIFY(cell && cell->tableCellInterface());
        QCOMPARE(cell->text(QAccessible::Name), e.firstRow[c]);
        // Qt hands the header cells over unregistered: registered, the
        // cache can let them go.
        QStringList header;
        for (QAccessibleInterface* h : cell->tableCellInterface()->columnHeaderCells()) {
          // The name is taken before the next statement, which does away with the interface.
          header << h->text(QAccessible::Name);
          QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(h));
        }
        QCOMPARE(header, QStringList{e.headers[c]});
      }
    }
  }

  // The letters name their candidates, and follow the question.
  void lettersReadTheirCandidates() {
    lqtest::Harness h;
    TVocab* v = lqtest::LaunchVocabulary(h, 3);
    // The two arrays run side by side: letter i belongs to candidate i, so index 1 must read as
    // "B: " and the text of Label8.
    SpeedButton* letters[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
    Label* candidates[] = {v->Label7, v->Label8, v->Label9, v->Label10, v->Label11};
    // A failed check leaves just this lambda and not the test, so `when` is the message that tells
    // at which question it happened.
    auto check = [&](const char* when) {
      for (int i = 0; i < 5; ++i)
        QVERIFY2(QAccessible::queryAccessibleInterface(letters[i])->text(QAccessible::Name) ==
                     QString("%1: %2").arg(QChar('A' + i)).arg(candidates[i]->text()),
                 when);
    };
    check("first question");
    // Kept to show further down that coming back to the first question brings the same first
    // candidate again.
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
    // The phases are those that Prepare knows. "main" and "idle" match none of its steps, so the
    // screen is used as it was launched.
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
    // Holds the outcome of the click at 0 and of the press at 1. The rounds share nothing but the
    // seed.
    QStringList after[2];
    for (int pressed = 0; pressed < 2; ++pressed) {
      // Seeds both rounds alike before anything is drawn. With other questions on the screen the
      // snapshots would differ for reasons that have nothing to do with pressing.
      FixRandomSeed(7);
      lqtest::Harness h;
      Form* f = Prepare(h, screen, phase);
      auto* w = f->findChild<QWidget*>(control);
      QVERIFY(w);
      // A control that cannot be clicked in this phase would make a poor measure, so the row fails
      // here rather than comparing two rounds without effect.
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
    // In the toggle rows the control can be clicked perfectly well. What must have no effect is
    // the action asked for, not the place.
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
    // Calls the action directly instead of through Press, as the toggle rows need another action
    // name.
    i->actionInterface()->doAction(why == "toggle" ? QAccessibleActionInterface::toggleAction()
                                                   : QAccessibleActionInterface::pressAction());
    // The press works from the event loop, so comparing at once would pass too early. Two rounds,
    // as in Press, give a wrongly accepted press the time to act and show.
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
    // One question makes the first answer open the notice. This callback then runs inside the
    // modal loop of the Press below, with the answer already given, so `before` includes it.
    h.ExpectModal("AllAnsform", [&](QWidget* notice) {
      before = Snapshot(h);
      // Tries to change the answer and then to finish the run from behind the notice. Either would
      // show in `during`.
      Press(answer);
      Press(f->findChild<QWidget*>("Button1"));
      during = Snapshot(h);
      Press(notice->findChild<QWidget*>("BitBtn1"));
      // Noted while the notice can still be asked, as it need not exist once its loop has ended.
      closed = !notice->isVisible();
    });
    QVERIFY(Press(f->findChild<QWidget*>("SpeedButton1")));
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(during, before);
    // The answer of the first press must have stayed: "True" is what the grammar run stores for
    // Correct, and "A" is the letter in the vocabulary run.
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
    // Calls the action without Press, which would process the events at once. The two checks that
    // follow need the moment in between, when no window has opened and the answer is still the
    // single space of an unanswered question.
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
    // The link shows at incorrect sentences alone, so the summary has to be stepped to one first.
    // The test stops here if none is found.
    QVERIFY(StepToLink(g));
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(g->Label14);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), g->Label14->text());
    QString title;
    h.ExpectModal("Help", [&](QWidget* help) {
      // The title is read while the help is up, to be compared later with the error type that was
      // pressed.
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
    // The menu must not be there yet, or finding one after the press would prove nothing.
    QVERIFY(FormsOf<TBeginMenu>().empty());
    QVERIFY(Press(welcome->Image1));
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
  }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestA11y)
#include "tst_a11y.moc"
