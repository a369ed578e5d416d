// lexiquant-bank check's warnings where a writer likely failed silently: a
// text cut at its field's width, a '?' for a character it could not store,
// a logical column of one value. Warnings, not faults: status 0.
#include "services/tables/DbfFixture.h"
#include "BankCsv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using lqtest::Fixture;

namespace {

// Here -2 stands for a run that did not finish; no row expects it, so such a run fails the status
// comparison.
struct Result {
  int status;
  QString out;
  QString err;
};

Result Run(const QString& dir, const QStringList& args) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(LEXIQUANT_BANK_TOOL, args);
  // False as well when the tool could not be started. The second wait lets the killed process end
  // before its QProcess is destroyed.
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return {-2, QString(), "did not finish"};
  }
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An error-type table whose EXPLAIN field is `width` bytes wide, its first
// record's explanation `text` (UTF-8, the file naming no code page).
QByteArray Types(int width, const QString& text) {
  Fixture f({{"TYPE", 'C', 20}, {"EXPLAIN", 'C', width}, {"NOTE", 'C', 10}});
  f.driver = 0x00;
  // The second record's explanation is short and plain, so any warning must come from `text`.
  // Being the first record, `text` is row 2 in the messages, the header counting as row 1.
  f.Add({"Agreement", text.toStdString(), ""}).Add({"Articles", "fine", ""});
  const std::string b = f.Bytes();
  // The size is passed along because a table's header holds zero bytes, at which a plain C string
  // would end.
  return QByteArray(b.data(), qsizetype(b.size()));
}

} // namespace

// Each data row gives a table, or a CSV to build one from, and the beginnings of the lines that
// check must print for it. Rows that expect no line matter as much as the others: they hold the
// near misses that must stay quiet.
class TestCheckWarnings : public QObject {
  Q_OBJECT

private slots:
  void warnings_data();
  void warnings();
};

void TestCheckWarnings::warnings_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QByteArray>("table"); // TYPE.dbf; empty: built from `csv`
  QTest::addColumn<QString>("csv");
  QTest::addColumn<QStringList>("lines"); // how each line of check's output begins

  const QString at = "TYPE.dbf: row 2, column EXPLAIN: warning: ";
  // The %1 here is the field's width and in `lost` the words around the '?'; each row fills in its
  // own.
  const QString full = at + "the text fills its field of %1 bytes to the last byte, as a writer leaves a longer text "
                            "it cut; compare it with its source";
  const QString lost = at + "the '?' in '%1' most likely stands for a character the writer could not store";
  QTest::newRow("cut at 254") << "types" << Types(254, QString(254, 'x')) << QString() << QStringList{full.arg(254)};
  QTest::newRow("cut at ogr2ogr's 80") << "types" << Types(80, QString(80, 'x')) << QString()
                                       << QStringList{full.arg(80)};
  QTest::newRow("cut at pyshp's 50") << "types" << Types(50, QString(50, 'x')) << QString()
                                     << QStringList{full.arg(50)};
  // 126 letters of 2 bytes and 2 of one byte make 252 + 2 = 254, so the width is counted in bytes,
  // not in the 128 characters.
  QTest::newRow("UTF-8 cut to 254 bytes") << "types"
                                          << Types(254, QString(126, QChar(0xE9)) + "xx") << QString()
                                          << QStringList{full.arg(254)};
  const QString between = at + "the text fills its field of 254 bytes but for %1, too few for one more character";
  // 252 + 1 = 253 bytes leave one free, too few for another 'é': a writer that cuts between whole
  // characters stops just here.
  QTest::newRow("UTF-8 cut between characters") << "types" << Types(254, QString(126, QChar(0xE9)) + "x")
                                                << QString() << QStringList{between.arg("1 byte")};
  // 250 + 1 = 251 bytes leave 3 free, and a character of 4 bytes would not have fitted.
  QTest::newRow("UTF-8 cut before a character of 4 bytes")
      << "types" << Types(254, QString(125, QChar(0xE9)) + "x") << QString() << QStringList{between.arg("3 bytes")};
  // 250 bytes leave 4 free, enough for any character in UTF-8, so nothing can have been cut for
  // want of room.
  QTest::newRow("UTF-8 with room to spare") << "types" << Types(254, QString(125, QChar(0xE9))) << QString()
                                            << QStringList();
  // 252 + 1 = 253 bytes again, but with one byte to a character the free byte would have held the
  // next one, so the text simply ends there. Built by hand because Types() sets the driver byte to
  // 0 and takes UTF-8.
  QTest::newRow("one byte short in CP1252") << "types" << [] {
    Fixture f({{"TYPE", 'C', 20}, {"EXPLAIN", 'C', 254}, {"NOTE", 'C', 10}});
    f.Add({"Agreement", std::string(252, 'x') + "\xE9", ""}).Add({"Articles", "fine", ""});
    const std::string b = f.Bytes();
    return QByteArray(b.data(), qsizetype(b.size()));
  }() << QString() << QStringList();
  // LibreOffice makes a field as wide as its longest text.
  QTest::newRow("as wide as its longest text") << "types" << Types(37, QString(37, 'x')) << QString() << QStringList();
  // The same 253 bytes as in the UTF-8 row that warns, but all ASCII: without a character of
  // several bytes in the text, a free byte is no sign of a cut.
  QTest::newRow("one byte short of 254") << "types" << Types(254, QString(253, 'x')) << QString() << QStringList();
  QTest::newRow("'?' between letters") << "types" << Types(80, "A na?ve man.") << QString()
                                       << QStringList{lost.arg("na?ve")};
  // The words quoted in the message run to the next blank, so the period comes along.
  QTest::newRow("'?' between accented letters") << "types" << Types(80, QString::fromUtf8("It is é?é.")) << QString()
                                                << QStringList{lost.arg(QString::fromUtf8("é?é."))};
  QTest::newRow("'?' at both ends of a quotation") << "types" << Types(80, "He said ?no? to it.") << QString()
                                                   << QStringList{lost.arg("?no?")};
  // A pair of '?' around several words is taken as one lost pair of quotes and quoted whole,
  // blanks included.
  QTest::newRow("a quotation of words") << "types" << Types(80, "Wrong: ?They was late.? Right.") << QString()
                                        << QStringList{lost.arg("?They was late.?")};
  QTest::newRow("in parentheses") << "types" << Types(80, "Say it (?now?) or never.") << QString()
                                  << QStringList{lost.arg("?now?")};
  // A '?' standing alone has no word of its own, so the message quotes the word on either side.
  QTest::newRow("a dash between blanks") << "types" << Types(80, "From 2015 ? and since.") << QString()
                                         << QStringList{lost.arg("2015 ? and")};
  // Blanks on both sides as in the row above, but a capital follows, as after the end of a
  // question.
  QTest::newRow("a spaced question is no dash") << "types" << Types(80, "Is it ? Yes.") << QString() << QStringList();
  // Three '?' in two words give a single warning, which quotes the first word with its comma.
  QTest::newRow("once for a text") << "types" << Types(80, "na?ve, d?j? vu") << QString()
                                   << QStringList{lost.arg("na?ve,")};
  // 4 + 46 = 50 bytes fill the field, so both warnings come, the cut first. The long word is
  // quoted to 23 characters, "caf?" and 19 of the 46 'x'.
  QTest::newRow("cut and a lost character") << "types" << Types(50, "caf?" + QString(46, 'x')) << QString()
                                            << QStringList{full.arg(50), lost.arg("caf?" + QString(19, 'x'))};
  QTest::newRow("questions are no warning") << "types" << Types(80, "Is it right? Yes? No?") << QString()
                                            << QStringList();
  // A '?' before a closing quote has a letter on one side only and is ordinary punctuation.
  QTest::newRow("a question in quotes") << "types" << Types(80, "He asked \"why?\" twice.") << QString()
                                        << QStringList();
  QTest::newRow("'?' alone") << "types" << Types(80, "?") << QString() << QStringList();

  QString grammar = lqtest::GrammarCsv();
  // The shared sentences hold one that fills its field, in row 5, so this line is expected in both
  // grammar rows.
  const QString row5 = "TESTFILE.dbf: row 5, column SENTENCE: warning: the text fills its field of 254 bytes";
  QTest::newRow("CORRECT both ways") << "grammar" << QByteArray() << grammar << QStringList{row5};
  // Every sentence True: the incorrect ones keep their types and links.
  grammar.replace(",False,", ",True,");
  // This warning is about the column and not a cell, so it names the whole range: rows 2 to 961
  // are 960 sentences.
  QTest::newRow("every CORRECT true")
      << "grammar" << QByteArray() << grammar
      << QStringList{row5, "TESTFILE.dbf: rows 2 to 961, column CORRECT: warning: every value is true, so every "
                           "sentence would be scored Correct; a writer given the texts 'T' and 'F' may store them "
                           "all as one value"};
}

void TestCheckWarnings::warnings() {
  QFETCH(QString, kind);
  QFETCH(QByteArray, table);
  QFETCH(QString, csv);
  QFETCH(QStringList, lines);
  QTemporaryDir dir;
  QStringList args{"check", kind};
  // Sentences are checked together with their types, so both tables are built first, by the tool
  // itself; a types row writes its ready bytes instead.
  if (kind == "grammar") {
    QVERIFY(WriteAll(dir.filePath("in.csv"), csv.toUtf8()));
    QVERIFY(WriteAll(dir.filePath("types.csv"), lqtest::TypesCsv().toUtf8()));
    QCOMPARE(Run(dir.path(), {"build", "grammar", "in.csv", "TESTFILE.dbf"}).status, 0);
    QCOMPARE(Run(dir.path(), {"build", "types", "types.csv", "TYPE.dbf"}).status, 0);
    args << "TESTFILE.dbf" << "TYPE.dbf";
  } else {
    QVERIFY(WriteAll(dir.filePath("TYPE.dbf"), table));
    args << "TYPE.dbf";
  }
  const Result r = Run(dir.path(), args);
  QCOMPARE(r.status, 0);
  // The newline after the last line would otherwise give an empty extra entry, and no output at
  // all would count as one line.
  const QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
  // Compared before the loop, which indexes `out` by the size of `lines`; it also fails a row that
  // gets a warning it did not expect.
  QCOMPARE(out.size(), lines.size());
  for (int i = 0; i < lines.size(); ++i)
    QVERIFY2(out[i].startsWith(lines[i]), qPrintable(out[i]));
  // The warnings go to standard output and their count to standard error: "1 warning", "2
  // warnings", and nothing at all when there are none.
  QCOMPARE(r.err, lines.isEmpty() ? QString() : QString("lexiquant-bank: %1 warning%2\n").arg(lines.size()).arg(lines.size() == 1 ? "" : "s"));
}

QTEST_GUILESS_MAIN(TestCheckWarnings)
#include "tst_checkwarnings.moc"
