// The banks against two independent dBase libraries for Python: dbfread
// reads what build writes, and files that the dbf module writes dump as
// that module reads them back.
#include "BankCsv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Output {
  // The program's exit code. It is -1 when the program did not start, crashed or ran past the time
  // limit, and err then holds a text made up here, so a check for 0 covers these cases too.
  int status;
  QString out;
  QString err;
};

Output Run(const QString& program, const QStringList& args, const QString& dir) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(program, args);
  // The limit is 120000 ms, two minutes. A process that cannot start also ends here, since
  // waitForFinished returns false for it. The exit status is tested as well because a crashed
  // process has finished but has no usable exit code.
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
    return {-1, QString(), program + " did not finish"};
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString Script() { return QString(qgetenv("LEXIQUANT_TEST_DATA")) + "/crosscheck.py"; }

} // namespace

class TestCrossCheck : public QObject {
  Q_OBJECT

private slots:
  void builtBanksReadTheSameElsewhere_data();
  void builtBanksReadTheSameElsewhere();
  void foreignFilesDumpAsWritten();
};

void TestCrossCheck::builtBanksReadTheSameElsewhere_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("csv");
  QTest::newRow("grammar") << "grammar" << lqtest::GrammarCsv();
  QTest::newRow("types") << "types" << lqtest::TypesCsv();
  QTest::newRow("antonyms") << "antonyms" << lqtest::WordsCsv("ANTONYM", lq::kAntonymCount);
  QTest::newRow("synonyms") << "synonyms" << lqtest::WordsCsv("SYNONYM", lq::kSynonymCount);
}

void TestCrossCheck::builtBanksReadTheSameElsewhere() {
  QFETCH(QString, kind);
  QFETCH(QString, csv);
  QTemporaryDir dir;
  QFile in(dir.filePath("in.csv"));
  QVERIFY(in.open(QIODevice::WriteOnly));
  in.write(csv.toUtf8());
  // Closing flushes the text to disk before another process opens the file.
  in.close();
  const Output built = Run(LEXIQUANT_BANK_TOOL, {"build", kind, "in.csv", "bank.dbf"}, dir.path());
  QVERIFY2(built.status == 0, qPrintable(built.err));
  const Output read = Run(LEXIQUANT_PYTHON, {Script(), "read", "bank.dbf"}, dir.path());
  QVERIFY2(read.status == 0, qPrintable(read.err));
  // The round trip is compared as one text, so header, row order, quoting and line ends must all
  // match what went in.
  QCOMPARE(read.out, csv);
}

void TestCrossCheck::foreignFilesDumpAsWritten() {
  QTemporaryDir dir;
  const Output written = Run(LEXIQUANT_PYTHON, {Script(), "write", dir.path()}, dir.path());
  QVERIFY2(written.status == 0, qPrintable(written.err));
  const QStringList files = QDir(dir.path()).entryList({"foreign-*.dbf"});
  // entryList sorts by name, so the order is fixed. The check also keeps the loop below from
  // passing on an empty list.
  QCOMPARE(files, QStringList({"foreign-cp1252.dbf", "foreign-cp437.dbf", "foreign-cp850.dbf"}));
  for (const QString& f : files) {
    const Output dump = Run(LEXIQUANT_BANK_TOOL, {"dump", f}, dir.path());
    QVERIFY2(dump.status == 0, qPrintable(dump.err));
    // "foreign-cp437.dbf" is compared with "foreign-cp437.csv", which is read as UTF-8 whatever
    // code page the table uses.
    QFile expected(dir.filePath(QString(f).replace(".dbf", ".csv")));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(dump.out, QString::fromUtf8(expected.readAll()));
  }
}

QTEST_GUILESS_MAIN(TestCrossCheck)
#include "tst_crosscheck.moc"
