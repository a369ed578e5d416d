#include "platform/Caret.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

using lq::ManualClock;

// The caret stands still after ten quiet seconds and blinks again at the
// learner's next key, click or change of focus; without a caret nothing
// counts the quiet.
class TestCaret : public QObject {
  Q_OBJECT
  ManualClock clock;
  int blink = 0;

  static int FlashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

  struct Window {
    QWidget top;
    QLineEdit* edit = new QLineEdit;
    QLineEdit* other = new QLineEdit;
    QPushButton* button = new QPushButton("OK");
    Window() {
      auto* column = new QVBoxLayout(&top);
      column->addWidget(edit);
      column->addWidget(other);
      column->addWidget(button);
      top.show();
      top.activateWindow();
    }
  };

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
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_5);
    clock.Advance(9999);
    QCOMPARE(FlashTime(), blink);
    QTest::keyClick(w.edit, Qt::Key_0); // typing starts the quiet afresh
    clock.Advance(9999);
    QCOMPARE(FlashTime(), blink);
    clock.Advance(1);
    QCOMPARE(FlashTime(), 0);
    QCOMPARE(clock.RunningCount(), 0); // resting costs no further tick
    QCOMPARE(w.edit->text(), QString("50"));

    if (wake == "key")
      QTest::keyClick(w.edit, Qt::Key_1);
    else if (wake == "click")
      QTest::mouseClick(w.edit, Qt::LeftButton);
    else
      w.other->setFocus();
    QCOMPARE(FlashTime(), blink);
    clock.Advance(10000);
    QCOMPARE(FlashTime(), 0);
  }

  // A focused button has no caret: nothing waits for the quiet, so a menu
  // left alone never wakes.
  void withoutACaretNothingCounts() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    w.button->setFocus(); // from the line edit that took the focus first
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::keyClick(w.button, Qt::Key_Space);
    QCOMPARE(clock.RunningCount(), 0);
    QCOMPARE(FlashTime(), blink); // a caret met later blinks at once
  }
};

QTEST_MAIN(TestCaret)
#include "tst_caret.moc"
