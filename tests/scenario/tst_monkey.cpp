// A restless learner: seeded random clicks, typing, keys and waits over the
// whole program, round and round from the title window to the results, with
// the invariants that must hold whatever is pressed checked after each step.
//   LEXIQUANT_MONKEY_EVENTS  how many steps (default 20000)
//   LEXIQUANT_MONKEY_SEED    the seed (default 1)
// A long play needs QTEST_FUNCTION_TIMEOUT (ms) above QtTest's 300 s.
#include "exam/Testrep.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Settings.h"
#include "platform/Random.h"
#include "platform/System.h"
#include "progress/Progress.h"
#include "services/Journal.h"
#include "shell/About.h"
#include "shell/Mainproj.h"
#include "shell/Startup.h"
#include "support/TestSupport.h"
#include "vocabulary/Vocform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <deque>
#include <map>
#include <memory>
#include <random>

using namespace lq;
using lqtest::FormsOf;

namespace {

qint64 EnvOr(const char* name, qint64 fallback) {
  bool ok = false;
  const qint64 v = qEnvironmentVariable(name).toLongLong(&ok);
  return ok ? v : fallback;
}

QString Describe(const QWidget* w) {
  if (!w)
    return "nothing";
  QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  if (const QWidget* top = w->window(); top && top != w)
    name = (top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className()) : top->objectName()) +
           "." + name;
  return name;
}

// What the screens show as the section clock must read as a time.
bool IsClockText(const QString& minutes, const QString& seconds) {
  bool okM = false, okS = false;
  const int m = minutes.trimmed().toInt(&okM);
  const int s = seconds.trimmed().toInt(&okS);
  return okM && okS && m >= 0 && m <= 16 && s >= 0 && s <= 59;
}

} // namespace

class Monkey {
public:
  Monkey(lqtest::Harness& h, quint32 seed, qint64 events) : h_(h), rng_(seed), left_(events), seed_(seed) {}

  // Plays until the budget is spent or something breaks; empty when all held.
  QString Play() {
    Form::SetModalHook([this](QWidget* w) { InsideModal(w); });
    lq::SetQuitSink([this] { Quit(); });
    Start();
    while (left_ > 0 && failure_.isEmpty()) {
      Step();
      if (restart_)
        Start();
    }
    Form::SetModalHook(nullptr);
    return failure_;
  }

  qint64 runsEnded = 0, exits = 0, longestRunSteps = 0;

private:
  void Start() {
    h_.audio.Clear(); // the harness's notes would grow over a long play
    restart_ = false;
    exitPressedAt_ = -1;
    Form::DestroyAll();
    ProcessPostedEvents();
    ResetSettings();
    StartUp();
    ProcessPostedEvents();
  }

  void Quit() {
    if (exitPressedAt_ < 0)
      Fail("the program asked to end without \"Exit\"");
    else if (h_.clock.Now() - exitPressedAt_ < 7000)
      Fail(QString("the program ended %1 ms after \"Exit\"").arg(h_.clock.Now() - exitPressedAt_));
    ++exits;
    restart_ = true; // a new session, as the learner starts the program again
  }

  void Fail(const QString& why) {
    if (!failure_.isEmpty())
      return;
    QStringList last(log_.begin(), log_.end());
    failure_ = QString("seed %1, step %2: %3\nlast steps:\n  %4")
                   .arg(seed_)
                   .arg(steps_)
                   .arg(why, last.join("\n  "));
  }

  void Note(const QString& what) {
    log_.push_back(QString("%1%2").arg(QString(depth_ * 2, ' '), what));
    if (log_.size() > 50)
      log_.pop_front();
  }

  // A modal's loop runs the learner on: the steps go on inside it until it
  // closes, or until the budget is spent, when it is answered with OK.
  void InsideModal(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      Fail("a message box: " + box->text());
      lqtest::Dismiss(box);
      return;
    }
    if (!qobject_cast<Form*>(w)) {
      // A folder dialog: the learner's random keys would pick a random
      // folder of this machine. Cancelled, as most learners leave it.
      Note("folder dialog, cancelled");
      lqtest::Dismiss(w);
      return;
    }
    QPointer<QWidget> modal(w);
    ++depth_;
    Note("modal " + Describe(w));
    while (modal && modal->isVisible() && left_ > 0 && failure_.isEmpty() && !restart_)
      Step();
    if (modal && modal->isVisible())
      lqtest::Dismiss(modal);
    --depth_;
  }

  // The window the learner's input reaches.
  QWidget* Top() const {
    if (QWidget* modal = QApplication::activeModalWidget())
      return modal;
    if (AboutBox && AboutBox->isVisible() && AboutBox->Edit1->text() == "Exit")
      return AboutBox;
    // The screens lie over each other in the order the program reaches them.
    // A test shows one of its screens at a time.
    for (const auto& forms : {ScreensOf<TTestReport>(), ScreensOf<TGrammarSect>(), ScreensOf<TVocab>(),
                              ScreensOf<TBeginMenu>(), ScreensOf<TForm1>()})
      if (!forms.empty())
        return forms.front();
    return AboutBox;
  }
  template <class T>
  static std::vector<Form*> ScreensOf() {
    std::vector<Form*> out;
    for (T* f : FormsOf<T>())
      if (f->isVisible() && !f->ReleasePending())
        out.push_back(f);
    return out;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void Step() {
    --left_;
    ++steps_;
    ++stepsThisRun_;
    // The program's own draws vary from run to run, but reproducibly.
    FixRandomSeed(quint32(rng_()));
    WatchExit();
    QWidget* top = Top();
    if (!top) {
      Fail("no window to act on");
      return;
    }
    const int what = Pick(100);
    if (what < 55)
      ClickSomething(top);
    else if (what < 60)
      ClickBackground(top);
    else if (what < 66)
      TypeText(top);
    else if (what < 78)
      PressKey(top);
    else
      Wait();
    if (!restart_)
      Check();
  }

  void ClickSomething(QWidget* top) {
    std::vector<QWidget*> targets;
    for (QWidget* w : top->findChildren<QWidget*>())
      if (w->isVisible() && w->isEnabled() && Reachable(top, w) &&
          (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<Picture*>(w) ||
           qobject_cast<ErrorTypeLink*>(w)))
        targets.push_back(w);
    if (targets.empty()) {
      ClickBackground(top);
      return;
    }
    QWidget* w = targets[size_t(Pick(int(targets.size())))];
    // Mostly the learner stays to practise: "Exit" is pressed now and then.
    if (IsExit(w) && Pick(20) != 0)
      w = targets[size_t(Pick(int(targets.size())))];
    Note("click " + Describe(w));
    lqtest::Click(w);
  }

  // A mouse reaches only what lies on top: not what a panel covers.
  static bool Reachable(QWidget* top, QWidget* w) {
    if (w->rect().isEmpty())
      return false;
    QWidget* hit = top->childAt(w->mapTo(top, w->rect().center()));
    return hit && (hit == w || w->isAncestorOf(hit));
  }

  static bool IsExit(const QWidget* w) {
    for (TBeginMenu* m : FormsOf<TBeginMenu>())
      if (w == m->Button3)
        return true;
    return false;
  }

  // "Exit" however it is pressed: mouse, Space, or Return on the menu.
  void WatchExit() {
    for (TBeginMenu* m : FormsOf<TBeginMenu>())
      if (!m->property("lqWatched").toBool()) {
        m->setProperty("lqWatched", true); // a pointer could be reused by the next menu
        QObject::connect(m->Button3, &QAbstractButton::clicked, [this] {
          if (exitPressedAt_ < 0)
            exitPressedAt_ = h_.clock.Now();
        });
      }
  }

  void ClickBackground(QWidget* top) {
    const QPoint at(Pick(std::max(1, top->width())), Pick(std::max(1, top->height())));
    Note(QString("click %1 at %2,%3").arg(Describe(top)).arg(at.x()).arg(at.y()));
    QTest::mouseClick(top, Qt::LeftButton, {}, at);
    ProcessPostedEvents();
  }

  void TypeText(QWidget* top) {
    static const QString kChars = "0123456789012345abcXYZ -+$.";
    QString text;
    for (int i = 0, n = 1 + Pick(3); i < n; ++i)
      text += kChars[Pick(int(kChars.size()))];
    QWidget* target = top->focusWidget() ? top->focusWidget() : top;
    Note(QString("type \"%1\" into %2").arg(text, Describe(target)));
    // Key by key, as a keyboard types: a key that hides its control sends
    // the next ones to wherever the focus went, not to the hidden control.
    lqtest::Type([this] { return Top(); }, text);
  }

  void PressKey(QWidget* top) {
    static const Qt::Key kKeys[] = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Up,
                                    Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Space};
    Qt::Key key = kKeys[Pick(int(std::size(kKeys)))];
    QWidget* target = top->focusWidget() ? top->focusWidget() : top;
    // Return on the idle menu is "Exit": as rare as a click on it.
    if (key == Qt::Key_Return && qobject_cast<TBeginMenu*>(top) && static_cast<TBeginMenu*>(top)->Button3->isVisible() &&
        Pick(20) != 0)
      key = Qt::Key_Tab;
    Note(QString("key %1 to %2").arg(QKeySequence(key).toString(), Describe(target)));
    QTest::keyClick(target, key);
    ProcessPostedEvents();
  }

  void Wait() {
    const int kind = Pick(100);
    const qint64 ms = kind < 60 ? 1 + Pick(1500) : kind < 90 ? 1000 + Pick(20000) : 20000 + Pick(280000);
    Note(QString("wait %1 ms").arg(ms));
    h_.clock.Advance(ms);
  }

  // What holds whatever the learner did.
  void Check() {
    const auto menus = FormsOf<TBeginMenu>();
    const auto grammars = FormsOf<TGrammarSect>();
    const auto vocabs = FormsOf<TVocab>();
    auto alive = [](const auto& forms) {
      int n = 0;
      for (Form* f : forms)
        n += f->ReleasePending() ? 0 : 1;
      return n;
    };
    if (alive(menus) > 1)
      Fail(QString("%1 menus alive").arg(alive(menus)));
    const auto reports = FormsOf<TTestReport>();
    if (alive(reports) > 1)
      Fail(QString("%1 tests alive").arg(alive(reports)));
    // A test keeps its sections' screens, hidden, for their reviews; My
    // Progress the results it was opened from.
    const auto pages = FormsOf<TProgress>();
    auto held = [&reports, &pages](const Form* f) {
      for (TTestReport* r : reports)
        for (int i = 1; i <= r->TheTest().SectionCount(); ++i)
          if (r == f || r->SectionScreen(i) == f)
            return true;
      for (TProgress* p : pages)
        if (!p->ReleasePending() && p->HeldResults() == f)
          return true;
      return false;
    };
    auto shown = [](const auto& forms) {
      int n = 0;
      for (Form* f : forms)
        n += f->isVisible() && !f->ReleasePending() ? 1 : 0;
      return n;
    };
    if (shown(grammars) + shown(vocabs) + shown(reports) > 1)
      Fail(QString("%1 practice screens shown").arg(shown(grammars) + shown(vocabs) + shown(reports)));
    // Results that My Progress leads back to wait beside a new run.
    auto unheld = [&](const auto& forms) {
      int n = 0;
      for (Form* f : forms)
        n += f->ReleasePending() || held(f) ? 0 : 1;
      return n;
    };
    if (reports.empty() && unheld(grammars) + unheld(vocabs) > 1)
      Fail(QString("%1 practice screens alive").arg(unheld(grammars) + unheld(vocabs)));
    // Outside a modal every form is on screen or on its way out, or held by
    // a test; inside one, the screen being filled in is held by its opener.
    if (depth_ == 0)
      for (Form* f : Form::LiveForms())
        if (!f->isVisible() && !f->ReleasePending() && !held(f))
          Fail("a form nobody can reach: " + Describe(f));
    for (TTestReport* r : reports)
      if (!r->ReleasePending())
        CheckTest(r);
    for (TGrammarSect* g : grammars)
      CheckRun(g, g->Edit1, g->Edit2, g->Edit3, g->Button1, g->Panel2, g->Edit5, g->Edit6, g->Edit7, g->Timer1);
    for (TVocab* v : vocabs)
      CheckRun(v, v->Edit1, v->Edit2, v->Edit3, v->Button1, v->Panel2, v->Edit5, v->Edit6, v->Edit7, v->Timer1);
  }

  // The report says what the sections gave, and no question came twice.
  void CheckTest(TTestReport* r) {
    const practice::Test& test = r->TheTest();
    int count = 0, correct = 0, incorrect = 0;
    std::map<QString, QSet<QString>> keys;
    int asked = 0;
    for (int i = 1; i <= test.SectionCount(); ++i) {
      const practice::SectionResult& result = test.ResultOf(i);
      const TTestReport::Row& row = r->Rows[size_t(i - 1)];
      if (const practice::Run* run = r->SectionRun(i)) {
        for (int p = 1; p <= run->NumQuestions; ++p)
          keys[practice::BankOf(test.SectionAt(i))].insert(run->QuestionNumbers[size_t(p)]);
        asked += run->NumQuestions;
        if (result.taken && (result.correct != run->CorrectCount || result.incorrect != run->IncorrectCount))
          Fail(QString("section %1 reported as %2 and %3, its run %4 and %5")
                   .arg(i).arg(result.correct).arg(result.incorrect).arg(run->CorrectCount).arg(run->IncorrectCount));
      }
      if (result.taken != !row.correct->text().isEmpty() ||
          (result.taken && row.correct->text().toInt() != result.correct))
        Fail(QString("section %1's row shows \"%2\"").arg(i).arg(row.correct->text()));
      if (result.taken)
        count += result.count, correct += result.correct, incorrect += result.incorrect;
    }
    int distinct = 0;
    for (const auto& [bank, set] : keys)
      distinct += int(set.size());
    if (distinct != asked)
      Fail(QString("%1 questions asked, %2 of them different").arg(asked).arg(distinct));
    const TTestReport::Row& whole = r->Rows.back();
    if (count > 0 && (whole.correct->text().toInt() != correct || whole.incorrect->text().toInt() != incorrect ||
                      whole.percent->text() != PercentText(correct, count).trimmed()))
      Fail("the whole test's row is not the sum of its sections");
    if (r->isVisible() && r->Button1->isVisible() == r->Button3->isVisible())
      Fail("the report offers both the next section and the menu, or neither");
  }

  void CheckRun(Form* f, QLineEdit* minutes, QLineEdit* seconds, QLineEdit* count, QWidget* finished,
                QWidget* results, QLineEdit* correct, QLineEdit* incorrect, QLineEdit* percent, const Timer& clock) {
    if (f->ReleasePending() || !f->isVisible())
      return;
    if (!IsClockText(minutes->text(), seconds->text()))
      Fail(QString("the clock shows %1:%2").arg(minutes->text(), seconds->text()));
    // "Finished" goes only when the run ends, and stays gone in the reviews.
    const bool ended = finished->isHidden();
    if (ended && clock.Running())
      Fail("the clock runs after the end of the run");
    if (!ended && !clock.Running() && depth_ == 0)
      Fail("the clock stands during the run");
    if (ended && results->isVisible()) {
      const int n = count->text().toInt(), c = correct->text().toInt(), i = incorrect->text().toInt();
      if (c + i != n || c < 0 || i < 0)
        Fail(QString("%1 correct and %2 incorrect of %3 questions").arg(c).arg(i).arg(n));
      // The whole-number part of the percentage, right-aligned in three.
      if (n > 0 && percent->text() != QString::number(c * 100 / n).rightJustified(3, ' '))
        Fail(QString("\"%1\" for %2 of %3").arg(percent->text()).arg(c).arg(n));
      if (f != lastEnded_) {
        lastEnded_ = f;
        ++runsEnded;
        longestRunSteps = std::max(longestRunSteps, stepsThisRun_);
      }
    } else if (f != lastStarted_) {
      lastStarted_ = f;
      stepsThisRun_ = 0;
    }
  }

  lqtest::Harness& h_;
  std::mt19937 rng_;
  qint64 left_;
  quint32 seed_;
  qint64 steps_ = 0;
  qint64 stepsThisRun_ = 0;
  int depth_ = 0;
  bool restart_ = false;
  qint64 exitPressedAt_ = -1;
  QPointer<Form> lastEnded_, lastStarted_;
  std::deque<QString> log_;
  QString failure_;
};

class TestMonkey : public QObject {
  Q_OBJECT

private slots:
  void aRandomLearnerBreaksNothing() {
    const qint64 events = EnvOr("LEXIQUANT_MONKEY_EVENTS", 20000);
    const auto seed = quint32(EnvOr("LEXIQUANT_MONKEY_SEED", 1));
    lqtest::Harness h;
    // The real journal file, as a learner's program keeps it (see main).
    const QString journal = qEnvironmentVariable("LEXIQUANT_JOURNAL");
    QVERIFY(journal.endsWith("/journal.sqlite"));
    JournalStore::SetCurrent(nullptr);
    Monkey monkey(h, seed, events);
    const QString failure = monkey.Play();
    FixRandomSeed(std::nullopt);
    qInfo("seed %u: %lld steps, %lld runs ended, %lld exits, longest run %lld steps", seed, events,
          monkey.runsEnded, monkey.exits, monkey.longestRunSteps);
    if (!failure.isEmpty())
      qWarning("%s", qPrintable(failure)); // in full: the check's message is cut short
    QVERIFY2(failure.isEmpty(), qPrintable(failure.section('\n', 0, 0)));
    QVERIFY2(monkey.runsEnded > 0, "the learner never finished a run");
    QVERIFY2(QFileInfo(journal).size() > 0, "no run reached the journal");
  }
};

// The journal stays open from the learner's last run to the application's
// end, as after "Exit", and is then let go whole: its log folded back, the
// file alone in its folder.
int main(int argc, char** argv) {
  QTemporaryDir journalDir; // outlives the application
  if (!journalDir.isValid())
    return 1;
  qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(journalDir.filePath("journal.sqlite")));
  int status = 0;
  {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMonkey test;
    status = QTest::qExec(&test, argc, argv);
  }
  const QStringList left = QDir(journalDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  if (status == 0 && left != QStringList{"journal.sqlite"}) {
    std::fprintf(stderr, "the journal was not let go at the end: %s\n", qPrintable(left.join(' ')));
    return 1;
  }
  return status;
}
#include "tst_monkey.moc"
