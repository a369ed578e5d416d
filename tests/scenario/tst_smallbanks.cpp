// A teacher's own small banks, keyed as the teacher keyed them, run whole
// through the screens as a learner sits them: the count above what a bank
// has is refused at the count, a run takes only the bank's own records,
// and the score is right. A test that would ask a question twice is
// refused before it starts.
#include "exam/Testrep.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Inval.h"
#include "services/BankFolder.h"
#include "services/tables/DbfFixture.h"
#include "shell/Startup.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lq;
using lqtest::FormsOf;

namespace {

bool Write(const QString& path, const lqtest::Fixture& f) {
  QFile file(path);
  const std::string bytes = f.Bytes();
  return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// `n` sentences keyed 1 to n, the even ones wrong, each linked to its
// correction keyed 100 above it; and their one error type.
bool WriteSentences(const QString& dir, int n) {
  lqtest::Fixture s({{"NUMBER_SET", 'N', 6},
                     {"SENTENCE", 'C', 60},
                     {"CORRECT", 'L', 1},
                     {"ERROR_TYPE", 'C', 30},
                     {"LINK", 'N', 6}});
  for (int k = 1; k <= n; ++k)
    if (k % 2)
      s.Add({std::to_string(k), "Sentence " + std::to_string(k) + " is right.", "T", "", ""});
    else
      s.Add({std::to_string(k), "Sentence " + std::to_string(k) + " is wrong.", "F", "Agreement",
             std::to_string(100 + k)});
  for (int k = 2; k <= n; k += 2)
    s.Add({std::to_string(100 + k), "Sentence " + std::to_string(k) + " corrected.", "T", "Agreement", ""});
  lqtest::Fixture t({{"TYPE", 'C', 30}, {"EXPLAIN", 'C', 60}, {"NOTE", 'C', 60}});
  t.Add({"Agreement", "The verb agrees with its subject.", ""});
  return Write(dir + "/TESTFILE.dbf", s) && Write(dir + "/TYPE.dbf", t);
}

// `n` pairs keyed 10, 20 ...: "w10" and its answer "a10"; with `noAnswer`,
// the no-answer record keyed 0, its word empty.
bool WriteList(const QString& dir, bool antonyms, int n, bool noAnswer) {
  lqtest::Fixture f({{"WORD", 'C', 20}, {antonyms ? "ANTONYM" : "SYNONYM", 'C', 20}, {"REC_NUM", 'N', 6}});
  if (noAnswer)
    f.Add({"", "-", "0"});
  for (int k = 1; k <= n; ++k)
    f.Add({"w" + std::to_string(10 * k), "a" + std::to_string(10 * k), std::to_string(10 * k)});
  return Write(dir + (antonyms ? "/Ant.dbf" : "/Syn.dbf"), f);
}

} // namespace

class TestSmallBanks : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};
  std::unique_ptr<QTemporaryDir> teacher;

private slots:
  void initTestCase() { RegisterScreens(); }
  void init() {
    scope.Init({.seed = 3});
    teacher = std::make_unique<QTemporaryDir>();
    QVERIFY(teacher->isValid());
    SetBankFolder(teacher->path());
  }
  void cleanup() {
    SetBankFolder(QString());
    scope.Cleanup();
    teacher.reset();
  }

  void aSmallSentenceBankRunsWhole_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("refused"); // the notice for n + 1
    QTest::newRow("15 sentences") << 15 << QStringList{"This bank has 15 sentences;", "choose 15 or fewer."};
    QTest::newRow("1 sentence") << 1 << QStringList{"This bank has 1 sentence;", "choose 1."};
  }
  void aSmallSentenceBankRunsWhole() {
    QFETCH(int, n);
    QFETCH(QStringList, refused);
    QVERIFY(WriteSentences(teacher->path(), n));
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    QCOMPARE(lqtest::EnterCount(*h, menu, lqtest::Section::Grammar, n + 1), refused);
    // Back at the count, nothing of the run made.
    QVERIFY(menu->Panel1->isVisible() && !menu->Panel2->isVisible());
    QVERIFY(menu->Edit2->text().isEmpty());
    QCOMPARE(menu->focusWidget(), static_cast<QWidget*>(menu->Edit2));
    QVERIFY(FormsOf<TGrammarSect>().empty());
    auto* g = qobject_cast<TGrammarSect*>(lqtest::LaunchAfterCount(*h, menu, n));
    QVERIFY(g);
    // Each question its own record's sentence, by key or mouse as it comes.
    h->ExpectModal("AllAnsform");
    for (int p = 1; p <= n; ++p) {
      const QString key = g->GrammarRun().QuestionNumbers[size_t(p)];
      QVERIFY2(key.toInt() >= 1 && key.toInt() <= n, qPrintable(key));
      QVERIFY2(g->Label1->text().startsWith("Sentence " + key + " is "), qPrintable(g->Label1->text()));
      const bool right = g->Label1->text().endsWith("is right.");
      if (p % 2)
        LQ_CLICK(right ? g->SpeedButton1 : g->SpeedButton2);
      else
        lqtest::Key(g, right ? Qt::Key_C : Qt::Key_I);
    }
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(g->Button1);
    QCOMPARE(g->Edit5->text(), QString::number(n));
    QCOMPARE(g->Edit6->text(), QString("0"));
    QCOMPARE(g->Edit7->text(), QString("100"));
    // All Questions shows each wrong sentence with its own correction.
    LQ_CLICK(g->Button5);
    for (int p = 1; p <= n; ++p) {
      const QString key = g->GrammarRun().QuestionNumbers[size_t(p)];
      if (key.toInt() % 2 == 0)
        QCOMPARE(g->Label17->text(), "Sentence " + key + " corrected.");
      if (p < n)
        LQ_CLICK(g->SpinButton1Down);
    }
  }

  void aSmallWordListRunsWhole_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("noAnswer");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("unanswered"); // what the review shows as the answer given
    QTest::newRow("12 antonyms") << true << 12 << true
                                 << QStringList{"This list has 12 antonyms;", "choose 12 or fewer."} << "-";
    QTest::newRow("5 synonyms, no no-answer record")
        << false << 5 << false << QStringList{"This list has 5 synonyms;", "choose 5 or fewer."} << "(no answer)";
  }
  void aSmallWordListRunsWhole() {
    QFETCH(bool, antonyms);
    QFETCH(int, n);
    QFETCH(bool, noAnswer);
    QFETCH(QStringList, refused);
    QFETCH(QString, unanswered);
    QVERIFY(WriteList(teacher->path(), antonyms, n, noAnswer));
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    const auto section = antonyms ? lqtest::Section::Antonyms : lqtest::Section::Synonyms;
    QCOMPARE(lqtest::EnterCount(*h, menu, section, n + 1), refused);
    QVERIFY(menu->Panel1->isVisible() && !menu->Panel2->isVisible() && menu->Edit2->text().isEmpty());
    auto* v = qobject_cast<TVocab*>(lqtest::LaunchAfterCount(*h, menu, n));
    QVERIFY(v);
    Label* choices[] = {v->Label7, v->Label8, v->Label9, v->Label10, v->Label11};
    const Qt::Key letters[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E};
    SpeedButton* buttons[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
    // Every question right but the last, left uncertain and then unanswered.
    h->ExpectModal("Maybeform");
    for (int p = 1; p <= n; ++p) {
      const QString word = v->Label1->text();
      QVERIFY2(word.startsWith('w') && word.mid(1).toInt() % 10 == 0 && word.mid(1).toInt() <= 10 * n,
               qPrintable(word));
      QSet<QString> offered;
      int right = -1;
      for (int c = 0; c < 5; ++c) {
        offered.insert(choices[c]->text());
        if (choices[c]->text() == "a" + word.mid(1))
          right = c;
      }
      QCOMPARE(offered.size(), 5); // five different records, never the no-answer one
      QVERIFY(!offered.contains("-") && !offered.contains("(no answer)"));
      QVERIFY(right >= 0);
      if (p == n)
        lqtest::Key(v, Qt::Key_U);
      else if (p % 2)
        lqtest::Key(v, letters[right]);
      else
        LQ_CLICK(buttons[right]);
    }
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(v->Button1); // the uncertain one left unanswered
    QCOMPARE(v->Edit5->text(), QString::number(n - 1));
    QCOMPARE(v->Edit6->text(), QString("1"));
    LQ_CLICK(v->Button3);
    QCOMPARE(v->Label7->text(), "w" + v->VocabRun().ErrorKeys[1]);
    QCOMPARE(v->Label9->text(), "a" + v->VocabRun().ErrorKeys[1]);
    QCOMPARE(v->Label10->text(), unanswered);
  }

  // A test asks each question once: banks smaller than it asks refuse it
  // before its first section, over the idle menu.
  void aTestOnBanksTooSmallIsRefused() {
    QVERIFY(WriteSentences(teacher->path(), 15));
    QVERIFY(WriteList(teacher->path(), true, 12, true));
    QVERIFY(WriteList(teacher->path(), false, 12, true));
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    QString text;
    h->ExpectModal("QMessageBox", [&text](QWidget* w) {
      text = qobject_cast<QMessageBox*>(w)->text();
      lqtest::Dismiss(w);
    });
    LQ_CLICK(menu->TofelButton);
    LQ_CLICK(menu->BitBtn1);
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(text, QString("The T.O.E.F.L. test asks 40 sentences, none of them twice, but the bank in use has only "
                           "15. Practise from the menu, where a run takes as many as the bank has, or use a larger "
                           "bank."));
    ProcessPostedEvents();
    QVERIFY(FormsOf<TTestReport>().empty() && FormsOf<TGrammarSect>().empty() && FormsOf<TVocab>().empty());
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(menu->isVisible() && menu->Button3->isVisible() && menu->SelOption->isEnabled());
  }
};

QTEST_MAIN(TestSmallBanks)
#include "tst_smallbanks.moc"
