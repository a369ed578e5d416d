// The grammar run as a learner goes through it: the answers, the uncertain
// pass, the change phase, the section clock, the score, the results, both
// summaries, the error-type help and the way back to the menu. Real clicks
// only; time passes on the manual clock; every notice is answered inside its
// own modal loop.
#include "support/BankSizes.h"
#include "support/Runs.h"
#include "services/tables/DbfFixture.h"
#include "grammar/Gramdata.h"
#include "grammar/Helpform.h"
#include "menu/Begmenu.h"
#include "platform/Convert.h"
#include "platform/Random.h"
#include "practice/Allans.h"
#include "practice/Maybe.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>

using namespace lq;
using lqtest::Fixture;
using lqtest::FormsOf;

namespace {

// The fixture bank: every key 0..639 has a record. Even keys are correct
// sentences, odd keys wrong ones corrected by record 1000 + k. A correct
// sentence carries an error type and a link too, which must never show.
QString SentenceOf(const QString& key) { return "Sentence " + key + "."; }
QString CorrectionOf(const QString& key) { return "Corrected " + key + "."; }
// Key 5 gives 5 % 4 = 1, so Agreement; key 7 gives 3, so Articles. Even keys come out as Articles
// too, but the screen is compared with this only for wrong sentences.
QString ErrorTypeOf(const QString& key) { return key.toInt() % 4 == 1 ? "Agreement" : "Articles"; }
bool IsCorrectSentence(const QString& key) { return key.toInt() % 2 == 0; }

// Both banks build on these columns, so the values given to Add must follow this order.
Fixture SentenceTable() {
  return Fixture({{"NUMBER_SET", 'N', 6},
                  {"SENTENCE", 'C', 60},
                  {"CORRECT", 'L', 1},
                  {"ERROR_TYPE", 'C', 30},
                  {"LINK", 'N', 6}});
}

Fixture SentenceBank() {
  Fixture f = SentenceTable();
  for (int k = 0; k < kGrammarQuestionCount; ++k) {
    const QString key = QString::number(k);
    const bool correct = IsCorrectSentence(key);
    f.Add({key.toStdString(), SentenceOf(key).toStdString(), correct ? "T" : "F",
           correct ? "Never shown" : ErrorTypeOf(key).toStdString(), std::to_string(1000 + k)});
    f.Add({std::to_string(1000 + k), CorrectionOf(key).toStdString(), "T", ErrorTypeOf(key).toStdString(), ""});
  }
  return f;
}

// Every sentence wrong, and every link names a record that is not there.
Fixture LostLinksBank() {
  Fixture f = SentenceTable();
  for (int k = 0; k < kGrammarQuestionCount; ++k) {
    const std::string key = std::to_string(k);
    // The type is a real one here, because recordNotFound expects the screen to show the
    // question's own type when the link leads nowhere.
    f.Add({key, SentenceOf(QString::fromStdString(key)).toStdString(), "F", "Agreement", "9999"});
  }
  return f;
}

// The place is written into the text so that errorTypeHelp can tell which of two TYPE tables was
// read.
QString HelpText(const QString& type, const QString& where) { return type + " explained (" + where + ")"; }
QString MoreText(const QString& type) { return "More on " + type; }

// No question uses Tense. It stands first so that a lookup which never left the first record would
// show the wrong help.
Fixture TypeTable(const QString& where) {
  Fixture f({{"TYPE", 'C', 30}, {"EXPLAIN", 'C', 80}, {"NOTE", 'C', 80}});
  for (const QString type : {"Tense", "Agreement", "Articles"})
    f.Add({type.toStdString(), HelpText(type, where).toStdString(), MoreText(type).toStdString()});
  return f;
}

// Replaces a file already there, which lets a test overwrite the tables that init wrote. A short
// write counts as failure.
bool WriteFixture(const QString& path, const Fixture& f) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  const std::string bytes = f.Bytes();
  return out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// Positions count from 1, as on the screen. The key comes from the current run, so ask only after
// a launch, and again after each new one.
QString KeyAt(int position) { return lqtest::GrammarRun().QuestionNumbers[size_t(position)]; }
// The list counts from 0, so position p is keys[p - 1].
QStringList DrawnKeys() {
  QStringList keys;
  for (int p = 1; p <= lqtest::GrammarRun().NumQuestions; ++p)
    keys << KeyAt(p);
  return keys;
}

// For key 4 the right code is kTrue and the wrong one kFalse; for key 5 it is the other way round.
QString RightCode(const QString& key) { return IsCorrectSentence(key) ? kTrue : kFalse; }
QString WrongCode(const QString& key) { return IsCorrectSentence(key) ? kFalse : kTrue; }

// One letter a position, from position 1: R right, W wrong (for the key drawn
// there), T tick, F cross, M uncertain.
QStringList Codes(const QString& plan) {
  // R and W depend on the keys drawn, so this must be called after the launch. With keys 4, 7 and
  // 12 the plan "RWM" becomes kTrue, kTrue, kMaybe: the tick is right for 4 and wrong for 7. A
  // letter not listed also turns into kMaybe.
  QStringList out;
  for (int i = 0; i < plan.size(); ++i) {
    const QString key = KeyAt(i + 1);
    const QChar c = plan[i];
    out << (c == 'R' ? RightCode(key) : c == 'W' ? WrongCode(key) : c == 'T' ? kTrue : c == 'F' ? kFalse : kMaybe);
  }
  return out;
}

// RightCode is only ever a tick or a cross, so an uncertain or missing answer comes out as wrong.
bool IsRight(const QString& code, const QString& key) { return code == RightCode(key); }

// A code that is neither tick nor cross gives the Uncertain button, kNoAnswer included, so callers
// must leave unanswered positions out of the list they play.
QWidget* ButtonFor(TGrammarSect* g, const QString& code) {
  return code == kTrue ? g->SpeedButton1 : code == kFalse ? g->SpeedButton2 : g->SpeedButton3;
}
// The returned function keeps the bare pointer and must not be called after the screen is deleted.
std::function<QWidget*(const QString&)> Buttons(TGrammarSect* g) {
  return [g](const QString& code) { return ButtonFor(g, code); };
}

// The answer button shown down: "True", "False", "Maybe", or "none".
QString Down(TGrammarSect* g) {
  // Every checked button is collected, so two down at once read as a joined pair and fail the
  // comparison instead of passing for one of them.
  QStringList down;
  if (g->SpeedButton1->isChecked())
    down << kTrue;
  if (g->SpeedButton2->isChecked())
    down << kFalse;
  if (g->SpeedButton3->isChecked())
    down << kMaybe;
  return down.isEmpty() ? QString("none") : down.join('+');
}

// What "Your Answer:" shows: the mark, or the words for no answer.
QString YourAnswer(TGrammarSect* g) {
  // The marks are read by visibility, and more than one showing gives a joined string that matches
  // no single code. Nothing visible gives an empty string.
  QStringList shown;
  if (g->SpeedButton5->isVisible())
    shown << kTrue;
  if (g->SpeedButton6->isVisible())
    shown << kFalse;
  if (g->SpeedButton9->isVisible())
    shown << kMaybe;
  if (g->Label19->isVisible())
    shown << g->Label19->text();
  return shown.join('+');
}
QString CorrectAnswer(TGrammarSect* g) {
  QStringList shown;
  if (g->SpeedButton7->isVisible())
    shown << kTrue;
  if (g->SpeedButton8->isVisible())
    shown << kFalse;
  return shown.join('+');
}

// Whether the learner sees the results panel where `w` is.
bool UnderResults(TGrammarSect* g, QWidget* w) {
  // childAt returns the topmost visible child at the centre of w, or null where there is none,
  // which counts as not covered. Only the position of w matters, so a widget hidden beneath the
  // panel can be asked about.
  QWidget* top = g->childAt(w->mapTo(g, w->rect().center()));
  return top == g->Panel2 || g->Panel2->isAncestorOf(top);
}

// A learner's click, looked at before the event loop runs what it posted (the
// deferred delete of a released screen).
bool PressOnly(QWidget* w) {
  // A learner cannot click a null, hidden or disabled widget, so the caller gets false rather than
  // a click that proves nothing.
  if (!w || !w->isVisible() || !w->isEnabled())
    return false;
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  return true;
}

// The starting values cannot pass for a real box: the tests ask for a critical icon and a menu
// count of 0, so a handler that never ran shows up.
struct MessageSeen {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int menusMeanwhile = -1;
};
// The record is filled while the box is still open, and the menus are counted before Dismiss
// because closing the box may let a new one appear. The caller's MessageSeen must outlive the
// modal loop. For a window that is not a QMessageBox the text stays empty.
std::function<void(QWidget*)> Note(MessageSeen* seen) {
  return [seen](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen->text = box->text();
      seen->icon = box->icon();
    }
    seen->menusMeanwhile = int(FormsOf<TBeginMenu>().size());
    lqtest::Dismiss(w);
  };
}

} // namespace

class TestGrammarRun : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // Declared after h, which it is handed on construction.
  lqtest::TestScope scope{h};

  // The whole section gets count times secondsEach, so launch(3) runs for 30 seconds on the manual
  // clock.
  TGrammarSect* launch(int count, int secondsEach = 10) { return lqtest::LaunchGrammar(*h, count, secondsEach); }

  // Sounds of other screens, such as the menu's, are filtered out by the player's name. Each entry
  // reads like "play check.wav", in the order the events came.
  QStringList grammarCues() const {
    QStringList out;
    for (const auto& e : h->audio.events)
      if (e.player == "TGrammarSect")
        out << e.action + ' ' + e.file;
    return out;
  }

  // Answers every position by `plan` (no uncertain answers), through the
  // notice that opens the change phase.
  QString answerThrough(TGrammarSect* g, const QString& plan) {
    // The last answer opens the notice, so it is announced before the first click. An M in the
    // plan would bring up Maybeform, which is not announced here. An empty result means success.
    h->ExpectModal("AllAnsform");
    if (!lqtest::AnswerAll(Codes(plan), Buttons(g)))
      return "an answer button could not be clicked";
    return h->ModalFailures();
  }

  // The same, then "Finished".
  QString finishAfter(TGrammarSect* g, const QString& plan) {
    // Stops at the first failure, so Finished is not pressed on a run that never reached the
    // change phase.
    const QString failure = answerThrough(g, plan);
    if (!failure.isEmpty())
      return failure;
    return lqtest::Click(g->Button1) ? QString() : "Finished could not be clicked";
  }

private slots:
  void initTestCase() { RegisterScreens(); }

  void init() {
    scope.Init({.workDir = true, .seed = 42});
    QVERIFY(WriteFixture(QDir(h->DataDir()).filePath("TESTFILE.dbf"), SentenceBank()));
    QVERIFY(WriteFixture(QDir(h->DataDir()).filePath("TYPE.dbf"), TypeTable("data")));
  }

  void cleanup() { scope.Cleanup(); }

  // --- The main pass and the end of questions ---

  void answeringTheOnlyQuestion_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("decision"); // after Uncertain
    // The decision stays empty where the first answer already settles the question.
    QTest::newRow("correct") << kTrue << QString();
    QTest::newRow("incorrect") << kFalse << QString();
    QTest::newRow("uncertain, then correct") << kMaybe << kTrue;
    QTest::newRow("uncertain, then incorrect") << kMaybe << kFalse;
  }
  void answeringTheOnlyQuestion() {
    QFETCH(QString, first);
    QFETCH(QString, decision);
    TGrammarSect* g = launch(1);
    // Kept from before the click, to prove later that the same question comes back.
    const QString sentence = SentenceOf(KeyAt(1));
    QCOMPARE(g->Label1->text(), sentence);
    QCOMPARE(g->Edit4->text(), QString("1"));
    QCOMPARE(Down(g), QString("none"));
    QVERIFY(!g->SpinButton1->isVisible() && !g->Label11->isVisible() && !g->Label12->isVisible());

    if (first == kMaybe) {
      QString noticeText;
      // The handler only copies the text and closes the form. The comparison waits until
      // afterwards, because a failing QCOMPARE in here would return before the click that ends the
      // modal loop.
      h->ExpectModal("Maybeform", [&](QWidget* w) {
        noticeText = static_cast<TMaybeform*>(w)->Label1->text();
        lqtest::Click(static_cast<TMaybeform*>(w)->BitBtn1);
      });
      LQ_CLICK(g->SpeedButton3);
      LQ_MODALS_AS_EXPECTED(*h);
      QCOMPARE(noticeText, QString("You will be shown the questions you chose to answer with a"));
      // the same question back, to be decided: Uncertain is gone
      QCOMPARE(g->Label1->text(), sentence);
      QCOMPARE(g->Edit4->text(), QString("1"));
      QCOMPARE(Down(g), QString("none"));
      // The uncertain code stays stored until a tick or a cross replaces it.
      QCOMPARE(lqtest::GrammarRun().Answers[1], kMaybe);
      QVERIFY(!g->SpeedButton3->isVisible());
      QVERIFY(g->Label5->text().isEmpty());
      QVERIFY(!lqtest::GrammarRun().ChangePhase);
      QVERIFY(!g->SpinButton1->isVisible());
      QVERIFY(grammarCues().isEmpty());
    }

    // The answer that must end up stored: for "uncertain, then correct" it is the tick, not the
    // uncertain mark.
    const QString given = first == kMaybe ? decision : first;
    QString noticeText;
    QStringList cuesDuringNotice;
    // The cues are copied while the notice is up. Together with the list read afterwards they show
    // that check.wav starts with the notice and stops once it closes.
    h->ExpectModal("AllAnsform", [&](QWidget* w) {
      noticeText = static_cast<TAllAnsform*>(w)->Label1->text();
      cuesDuringNotice = grammarCues();
      lqtest::Click(static_cast<TAllAnsform*>(w)->BitBtn1);
    });
    LQ_CLICK(ButtonFor(g, given));
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(noticeText, QString("You may change any of the answers previously chosen."));
    QCOMPARE(cuesDuringNotice, QStringList({"play check.wav"}));
    QCOMPARE(grammarCues(), QStringList({"play check.wav", "stop check.wav"}));
    // modalsSeen gathers every notice since the test began, so the uncertain rows list both forms
    // in order.
    QCOMPARE(h->modalsSeen, first == kMaybe ? QStringList({"Maybeform", "AllAnsform"}) : QStringList({"AllAnsform"}));

    // the change phase, on the same question with its answer down
    const practice::Run& run = lqtest::GrammarRun();
    QCOMPARE(run.Answers[1], given);
    QVERIFY(run.ChangePhase);
    QCOMPARE(g->Label1->text(), sentence);
    QCOMPARE(g->Edit4->text(), QString("1"));
    QCOMPARE(Down(g), given);
    QVERIFY(g->SpinButton1->isVisible() && g->Label11->isVisible() && g->Label12->isVisible());
    QVERIFY(!g->SpeedButton3->isVisible());
    QVERIFY(g->Button1->isVisible());
    // one question: stepping stays on it
    LQ_CLICK(g->SpinButton1Down);
    // Next from the only position wraps to itself, and so does previous below.
    QCOMPARE(g->Edit4->text(), QString("1"));
    QCOMPARE(Down(g), given);
    LQ_CLICK(g->SpinButton1Up);
    QCOMPARE(g->Edit4->text(), QString("1"));
    QCOMPARE(h->modalsSeen.size(), first == kMaybe ? 2 : 1);
  }

  // Each answer of the main pass shows the next question at once; then the
  // uncertain ones come back in ascending order, the notice before the first
  // only.
  void theUncertainPass_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QList<int>>("comeBack");
    QTest::newRow("all three uncertain") << "MMM" << QList<int>{1, 2, 3};
    // The M letters stand at positions 2 and 4, and just those two come back.
    QTest::newRow("two of five") << "TMFMT" << QList<int>{2, 4};
    QTest::newRow("only the last") << "FTM" << QList<int>{3};
    QTest::newRow("none") << "TFT" << QList<int>{};
  }
  void theUncertainPass() {
    QFETCH(QString, plan);
    QFETCH(QList<int>, comeBack);
    TGrammarSect* g = launch(int(plan.size()));
    const QStringList codes = Codes(plan);
    // The click on the last question opens one notice or the other: Maybeform if anything was left
    // uncertain, otherwise AllAnsform straight away.
    h->ExpectModal(comeBack.isEmpty() ? "AllAnsform" : "Maybeform");
    for (int i = 0; i < codes.size(); ++i) {
      LQ_CLICK(ButtonFor(g, codes[i]));
      QCOMPARE(lqtest::GrammarRun().Answers[size_t(i + 1)], codes[i]);
      // The last answer has no next question to look at; what it brings up is checked after the
      // loop.
      if (i + 1 < codes.size()) {
        QCOMPARE(g->Edit4->text(), QString::number(i + 2));
        QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(i + 2)));
        QCOMPARE(Down(g), QString("none"));
      }
    }
    LQ_MODALS_AS_EXPECTED(*h);
    for (int i = 0; i < comeBack.size(); ++i) {
      const int p = comeBack[i];
      QCOMPARE(g->Edit4->text(), QString::number(p));
      QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(p)));
      QCOMPARE(Down(g), QString("none"));
      QVERIFY(!g->SpeedButton3->isVisible());
      QVERIFY(!lqtest::GrammarRun().ChangePhase);
      // Announced only before the last uncertain question, so the notice is not yet expected while
      // others are left.
      if (i + 1 == comeBack.size())
        h->ExpectModal("AllAnsform");
      // A cross each time, whatever the right answer is: this test is about the order of the
      // questions, not the score.
      LQ_CLICK(g->SpeedButton2);
      QCOMPARE(lqtest::GrammarRun().Answers[size_t(p)], kFalse);
    }
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(h->modalsSeen,
             comeBack.isEmpty() ? QStringList({"AllAnsform"}) : QStringList({"Maybeform", "AllAnsform"}));
    QVERIFY(lqtest::GrammarRun().ChangePhase);
    QCOMPARE(g->Edit4->text(), QString("1"));
    QCOMPARE(Down(g), lqtest::GrammarRun().Answers[1]);
    // By now each uncertain answer has been replaced.
    for (int p = 1; p <= plan.size(); ++p)
      QVERIFY(lqtest::GrammarRun().Answers[size_t(p)] != kMaybe);
  }

  // Over many runs of 50, no two neighbours alike and every key a plain
  // number from 0 to 639; a number may still come back further on.
  void theDraw() {
    int laterRepeats = 0;
    std::set<int> seen;
    // 200 runs of 50 make 10,000 draws over 640 keys, about 15 for each key. That is why the
    // checks after the loop can expect both 0 and 639 to turn up, and the fixed seeds make the
    // outcome repeat.
    for (quint32 seed = 1; seed <= 200; ++seed) {
      FixRandomSeed(seed);
      TGrammarSect* g = launch(50);
      const QStringList keys = DrawnKeys();
      QCOMPARE(keys.size(), 50);
      QCOMPARE(g->Label1->text(), SentenceOf(keys[0]));
      for (int i = 0; i < keys.size(); ++i) {
        bool ok = false;
        const int k = keys[i].toInt(&ok);
        // Turning the number back into text rules out padding: "007" reads as 7 but comes back as
        // "7".
        QVERIFY2(ok && k >= 0 && k < kGrammarQuestionCount && QString::number(k) == keys[i], qPrintable(keys[i]));
        seen.insert(k);
        if (i > 0)
          QVERIFY2(keys[i] != keys[i - 1], qPrintable(QString("seed %1, position %2").arg(seed).arg(i + 1)));
        // Counts earlier positions without the direct neighbour, which the check above has dealt
        // with: at i = 5 the list holds indexes 0 to 3. For i = 0 the max keeps the length from
        // going below zero.
        laterRepeats += int(keys.mid(0, std::max(0, i - 1)).count(keys[i]));
      }
      // The screen goes before the next seed launches another.
      delete g;
    }
    // A draw that never repeated a key at all would fail here.
    QVERIFY(laterRepeats > 0);
    QCOMPARE(*seen.begin(), 0);
    QCOMPARE(*seen.rbegin(), kGrammarQuestionCount - 1);
  }

  // --- The end of the run ---

  void finishedAtOnce_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("1") << 1;
    QTest::newRow("10") << 10;
    QTest::newRow("50") << 50;
  }
  void finishedAtOnce() {
    QFETCH(int, count);
    TGrammarSect* g = launch(count);
    const QStringList keys = DrawnKeys();
    // Lets the clock tick a few times, so that the seconds box shows a running value before the
    // run is ended.
    h->clock.Advance(3000);
    LQ_CLICK(g->Button1);
    const practice::Run& run = lqtest::GrammarRun();
    QCOMPARE(int(run.CorrectCount), 0);
    QCOMPARE(int(run.IncorrectCount), count);
    QCOMPARE(int(run.IncorrectCount), count);
    QStringList errors;
    for (int e = 1; e <= count; ++e)
      errors << run.ErrorKeys[size_t(e)];
    // With nothing answered, each position is an error, and the keys are listed in the order
    // drawn.
    QCOMPARE(errors, keys);
    QCOMPARE(grammarCues(), QStringList({"play earlyfin.wav"}));
    QVERIFY(g->Panel2->isVisible() && !g->Panel1->isVisible() && !g->Button1->isVisible());
    QCOMPARE(g->Edit5->text(), QString("0"));
    QCOMPARE(g->Edit6->text(), QString::number(count));
    // The percentage is padded to three characters.
    QCOMPARE(g->Edit7->text(), QString("  0"));
    QVERIFY(g->Button3->isVisible() && g->Label9->isVisible() && g->Image2->isVisible());
    QVERIFY(!g->Image7->isVisible());
    // the clock stopped with the run
    const QString seconds = g->Edit2->text();
    // A whole allotment passes after the end. A clock still running would change the seconds box
    // and add notime.wav to the cues.
    h->clock.Advance(count * 10 * 1000);
    QCOMPARE(g->Edit2->text(), seconds);
    QCOMPARE(grammarCues(), QStringList({"play earlyfin.wav"}));
  }

  // The unanswered positions and the one on screen count as wrong.
  void timeOutInTheMainPass_data() {
    QTest::addColumn<QString>("plan"); // answered before the time is up, of 5
    QTest::newRow("nothing answered") << "";
    QTest::newRow("two right") << "RR";
    QTest::newRow("right, wrong, uncertain, right") << "RWMR";
    QTest::newRow("all but the last right") << "RRRR";
  }
  void timeOutInTheMainPass() {
    QFETCH(QString, plan);
    TGrammarSect* g = launch(5, 10);
    const QStringList keys = DrawnKeys();
    QVERIFY(lqtest::AnswerAll(Codes(plan), Buttons(g)));
    // The question on screen is the one after the last answered.
    QCOMPARE(g->Edit4->text(), QString::number(plan.size() + 1));
    // Five questions of 10 seconds make 50, so one second is left after this step.
    h->clock.Advance(49 * 1000);
    QVERIFY(!g->Panel2->isVisible());
    h->clock.Advance(1000);
    QVERIFY(g->Panel2->isVisible());
    // A position is wrong if the plan does not reach it or its letter is not R. For "RWMR" these
    // are 2, 3 and 5, which leaves two right.
    QStringList wrong;
    for (int p = 1; p <= 5; ++p)
      if (p > plan.size() || plan[p - 1] != 'R')
        wrong << keys[p - 1];
    const practice::Run& run = lqtest::GrammarRun();
    QCOMPARE(int(run.CorrectCount), 5 - int(wrong.size()));
    QCOMPARE(int(run.IncorrectCount), int(wrong.size()));
    QStringList errors;
    for (int e = 1; e <= run.IncorrectCount; ++e)
      errors << run.ErrorKeys[size_t(e)];
    QCOMPARE(errors, wrong);
    QCOMPARE(g->Edit6->text(), QString::number(wrong.size()));
    QCOMPARE(grammarCues(), QStringList({"play notime.wav"}));
    QVERIFY(!g->Panel1->isVisible() && !g->Button1->isVisible());
    // The last question was never answered, so neither notice had a reason to open.
    QVERIFY(h->modalsSeen.isEmpty());
  }

  // The clock runs and "Finished" is offered in every phase; either ending
  // scores what was given so far, uncertain answers as wrong.
  void endingInEachPhase_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<int>("right");
    // Each plan stops the run in one phase. "R" leaves the second question open, "RMM" answers all
    // three and waits in the uncertain pass with one right, and "RWR" reaches the change phase
    // with two right.
    const struct {
      const char *phase, *plan;
      QStringList notices;
      int right;
    } phases[] = {{"main pass", "R", {}, 1},
                  {"uncertain pass", "RMM", {"Maybeform"}, 1},
                  {"change phase", "RWR", {"AllAnsform"}, 2}};
    for (const auto& p : phases)
      for (bool timeOut : {false, true})
        QTest::addRow("%s, %s", p.phase, timeOut ? "time-out" : "finished")
            << p.plan << p.notices << timeOut << p.right;
  }
  void endingInEachPhase() {
    QFETCH(QString, plan);
    QFETCH(QStringList, notices);
    QFETCH(bool, timeOut);
    QFETCH(int, right);
    TGrammarSect* g = launch(3, 10);
    // At most one notice is due, and the last answer of the plan opens it.
    for (const QString& n : notices)
      h->ExpectModal(n);
    QVERIFY(lqtest::AnswerAll(Codes(plan), Buttons(g)));
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(h->modalsSeen, notices);
    h->clock.Advance(5000);
    // 30 seconds less 5 leaves 25. The time-out branch below advances by exactly that, so the run
    // ends on its last second.
    QCOMPARE(g->Edit1->text() + "|" + g->Edit2->text(), QString("0|25"));
    QVERIFY(g->Button1->isVisible());
    if (timeOut)
      h->clock.Advance(25 * 1000);
    else
      LQ_CLICK(g->Button1);
    QVERIFY(g->Panel2->isVisible());
    QCOMPARE(g->Edit5->text() + "|" + g->Edit6->text(), QString("%1|%2").arg(right).arg(3 - right));
    QCOMPARE(grammarCues().last(), timeOut ? QString("play notime.wav") : QString("play earlyfin.wav"));
    // Neither ending brings up a further notice.
    QCOMPARE(h->modalsSeen, notices);
  }

  // 10 questions of 10 s: the boxes keep the menu's text until the first
  // tick, show 1 and 0 for one second before 0 and 59, and the time is up on
  // tick 100, not 99.
  void tenQuestionsOfTenSeconds() {
    TGrammarSect* g = launch(10, 10);
    // 100 seconds are 1 minute 40. The leading blank is the menu's own formatting, gone from the
    // first tick on.
    QCOMPARE(g->Edit1->text() + "|" + g->Edit2->text(), QString(" 1|40"));
    const struct {
      int tick;
      const char* shown;
    } checkpoints[] = {{1, "1|39"}, {39, "1|1"}, {40, "1|0"}, {41, "0|59"}, {99, "0|1"}};
    // The manual clock is moved by differences: from checkpoint 1 to 39 it advances 38 seconds.
    int now = 0;
    for (const auto& c : checkpoints) {
      h->clock.Advance((c.tick - now) * 1000);
      now = c.tick;
      QCOMPARE(g->Edit1->text() + "|" + g->Edit2->text(), QString(c.shown));
      QVERIFY(!g->Panel2->isVisible());
    }
    QVERIFY(grammarCues().isEmpty());
    // 99 seconds have passed, so one millisecond short of tick 100 the run must still be open.
    h->clock.Advance(999);
    QVERIFY(!g->Panel2->isVisible());
    h->clock.Advance(1);
    QVERIFY(g->Panel2->isVisible());
    QCOMPARE(grammarCues(), QStringList({"play notime.wav"}));
  }

  // Every allotment shows each remaining time in turn and ends on its last
  // second exactly.
  void theSectionClock_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("secondsEach");
    QTest::newRow("1 x 10 s") << 1 << 10;
    QTest::newRow("10 x 10 s") << 10 << 10;
    QTest::newRow("7 x 15 s") << 7 << 15;
    QTest::newRow("4 x 15 s") << 4 << 15;
    QTest::newRow("50 x 20 s") << 50 << 20;
  }
  void theSectionClock() {
    QFETCH(int, count);
    QFETCH(int, secondsEach);
    TGrammarSect* g = launch(count, secondsEach);
    const int total = count * secondsEach;
    for (int tick = 1; tick < total; ++tick) {
      h->clock.Advance(1000);
      // For 7 x 15 s the total is 105: tick 45 leaves 60, shown as 1 and 0, and tick 46 leaves 59,
      // shown as 0 and 59.
      const int left = total - tick;
      QCOMPARE(g->Edit1->text(), QString::number(left / 60));
      QCOMPARE(g->Edit2->text(), QString::number(left % 60));
      QVERIFY2(!g->Panel2->isVisible(), qPrintable(QString("over on tick %1 of %2").arg(tick).arg(total)));
    }
    h->clock.Advance(1000);
    QVERIFY(g->Panel2->isVisible());
    QCOMPARE(grammarCues(), QStringList({"play notime.wav"}));
  }

  // --- The change phase ---

  void changePhaseStepsAndWraps_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("walk"); // U previous, D next, each with the position expected
    // The walk starts at position 1, so U3 wraps back to the last question and D1 wraps forward to
    // the first again.
    QTest::newRow("three") << "TFT" << "U3 D1 D2 D3 D1 U3 U2 U1";
    QTest::newRow("starting on a cross") << "FFT" << "D2 D3 D1 U3";
    QTest::newRow("one") << "F" << "D1 U1";
  }
  void changePhaseStepsAndWraps() {
    QFETCH(QString, plan);
    QFETCH(QString, walk);
    TGrammarSect* g = launch(int(plan.size()));
    const QString failure = answerThrough(g, plan);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(g->Edit4->text(), QString("1"));
    QCOMPARE(Down(g), Codes(plan)[0]);
    // The first character picks the arrow and the rest is the position that must then be on
    // screen, so "U3" presses previous and expects 3.
    for (const QString& step : walk.split(' ')) {
      LQ_CLICK(step[0] == 'U' ? g->SpinButton1Up : g->SpinButton1Down);
      const int p = step.mid(1).toInt();
      QCOMPARE(g->Edit4->text(), QString::number(p));
      QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(p)));
      QCOMPARE(Down(g), Codes(plan)[p - 1]);
    }
    QCOMPARE(h->modalsSeen, QStringList({"AllAnsform"}));
  }

  // A tick or a cross changes the answer of the question on screen, and
  // nothing else happens.
  void changePhaseAnswerStaysOnTheQuestion_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("code");
    QTest::newRow("tick on the first") << 1 << kTrue;
    QTest::newRow("cross on the second") << 2 << kFalse;
    QTest::newRow("tick on the last") << 3 << kTrue;
    QTest::newRow("cross on the last") << 3 << kFalse;
  }
  void changePhaseAnswerStaysOnTheQuestion() {
    QFETCH(int, position);
    QFETCH(QString, code);
    TGrammarSect* g = launch(3);
    const QString plan = code == kTrue ? "FTF" : "TFT"; // so the click changes it
    QVERIFY(answerThrough(g, plan).isEmpty());
    for (int p = 1; p < position; ++p)
      LQ_CLICK(g->SpinButton1Down);
    QCOMPARE(g->Edit4->text(), QString::number(position));
    // The notice has already left its cues in the list, so the check is that none is added, not
    // that the list is empty.
    const QStringList cuesBefore = grammarCues();
    LQ_CLICK(ButtonFor(g, code));
    QCOMPARE(g->Edit4->text(), QString::number(position));
    QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(position)));
    QCOMPARE(Down(g), code);
    QCOMPARE(lqtest::GrammarRun().Answers[size_t(position)], code);
    // In the main pass an answer moves on to the next question; here the position must stay.
    QCOMPARE(int(lqtest::GrammarRun().CurrentQuestion), position);
    QCOMPARE(grammarCues(), cuesBefore);
    QCOMPARE(h->modalsSeen, QStringList({"AllAnsform"}));
    // the same button again changes nothing
    LQ_CLICK(ButtonFor(g, code));
    QCOMPARE(Down(g), code);
    QCOMPARE(g->Edit4->text(), QString::number(position));
    // stepping round comes back to the new answer
    for (int i = 0; i < 3; ++i)
      LQ_CLICK(g->SpinButton1Down);
    // Three steps in a run of three go once round, back to where the answer was given.
    QCOMPARE(g->Edit4->text(), QString::number(position));
    QCOMPARE(Down(g), code);
    QCOMPARE(h->modalsSeen, QStringList({"AllAnsform"}));
  }

  // --- The results ---

  void percentages_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("shown");
    // 66.67 is cut to 66, not rounded up, and padded to three characters.
    QTest::newRow("2 of 3") << 3 << 2 << " 66";
    QTest::newRow("1 of 3") << 3 << 1 << " 33";
    QTest::newRow("0 of 7") << 7 << 0 << "  0";
    QTest::newRow("9 of 9") << 9 << 9 << "100";
    // In floating point 29 / 50 * 100 comes out just below 58, so cutting off the fraction there
    // would show 57.
    QTest::newRow("29 of 50") << 50 << 29 << " 58";
  }
  void percentages() {
    QFETCH(int, count);
    QFETCH(int, right);
    QFETCH(QString, shown);
    TGrammarSect* g = launch(count);
    // The right answers come first: 2 of 3 plays "RRW".
    const QString failure = finishAfter(g, QString(right, 'R') + QString(count - right, 'W'));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(g->Edit5->text(), QString::number(right));
    QCOMPARE(g->Edit6->text(), QString::number(count - right));
    QCOMPARE(g->Edit7->text(), shown);
  }

  // A perfect score is celebrated however the run ended; any error brings
  // the hint and "View Errors" instead.
  void resultsPicture_data() {
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<QString>("plan");
    QTest::newRow("perfect, finished") << false << "RRR";
    QTest::newRow("perfect, time-out") << true << "RRR";
    QTest::newRow("one wrong, finished") << false << "RWR";
    QTest::newRow("one wrong, time-out") << true << "RWR";
  }
  void resultsPicture() {
    QFETCH(bool, timeOut);
    QFETCH(QString, plan);
    TGrammarSect* g = launch(3, 10);
    QVERIFY(answerThrough(g, plan).isEmpty());
    // Three questions of 10 seconds each: 30 seconds end the run from the change phase.
    if (timeOut)
      h->clock.Advance(30 * 1000);
    else
      LQ_CLICK(g->Button1);
    QVERIFY(g->Panel2->isVisible());
    const bool perfect = !plan.contains('W');
    QCOMPARE(g->Image7->isVisible(), perfect);
    QCOMPARE(g->Label9->isVisible(), !perfect);
    QCOMPARE(g->Image2->isVisible(), !perfect);
    QCOMPARE(g->Button3->isVisible(), !perfect);
    QVERIFY(g->Button2->isVisible() && g->Button5->isVisible());
    QCOMPARE(g->Edit7->text(), perfect ? QString("100") : QString(" 66"));
    if (!perfect)
      QCOMPARE(g->Label9->text(), QString("To view any errors choose the \"VIEW ERRORS\" button.  To view all the "
                                          "questions and answers, choose the \"ALL QUESTIONS\" button."));
  }

  // --- The summaries ---

  void oneErrorIsShownWithoutArrows() {
    TGrammarSect* g = launch(3);
    // Only position 2 is wrong, so the summary of errors has a single entry.
    QVERIFY(finishAfter(g, "RWR").isEmpty());
    QCOMPARE(grammarCues().last(), QString("play earlyfin.wav"));
    LQ_CLICK(g->Button3);
    const QString key = KeyAt(2);
    QCOMPARE(g->Label18->text(), QString("SUMMARY OF ERRORS"));
    QVERIFY(g->Label18->isVisible());
    QCOMPARE(g->Label1->text(), SentenceOf(key));
    QCOMPARE(YourAnswer(g), WrongCode(key));
    QCOMPARE(CorrectAnswer(g), RightCode(key));
    // With one error there is nowhere to step to, so the arrows and their labels stay hidden.
    QVERIFY(!g->SpinButton1->isVisible() && !g->Label11->isVisible() && !g->Label12->isVisible());
    // Which question of the run it was, and where in the summary.
    QVERIFY(g->Edit4->isVisible() && g->Label4->isVisible());
    QCOMPARE(g->Edit4->text(), QString("2"));
    QCOMPARE(g->Label20->text(), QString("1 of 1"));
    for (QWidget* w : std::initializer_list<QWidget*>{g->SpeedButton1, g->SpeedButton2, g->SpeedButton3,
                                                      g->Label2, g->Label3, g->Label5, g->Panel2})
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(g->Button4->isVisible() && g->Label15->isVisible() && g->Label16->isVisible());
    // Opening the summary cuts off the sound that the end of the run started.
    QCOMPARE(grammarCues().last(), QString("stop earlyfin.wav"));
  }

  // Stepping wraps at both ends of either summary.
  void summariesWrap_data() {
    QTest::addColumn<bool>("errors");
    QTest::addColumn<QString>("plan");
    QTest::newRow("errors") << true << "RWWRW";
    QTest::newRow("all questions") << false << "RWWRW";
    QTest::newRow("all questions, two") << false << "WR";
    // Unlike a summary with a single error, the summary of questions keeps its arrows for one
    // entry, and both lead back to it.
    QTest::newRow("all questions, one") << false << "R";
  }
  void summariesWrap() {
    QFETCH(bool, errors);
    QFETCH(QString, plan);
    TGrammarSect* g = launch(int(plan.size()));
    QVERIFY(finishAfter(g, plan).isEmpty());
    // For "RWWRW" the errors are positions 2, 3 and 5, while the summary of questions holds 1 to
    // 5.
    QList<int> entries; // positions, in the summary's order
    for (int p = 1; p <= plan.size(); ++p)
      if (!errors || plan[p - 1] == 'W')
        entries << p;
    LQ_CLICK(errors ? g->Button3 : g->Button5);
    QCOMPARE(g->Label18->text(), errors ? QString("SUMMARY OF ERRORS") : QString("SUMMARY OF QUESTIONS"));
    QVERIFY(g->SpinButton1->isVisible() && g->Label11->isVisible() && g->Label12->isVisible());
    const int n = int(entries.size());
    int at = 0;
    // A failing QCOMPARE in here leaves only the lambda. The test is marked as failed, but the
    // walk goes on.
    auto check = [&] {
      const int p = entries[at];
      QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(p)));
      // ReviewIndex counts from 1 within the summary, while at counts from 0.
      QCOMPARE(int(lqtest::GrammarRun().ReviewIndex), at + 1);
      // Both summaries say which question it was, and where they are.
      QVERIFY(g->Edit4->isVisible());
      QCOMPARE(g->Edit4->text(), QString::number(p));
      QVERIFY(g->Label20->isVisible());
      QCOMPARE(g->Label20->text(), QString("%1 of %2").arg(at + 1).arg(n));
    };
    check();
    LQ_CLICK(g->SpinButton1Up); // previous from the first: the last
    at = n - 1;
    check();
    // One step more than there are entries: from the last entry the walk goes through the whole
    // list and on to the first again. With three entries, at becomes 0, 1, 2, 0.
    for (int i = 0; i < n + 1; ++i) {
      LQ_CLICK(g->SpinButton1Down);
      at = (at + 1) % n;
      check();
    }
    LQ_CLICK(g->SpinButton1Up);
    // Adding n first keeps the value from going negative: from 0 it becomes n - 1.
    at = (at + n - 1) % n;
    check();
  }

  // Only an incorrect sentence has a correction and an error type, in either
  // summary, and they go again on a correct one.
  void correctionAndErrorType_data() {
    QTest::addColumn<bool>("errors");
    QTest::newRow("errors") << true;
    QTest::newRow("all questions") << false;
  }
  void correctionAndErrorType() {
    QFETCH(bool, errors);
    TGrammarSect* g = launch(8);
    const QStringList keys = DrawnKeys();
    const int correctOnes = int(std::count_if(keys.begin(), keys.end(), IsCorrectSentence));
    QVERIFY2(correctOnes > 0 && correctOnes < keys.size(), "the seed must draw both kinds of sentence");
    LQ_CLICK(g->Button1); // all wrong, so the errors list every position too
    LQ_CLICK(errors ? g->Button3 : g->Button5);
    // The second round starts by wrapping from the last entry to the first, so the four widgets
    // must also appear and vanish correctly when the list is seen again.
    for (int round = 0; round < 2; ++round) {
      for (int p = 1; p <= keys.size(); ++p) {
        const QString key = keys[p - 1];
        QCOMPARE(g->Label1->text(), SentenceOf(key));
        QCOMPARE(CorrectAnswer(g), RightCode(key));
        const bool incorrect = !IsCorrectSentence(key);
        for (QWidget* w : std::initializer_list<QWidget*>{g->Shape2, g->Label17, g->Label13, g->Label14})
          QVERIFY2(w->isVisible() == incorrect, qPrintable(QString("%1 at %2").arg(w->objectName(), key)));
        if (incorrect) {
          QCOMPARE(g->Label17->text(), CorrectionOf(key));
          QCOMPARE(g->Label14->text(), ErrorTypeOf(key));
        }
        LQ_CLICK(g->SpinButton1Down);
      }
    }
    QVERIFY(h->modalsSeen.isEmpty());
  }

  // In both summaries the speakers read the sentence (L too) and, where one
  // is shown, the correction; none without a voice, none during the run.
  void listenInTheSummaries_data() {
    QTest::addColumn<bool>("errors");
    QTest::addColumn<bool>("voice");
    QTest::newRow("errors") << true << true;
    QTest::newRow("all questions") << false << true;
    QTest::newRow("all questions, no voice") << false << false;
  }
  void listenInTheSummaries() {
    QFETCH(bool, errors);
    QFETCH(bool, voice);
    // Set before the launch, so the screen meets the missing engine from the start.
    h->speech.engineMissing = !voice;
    TGrammarSect* g = launch(8);
    const QStringList keys = DrawnKeys();
    // The key is pressed once during the run and once on the results panel. In neither place may
    // it speak.
    lqtest::Key(g, Qt::Key_L);
    QVERIFY(!g->SpeedButton10->isVisible());
    LQ_CLICK(g->Button1); // all unanswered: every position is an error
    lqtest::Key(g, Qt::Key_L);
    // Not even an engine has been created before a summary is opened.
    QCOMPARE(h->speech.engines, 0);
    QVERIFY(h->speech.events.empty());
    LQ_CLICK(errors ? g->Button3 : g->Button5);
    for (int p = 1; p <= keys.size(); ++p) {
      const bool incorrect = !IsCorrectSentence(keys[p - 1]);
      QCOMPARE(g->SpeedButton10->isVisible(), voice);
      QCOMPARE(g->SpeedButton11->isVisible(), voice && incorrect);
      QCOMPARE(g->Label20->text(), QString("%1 of %2").arg(p).arg(keys.size()));
      QCOMPARE(g->Edit4->text(), QString::number(p));
      // Empties the record, so that what was said belongs to this position alone.
      h->speech.Clear();
      lqtest::Key(g, Qt::Key_L);
      if (voice && incorrect)
        LQ_CLICK(g->SpeedButton11);
      // The expected order follows the key and then the click: the sentence first, the correction
      // second. Without a voice the list stays empty.
      QStringList said;
      if (voice)
        said << SentenceOf(keys[p - 1]);
      if (voice && incorrect)
        said << CorrectionOf(keys[p - 1]);
      QCOMPARE(h->speech.Said(), said);
      LQ_CLICK(g->SpinButton1Down);
    }
    // A missing voice hides the speakers without an error box.
    QVERIFY(h->boxTexts.isEmpty());
  }

  // "Results" goes back to the results panel: both summaries can be seen.
  void bothSummariesThroughResults() {
    TGrammarSect* g = launch(3);
    QVERIFY(finishAfter(g, "RWR").isEmpty());
    // The notice before the change phase is already counted, so the comparison at the end shows
    // that switching between the summaries opens nothing more.
    const qsizetype modals = h->modalsSeen.size();
    // Taken on the results panel, to check that opening a summary does not move the button.
    const QRect mainMenu = g->Button4->geometry();
    LQ_CLICK(g->Button3);
    QCOMPARE(g->Label18->text(), QString("SUMMARY OF ERRORS"));
    QCOMPARE(g->Button4->geometry(), mainMenu);
    LQ_CLICK(g->Button6);
    QVERIFY(g->Panel2->isVisible() && g->Button5->isVisible() && g->Button3->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{g->Button4, g->Button6, g->Label18, g->Label20, g->SpeedButton10,
                                                      g->SpinButton1, g->Label15, g->Shape2})
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    lqtest::Key(g, Qt::Key_Down); // the arrows are gone with the summary
    // The key had no effect: the index still stands at the first entry.
    QCOMPARE(int(lqtest::GrammarRun().ReviewIndex), 1);
    LQ_CLICK(g->Button5);
    QCOMPARE(g->Label18->text(), QString("SUMMARY OF QUESTIONS"));
    QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(1)));
    QCOMPARE(g->Label20->text(), QString("1 of 3"));
    LQ_CLICK(g->SpinButton1Down);
    QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(2)));
    LQ_CLICK(g->Button6);
    LQ_CLICK(g->Button3);
    // Position 2 is the only error of "RWR", so this summary starts there, although the other one
    // began at position 1.
    QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(2)));
    QCOMPARE(g->Edit4->text(), QString("2"));
    QCOMPARE(h->modalsSeen.size(), modals);
  }

  // "Your Answer" shows what the learner gave: tick, cross, question mark, or
  // the words "No answer".
  void yourAnswerIsTheOneGiven_data() {
    QTest::addColumn<bool>("errors");
    QTest::newRow("errors") << true;
    QTest::newRow("all questions") << false;
  }
  void yourAnswerIsTheOneGiven() {
    QFETCH(bool, errors);
    TGrammarSect* g = launch(6);
    // The first five codes are clicked; the sixth is what the screen should report for a question
    // left alone. As that question is never answered, no notice comes up.
    const QStringList given = Codes("TFTFM") << kNoAnswer;
    QVERIFY(lqtest::AnswerAll(given.mid(0, 5), Buttons(g)));
    LQ_CLICK(g->Button1); // on the sixth, unanswered
    QList<int> entries;
    for (int p = 1; p <= 6; ++p)
      if (!errors || !IsRight(given[p - 1], KeyAt(p)))
        entries << p;
    QVERIFY(entries.contains(5) && entries.contains(6)); // uncertain and unanswered are always wrong
    LQ_CLICK(errors ? g->Button3 : g->Button5);
    QVERIFY(g->Label15->isVisible());
    for (int p : entries) {
      QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(p)));
      const QString code = given[p - 1];
      // The unanswered position shows words where the others show a mark, and YourAnswer returns
      // either.
      QCOMPARE(YourAnswer(g), code == kNoAnswer ? QString("No answer") : code);
      if (entries.size() > 1)
        LQ_CLICK(g->SpinButton1Down);
    }
  }

  // A number drawn twice and wrong both times is listed twice.
  void aKeyDrawnTwiceIsListedTwice() {
    QString twice;
    TGrammarSect* g = nullptr;
    // In 50 draws from 640 keys a repeat is likely, so a few seeds are usually enough; the limit
    // of 40 only keeps the search finite.
    for (quint32 seed = 1; seed <= 40 && twice.isEmpty(); ++seed) {
      FixRandomSeed(seed);
      g = launch(50);
      const QStringList keys = DrawnKeys();
      for (const QString& k : keys)
        if (keys.count(k) > 1) {
          twice = k;
          break;
        }
      // Only screens without a repeat are deleted, so after the loop g is the live screen whose
      // run holds the key found.
      if (twice.isEmpty())
        delete g;
    }
    QVERIFY2(!twice.isEmpty(), "no seed drew a number twice");
    const QStringList keys = DrawnKeys();
    QString plan;
    // Each occurrence of the repeated key is answered wrong and the rest right, so the list of
    // errors holds nothing else.
    for (const QString& k : keys)
      plan += k == twice ? 'W' : 'R';
    const int times = int(keys.count(twice));
    QVERIFY(finishAfter(g, plan).isEmpty());
    QCOMPARE(int(lqtest::GrammarRun().IncorrectCount), times);
    for (int e = 1; e <= times; ++e)
      QCOMPARE(lqtest::GrammarRun().ErrorKeys[size_t(e)], twice);
    LQ_CLICK(g->Button3);
    QVERIFY(g->SpinButton1->isVisible());
    // One step past the end: with two occurrences the index goes 1, 2, 1, which shows the wrap
    // even though the sentence never changes.
    for (int e = 1; e <= times + 1; ++e) {
      QCOMPARE(g->Label1->text(), SentenceOf(twice));
      QCOMPARE(YourAnswer(g), WrongCode(twice));
      QCOMPARE(int(lqtest::GrammarRun().ReviewIndex), (e - 1) % times + 1);
      LQ_CLICK(g->SpinButton1Down);
    }
  }

  // A link to no record would show the question's own sentence as its
  // correction: the bank is refused as the screen sets up, before any
  // question, naming the record and the field, and the learner is back at a
  // menu.
  void recordNotFound() {
    QVERIFY(WriteFixture(QDir(h->DataDir()).filePath("TESTFILE.dbf"), LostLinksBank()));
    MessageSeen seen;
    h->ExpectModal("QMessageBox", Note(&seen));
    launch(3);
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY2(seen.text.startsWith("TESTFILE.dbf cannot be used:\nkey 0 (row 2): LINK 9999 names no record.\n"),
             qPrintable(seen.text));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    ProcessPostedEvents();
    QVERIFY(FormsOf<TGrammarSect>().empty());
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
  }

  // --- The error-type help ---

  // The link opens the help on its type; TYPE comes from TESTFILE's folder,
  // never from the working directory.
  // Without a mouse: Tab reaches the error type, Space opens its help.
  void errorTypeHelpByKeyboard() {
    TGrammarSect* g = launch(8);
    LQ_CLICK(g->Button1);
    LQ_CLICK(g->Button5);
    // Steps on until a wrong sentence is shown. Eight are drawn, so a correct one at position 8
    // means the seed has none to offer.
    for (int p = 1; IsCorrectSentence(KeyAt(p)); ++p) {
      QVERIFY2(p < 8, "the seed needs an incorrect sentence");
      LQ_CLICK(g->SpinButton1Down);
    }
    QVERIFY(g->Label14->isVisible());
    // The limit stops the test from tabbing forever if the error type cannot take the focus.
    for (int tab = 0; tab < 20 && g->focusWidget() != g->Label14; ++tab)
      lqtest::Key(g, Qt::Key_Tab);
    QCOMPARE(g->focusWidget(), static_cast<QWidget*>(g->Label14));
    QString caption;
    h->ExpectModal("Help", [&caption](QWidget* w) {
      caption = w->windowTitle();
      lqtest::Click(static_cast<THelp*>(w)->OKButton);
    });
    lqtest::Key(g, Qt::Key_Space);
    LQ_MODALS_AS_EXPECTED(*h);
    // The label still shows the type once the help has closed, so the two can be compared here.
    QCOMPARE(caption, g->Label14->text());
  }

  void errorTypeHelp_data() {
    QTest::addColumn<bool>("inWorking");
    QTest::addColumn<bool>("inData");
    QTest::addColumn<QString>("from");
    QTest::newRow("data directory") << false << true << "data";
    QTest::newRow("one in the working directory too") << true << true << "data";
  }
  void errorTypeHelp() {
    QFETCH(bool, inWorking);
    QFETCH(bool, inData);
    QFETCH(QString, from);
    const QString dataType = QDir(h->DataDir()).filePath("TYPE.dbf");
    QFile::remove(dataType);
    if (inData)
      QVERIFY(WriteFixture(dataType, TypeTable("data")));
    if (inWorking)
      QVERIFY(WriteFixture(QDir(scope.WorkDir()).filePath("TYPE.dbf"), TypeTable("working")));
    TGrammarSect* g = launch(8);
    LQ_CLICK(g->Button1);
    LQ_CLICK(g->Button5);
    int opened = 0;
    for (int p = 1; p <= 8; ++p) {
      if (p > 1)
        LQ_CLICK(g->SpinButton1Down);
      const QString key = KeyAt(p);
      QCOMPARE(g->Label1->text(), SentenceOf(key));
      QCOMPARE(g->Label14->isVisible(), !IsCorrectSentence(key));
      if (IsCorrectSentence(key))
        continue;
      struct {
        QString caption, upper, lower;
        bool shown = false;
      } help;
      h->ExpectModal("Help", [&](QWidget* w) {
        auto* dialog = static_cast<THelp*>(w);
        help = {dialog->windowTitle(), dialog->Label1->text(), dialog->Label2->text(), dialog->isVisible()};
        lqtest::Click(dialog->OKButton);
      });
      LQ_CLICK(g->Label14);
      LQ_MODALS_AS_EXPECTED(*h);
      const QString type = ErrorTypeOf(key);
      QVERIFY(help.shown);
      QCOMPARE(help.caption, type);
      QCOMPARE(help.upper, HelpText(type, from));
      QCOMPARE(help.lower, MoreText(type));
      QVERIFY(FormsOf<THelp>().empty());
      QCOMPARE(g->Label1->text(), SentenceOf(key)); // still on the same question
      ++opened;
    }
    QVERIFY2(opened > 0, "the seed must draw an incorrect sentence");
  }

  // Without TYPE beside TESTFILE the run is refused as it sets up, before
  // any question: never in the middle of a review, and a TYPE in the
  // working directory does not stand in for it.
  void errorTypeHelpWithoutTypeTable() {
    QFile::remove(QDir(h->DataDir()).filePath("TYPE.dbf"));
    QVERIFY(WriteFixture(QDir(scope.WorkDir()).filePath("TYPE.dbf"), TypeTable("working")));
    MessageSeen seen;
    h->ExpectModal("QMessageBox", Note(&seen));
    launch(8);
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY2(seen.text.contains("Table TYPE.dbf not found in " + QDir::toNativeSeparators(h->DataDir())),
             qPrintable(seen.text));
    ProcessPostedEvents();
    QVERIFY(FormsOf<TGrammarSect>().empty());
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
  }

  // --- Back to the menu ---

  void mainMenu_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("results") << "results";
    QTest::newRow("summary of errors") << "errors";
    QTest::newRow("summary of questions") << "all";
  }
  void mainMenu() {
    QFETCH(QString, from);
    TGrammarSect* g = launch(2);
    QVERIFY(finishAfter(g, "RW").isEmpty());
    if (from != "results")
      LQ_CLICK(from == "errors" ? g->Button3 : g->Button5);
    // Counted before the click, so that the summary rows can show that leaving adds no event of
    // its own.
    const int cueEvents = int(h->audio.events.size());
    QVERIFY(FormsOf<TBeginMenu>().empty());
    // Turns null when the screen is deleted, which separates "release is pending" from "gone"
    // below.
    QPointer<TGrammarSect> screen(g);
    // PressOnly does not run the posted events, so the moment between the handler and the deferred
    // delete can be looked at. The results panel has its own button for the menu.
    QVERIFY(PressOnly(from == "results" ? static_cast<QWidget*>(g->Button2) : g->Button4));
    // the handler is over; the deferred delete has not run yet
    QVERIFY(screen);
    QVERIFY(!screen->Tables.Sentences().Active());
    QVERIFY(screen->ReleasePending());
    QVERIFY(!screen->isVisible());
    QVERIFY(!h->clock.IsRunning(&screen->Timer1));
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(FormsOf<TBeginMenu>().front()->isVisible());
    if (from == "results") {
      QCOMPARE(grammarCues(), QStringList({"play check.wav", "stop check.wav", "play earlyfin.wav",
                                           "stop earlyfin.wav"}));
    } else {
      QCOMPARE(screen->Button4->cursor().shape(), Qt::WaitCursor);
      QCOMPARE(int(h->audio.events.size()), cueEvents); // the summary had stopped the cue already
    }
    // Now the deferred delete runs, and the new menu gets to play its sound.
    ProcessPostedEvents();
    QVERIFY(!screen);
    QVERIFY(FormsOf<TGrammarSect>().empty());
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QCOMPARE(h->audio.events.back().player, QString("TBeginMenu"));
    QCOMPARE(h->audio.Log().last(), QString("play choose.wav"));
  }

  // --- Time-outs under a notice ---

  // The results come up under the notice; once it is dismissed they stay on
  // top and work, and the rest of the end-of-questions step runs behind them.
  void timeOutUnderANotice_data() {
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QStringList>("cuesUnder");
    QTest::addColumn<QStringList>("cuesAfter");
    QTest::newRow("Maybeform") << "Maybeform" << "RM" << QStringList{"play notime.wav"}
                               << QStringList{"play notime.wav"};
    QTest::newRow("AllAnsform") << "AllAnsform" << "RW"
                                << QStringList{"play check.wav", "stop check.wav", "play notime.wav"}
                                << QStringList{"play check.wav", "stop check.wav", "play notime.wav",
                                               "stop notime.wav"};
  }
  void timeOutUnderANotice() {
    QFETCH(QString, notice);
    QFETCH(QString, plan);
    QFETCH(QStringList, cuesUnder);
    QFETCH(QStringList, cuesAfter);
    TGrammarSect* g = launch(2, 10);
    // Five of the 20 seconds pass before the answers; the handler below adds the other 15, so the
    // time runs out while the notice is open.
    h->clock.Advance(5000);
    struct {
      bool results = false, clockHidden = false, finishedHidden = false;
      QString correct, incorrect;
      QStringList cues;
    } under;
    h->ExpectModal(notice, [&](QWidget* w) {
      h->clock.Advance(15 * 1000);
      // The values fill the struct in the order of its members and are read before Dismiss, while
      // the notice still covers the screen.
      under = {g->Panel2->isVisible(), !g->Panel1->isVisible(), !g->Button1->isVisible(),
               g->Edit5->text(),       g->Edit6->text(),        grammarCues()};
      lqtest::Dismiss(w);
    });
    QVERIFY(lqtest::AnswerAll(Codes(plan), Buttons(g)));
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY(under.results && under.clockHidden && under.finishedHidden);
    // The second answer counts as wrong in both rows: uncertain under Maybeform, plainly wrong
    // under AllAnsform.
    QCOMPARE(under.correct + "/" + under.incorrect, QString("1/1"));
    QCOMPARE(under.cues, cuesUnder);
    QCOMPARE(grammarCues(), cuesAfter);
    // still the results, over everything the end-of-questions step touched
    QVERIFY(g->Panel2->isVisible() && !g->Panel1->isVisible() && !g->Button1->isVisible());
    // Controls from all parts of the question area, among them those that the end-of-questions
    // step updates after the notice closes; each must lie beneath the panel.
    for (QWidget* w : std::initializer_list<QWidget*>{g->Label1, g->SpeedButton1, g->SpeedButton2, g->Edit4,
                                                      g->SpinButton1Down, g->Label12})
      QVERIFY2(UnderResults(g, w), qPrintable(w->objectName()));
    QCOMPARE(h->modalsSeen, QStringList({notice}));
    QVERIFY(!h->clock.IsRunning(&g->Timer1));
    LQ_CLICK(g->Button3);
    QVERIFY(g->Label18->isVisible() && !g->Panel2->isVisible());
    // Position 2 is the only error in either plan, hence no arrows.
    QCOMPARE(g->Label1->text(), SentenceOf(KeyAt(2)));
    QVERIFY(!g->SpeedButton1->isVisible() && !g->SpeedButton2->isVisible());
    QVERIFY(!g->SpinButton1->isVisible()); // one error
    QCOMPARE(grammarCues().last(), QString("stop notime.wav"));
    LQ_CLICK(g->Button4);
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(FormsOf<TGrammarSect>().empty());
  }

  // --- A whole run from the menu ---

  void cuesOfAWholeRun_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("cues");
    const QStringList start = {"play check.wav", "stop check.wav"};
    QTest::newRow("finished, errors viewed")
        << "finish errors" << start + QStringList{"play earlyfin.wav", "stop earlyfin.wav", "play choose.wav"};
    QTest::newRow("finished, straight back")
        << "finish menu" << start + QStringList{"play earlyfin.wav", "stop earlyfin.wav", "play choose.wav"};
    QTest::newRow("time-out, all questions viewed")
        << "timeout all" << start + QStringList{"play notime.wav", "stop notime.wav", "play choose.wav"};
  }
  void cuesOfAWholeRun() {
    QFETCH(QString, ending);
    QFETCH(QStringList, cues);
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    auto* g = qobject_cast<TGrammarSect*>(lqtest::LaunchFromMenu(*h, menu, lqtest::Section::Grammar, 3, 10));
    QVERIFY(g);
    // Drops the sounds made on the way through the menu, so the log starts with the run.
    h->audio.Clear();
    qint64 noticeShown = -1;
    h->ExpectModal("Maybeform");
    // The third answer ends the main pass, and the M at position 2 brings up Maybeform.
    QVERIFY(lqtest::AnswerAll(Codes("RMW"), Buttons(g)));
    h->ExpectModal("AllAnsform", [&](QWidget* w) {
      noticeShown = h->clock.Now();
      // Time spent in the notice separates the start and the stop of check.wav, and the two
      // timestamps are compared below.
      h->clock.Advance(1500); // reading
      lqtest::Dismiss(w);
    });
    LQ_CLICK(g->SpeedButton1);
    LQ_MODALS_AS_EXPECTED(*h);
    // The change phase opens at position 1, so one step reaches the second question.
    LQ_CLICK(g->SpinButton1Down);
    LQ_CLICK(g->SpeedButton2); // changes the second answer
    // Part of the 30 seconds has gone by during the notice, so the advance in the other branch
    // runs past the end of the section.
    if (ending.startsWith("finish"))
      LQ_CLICK(g->Button1);
    else
      h->clock.Advance(30 * 1000);
    if (ending.endsWith("errors"))
      LQ_CLICK(g->Button3);
    else if (ending.endsWith("all"))
      LQ_CLICK(g->Button5);
    // Button4 is visible only in a summary; straight from the results the way back is Button2.
    LQ_CLICK(g->Button4->isVisible() ? static_cast<QWidget*>(g->Button4) : g->Button2);
    QCOMPARE(h->audio.Log(), cues);
    // The first two events are the start and the stop of check.wav: at the moment the notice
    // showed and 1500 ms later.
    QCOMPARE(h->audio.events[0].at, noticeShown);
    QCOMPARE(h->audio.events[1].at, noticeShown + 1500);
    // The last event is left out of the loop, because it belongs to the menu the learner returns
    // to.
    for (size_t i = 0; i + 1 < h->audio.events.size(); ++i)
      QCOMPARE(h->audio.events[i].player, QString("TGrammarSect"));
    QCOMPARE(h->audio.events.back().player, QString("TBeginMenu"));
    QVERIFY(FormsOf<TGrammarSect>().empty());
  }

  // --- When the run cannot start ---

  // The error box says why, then the learner is back at a new menu and the
  // screen is gone.
  void cannotStart_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("mentioned");
    // The second column is text that the error box must contain, either the table's name or the
    // offending value in quotes.
    QTest::newRow("no TESTFILE") << "missing" << "TESTFILE";
    QTest::newRow("TESTFILE not a table") << "broken" << "TESTFILE";
    QTest::newRow("minutes not a number") << "minutes" << "'x'";
    QTest::newRow("no questions") << "count 0" << "'0'";
    QTest::newRow("too many questions") << "count 51" << "'51'";
  }
  void cannotStart() {
    QFETCH(QString, fault);
    QFETCH(QString, mentioned);
    const QString bank = QDir(h->DataDir()).filePath("TESTFILE.dbf");
    if (fault == "missing") {
      QVERIFY(QFile::remove(bank));
    } else if (fault == "broken") {
      QFile f(bank);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write("not a table at all");
    }
    // The screen is set up by hand because the faulty values have to be in the three boxes before
    // Show.
    auto* g = new TGrammarSect;
    g->GrammarRun().SetWayBack(lqtest::NewMenu);
    QPointer<TGrammarSect> screen(g);
    g->Edit1->setText(fault == "minutes" ? "x" : " 0");
    g->Edit2->setText("30");
    // mid(6) drops "count " and leaves the number, so "count 51" puts 51 in the box. The other
    // faults use a valid 3.
    g->Edit3->setText(fault.startsWith("count") ? fault.mid(6) : "3");
    MessageSeen seen;
    h->ExpectModal("QMessageBox", Note(&seen));
    g->Show();
    ProcessPostedEvents();
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY2(seen.text.contains(mentioned, Qt::CaseInsensitive), qPrintable(seen.text));
    QCOMPARE(seen.menusMeanwhile, 0); // the menu comes after the box
    ProcessPostedEvents();
    QVERIFY(!screen);
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(FormsOf<TBeginMenu>().front()->isVisible());
    // Twice the 30 seconds allotted: had the failed run left a clock going, a cue would turn up
    // here.
    h->clock.Advance(60 * 1000);
    QVERIFY(grammarCues().isEmpty());
    QCOMPARE(h->modalsSeen, QStringList({"QMessageBox"}));
  }
};

QTEST_MAIN(TestGrammarRun)
#include "tst_grammarrun.moc"
