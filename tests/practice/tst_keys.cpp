// Answering from the keyboard: a key acts as a click on the button it names,
// only while a learner could click that button; Return never ends a run.
#include "grammar/Gramdata.h"
#include "menu/Inform.h"
#include "platform/Random.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QTest>

#include <memory>

using namespace lq;

namespace {

// A screen of three questions brought to `phase`.
Form* Prepare(lqtest::Harness& h, const QString& screen, const QString& phase) {
  const bool grammar = screen == "grammar";
  Form* f = grammar ? static_cast<Form*>(lqtest::LaunchGrammar(h, 3))
                    : static_cast<Form*>(lqtest::LaunchVocabulary(h, 3, 10, true));
  // Index 0 gives a definite answer, stored as "True" or "A", and index 1 gives the uncertain one,
  // stored as "Maybe". The casts are valid because the same `screen` value chose which form was
  // launched.
  auto answer = [&](int i) {
    if (grammar) {
      auto* g = static_cast<TGrammarSect*>(f);
      lqtest::Click(QList<QWidget*>{g->SpeedButton1, g->SpeedButton3}[i]);
    } else {
      auto* v = static_cast<TVocab*>(f);
      lqtest::Click(QList<QWidget*>{v->SpeedButton1, v->SpeedButton6}[i]);
    }
  };
  if (phase == "uncertain") {
    // The expectation has to be set before the clicks, because the notice opens during the last of
    // them and would otherwise find nothing to answer it.
    h.ExpectModal("Maybeform");
    // The comma operator runs these from left to right, so position 1 is the uncertain one and the
    // screen comes back to it once the other two are answered.
    answer(1), answer(0), answer(0);
  } else if (phase == "change") {
    h.ExpectModal("AllAnsform");
    // With no uncertain answer left the run goes straight to the notice for a complete set, after
    // which answers can be changed and the arrow keys work.
    answer(0), answer(0), answer(0);
  } else if (phase == "results") {
    // Ends the run with nothing answered, so position 1 still holds its blank.
    lqtest::Click(grammar ? static_cast<TGrammarSect*>(f)->Button1 : static_cast<TVocab*>(f)->Button1);
  }
  return f;
}

// Reads the stored run and not the screen. Positions count from 1 and are used as the index
// without a shift, so `p` must lie within the run's questions.
QString AnswerAt(const QString& screen, int p) {
  return screen == "grammar" ? lqtest::GrammarRun().Answers[size_t(p)] : lqtest::VocabRun().Answers[size_t(p)];
}

} // namespace

class TestKeys : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

private slots:
  // The fixed seed makes random choices repeat from one test to the next. The harness is turned
  // off here because each test creates its own.
  void init() { scope.Init({.harness = false, .seed = 21}); }
  void cleanup() { scope.Cleanup(); }

  void keysAnswerAsTheirButtons_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("answer1"); // the answer stored at position 1 afterwards
    QTest::addColumn<QString>("shown");   // the position on screen afterwards
    // Plain C strings keep the table short; QTest converts them to QString when they are streamed
    // into a row.
    struct Row {
      const char* name;
      const char* screen;
      const char* phase;
      int key;
      const char* answer1;
      const char* shown;
    };
    // A blank as answer1 means that nothing was stored. With three questions, Up from position 1
    // wraps to 3. Rows where a key has no effect expect the values that Prepare left behind, such
    // as "Maybe" and "1" in the uncertain phase.
    const Row rows[] = {
        {"grammar C", "grammar", "main", Qt::Key_C, "True", "2"},
        {"grammar 1", "grammar", "main", Qt::Key_1, "True", "2"},
        {"grammar I", "grammar", "main", Qt::Key_I, "False", "2"},
        {"grammar 2", "grammar", "main", Qt::Key_2, "False", "2"},
        {"grammar U", "grammar", "main", Qt::Key_U, "Maybe", "2"},
        {"grammar 3", "grammar", "main", Qt::Key_3, "Maybe", "2"},
        {"grammar ?", "grammar", "main", Qt::Key_Question, "Maybe", "2"},
        {"grammar letter of no button", "grammar", "main", Qt::Key_A, " ", "1"},
        {"grammar arrows hidden", "grammar", "main", Qt::Key_Down, " ", "1"},
        {"grammar Return", "grammar", "main", Qt::Key_Return, " ", "1"},
        {"grammar U when Uncertain is gone", "grammar", "uncertain", Qt::Key_U, "Maybe", "1"},
        {"grammar C decides the uncertain one", "grammar", "uncertain", Qt::Key_C, "True", "1"},
        {"grammar Down in the change phase", "grammar", "change", Qt::Key_Down, "True", "2"},
        {"grammar Up wraps", "grammar", "change", Qt::Key_Up, "True", "3"},
        {"grammar I changes the answer", "grammar", "change", Qt::Key_I, "False", "1"},
        {"grammar C under the results", "grammar", "results", Qt::Key_C, " ", "1"},
        {"vocabulary A", "vocabulary", "main", Qt::Key_A, "A", "2"},
        {"vocabulary 1", "vocabulary", "main", Qt::Key_1, "A", "2"},
        {"vocabulary C", "vocabulary", "main", Qt::Key_C, "C", "2"},
        {"vocabulary E", "vocabulary", "main", Qt::Key_E, "E", "2"},
        {"vocabulary 5", "vocabulary", "main", Qt::Key_5, "E", "2"},
        {"vocabulary U", "vocabulary", "main", Qt::Key_U, "Maybe", "2"},
        {"vocabulary 6", "vocabulary", "main", Qt::Key_6, "Maybe", "2"},
        {"vocabulary ?", "vocabulary", "main", Qt::Key_Question, "Maybe", "2"},
        {"vocabulary F", "vocabulary", "main", Qt::Key_F, " ", "1"},
        {"vocabulary Return", "vocabulary", "main", Qt::Key_Return, " ", "1"},
        {"vocabulary arrows hidden", "vocabulary", "main", Qt::Key_Up, " ", "1"},
        {"vocabulary 6 when uncertain is gone", "vocabulary", "uncertain", Qt::Key_6, "Maybe", "1"},
        {"vocabulary B decides the uncertain one", "vocabulary", "uncertain", Qt::Key_B, "B", "1"},
        {"vocabulary Down in the change phase", "vocabulary", "change", Qt::Key_Down, "A", "2"},
        {"vocabulary Up wraps", "vocabulary", "change", Qt::Key_Up, "A", "3"},
        {"vocabulary D changes the answer", "vocabulary", "change", Qt::Key_D, "D", "1"},
        {"vocabulary A under the results", "vocabulary", "results", Qt::Key_A, " ", "1"},
    };
    for (const Row& r : rows)
      QTest::newRow(r.name) << r.screen << r.phase << r.key << r.answer1 << r.shown;
  }
  void keysAnswerAsTheirButtons() {
    QFETCH(QString, screen);
    QFETCH(QString, phase);
    QFETCH(int, key);
    QFETCH(QString, answer1);
    QFETCH(QString, shown);
    lqtest::Harness h;
    Form* f = Prepare(h, screen, phase);
    // Checked once before the key is pressed, so that a notice that went wrong during the setup is
    // not blamed on the key.
    LQ_MODALS_AS_EXPECTED(h);
    // U and 6 stand for the button that is gone in this phase, so they decide nothing and no
    // notice follows. Expecting one for them would fail the test, as an expected modal that is not
    // shown counts as a failure.
    if (phase == "uncertain" && key != Qt::Key_U && key != Qt::Key_6)
      h.ExpectModal("AllAnsform"); // deciding the last uncertain one
    // Looking the button up by object name works for both screens without knowing the form's type.
    QWidget* finished = f->findChild<QWidget*>("Button1");
    // Recorded before the key because in the results phase the run has already ended; the check at
    // the end asks for no change, not for a visible button.
    const bool running = finished->isVisible();
    const QString text = key == Qt::Key_Question ? "?" : QString();
    // The key goes where a real one would, to the focused widget, or to the form when nothing has
    // the focus. The question mark carries Shift, as it does on many keyboards.
    QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key(key),
                    key == Qt::Key_Question ? Qt::ShiftModifier : Qt::NoModifier);
    ProcessPostedEvents();
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(AnswerAt(screen, 1), answer1);
    QCOMPARE(f->findChild<QLineEdit*>("Edit4")->text(), shown);
    QCOMPARE(finished->isVisible(), running); // no key ends a run
    // A notice that nobody expected also fails the row, with the names of the forms in the
    // message.
    QVERIFY2(h.unexpectedModals.isEmpty(), qPrintable(h.unexpectedModals.join(',')));
  }

  // A key pressed while a notice is up goes to the notice: the screen behind
  // is not answered.
  void aKeyUnderANoticeReachesOnlyTheNotice_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("grammar") << "grammar";
    QTest::newRow("vocabulary") << "vocabulary";
  }
  void aKeyUnderANoticeReachesOnlyTheNotice() {
    QFETCH(QString, screen);
    lqtest::Harness h;
    const bool grammar = screen == "grammar";
    Form* f = grammar ? static_cast<Form*>(lqtest::LaunchGrammar(h, 1))
                      : static_cast<Form*>(lqtest::LaunchVocabulary(h, 1, 10, true));
    QString during;
    // This handler runs while the notice is open, so the keys are pressed at the moment when the
    // screen behind must not react.
    h.ExpectModal("AllAnsform", [&](QWidget* notice) {
      for (Qt::Key k : {Qt::Key_C, Qt::Key_I, Qt::Key_A, Qt::Key_B, Qt::Key_Down})
        QTest::keyClick(notice, k);
      during = AnswerAt(screen, 1);
      lqtest::Dismiss(notice);
    });
    // The run has a single question, so this one key completes it and the notice opens before
    // keyClick returns.
    QTest::keyClick(f, grammar ? Qt::Key_1 : Qt::Key_2);
    ProcessPostedEvents();
    LQ_MODALS_AS_EXPECTED(h);
    QCOMPARE(during, QString(grammar ? "True" : "B"));
    // Compared again after the posted events have run, in case a key was held back and delivered
    // once the notice had closed.
    QCOMPARE(AnswerAt(screen, 1), QString(grammar ? "True" : "B"));
    QCOMPARE(f->findChild<QLineEdit*>("Edit4")->text(), QString("1"));
  }

  // The instructions say which keys answer.
  void theInstructionsNameTheKeys_data() {
    QTest::addColumn<bool>("grammar");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("grammar") << true << "Label30" << "Label31";
    QTest::newRow("vocabulary") << false << "Label31" << "Label30";
  }
  void theInstructionsNameTheKeys() {
    QFETCH(bool, grammar);
    QFETCH(QString, shown);
    QFETCH(QString, hidden);
    lqtest::Harness h;
    auto* info = new TInformation;
    if (grammar)
      info->ShowGrammarPage(10);
    else
      info->ShowVocabularyPage(10, true);
    info->Show();
    ProcessPostedEvents();
    auto* line = info->findChild<QLabel*>(shown);
    // Qt reports a widget as visible only if its parents are shown too, so this also proves that
    // the right page is open.
    QVERIFY(line->isVisible());
    QVERIFY(line->text().startsWith("Keys: "));
    QVERIFY(line->text().contains(grammar ? "C or 1 correct" : "A to E or 1 to 5"));
    // Both lines exist in the same form, so the one for the other exercise has to be checked as
    // hidden.
    QVERIFY(!info->findChild<QLabel*>(hidden)->isVisible());
    // The whole line lies inside its page.
    QVERIFY(line->parentWidget()->rect().contains(line->geometry()));
    // The form can still be closed after Release, because its deletion waits for the event loop.
    info->Release();
    info->Close();
  }

  // Tab and Space still press "Finished": the keyboard can end a run on
  // purpose.
  void tabAndSpacePressFinished() {
    lqtest::Harness h;
    TGrammarSect* g = lqtest::LaunchGrammar(h, 2);
    // Setting the focus directly stands in for tabbing to the button.
    g->Button1->setFocus();
    // Return has to be tried before Space, since Space ends the run and hides the button. Even
    // with the focus on "Finished", Return must leave the run going.
    QTest::keyClick(g->Button1, Qt::Key_Return);
    QVERIFY(g->Button1->isVisible());
    // Space is the key with which Qt itself presses a focused button, so this is a deliberate
    // press and ends the run.
    QTest::keyClick(g->Button1, Qt::Key_Space);
    ProcessPostedEvents();
    QVERIFY(g->Panel2->isVisible());
    QVERIFY(!g->Button1->isVisible());
  }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
