/*
 * Tests the timer against a manual clock, so ticks happen only inside Advance and at exact times.
 * Callbacks record the clock's time or count, and each test compares the record with the expected
 * ticks. The clock is shared by the tests and is not set back between them, so times are taken
 * relative to the value at the start of a test. The last test also covers the path from a throwing
 * tick to the error box.
 */
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/Timer.h"

#include <QMessageBox>
#include <QTest>

#include <stdexcept>

using lq::ManualClock;
using lq::Timer;

class TestTimer : public QObject {
  Q_OBJECT
  ManualClock clock;

private slots:
  void init() { lq::Clock::SetCurrent(&clock); }
  void cleanup() {
    lq::Form::SetModalHook(nullptr);
    lq::Form::DestroyAll();
    lq::Clock::SetCurrent(nullptr);
  }

  // A script of changes, each "TIME:OP" with OP E1/E0 (Enabled) or INNN
  // (Interval), run on a timer created with the given interval and state;
  // then the clock runs to `until` and the tick times are compared.
  void semantics_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("until");
    QTest::addColumn<QString>("ticks");
    QTest::newRow("repeats") << 1000 << true << "" << 3500 << "1000,2000,3000";
    QTest::newRow("disabled at creation") << 1000 << false << "" << 3500 << "";
    QTest::newRow("enabling a running timer keeps its count") << 1000 << true << "500:E1" << 2500 << "1000,2000";
    QTest::newRow("disable stops") << 1000 << true << "1500:E0" << 5000 << "1000";
    // The 500 ms counted before the stop are lost: the next tick comes at 700 + 1000 = 1700, not
    // at 1200.
    QTest::newRow("re-enable counts afresh") << 1000 << true << "500:E0 700:E1" << 2800 << "1700,2700";
    QTest::newRow("new interval restarts") << 1000 << true << "500:I300" << 1500 << "800,1100,1400";
    QTest::newRow("same interval does not restart") << 1000 << true << "500:I1000" << 2000 << "1000,2000";
    // The tick due at 1000 still comes, because the clock reaches 1000 and runs what is due there
    // before the script sets the interval to 0.
    QTest::newRow("interval 0 stops") << 1000 << true << "1000:I0" << 5000 << "1000";
    QTest::newRow("interval after 0 restarts") << 1000 << true << "1000:I0 3000:I500" << 4200 << "1000,3500,4000";
    QTest::newRow("enable with interval 0 stays still") << 0 << false << "100:E1" << 5000 << "";
    QTest::newRow("enabled late starts then") << 200 << false << "1000:E1" << 1700 << "1200,1400,1600";
  }
  void semantics() {
    QFETCH(int, interval);
    QFETCH(bool, enabled);
    QFETCH(QString, script);
    QFETCH(int, until);
    QFETCH(QString, ticks);
    QStringList seen;
    Timer t(nullptr, interval, enabled, [&] { seen << QString::number(clock.Now()); });
    const qint64 start = clock.Now();
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
      const int at = step.section(':', 0, 0).toInt();
      const QString op = step.section(':', 1);
      // Script times count from `start` while Advance takes a distance, so "500:E0 700:E1"
      // advances by 500 and then by 200. Steps must therefore be listed in rising time order.
      clock.Advance(start + at - clock.Now());
      if (op == "E1")
        t.SetEnabled(true);
      else if (op == "E0")
        t.SetEnabled(false);
      else
        t.SetInterval(op.mid(1).toInt());
    }
    clock.Advance(start + until - clock.Now());
    QStringList relative;
    for (const QString& s : seen)
      relative << QString::number(s.toLongLong() - start);
    QCOMPARE(relative.join(','), ticks);
  }

  void ticksComeInTimeOrderAcrossTimers() {
    QStringList order;
    Timer slow(nullptr, 300, true, [&] { order << "slow@" + QString::number(clock.Now()); });
    Timer fast(nullptr, 200, true, [&] { order << "fast@" + QString::number(clock.Now()); });
    const qint64 t0 = clock.Now();
    clock.Advance(600);
    // Both timers are due at 600 and `slow` comes first: it was created first, and its previous
    // tick was at 300 against 400 for `fast`.
    QCOMPARE(order, QStringList({"fast@" + QString::number(t0 + 200), "slow@" + QString::number(t0 + 300),
                                 "fast@" + QString::number(t0 + 400), "slow@" + QString::number(t0 + 600),
                                 "fast@" + QString::number(t0 + 600)}));
  }

  void aTickMayStopAnotherDueAtTheSameTime() {
    int secondTicks = 0;
    Timer second(nullptr, 100, true, [&] { ++secondTicks; });
    Timer first(nullptr, 100, true, [&] { second.SetEnabled(false); });
    // started first, so `second` ticks first at 100; then `first` stops it
    clock.Advance(500);
    // Left running, `second` would have ticked five times in 500 ms.
    QCOMPARE(secondTicks, 1);
  }

  void advanceInsideATickDoesNotRunTimeBackwards() {
    QList<qint64> times;
    Timer nested(nullptr, 50, false, [&] { times << clock.Now(); });
    Timer outer(nullptr, 100, true, [&] {
      times << clock.Now();
      // Only the first outer tick advances the clock again; the outer tick at 200 runs inside that
      // advance and must not start another.
      if (times.size() == 1) {
        nested.SetEnabled(true);
        // This runs from 100 to 220, past the outer timer's next tick at 200. Stopping `nested`
        // afterwards prevents its tick at 250.
        clock.Advance(120); // as a test does inside a modal dialog
        nested.SetEnabled(false);
      }
    });
    const qint64 t0 = clock.Now();
    clock.Advance(300);
    // outer 100, nested 150 and 200, outer 200 (inside the nested advance), outer 300
    QCOMPARE(times, QList<qint64>({t0 + 100, t0 + 150, t0 + 200, t0 + 200, t0 + 300}));
    // The outer advance ends at its own target of 300; the 120 ms spent inside the tick are part
    // of it and not added to it.
    QCOMPARE(clock.Now(), t0 + 300);
  }

  void aFailingTickShowsTheErrorBoxAndGoesOn() {
    auto* form = new lq::Form(lq::Form::Kind::Screen);
    QStringList boxes;
    lq::Form::SetModalHook([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      // Inside the lambda a failed check returns from the hook only, not from the test.
      QVERIFY(box);
      boxes << box->windowTitle() + ": " + box->text();
      box->button(QMessageBox::Ok)->click();
    });
    int ticks = 0;
    bool afterThrow = false;
    Timer t(form, 100, true, [&] {
      ++ticks;
      if (ticks == 1) {
        throw std::runtime_error("Table not found");
        afterThrow = true;
      }
    });
    clock.Advance(350);
    // Ticks at 100, 200 and 300: the exception ends the first callback but does not stop the
    // timer.
    QCOMPARE(ticks, 3);
    QVERIFY(!afterThrow);
    QCOMPARE(boxes, QStringList({"Lexiquant: Table not found"}));
  }
};

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
