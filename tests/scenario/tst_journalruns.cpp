// Whole runs from the menu, and what the journal keeps of each: every
// question as it was shown, every answer as it was given and in which phase,
// the score as the results showed it, and the bank it came from.
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace lq;

namespace {

// What a learner saw at one position, as the screen showed it.
struct Seen {
  // Both fields are read from the form's labels before the click that answers, so they hold what
  // was on screen at that moment. The choices stay empty for a grammar question.
  QString question;
  QStringList choices;
};

} // namespace

// The scenarios drive a form by clicks, copy the labels as they go, and then hold the journal's
// record against those copies, the results panel and the form's own question keys. The two _data
// slots run their test once per row, with init() and cleanup() around each row.
class TestJournalRuns : public QObject {
  Q_OBJECT

  std::unique_ptr<lqtest::Harness> h;
  // Built from h, so h has to stay declared above it: members are initialised in declaration
  // order. The pointer starts out empty, and the tests dereference it without filling it
  // themselves; they rely on init() having run.
  lqtest::TestScope scope{h};

  // The journal's one run, checked against the results panel it ended on.
  const JournalRun* OnlyRun(QLineEdit* correct, QLineEdit* incorrect, QLineEdit* percent) {
    if (h->journal.runs.size() != 1)
      return nullptr;
    // The result points into the journal's own list, so it is good only while that list is left
    // unchanged. A null means either a wrong number of runs or a figure that differs from the
    // panel.
    const JournalRun& r = h->journal.runs.front();
    if (QString::number(r.correct) != correct->text() || QString::number(r.incorrect) != incorrect->text() ||
        QString::number(r.percent) != percent->text().trimmed())
      return nullptr;
    return &r;
  }

private slots:
  void init() { scope.Init(); }
  void cleanup() { scope.Cleanup(); }

  void grammar_data() {
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("finished") << false;
    QTest::newRow("time-out") << true;
  }
  // Correct, Uncertain, Incorrect; the uncertain one decided Correct; the
  // first changed to Incorrect in the change phase. A time-out instead
  // comes after the first answer.
  void grammar() {
    QFETCH(bool, timeOut);
    auto* g = qobject_cast<TGrammarSect*>(
        lqtest::LaunchFromMenu(*h, lqtest::ReachMenu(*h), lqtest::Section::Grammar, 3, 10));
    QVERIFY(g);
    // Read after the launch, so the run may have started slightly earlier; the check on started
    // below allows one second for that.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    std::vector<Seen> seen;
    seen.push_back({g->Label1->text(), {}});
    LQ_CLICK(g->SpeedButton1);
    if (timeOut) {
      // Three questions at ten seconds each make 30 seconds, so this uses up the whole time with
      // positions 2 and 3 unanswered.
      h->clock.Advance(30 * 1000);
    } else {
      seen.push_back({g->Label1->text(), {}});
      LQ_CLICK(g->SpeedButton3);
      seen.push_back({g->Label1->text(), {}});
      // The expectation is set before the click, because answering the last question while one is
      // still uncertain is what brings the dialog up.
      h->ExpectModal("Maybeform");
      LQ_CLICK(g->SpeedButton2);
      LQ_MODALS_AS_EXPECTED(*h);
      // The form has gone back to position 2, the one answered Uncertain.
      QCOMPARE(g->Edit4->text(), QString("2"));
      h->ExpectModal("AllAnsform");
      LQ_CLICK(g->SpeedButton1);
      LQ_MODALS_AS_EXPECTED(*h);
      LQ_CLICK(g->SpeedButton2); // position 1 changed
      QVERIFY(h->journal.runs.empty()); // nothing before the results
      LQ_CLICK(g->Button1);
    }
    QVERIFY(g->Panel2->isVisible());
    const JournalRun* r = OnlyRun(g->Edit5, g->Edit6, g->Edit7);
    QVERIFY2(r, "one run, with the results' figures");
    QCOMPARE(r->section, QString("grammar"));
    QCOMPARE(r->kind, QString("practice"));
    QVERIFY(r->exam.isEmpty());
    QCOMPARE(r->questionCount, 3);
    QCOMPARE(r->secondsPerQuestion, 10);
    QCOMPARE(r->ending, timeOut ? QString("time-out") : QString("finished"));
    QVERIFY(r->started <= r->ended && r->started >= before.addSecs(-1));
    QCOMPARE(r->started.timeSpec(), Qt::UTC);
    QCOMPARE(r->bankFile, QString("TESTFILE.dbf"));
    QCOMPARE(r->bankSha256, lqtest::Sha256Of(QDir(h->DataDir()).filePath("TESTFILE.dbf")));
    QCOMPARE(r->answers.size(), size_t(3));
    // Only the last answer to a position is kept, with the phase it was given in: position 1 was
    // Correct in the main phase, then Incorrect in the change phase, so the journal holds
    // Incorrect and change. Unanswered positions have both texts empty.
    const QStringList given = timeOut ? QStringList{"Correct", "", ""} : QStringList{"Incorrect", "Correct", "Incorrect"};
    const QStringList phases = timeOut ? QStringList{"main", "", ""} : QStringList{"change", "uncertain", "main"};
    int right = 0;
    for (int p = 1; p <= 3; ++p) {
      const JournalAnswer& a = r->answers[size_t(p - 1)];
      QCOMPARE(a.position, p);
      // The form's question numbers are indexed from 1, the journal's answers from 0.
      QCOMPARE(a.bankKey, g->GrammarRun().QuestionNumbers[size_t(p)]);
      // After a time-out only the first question was seen, so the other two are checked just for
      // having a text.
      if (size_t(p) <= seen.size())
        QCOMPARE(a.question, seen[size_t(p - 1)].question);
      QVERIFY(!a.question.isEmpty());
      QVERIFY(a.choices.isEmpty());
      QCOMPARE(a.given, given[p - 1]);
      QCOMPARE(a.phase, phases[p - 1]);
      QVERIFY(a.rightAnswer == "Correct" || a.rightAnswer == "Incorrect");
      // An unanswered position has an empty given, which matches neither possible right answer, so
      // it counts as not right.
      QCOMPARE(a.right, a.given == a.rightAnswer);
      QCOMPARE(a.errorType.isEmpty(), a.rightAnswer == "Correct");
      right += int(a.right);
    }
    QCOMPARE(right, r->correct);
  }

  void vocabulary_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("antonyms, finished") << true << false;
    QTest::newRow("synonyms, time-out") << false << true;
  }
  // A, Uncertain, E; the uncertain one decided B. A time-out instead comes
  // after the first answer.
  void vocabulary() {
    QFETCH(bool, antonyms);
    QFETCH(bool, timeOut);
    auto* v = qobject_cast<TVocab*>(lqtest::LaunchFromMenu(
        *h, lqtest::ReachMenu(*h), antonyms ? lqtest::Section::Antonyms : lqtest::Section::Synonyms, 3, 10));
    QVERIFY(v);
    std::vector<Seen> seen;
    auto look = [&] {
      // Choices go in from A to E, so that a letter's place in the alphabet is also its index in
      // the list.
      seen.push_back({v->Label1->text(),
                      {v->Label7->text(), v->Label8->text(), v->Label9->text(), v->Label10->text(), v->Label11->text()}});
    };
    look();
    LQ_CLICK(v->SpeedButton1);
    if (timeOut) {
      h->clock.Advance(30 * 1000);
    } else {
      look();
      LQ_CLICK(v->SpeedButton6);
      look();
      h->ExpectModal("Maybeform");
      LQ_CLICK(v->SpeedButton5);
      LQ_MODALS_AS_EXPECTED(*h);
      h->ExpectModal("AllAnsform");
      LQ_CLICK(v->SpeedButton2);
      LQ_MODALS_AS_EXPECTED(*h);
      LQ_CLICK(v->Button1);
    }
    QVERIFY(v->Panel2->isVisible());
    const JournalRun* r = OnlyRun(v->Edit5, v->Edit6, v->Edit7);
    QVERIFY2(r, "one run, with the results' figures");
    const QString list = antonyms ? "Ant.dbf" : "Syn.dbf";
    QCOMPARE(r->section, antonyms ? QString("antonyms") : QString("synonyms"));
    QCOMPARE(r->ending, timeOut ? QString("time-out") : QString("finished"));
    QCOMPARE(r->bankFile, list);
    QCOMPARE(r->bankSha256, lqtest::Sha256Of(QDir(h->DataDir()).filePath(list)));
    QCOMPARE(r->answers.size(), size_t(3));
    const QStringList given = timeOut ? QStringList{"A", "", ""} : QStringList{"A", "B", "E"};
    const QStringList phases = timeOut ? QStringList{"main", "", ""} : QStringList{"main", "uncertain", "main"};
    for (int p = 1; p <= 3; ++p) {
      const JournalAnswer& a = r->answers[size_t(p - 1)];
      QCOMPARE(a.position, p);
      QCOMPARE(a.bankKey, QString::number(v->RecordKeys[size_t(p)][1]));
      QCOMPARE(a.choices.size(), 5);
      if (size_t(p) <= seen.size()) {
        QCOMPARE(a.question, seen[size_t(p - 1)].question);
        QCOMPARE(a.choices, seen[size_t(p - 1)].choices);
      }
      QCOMPARE(a.given, given[p - 1]);
      QCOMPARE(a.phase, phases[p - 1]);
      // Searching for an empty text gives 0, not -1, so an unanswered position would pass for A;
      // the next line therefore tests for an empty given first. For B the index is 1, the second
      // choice.
      const int letter = QString("ABCDE").indexOf(a.given);
      QCOMPARE(a.givenText, a.given.isEmpty() ? QString() : a.choices[letter]);
      // The right answer is recorded as the choice's text, not as its letter.
      QVERIFY(a.choices.contains(a.rightAnswer));
      QCOMPARE(a.right, !a.given.isEmpty() && a.givenText == a.rightAnswer);
    }
  }

  // Nothing is written before the results; a journal that fails there
  // costs the run nothing and says so once.
  void failingJournal() {
    auto* g = qobject_cast<TGrammarSect*>(
        lqtest::LaunchFromMenu(*h, lqtest::ReachMenu(*h), lqtest::Section::Grammar, 2, 10));
    QVERIFY(g);
    LQ_CLICK(g->SpeedButton1);
    QVERIFY(h->journal.runs.empty());
    // Set only after the run is under way, so that the failure falls on the write made when the
    // results open.
    h->journal.fault = "the disk is full";
    // Clears what an earlier run may have left behind, so that the single notice counted below
    // belongs to this one.
    ResetJournalNoticeForTesting();
    QStringList notices;
    SetJournalNoticeSink([&notices](const QString& text) { notices << text; });
    LQ_CLICK(g->Button1);
    // The sink refers to the local list, so it must be gone before the function ends. It is
    // removed ahead of the checks because a failing QVERIFY returns at once.
    SetJournalNoticeSink({});
    QVERIFY(g->Panel2->isVisible());
    // One of the two questions was answered, yet the totals still cover both.
    QCOMPARE(g->Edit6->text().toInt() + g->Edit5->text().toInt(), 2);
    QVERIFY(h->journal.runs.empty());
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.front().contains("the disk is full"), qPrintable(notices.front()));
  }
};

QTEST_MAIN(TestJournalRuns)
#include "tst_journalruns.moc"
