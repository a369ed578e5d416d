// Renders the states of both practice runs, at the design size and full HD,
// to screenshots/NAME.png: questions, pressed answers, the notices over the
// screen, the change phase, the results, the summaries and the help.
#include "grammar/Gramdata.h"
#include "platform/Random.h"
#include "services/GrammarBank.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>

using namespace lq;

namespace {
// Each test launches a run, clicks it into one state after another and hands the screen to shoot,
// which checks and saves the picture. Notices and the help open while a click is still being
// handled, so atModal has to be called before the click that opens one; the shot with the notice
// is taken inside its loop. The pictures are not compared with earlier ones. The fixed seed set
// before each test decides which questions are drawn, and grammarRun needs both a correct and an
// incorrect sentence among its three.
const QSize kSizes[] = {QSize(640, 480), QSize(1920, 1080)};
} // namespace

class TestRunShots : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

  static QString FileName(const QString& name, QSize size) {
    return QString("%1_%2x%3").arg(name).arg(size.width()).arg(size.height());
  }
  static bool Save(const QImage& img, const QString& file) {
    // The folder lies beside the one holding the test program and is made when the first picture
    // is saved.
    QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
    return (dir.exists() || QDir().mkpath(dir.path())) && img.save(dir.filePath(file + ".png"));
  }

  // `screen` at both sizes, with `modal` (when given) centred over it at the
  // screen's scale, as the learner sees a notice over the run.
  void shoot(Form* screen, const QString& name, Form* modal = nullptr) {
    for (const QSize size : kSizes) {
      screen->resize(size);
      ProcessPostedEvents();
      // The grab holds the screen's own widgets only; a modal is a window of its own, so it is
      // grabbed separately and painted on.
      QImage img = screen->grab().toImage();
      if (modal) {
        const QSize design = modal->DesignSize();
        modal->setFixedSize(int(design.width() * screen->Scale()), int(design.height() * screen->Scale()));
        ProcessPostedEvents();
        const QImage top = modal->grab().toImage();
        QPainter p(&img);
        const QPoint at((img.width() - top.width()) / 2, (img.height() - top.height()) / 2);
        p.drawImage(at, top);
        p.setPen(QColor(0x40, 0x40, 0x40));
        // The frame falls just outside the notice: one 200 wide at x 220 fills columns 220 to 419,
        // and the lines are drawn at 219 and 420.
        p.drawRect(QRect(at, top.size()).adjusted(-1, -1, 0, 0));
      }
      // Holds only at a device pixel ratio of 1, as a grab on a scaled display has more pixels
      // than the widget's size.
      QCOMPARE(img.size(), size);
      QVERIFY2(lqtest::DistinctColours(img) > 20, qPrintable(name + " looks empty"));
      QVERIFY(Save(img, FileName(name, size)));
    }
  }

  // Runs `then` inside the next modal's loop with the modal in hand, then
  // presses its OK.
  void atModal(std::function<void(Form*)> then) {
    // The callback runs after atModal has returned, so it keeps its own copy of then. What then
    // captures by reference must live until the click that opens the modal.
    h->OnModal([then](QWidget* w) {
      then(qobject_cast<Form*>(w));
      lqtest::Dismiss(w);
    });
  }

  // The answer a grammar question needs, from the bank itself.
  static bool IsCorrect(const QString& key) {
    // True means the sentence has no error, so SpeedButton1 is the right answer and SpeedButton2
    // the wrong one.
    GrammarBank bank;
    bank.OpenSentenceBank();
    bank.SeekSentence(key);
    return bank.IsCorrect();
  }

private slots:
  void init() { scope.Init({.seed = 1}); }
  void cleanup() { scope.Cleanup(); }

  void grammarRun() {
    TGrammarSect* g = lqtest::LaunchGrammar(*h, 3, 15);
    shoot(g, "run_grammar_question");
    // Question 1 is left uncertain and 2 and 3 are answered, so the third click brings the
    // uncertain notice. Answering question 1 when it returns brings the change notice.
    LQ_CLICK(g->SpeedButton3);
    LQ_CLICK(g->SpeedButton1);
    atModal([&](Form* m) { shoot(g, "run_grammar_notice_uncertain", m); });
    LQ_CLICK(g->SpeedButton2);
    atModal([&](Form* m) { shoot(g, "run_grammar_notice_change", m); });
    LQ_CLICK(g->SpeedButton2);
    LQ_CLICK(g->SpeedButton1);
    shoot(g, "run_grammar_answer_pressed");
    LQ_CLICK(g->SpinButton1Down);
    h->clock.Advance(7000);
    shoot(g, "run_grammar_change_phase");
    LQ_CLICK(g->Button1);
    // Button3 leads to the errors, and Image7 is the celebration of a run without any; either may
    // follow here.
    QVERIFY(g->Button3->isVisible() || g->Image7->isVisible());
    shoot(g, "run_grammar_results");
    LQ_CLICK(g->Button5);
    bool correctShot = false, incorrectShot = false;
    for (int i = 0; i < 3; ++i) {
      // Label14 shows only for an incorrect sentence; the flags keep one shot of each kind.
      if (g->Label14->isVisible() && !incorrectShot) {
        shoot(g, "run_grammar_summary_incorrect");
        atModal([&](Form* m) { shoot(g, "run_grammar_help", m); });
        LQ_CLICK(g->Label14);
        incorrectShot = true;
      } else if (!g->Label14->isVisible() && !correctShot) {
        shoot(g, "run_grammar_summary_correct");
        correctShot = true;
      }
      LQ_CLICK(g->SpinButton1Down);
    }
    QVERIFY2(correctShot && incorrectShot, "the seed needs a correct and an incorrect sentence");
  }

  void grammarErrorsAndCelebration() {
    TGrammarSect* g = lqtest::LaunchGrammar(*h, 4, 10);
    // Every answer right but the last.
    for (int p = 1; p <= 4; ++p) {
      const bool correct = IsCorrect(g->GrammarRun().QuestionNumbers[size_t(p)]);
      if (p == 4)
        atModal([](Form*) {});
      // The comparison flips the choice at the last question: a correct sentence gives
      // SpeedButton1 at 1 to 3, but at 4 true != true is false and SpeedButton2 is pressed, the
      // one error expected below.
      LQ_CLICK((correct != (p == 4)) ? g->SpeedButton1 : g->SpeedButton2);
    }
    LQ_CLICK(g->Button1);
    QCOMPARE(g->Edit6->text(), QString("1"));
    LQ_CLICK(g->Button3);
    shoot(g, "run_grammar_summary_errors");

    TGrammarSect* perfect = lqtest::LaunchGrammar(*h, 2, 10);
    for (int p = 1; p <= 2; ++p) {
      if (p == 2)
        atModal([](Form*) {});
      LQ_CLICK(IsCorrect(perfect->GrammarRun().QuestionNumbers[size_t(p)]) ? perfect->SpeedButton1 : perfect->SpeedButton2);
    }
    LQ_CLICK(perfect->Button1);
    QVERIFY(perfect->Image7->isVisible());
    shoot(perfect, "run_grammar_celebration");
  }

  void vocabularyRun_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::newRow("antonyms") << true;
    QTest::newRow("synonyms") << false;
  }
  void vocabularyRun() {
    QFETCH(bool, antonyms);
    const QString list = antonyms ? "antonyms" : "synonyms";
    TVocab* v = lqtest::LaunchVocabulary(*h, 3, 20, antonyms);
    shoot(v, "run_" + list + "_question");
    LQ_CLICK(v->SpeedButton6);
    LQ_CLICK(v->SpeedButton2);
    atModal([&](Form* m) { shoot(v, "run_" + list + "_notice_uncertain", m); });
    LQ_CLICK(v->SpeedButton3);
    atModal([&](Form* m) { shoot(v, "run_" + list + "_notice_change", m); });
    LQ_CLICK(v->SpeedButton5);
    LQ_CLICK(v->SpinButton1Down);
    LQ_CLICK(v->SpeedButton4);
    shoot(v, "run_" + list + "_change_phase");
    LQ_CLICK(v->Button1);
    shoot(v, "run_" + list + "_results");
    if (v->Button3->isVisible()) {
      LQ_CLICK(v->Button3);
      shoot(v, "run_" + list + "_review");
    }
  }

  void vocabularyCelebration() {
    TVocab* v = lqtest::LaunchVocabulary(*h, 2, 10, true);
    SpeedButton* letters[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
    for (int p = 1; p <= 2; ++p) {
      const auto& row = v->RecordKeys[size_t(p)];
      int letter = 0;
      // The options start at row[2] and row[1] repeats the right one, so a match at row[4] gives
      // letter 2, SpeedButton3. The loop ends only on a match, which must lie in row[2] to row[6].
      while (row[size_t(letter + 2)] != row[1])
        ++letter;
      if (p == 2)
        atModal([](Form*) {});
      LQ_CLICK(letters[letter]);
    }
    LQ_CLICK(v->Button1);
    QVERIFY(v->Image3->isVisible());
    shoot(v, "run_antonyms_celebration");
  }
};

QTEST_MAIN(TestRunShots)
#include "tst_runshots.moc"
