// A test without its screens: the table, the settings each section is
// handed, the figures added up, and the draws leaving out what the test has
// already asked while keeping their own rules.
#include "platform/Random.h"
#include "platform/Timer.h"
#include "practice/Draws.h"
#include "practice/Test.h"
#include "services/MediaPlayer.h"
#include "support/TestSupport.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace lq;
using namespace lq::practice;

namespace {

// The rules of a vocabulary draw that hold in or out of a test.
QString RowFaults(const PerPosition<WordRow>& rows, const PerPosition<QString>& keys, int count, int n) {
  int lastLetter = -1;
  for (int p = 1; p <= count; ++p) {
    const WordRow& row = rows[size_t(p)];
    QSet<int> choices;
    int letter = -1;
    for (int c = 2; c <= 6; ++c) {
      if (row[size_t(c)] < 0 || row[size_t(c)] >= n)
        return QString("position %1: a choice outside the list").arg(p);
      choices.insert(row[size_t(c)]);
      if (row[size_t(c)] == row[1])
        letter = c;
    }
    if (choices.size() != 5)
      return QString("position %1: a record offered twice").arg(p);
    if (letter < 0)
      return QString("position %1: the question is not among its choices").arg(p);
    if (letter == lastLetter)
      return QString("position %1: the same letter as the one before").arg(p);
    if (row[7] != n || keys[size_t(p)] != QString::number(row[1]))
      return QString("position %1: the no-answer key or the key text").arg(p);
    lastLetter = letter;
  }
  return {};
}

} // namespace

class TestTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { FixRandomSeed(std::nullopt); }

  // Both exams: three sections, grammar, antonyms, synonyms, within a run's
  // bounds; the longer test at 20 s a question, the faster one at 15 s.
  void theTable_data() {
    QTest::addColumn<int>("exam");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("TOEFL") << int(Exam::Toefl) << 20 << QList<int>{40, 10, 30};
    QTest::newRow("TOEIC") << int(Exam::Toeic) << 15 << QList<int>{30, 10, 20};
  }
  void theTable() {
    QFETCH(int, exam);
    QFETCH(int, seconds);
    QFETCH(QList<int>, counts);
    Test test{Exam(exam)};
    QCOMPARE(test.SectionCount(), 3);
    const QStringList titles{"Grammar and Reading", "Antonyms", "Synonyms"};
    for (int i = 1; i <= 3; ++i) {
      const TestSection& s = test.SectionAt(i);
      QCOMPARE(SectionTitle(s), titles[i - 1]);
      QCOMPARE(s.count, counts[i - 1]);
      QCOMPARE(s.secondsEach, seconds);
      const RunSettings settings = test.BeginNext();
      QCOMPARE(test.Current(), i);
      QCOMPARE(settings.count, s.count);
      QCOMPARE(settings.minutes * 60 + settings.seconds, s.count * seconds);
      QVERIFY(settings.seconds < 60);
      QCOMPARE(settings.SecondsEach(), seconds);
    }
    QCOMPARE(SectionNotice(2, 3, test.SectionAt(2)), QString("Section 2 of 3: Antonyms"));
  }

  // What a section gave and what the whole test adds up to; an early end
  // counts only the sections taken.
  void figures() {
    struct FakeScreen final : RunScreen {
      void ShowPosition(int) override {}
      void SetDownAnswer(const QString&) override {}
      Judgement Judge(int) override { return {}; }
      void HideUncertain() override {}
      void ShowStepper() override {}
      void ShowClock(int, int) override {}
      void ShowResults(Ending) override {}
      void ShowErrorEntry(int) override {}
      JournalAnswer Describe(int) override { return {}; }
      QString BankFile() const override { return {}; }
    };
    Test test{Exam::Toeic};
    QVERIFY(test.HasNext() && !test.Over());
    const RunSettings first = test.BeginNext();
    QVERIFY(!test.HasNext()); // not before the section ends
    FakeScreen screen;
    lqtest::Harness h(true, false);
    Timer clock(nullptr, 0, true, {});
    MediaPlayer cues("test");
    Run run(screen, clock, cues);
    run.Begin(first);
    run.CorrectCount = 20;
    run.IncorrectCount = 10;
    run.MinutesLeft = 1;
    run.SecondsLeft = 5; // 7:30 allotted, 1:05 left
    test.Ended(1, run, Ending::Finished);
    const SectionResult& r = test.ResultOf(1);
    QVERIFY(r.taken);
    QCOMPARE(r.secondsAllotted, 450);
    QCOMPARE(r.secondsUsed, 385);
    QCOMPARE(TimeText(r.secondsUsed), QString("6:25"));
    QVERIFY(test.HasNext());
    test.EndEarly();
    QVERIFY(test.Over() && !test.HasNext());
    const SectionResult whole = test.Whole();
    QCOMPARE(whole.count, 30);
    QCOMPARE(whole.correct, 20);
    QCOMPARE(whole.secondsUsed, 385);
    QVERIFY(!test.ResultOf(2).taken);
  }

  // Out of a test the draw is the practice run's, draw for draw; in one, no
  // key comes twice, not even one of an earlier section of the same bank.
  void sentencesInATest() {
    PerPosition<QString> plain, tested;
    FixRandomSeed(3);
    Randomize();
    DrawSentences(plain, 50, 640, nullptr);
    FixRandomSeed(3);
    Randomize();
    AskedKeys none;
    DrawSentences(tested, 50, 640, &none);
    QSet<QString> seen;
    for (int p = 1; p <= 50; ++p)
      seen.insert(tested[size_t(p)]);
    QCOMPARE(int(seen.size()), 50);
    QCOMPARE(none.Size(), 50);
    // A second section of the bank meets none of the first's keys, on a bank
    // so small that they would come back at once otherwise.
    AskedKeys asked;
    PerPosition<QString> a, b;
    DrawSentences(a, 6, 12, &asked);
    DrawSentences(b, 6, 12, &asked);
    QSet<QString> all;
    for (int p = 1; p <= 6; ++p)
      all << a[size_t(p)] << b[size_t(p)];
    QCOMPARE(int(all.size()), 12);
    // A bank with nothing left still draws, the neighbours still differing.
    PerPosition<QString> c;
    DrawSentences(c, 10, 12, &asked);
    for (int p = 2; p <= 10; ++p)
      QVERIFY(c[size_t(p)] != c[size_t(p - 1)]);
  }

  // The vocabulary's rules hold in a test, with its questions all different,
  // even on lists so short that a question's five choices were all asked.
  // A teacher's bank of one or two sentences, or five pairs keyed as the
  // teacher keyed them: the draw takes only the bank's keys and never hangs
  // on the rule that a question differs from the one before, even asked for
  // more than the bank has (the menu refuses that count; the draw must not
  // rely on it).
  void aTinyBankNeverHangs_data() {
    QTest::addColumn<QList<int>>("bank");
    QTest::addColumn<int>("count");
    QTest::newRow("one sentence") << QList<int>{7} << 5;
    QTest::newRow("two sentences") << QList<int>{3, 9} << 6;
    QTest::newRow("five pairs") << QList<int>{10, 20, 30, 40, 50} << 12;
  }
  void aTinyBankNeverHangs() {
    QFETCH(QList<int>, bank);
    QFETCH(int, count);
    const QuestionKeys keys(bank.begin(), bank.end());
    for (quint32 seed = 1; seed <= 20; ++seed) {
      FixRandomSeed(seed);
      Randomize();
      PerPosition<QString> sentences;
      DrawSentences(sentences, count, keys, nullptr);
      for (int p = 1; p <= count; ++p) {
        QVERIFY2(bank.contains(sentences[size_t(p)].toInt()), qPrintable(sentences[size_t(p)]));
        if (bank.size() > 1 && p > 1)
          QVERIFY(sentences[size_t(p)] != sentences[size_t(p - 1)]);
      }
      if (bank.size() < 5)
        continue;
      PerPosition<WordRow> rows{};
      PerPosition<QString> questions;
      AskedKeys asked;
      DrawWordRows(rows, questions, count, keys, -1, &asked);
      for (int p = 1; p <= count; ++p) {
        QSet<int> choices;
        for (int c = 2; c <= 6; ++c)
          choices.insert(rows[size_t(p)][size_t(c)]);
        QCOMPARE(choices, QSet<int>(bank.begin(), bank.end())); // all five, each once
        QVERIFY(choices.contains(rows[size_t(p)][1]));
        QCOMPARE(rows[size_t(p)][7], qint16(-1));
      }
    }
  }

  void wordsInATest_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("seed");
    QTest::newRow("shipped antonyms") << 281 << 50 << 1;
    QTest::newRow("short list") << 40 << 30 << 2;
    QTest::newRow("shorter") << 24 << 20 << 3;
    QTest::newRow("exactly enough") << 12 << 12 << 4;
  }
  void wordsInATest() {
    QFETCH(int, n);
    QFETCH(int, count);
    QFETCH(int, seed);
    for (int round = 0; round < 50; ++round) {
      FixRandomSeed(quint32(seed * 1000 + round));
      Randomize();
      PerPosition<WordRow> rows{};
      PerPosition<QString> keys;
      AskedKeys asked;
      DrawWordRows(rows, keys, count, n, &asked);
      const QString faults = RowFaults(rows, keys, count, n);
      QVERIFY2(faults.isEmpty(), qPrintable(faults));
      QSet<QString> questions;
      for (int p = 1; p <= count; ++p)
        questions.insert(keys[size_t(p)]);
      QCOMPARE(int(questions.size()), count);
      QCOMPARE(asked.Size(), count);
    }
  }

  // A list's own rule for what may stand beside a question's choices (here:
  // keys of one class, as a part of speech) holds in a test too, with no
  // question asked twice; on a short list the test's rule comes first.
  void aListsRuleInATest_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("held"); // enough of each class stays unasked
    QTest::newRow("shipped antonyms") << 281 << 50 << true;
    QTest::newRow("short list") << 40 << 30 << false;
  }
  void aListsRuleInATest() {
    QFETCH(int, n);
    QFETCH(int, count);
    QFETCH(bool, held);
    const ChoiceRule sameClass = [](std::span<const qint16> chosen) {
      const std::vector<qint16> taken(chosen.begin(), chosen.end());
      return std::function<bool(int)>([taken](int key) {
        return taken.empty() || (key % 4 == taken.front() % 4 &&
                                 std::find(taken.begin(), taken.end(), qint16(key)) == taken.end());
      });
    };
    for (int seed = 1; seed <= 200; ++seed) {
      FixRandomSeed(quint32(seed));
      Randomize();
      PerPosition<WordRow> rows{};
      PerPosition<QString> keys;
      AskedKeys asked;
      DrawWordRows(rows, keys, count, n, &asked, sameClass);
      const QString faults = RowFaults(rows, keys, count, n);
      QVERIFY2(faults.isEmpty(), qPrintable(QString("seed %1: %2").arg(seed).arg(faults)));
      QSet<QString> questions;
      for (int p = 1; p <= count; ++p) {
        questions.insert(keys[size_t(p)]);
        for (int c = 3; c <= 6 && held; ++c)
          QVERIFY2(rows[size_t(p)][size_t(c)] % 4 == rows[size_t(p)][2] % 4,
                   qPrintable(QString("seed %1, position %2").arg(seed).arg(p)));
      }
      QCOMPARE(int(questions.size()), count);
    }
  }

  void wordsOutOfATestAsBefore() {
    PerPosition<WordRow> plain{}, empty{};
    PerPosition<QString> plainKeys, emptyKeys;
    FixRandomSeed(9);
    Randomize();
    DrawWordRows(plain, plainKeys, 50, 281, nullptr);
    QVERIFY2(RowFaults(plain, plainKeys, 50, 281).isEmpty(), "the practice draw's own rules");
    // An empty test leaves the question draw as it is: the same choices.
    FixRandomSeed(9);
    Randomize();
    AskedKeys none;
    DrawWordRows(empty, emptyKeys, 1, 281, &none);
    for (int c = 2; c <= 6; ++c)
      QCOMPARE(empty[1][size_t(c)], plain[1][size_t(c)]);
  }
};

QTEST_MAIN(TestTest)
#include "tst_test.moc"
