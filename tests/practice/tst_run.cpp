// The run mechanics both practice screens share, without a screen: the
// section clock, the percentage, stepping, the draw, the uncertain-pass scan
// and the tally.
#include "platform/Random.h"
#include "practice/Run.h"
#include "support/TestSupport.h"

#include <QTest>

#include <set>

using namespace lq;

namespace {

// "TMF " and so on: one code per position, from position 1.
PerPosition<QString> AnswersFrom(const QString& pattern) {
  // Entry 0 and the positions behind the pattern stay unanswered. "T F" gives true at 1, no answer
  // at 2 and false at 3; a character other than T, F or M also counts as no answer. The pattern
  // must not be longer than the positions the array has.
  PerPosition<QString> answers;
  answers.fill(kNoAnswer);
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    answers[size_t(i + 1)] = c == 'T' ? kTrue : c == 'F' ? kFalse : c == 'M' ? kMaybe : kNoAnswer;
  }
  return answers;
}

} // namespace

class TestRun : public QObject {
  Q_OBJECT
  lqtest::TestScope scope;

private slots:
  void cleanup() { scope.Cleanup(); }

  // The last column is the return value: true once nothing is left. That includes a call at 0:00,
  // where the time has to stay at zero and not go negative.
  void takeOneSecond_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("minutesAfter");
    QTest::addColumn<int>("secondsAfter");
    QTest::addColumn<bool>("up");
    QTest::newRow("seconds go first") << 1 << 40 << 1 << 39 << false;
    QTest::newRow("a minute broken into 59") << 1 << 0 << 0 << 59 << false;
    QTest::newRow("several minutes") << 16 << 0 << 15 << 59 << false;
    QTest::newRow("two seconds left") << 0 << 2 << 0 << 1 << false;
    QTest::newRow("the last second") << 0 << 1 << 0 << 0 << true;
    QTest::newRow("one minute and one second") << 1 << 1 << 1 << 0 << false;
    QTest::newRow("already nothing left") << 0 << 0 << 0 << 0 << true;
  }
  void takeOneSecond() {
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(int, minutesAfter);
    QFETCH(int, secondsAfter);
    QFETCH(bool, up);
    // TakeOneSecond changes both variables in place and works on 16-bit values, while the table
    // holds plain integers; hence the conversions on the way in and out.
    qint16 m = qint16(minutes), s = qint16(seconds);
    QCOMPARE(TakeOneSecond(m, s), up);
    QCOMPARE(int(m), minutesAfter);
    QCOMPARE(int(s), secondsAfter);
  }

  // A whole allotment counts down through every remaining time in turn and is
  // up on tick 60 m + s, not one earlier.
  void wholeAllotment_data() {
    // Each row is a whole allotment split into minutes and seconds: 10 questions of 10 seconds are
    // 100 seconds, or 1:40, and 50 of 20 seconds are 1000, or 16:40.
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::newRow("1 x 10 s") << 0 << 10;
    QTest::newRow("75 s") << 1 << 15;
    QTest::newRow("10 x 10 s") << 1 << 40;
    QTest::newRow("whole minutes") << 2 << 0;
    QTest::newRow("50 x 20 s") << 16 << 40;
  }
  void wholeAllotment() {
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    const int total = 60 * minutes + seconds;
    qint16 m = qint16(minutes), s = qint16(seconds);
    // The loop stops one tick short of the total, as the last one must return true and is checked
    // on its own. For 75 seconds, tick 15 leaves 60, read as 1:00, and tick 16 leaves 59, read as
    // 0:59.
    for (int tick = 1; tick < total; ++tick) {
      QVERIFY2(!TakeOneSecond(m, s), qPrintable(QString("up early, on tick %1").arg(tick)));
      const int left = total - tick;
      QCOMPARE(int(m), left / 60);
      QCOMPARE(int(s), left % 60);
    }
    QVERIFY(TakeOneSecond(m, s));
    QCOMPARE(int(m), 0);
    QCOMPARE(int(s), 0);
  }

  // The text is three characters wide, padded with spaces on the left, and fractions are cut off:
  // 6 of 7 is 85.7 and gives " 85".
  void percentText_data() {
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("2 of 3") << 2 << 3 << " 66";
    QTest::newRow("1 of 3") << 1 << 3 << " 33";
    QTest::newRow("0 of 7") << 0 << 7 << "  0";
    QTest::newRow("9 of 9") << 9 << 9 << "100";
    QTest::newRow("1 of 1") << 1 << 1 << "100";
    QTest::newRow("6 of 7 is not rounded up") << 6 << 7 << " 85";
    QTest::newRow("1 of 50") << 1 << 50 << "  2";
    QTest::newRow("49 of 50") << 49 << 50 << " 98";
    // 29 / 50 × 100 in binary floating point is just under 58.
    QTest::newRow("29 of 50") << 29 << 50 << " 58";
    QTest::newRow("7 of 50") << 7 << 50 << " 14";
  }
  void percentText() {
    QFETCH(int, correct);
    QFETCH(int, total);
    QFETCH(QString, text);
    QCOMPARE(PercentText(correct, total), text);
  }

  // What a reader says of the time and of a reading made of parts.
  void inWords_data() {
    // The functions are called while the table is being built, so different functions with
    // different arguments fit into one table and the test body only compares two strings.
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no minute") << TimeInWords(0, 30) << "0 minutes 30 seconds";
    QTest::newRow("one of each") << TimeInWords(1, 1) << "1 minute 1 second";
    QTest::newRow("no second") << TimeInWords(1, 0) << "1 minute 0 seconds";
    QTest::newRow("longest run") << TimeInWords(16, 40) << "16 minutes 40 seconds";
    QTest::newRow("results, blanks of the percentage gone") << ResultsInWords(1, 2, 3)
                                                            << "Results: 1 correct, 2 incorrect, 33 percent";
    QTest::newRow("results, none right") << ResultsInWords(0, 7, 7) << "Results: 0 correct, 7 incorrect, 0 percent";
    QTest::newRow("a stop added, none doubled")
        << Sentences({"He go home.", "Your answer: Correct", " Error type: Verb form ", "Is it?", "Wow!"})
        << "He go home. Your answer: Correct. Error type: Verb form. Is it? Wow!";
    QTest::newRow("empty parts left out") << Sentences({"", "  ", "Word: gentle"}) << "Word: gentle.";
  }
  void inWords() {
    QFETCH(QString, said);
    QFETCH(QString, expected);
    QCOMPARE(said, expected);
  }

  // Stepping goes round in a circle: after the last position comes 1, and before 1 comes the last.
  // With a single question both directions lead back to it.
  void stepping_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::newRow("first of 3") << 1 << 3 << 2 << 3;
    QTest::newRow("middle of 3") << 2 << 3 << 3 << 1;
    QTest::newRow("last of 3") << 3 << 3 << 1 << 2;
    QTest::newRow("the only one") << 1 << 1 << 1 << 1;
    QTest::newRow("last of 50") << 50 << 50 << 1 << 49;
  }
  void stepping() {
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, next);
    QFETCH(int, previous);
    QCOMPARE(NextPosition(position, count), next);
    QCOMPARE(PreviousPosition(position, count), previous);
  }

  // Over many runs of 50: no two neighbours alike, every key in 0..639 and
  // both ends reached, yet a number may come back further on.
  void drawOfARun() {
    // 200 runs of 50 make 10,000 draws from 640 values, enough to meet both ends. The seeds are
    // fixed, so the outcome is the same every time.
    std::set<int> seen;
    int laterRepeats = 0;
    for (quint32 seed = 1; seed <= 200; ++seed) {
      // The seed has to be fixed before Randomize is called for it to take effect. Each run also
      // gets a new Draw, so it starts without a previous value.
      FixRandomSeed(seed);
      Randomize();
      Draw draw;
      std::vector<int> run;
      for (int i = 0; i < kMaxQuestions; ++i) {
        const int v = draw.Next(640);
        QVERIFY2(v >= 0 && v <= 639, qPrintable(QString::number(v)));
        if (!run.empty())
          QVERIFY2(v != run.back(), qPrintable(QString("seed %1, position %2").arg(seed).arg(i + 1)));
        // Counts earlier equals of the new value, leaving out its direct neighbour. Writing j + 1
        // on the left avoids size() - 1, which would wrap round to a huge number while the run is
        // still empty.
        for (size_t j = 0; j + 1 < run.size(); ++j)
          laterRepeats += run[j] == v;
        run.push_back(v);
        seen.insert(v);
      }
    }
    // The set is sorted, so its first and last elements are the smallest and largest value drawn.
    QCOMPARE(*seen.begin(), 0);
    QCOMPARE(*seen.rbegin(), 639);
    // A draw that never gave a number twice in a run, like dealing from a shuffled pack, would
    // fail here.
    QVERIFY(laterRepeats > 0);
  }

  void drawIsReproducibleFromTheSeed() {
    // Every call sets the seed again and uses a new Draw, so nothing carries over from the call
    // before.
    auto run = [](quint32 seed) {
      FixRandomSeed(seed);
      Randomize();
      Draw draw;
      QList<int> out;
      for (int i = 0; i < 20; ++i)
        out << draw.Next(640);
      return out;
    };
    QCOMPARE(run(42), run(42));
    QVERIFY(run(42) != run(43));
  }

  // With only two values the neighbour rule leaves one choice each time; with
  // one value there is no choice at all, and the draw must still end.
  void drawWithFewValues_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("filtered"); // only 0 and 1 accepted out of 640
    QTest::newRow("two values") << 2 << false;
    QTest::newRow("two accepted of 640") << 640 << true;
  }
  void drawWithFewValues() {
    QFETCH(int, n);
    QFETCH(bool, filtered);
    FixRandomSeed(7);
    Randomize();
    Draw draw;
    // An empty function stands for no filter. With the filter, only 0 and 1 out of the 640 values
    // get through, so the draw has to go on until it meets an accepted one.
    const std::function<bool(int)> accept = filtered ? std::function<bool(int)>([](int v) { return v < 2; })
                                                     : std::function<bool(int)>();
    int last = draw.Next(n, accept);
    QVERIFY(last == 0 || last == 1);
    for (int i = 0; i < 100; ++i) {
      const int v = draw.Next(n, accept);
      // The first value is free, and from then on the only permitted one is the other of the two:
      // after 0 comes 1, after 1 comes 0.
      QCOMPARE(v, 1 - last);
      last = v;
    }
  }
  // No seed is set because the result cannot depend on it.
  void drawWithOneValue() {
    Draw draw;
    for (int i = 0; i < 3; ++i)
      QCOMPARE(draw.Next(1), 0);
  }

  // The search includes its starting position, and count + 1 means that nothing was found. In
  // "TTM" with a count of 2 the result 3 is that signal, not the position of the M, which lies
  // outside the run.
  void findMaybe_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("found");
    QTest::newRow("all uncertain") << "MMM" << 1 << 3 << 1;
    QTest::newRow("in the middle") << "TMF" << 1 << 3 << 2;
    QTest::newRow("from the one itself") << "MTM" << 3 << 3 << 3;
    QTest::newRow("past the only one") << "TMF" << 3 << 3 << 4;
    QTest::newRow("none") << "TFT" << 1 << 3 << 4;
    QTest::newRow("unanswered is not uncertain") << "T F" << 1 << 3 << 4;
    QTest::newRow("one question") << "M" << 1 << 1 << 1;
    QTest::newRow("beyond the run's count") << "TTM" << 1 << 2 << 3;
    QTest::newRow("the last of 50") << QString(49, 'T') + "M" << 1 << 50 << 50;
  }
  void findMaybe() {
    QFETCH(QString, answers);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(int, found);
    QCOMPARE(FindMaybe(AnswersFrom(answers), from, count), found);
  }

  // Wrong positions get entries 1, 2 ... in order; right ones none.
  void tally_data() {
    // Count returns 0 for a right answer and the running number of wrong ones otherwise, so
    // "RWWRW" gives 0, 1, 2, 0, 3.
    QTest::addColumn<QString>("marks"); // R right, W wrong
    QTest::addColumn<QList<int>>("entries");
    QTest::newRow("mixed") << "RWWRW" << QList<int>{0, 1, 2, 0, 3};
    QTest::newRow("all right") << "RRR" << QList<int>{0, 0, 0};
    QTest::newRow("all wrong") << "WWWW" << QList<int>{1, 2, 3, 4};
  }
  void tally() {
    QFETCH(QString, marks);
    QFETCH(QList<int>, entries);
    Tally t;
    QList<int> got;
    for (QChar c : marks)
      got << t.Count(c == 'R');
    QCOMPARE(got, entries);
    // The totals are compared with the marks themselves, so the sum of both also equals the number
    // of answers counted.
    QCOMPARE(int(t.correct), int(marks.count('R')));
    QCOMPARE(int(t.incorrect), int(marks.count('W')));
  }
};

// These tests use no widgets and no event loop, so this main function creates no application
// object.
QTEST_APPLESS_MAIN(TestRun)
#include "tst_run.moc"
