/*
 * Tests parsing text to 32-bit and 16-bit integers and formatting an integer to a minimum width.
 * Each method ending in _data fills a table, and QTest then runs the method of the matching name
 * once per row, which fetches the columns by name. Parsing must either give the exact number or
 * throw ConvertError with the input quoted in its message, so the failing rows check the wording
 * too.
 */
#include "platform/Convert.h"

#include <QTest>

using lq::StrToInt;

class TestConvert : public QObject {
  Q_OBJECT
private slots:
  void accepts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "7" << 7;
    QTest::newRow("two digits") << "50" << 50;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading blank") << " 5" << 5;
    QTest::newRow("many leading blanks") << "   12" << 12;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("minus") << "-5" << -5;
    QTest::newRow("hex") << "$A" << 10;
    QTest::newRow("hex lower") << "$ff" << 255;
    QTest::newRow("signed hex") << "-$10" << -16;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type than the int column.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    // All 32 bits set read as -1 in two's complement; one more digit, as in $100000000, is
    // rejected below.
    QTest::newRow("hex wraps to 32 bits") << "$FFFFFFFF" << -1;
  }
  void accepts() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
  }

  // A run's 16-bit counts: anything outside their range is not a number.
  void sixteenBits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("menu minutes") << " 8" << true << 8;
    QTest::newRow("largest") << "32767" << true << 32767;
    QTest::newRow("smallest") << "-32768" << true << -32768;
    QTest::newRow("one past the largest") << "32768" << false << 0;
    QTest::newRow("one past the smallest") << "-32769" << false << 0;
    // Cut to 16 bits, 70000 would become 4464, a believable but wrong count, so it has to fail
    // instead.
    QTest::newRow("fits 32 bits only") << "70000" << false << 0;
    QTest::newRow("not a number") << "5 " << false << 0;
  }
  void sixteenBits() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
      const qint16 v = lq::StrToInt16(text);
      QVERIFY2(valid, "accepted");
      QCOMPARE(int(v), value);
    } catch (const lq::ConvertError& e) {
      // A valid row that throws fails here and reports the parser's own message.
      QVERIFY2(!valid, e.what());
      QCOMPARE(QString(e.what()), "'" + text + "' is not a valid integer value");
    }
  }

  void rejects_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << " ";
    QTest::newRow("letter") << "a";
    QTest::newRow("trailing blank") << "5 ";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("dollar alone") << "$";
    QTest::newRow("blank after sign") << "- 5";
    QTest::newRow("double sign") << "+-5";
    QTest::newRow("hex digit without dollar") << "A";
    QTest::newRow("decimal point") << "5.0";
    QTest::newRow("digits then letter") << "5x";
    QTest::newRow("tab is not a blank") << "\t5";
    QTest::newRow("past 32 bits") << "2147483648";
    QTest::newRow("hex past 32 bits") << "$100000000";
    QTest::newRow("C hex") << "0x10";
    // U+0665 is a decimal digit in Unicode, so a parser built on a general digit test would take
    // it as 5.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0665");
  }
  void rejects() {
    QFETCH(QString, text);
    try {
      StrToInt(text);
      QFAIL("no error");
    } catch (const lq::ConvertError& e) {
      QCOMPARE(QString::fromUtf8(e.what()), "'" + text + "' is not a valid integer value");
    }
  }

  void width_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << " 0";
    QTest::newRow("9") << 9 << " 9";
    QTest::newRow("10") << 10 << "10";
    QTest::newRow("59") << 59 << "59";
    QTest::newRow("never cut") << 123 << "123";
  }
  void width() {
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(lq::IntToStrWidth(value, 2), text);
  }
};

QTEST_APPLESS_MAIN(TestConvert)
#include "tst_convert.moc"
