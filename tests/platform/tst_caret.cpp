#include "platform/Caret.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

using lq::ManualClock;

// The caret stands still after ten quiet seconds and blinks again at the
// learner's next key, click or change of focus.
class TestCaret : public QObject {
  Q_OBJECT
  ManualClock clock;
  int blink = 0;

  static int FlashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

private slots:
  void initTestCase() {
    lq::Clock::SetCurrent(&clock);
    blink = FlashTime();
    QVERIFY(blink > 0);
    lq::RestCaretWhenQuiet(*qApp);
  }
  void cleanupTestCase() { lq::Clock::SetCurrent(nullptr); }

  void restsAfterTenQuietSecondsAndWakesOnInput_data() {
    QTest::addColumn<QString>("wake");
    QTest::newRow("key") << "key";
    QTest::newRow("click") << "click";
    QTest::newRow("focus") << "focus";
  }
  void restsAfterTenQuietSecondsAndWakesOnInput() {
    QFETCH(QString, wake);
    QLineEdit edit, other;
    edit.show();
    other.show();
    QTest::keyClick(&edit, Qt::Key_5);
    clock.Advance(9999);
    QCOMPARE(FlashTime(), blink);
    QTest::keyClick(&edit, Qt::Key_0); // typing starts the quiet afresh
    clock.Advance(9999);
    QCOMPARE(FlashTime(), blink);
    clock.Advance(1);
    QCOMPARE(FlashTime(), 0);
    QCOMPARE(clock.RunningCount(), 0); // resting costs no further tick

    if (wake == "key") {
      QTest::keyClick(&edit, Qt::Key_1);
    } else if (wake == "click") {
      QTest::mouseClick(&edit, Qt::LeftButton);
    } else {
      QFocusEvent in(QEvent::FocusIn);
      QApplication::sendEvent(&other, &in);
    }
    QCOMPARE(FlashTime(), blink);
    clock.Advance(10000);
    QCOMPARE(FlashTime(), 0);
    QTest::keyClick(&edit, Qt::Key_2);
    QCOMPARE(FlashTime(), blink);
  }
};

QTEST_MAIN(TestCaret)
#include "tst_caret.moc"
