// lexiquant-bank build with texts over 254 bytes: the field becomes a memo
// and its texts go into a .dbt file beside the table, which the program's
// reader reads back exactly; the .dbt is guarded as the table is.
#include "services/dbf/Dbf.h"
#include "support/Fifo.h"
#include "BankCsv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An exit status of 0 or more comes from the tool itself. Run() puts -1 here for a crash and -2
// for a run that did not finish, with `err` saying which, so a test that expects 0 or 1 fails on
// both.
struct Result {
  int status;
  QString out;
  QString err;
};

// A file that cannot be opened reads as empty, so callers that must tell the two apart check for
// content they know.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// What stands at a path: its kind, mode and content, without following a link.
QString Look(const QString& path) {
  struct stat st;
  // lstat, not stat: for a link this gives the link's own inode and mode, so a link replaced by a
  // file shows as a change.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return "none";
  // The inode number tells a file swapped for another of the same content from one left alone. The
  // mode is in octal and holds the kind as well as the permissions.
  QString out = QString("%1 %2 %3").arg(st.st_ino).arg(st.st_mode, 0, 8).arg(st.st_nlink);
  // Only a regular file is read: opening a FIFO may wait for a writer, and /dev/full gives zeros
  // without end.
  if (S_ISREG(st.st_mode))
    out += " " + QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256).toHex();
  return out;
}

// An explanation of `n` characters, with accents, curly quotes and dashes:
// 2 to 3 bytes each in UTF-8, one in CP1252.
QString LongText(int n) {
  const QString piece = QString::fromUtf8("Déjà vu — “a feeling” – naïve café; ");
  QString t;
  while (t.size() < n)
    t += piece;
  // Room is left for the period, so the length is exactly n. The period also keeps a text from
  // ending in the piece's last blank, which a character field could not tell from its padding.
  t.truncate(n - 1);
  return t + ".";
}

} // namespace

// Each test puts files into a fresh folder, runs the lexiquant-bank tool there as a child process
// and then looks at its status, its messages and what stands in the folder. Entries() catches
// files added or left behind, and Look() catches a file replaced or changed under the same name.
class TestBankMemo : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this before each data row too, so no row sees the files of another; assigning
  // the new folder deletes the old one.
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }
  void longTextsBecomeMemos_data();
  void longTextsBecomeMemos();
  void theMemoFileIsGuardedAsTheTableIs_data();
  void theMemoFileIsGuardedAsTheTableIs();
  void theMemoFileKeepsItsModeAndLink();
  void aTableThatCannotBeWrittenLeavesTheOldPair();

private:
  QString Path(const QString& name) const { return QDir(dir_->path()).filePath(name); }
  QStringList Entries() const {
    // Hidden shows temporaries whose names begin with a dot; System is needed for FIFOs and for
    // links to nothing, which entryList otherwise leaves out.
    QStringList names = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }
  Result Run(const QStringList& args) const {
    QProcess p;
    // The tool runs inside the folder, so tests pass bare names and its messages carry the same
    // bare names.
    p.setWorkingDirectory(dir_->path());
    p.start(LEXIQUANT_BANK_TOOL, args);
    // This also fails when the tool could not be started. A tool stuck opening a FIFO ends here
    // after 30 seconds instead of hanging the test.
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished();
      return {-2, QString(), "did not finish"};
    }
    // The exit code means nothing after a crash, so the exit status has to be asked first.
    if (p.exitStatus() != QProcess::NormalExit)
      return {-1, QString(), "crashed"};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  // The 300 characters make EXPLAIN a memo while NOTE stays a character field. No cell holds a
  // comma or a straight quote, so a dump can be compared with this text as it is.
  QString TypesWithLongText() const {
    return "TYPE,EXPLAIN,NOTE\nAgreement," + LongText(300) + ",short\nArticles,short,\n";
  }

  std::unique_ptr<QTemporaryDir> dir_;
};

void TestBankMemo::longTextsBecomeMemos_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("csv");
  QTest::addColumn<QString>("memo"); // the .dbt build must write; empty: none
  QTest::addColumn<QStringList>("memoFields");

  const QString h = "TYPE,EXPLAIN,NOTE\n";
  // The limit counts bytes as stored, not as in the CSV: these 254 characters are seven pieces of
  // 36, a 'D' and the period, 338 bytes in UTF-8, and still need no memo.
  QTest::newRow("254 characters stay a character field")
      << "types" << "TYPE.dbf" << h + "A," + LongText(254) + ",\n" << QString() << QStringList();
  QTest::newRow("255 characters") << "types" << "TYPE.dbf" << h + "A," + LongText(255) + ",\n" << "TYPE.dbt"
                                  << QStringList{"EXPLAIN"};
  // One long text turns its whole column into a memo: EXPLAIN also holds "short" in row B, and
  // NOTE holds "n", nothing and 1200 characters.
  QTest::newRow("over several blocks, beside short and empty texts")
      << "types" << "TYPE.dbf"
      << h + "A," + LongText(3000) + ",n\nB,short,\nC," + LongText(600) + "," + LongText(1200) +
             "\n"
      << "TYPE.dbt" << QStringList{"EXPLAIN", "NOTE"};
  QTest::newRow("the largest text") << "types" << "TYPE.dbf" << h + "A," + QString(65536, 'x') + ",\n" << "TYPE.dbt"
                                    << QStringList{"EXPLAIN"};
  // The memo's extension takes the case of the table's, since a reader on a case-sensitive file
  // system would miss the other.
  QTest::newRow("a table named in capitals") << "types" << "TYPE.DBF" << h + "A," + LongText(400) + ",\n"
                                             << "TYPE.DBT" << QStringList{"EXPLAIN"};
  QTest::newRow("a table named without .dbf") << "types" << "types" << h + "A," + LongText(400) + ",\n"
                                              << "types.dbt" << QStringList{"EXPLAIN"};
  QString grammar = lqtest::GrammarCsv();
  // Were this text not found, nothing would be replaced, no .dbt would be expected from the build,
  // and the row would fail on the missing file.
  grammar.replace("\n4,Sentence 4 is right.,", "\n4," + LongText(700) + ",");
  QTest::newRow("a long sentence") << "grammar" << "TESTFILE.dbf" << grammar << "TESTFILE.dbt"
                                   << QStringList{"SENTENCE"};
}

void TestBankMemo::longTextsBecomeMemos() {
  QFETCH(QString, kind);
  QFETCH(QString, table);
  QFETCH(QString, csv);
  QFETCH(QString, memo);
  QFETCH(QStringList, memoFields);
  QVERIFY(WriteAll(Path("in.csv"), csv.toUtf8()));
  const Result b = Run({"build", kind, "in.csv", table});
  QVERIFY2(b.status == 0, qPrintable(b.err));
  // The folder must hold these names and no others, so a temporary left behind fails the test, as
  // does a .dbt written without need.
  QStringList expected{"in.csv", table};
  if (!memo.isEmpty())
    expected << memo;
  expected.sort();
  QCOMPARE(Entries(), expected);

  // The program's reader: every text exactly, the long ones from memo fields.
  const lq::dbf::File f = lq::dbf::File::Read(Path(table).toStdString(), table.toStdString());
  QStringList memos;
  for (const lq::dbf::Field& field : f.fields())
    if (field.type == lq::dbf::FieldType::Memo)
      memos << QString::fromStdString(field.name);
  QCOMPARE(memos, memoFields);
  // The first byte of a dBase III table: 0x83 says that a .dbt belongs to it, 0x03 that none does.
  QCOMPARE(f.version(), memo.isEmpty() ? 0x03 : 0x83);
  const Result dump = Run({"dump", table});
  QVERIFY2(dump.status == 0, qPrintable(dump.err));
  // The dump must give back the CSV byte for byte, so the sources above are written just as the
  // tool writes them, without needless quotes.
  QCOMPARE(dump.out, csv);

  QStringList checked{"check", kind, table};
  // A check of sentences takes the table of types as well. It is built only now because its files
  // would upset the comparison of Entries() above.
  if (kind == "grammar") {
    QVERIFY(WriteAll(Path("types.csv"), lqtest::TypesCsv().toUtf8()));
    QCOMPARE(Run({"build", "types", "types.csv", "TYPE.dbf"}).status, 0);
    checked << "TYPE.dbf";
  }
  const Result check = Run(checked);
  QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
}

void TestBankMemo::theMemoFileIsGuardedAsTheTableIs_data() {
  QTest::addColumn<QString>("make"); // what stands at TYPE.dbt
  QTest::addColumn<QString>("err");
  const QString at = "lexiquant-bank: TYPE.dbt: ";
  QTest::newRow("a FIFO") << "fifo" << at + "it is not a regular file but a FIFO (named pipe);";
  QTest::newRow("a folder") << "folder" << at + "it is not a regular file but a directory;";
  QTest::newRow("a link to /dev/full") << "link to /dev/full" << at + "it is not a regular file but a character device;";
  QTest::newRow("a link to nothing") << "link to nothing" << at + "it is a symbolic link to gone.dbt, which does not exist;";
  // In this row and the next two, writing the memo would destroy a file the build reads or is
  // about to write. The hard link has a name and no target, so comparing paths cannot find it out.
  QTest::newRow("a link to the input") << "link to input" << at + "it is the input in.csv itself;";
  QTest::newRow("a hard link to the input") << "hard link to input" << at + "it is the input in.csv itself;";
  QTest::newRow("a link to the table") << "link to table" << at + "it is the table TYPE.dbf itself;";
}

void TestBankMemo::theMemoFileIsGuardedAsTheTableIs() {
  QFETCH(QString, make);
  QFETCH(QString, err);
  QVERIFY(WriteAll(Path("in.csv"), TypesWithLongText().toUtf8()));
  // An old table stands ready so that a refusal coming after the table was written would show in
  // its content.
  QVERIFY(WriteAll(Path("TYPE.dbf"), "old table"));
  const QString dbt = Path("TYPE.dbt");
  // Declared out here to outlive the run, since it is asked at the end whether anything opened the
  // FIFO for reading.
  std::unique_ptr<lqtest::FifoGuard> fifo;
  if (make == "fifo")
    fifo = std::make_unique<lqtest::FifoGuard>(dbt);
  else if (make == "folder")
    QVERIFY(QDir(dir_->path()).mkdir("TYPE.dbt"));
  else if (make == "link to /dev/full")
    QVERIFY(QFile::link("/dev/full", dbt));
  else if (make == "link to nothing")
    QVERIFY(QFile::link("gone.dbt", dbt));
  else if (make == "link to input")
    QVERIFY(QFile::link("in.csv", dbt));
  else if (make == "hard link to input")
    QCOMPARE(::link(QFile::encodeName(Path("in.csv")).constData(), QFile::encodeName(dbt).constData()), 0);
  else
    QVERIFY(QFile::link("TYPE.dbf", dbt));
  // Without a FIFO in place the row would prove nothing.
  QVERIFY(!fifo || fifo->made());
  const QStringList entries = Entries();
  QStringList before;
  for (const QString& name : entries)
    before << Look(Path(name));
  // /dev/full lies outside the folder, so the loop over the entries sees just the link to it.
  const QString full = Look("/dev/full");

  const Result r = Run({"build", "types", "in.csv", "TYPE.dbf"});
  QCOMPARE(r.status, 1);
  QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
  // Nothing written: not the .dbt, not the table, no temporary.
  QCOMPARE(Entries(), entries);
  QStringList after;
  for (const QString& name : entries)
    after << Look(Path(name));
  QCOMPARE(after, before);
  QCOMPARE(Look("/dev/full"), full);
  // Opening the FIFO merely to see what it is would count as well: the tool must find out its kind
  // without opening it.
  QVERIFY(!fifo || !fifo->readerOpened());
}

void TestBankMemo::theMemoFileKeepsItsModeAndLink() {
  QVERIFY(WriteAll(Path("in.csv"), TypesWithLongText().toUtf8()));
  QVERIFY(QDir(dir_->path()).mkdir("real"));
  QVERIFY(WriteAll(Path("real/memo.dbt"), "old memo"));
  // Set outright, because the mode a new file gets depends on the umask.
  QCOMPARE(::chmod(QFile::encodeName(Path("real/memo.dbt")).constData(), 0640), 0);
  QVERIFY(QFile::link("real/memo.dbt", Path("TYPE.dbt")));
  const Result r = Run({"build", "types", "in.csv", "TYPE.dbf"});
  QVERIFY2(r.status == 0, qPrintable(r.err));
  // The build must write through the link; a temporary renamed over the link itself would leave a
  // plain file here.
  QVERIFY(QFileInfo(Path("TYPE.dbt")).isSymLink());
  struct stat st;
  QCOMPARE(::stat(QFile::encodeName(Path("real/memo.dbt")).constData(), &st), 0);
  QCOMPARE(st.st_mode & 0777, mode_t(0640));
  // Two 0x1A bytes end a text in a dBase III memo file. "old memo" has none, so the new texts did
  // reach the link's target.
  QVERIFY(ReadAll(Path("real/memo.dbt")).contains("\x1A\x1A"));
  QCOMPARE(Run({"dump", "TYPE.dbf"}).out, TypesWithLongText());
  // Entries() does not look inside "real", where a temporary beside the target would lie.
  QCOMPARE(QDir(Path("real")).entryList(QDir::Files), QStringList{"memo.dbt"}); // no temporary left
}

// The table's place takes no file beside it (a link into /proc, where no
// temporary can be made): refused, and the old .dbt is still the one the old
// table's block numbers name.
void TestBankMemo::aTableThatCannotBeWrittenLeavesTheOldPair() {
  QVERIFY(WriteAll(Path("in.csv"), TypesWithLongText().toUtf8()));
  QVERIFY(WriteAll(Path("TYPE.dbt"), "old memo"));
  QVERIFY(QFile::link("/proc/self/status", Path("TYPE.dbf")));
  // Taken with inode and hash, so a .dbt replaced first and put back later from a copy would show
  // too.
  const QString before = Look(Path("TYPE.dbt"));
  const Result r = Run({"build", "types", "in.csv", "TYPE.dbf"});
  QCOMPARE(r.status, 1);
  // The message must name the table, which proves that the build got past the memo file's own
  // checks before it gave up.
  QVERIFY2(r.err.startsWith("lexiquant-bank: TYPE.dbf: cannot write a temporary file beside it"), qPrintable(r.err));
  QCOMPARE(Look(Path("TYPE.dbt")), before);
  QCOMPARE(Entries(), (QStringList{"TYPE.dbf", "TYPE.dbt", "in.csv"}));
}

QTEST_GUILESS_MAIN(TestBankMemo)
#include "tst_bankmemo.moc"
