// The CSV writer both exports share: RFC 4180 quoting, and every text that
// a spreadsheet would run as a formula kept as text, while the program's
// own figures, negative ones too, stay figures.
#include "services/CsvWriter.h"

#include <QTest>

using namespace lq;

// The data table carries CsvCell by its metatype; the macro has to stand at global scope, hence
// the full name.
Q_DECLARE_METATYPE(lq::CsvCell)

class TestCsvWriter : public QObject {
  Q_OBJECT

private slots:
  void field_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<CsvCell>("kind");
    QTest::addColumn<QString>("written");
    const CsvCell text = CsvCell::Text, number = CsvCell::Number;
    QTest::newRow("a word") << "word" << text << "word";
    QTest::newRow("empty") << "" << text << "";
    QTest::newRow("a comma") << "a,b" << text << "\"a,b\"";
    // Each inner quote is doubled, then the whole field wrapped, so two quotes in the value become
    // four inside the outer pair.
    QTest::newRow("quotes") << "say \"hi\"" << text << "\"say \"\"hi\"\"\"";
    QTest::newRow("a line break") << "one\ntwo" << text << "\"one\ntwo\"";
    // The apostrophe goes in before the quoting, so it lands inside the outer quotes.
    QTest::newRow("=") << "=HYPERLINK(\"http://x\",\"w\")" << text << "\"'=HYPERLINK(\"\"http://x\"\",\"\"w\"\")\"";
    QTest::newRow("= with a pipe") << "=cmd|' /C calc'!A1" << text << "'=cmd|' /C calc'!A1";
    QTest::newRow("+") << "+1+1" << text << "'+1+1";
    QTest::newRow("-") << "-1+1" << text << "'-1+1";
    QTest::newRow("@") << "@SUM(1+1)" << text << "'@SUM(1+1)";
    QTest::newRow("a tab") << "\t=1+1" << text << "'\t=1+1";
    // Unlike the tab above, a carriage return needs both: the apostrophe for what it starts, the
    // quotes for being a line break.
    QTest::newRow("a carriage return") << "\r=1+1" << text << "\"'\r=1+1\"";
    QTest::newRow("a space first") << " =1+1" << text << " =1+1"; // Calc reads it as text
    QTest::newRow("= and a comma") << "=1,2" << text << "\"'=1,2\"";
    QTest::newRow("a negative figure as text") << "-5" << text << "'-5"; // a bank's word
    QTest::newRow("a figure") << "75" << number << "75";
    QTest::newRow("a negative figure") << "-5" << number << "-5";
    QTest::newRow("a negative fraction") << "-1.5" << number << "-1.5";
    QTest::newRow("a negative exponent") << "-1e-07" << number << "-1e-07";
    // Number exempts only a cell that is a figure as a whole: -5 stays bare, while -5+1 gets the
    // apostrophe despite its kind.
    QTest::newRow("a sum in a column of figures") << "-5+1" << number << "'-5+1";
    QTest::newRow("a formula in a column of figures") << "=5" << number << "'=5";
    QTest::newRow("a sign alone") << "-" << number << "'-";
  }
  void field() {
    QFETCH(QString, value);
    QFETCH(CsvCell, kind);
    QFETCH(QString, written);
    QCOMPARE(CsvField(value, kind), written);
  }

  void line() {
    // Two kinds for four cells: the cells past the end of the kinds are still written, guarded and
    // quoted. The same -5 stays bare as Number and gains an apostrophe as Text.
    QCOMPARE(CsvLine({"-5", "-5", "=1", "x,y"}, {CsvCell::Number, CsvCell::Text}), QString("-5,'-5,'=1,\"x,y\""));
    // No cells give an empty string, without even a line end.
    QCOMPARE(CsvLine({}), QString());
  }
};

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "tst_csvwriter.moc"
