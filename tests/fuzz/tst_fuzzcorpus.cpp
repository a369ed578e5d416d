// Replays the fuzzer's corpus through the fuzzer's own checks, in every build
// (the sanitizer build included), and keeps the seeds what their names say.
#include "services/dbf/Dbf.h"
#include "FuzzDbf.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzCorpus : public QObject {
  Q_OBJECT

private slots:
  void seeds_data();
  void seeds();
};

void TestFuzzCorpus::seeds_data() {
  QTest::addColumn<QString>("path");
  // With the variable unset the path becomes "/corpus", and the count check below then fails
  // unless such a folder exists.
  const QDir corpus(QString(qgetenv("LEXIQUANT_TEST_DATA")) + "/corpus");
  const QStringList files = corpus.entryList(QDir::Files);
  // Without this an empty or misplaced corpus would replay nothing and go unnoticed.
  QVERIFY2(files.size() > 10, qPrintable(corpus.path()));
  for (const QString& f : files)
    QTest::newRow(qPrintable(f)) << corpus.filePath(f);
}

void TestFuzzCorpus::seeds() {
  QFETCH(QString, path);
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // A broken promise aborts the whole test program here rather than failing one row.
  FuzzDbfInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));

  const QString name = QFileInfo(path).fileName();
  QString fault;
  try {
    // Parsed a second time because FuzzDbfInput swallows the DatabaseError; the name "seed"
    // becomes the message prefix checked below.
    lq::dbf::File::Parse(bytes.toStdString(), "seed");
  } catch (const lq::DatabaseError& e) {
    fault = e.what();
  }
  // A file with neither prefix gets the fuzzer's checks only, with no verdict on whether it
  // parses.
  if (name.startsWith("good-"))
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  else if (name.startsWith("bad-"))
    QVERIFY2(fault.startsWith("seed: "), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
