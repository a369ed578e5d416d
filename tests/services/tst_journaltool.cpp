// lexiquant-journal run as a process, as a learner and as an attacker run
// it: where its CSV may go and where it may not, cells a spreadsheet would
// take for formulas, what it refuses to delete (another program's file, a
// journal a running copy holds, even while that copy starts), its version,
// and names that are not UTF-8. Every file that must not change is compared
// by content and inode before and after.
#include "JournalTesting.h"
#include "services/Journal.h"
#include "support/Spreadsheet.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <random>
#include <set>

using namespace lq;

namespace {

using journaltest::Env;
using journaltest::Sql;

QByteArray raw(const QString& path) { return QFile::encodeName(path); }

// What a file is, by content and inode, without following a link or
// opening a pipe.
QString describe(const QByteArray& path) {
  struct stat st;
  if (lstat(path.constData(), &st) != 0)
    return "absent";
  QString d = QString("ino %1 mode %2").arg(st.st_ino).arg(st.st_mode, 0, 8);
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    const ssize_t n = readlink(path.constData(), target, sizeof target);
    d += " -> " + QString::fromUtf8(target, n > 0 ? n : 0);
  } else if (S_ISREG(st.st_mode)) {
    QFile f(QFile::decodeName(path));
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (QFile::encodeName(f.fileName()) == path && f.open(QIODevice::ReadOnly) && h.addData(&f))
      d += " sha " + h.result().toHex();
    else
      d += " size " + QString::number(st.st_size); // a name Qt cannot open
  }
  return d;
}

// Every entry of a folder by its raw name, as describe() has it.
QMap<QString, QString> snapshot(const QString& dir) {
  QMap<QString, QString> out;
  DIR* d = opendir(raw(dir).constData());
  if (!d)
    return out;
  while (dirent* e = readdir(d)) {
    const QByteArray name(e->d_name);
    if (name != "." && name != "..")
      out[QString::fromLatin1(name.toPercentEncoding())] = describe(raw(dir) + '/' + name);
  }
  closedir(d);
  return out;
}

struct Ran {
  int code = -1; // -2: still running after the time allowed
  QByteArray out, err;
};

struct How {
  QString cwd;
  QString stdoutAppend; // standard output appended to this file
};

// The tool with LEXIQUANT_JOURNAL set to `journal`'s bytes as they are.
Ran tool(const QStringList& args, const QByteArray& journal, const How& how = {}) {
  Env env("LEXIQUANT_JOURNAL", journal);
  QProcess p;
  if (!how.cwd.isEmpty())
    p.setWorkingDirectory(how.cwd);
  if (!how.stdoutAppend.isEmpty())
    p.setStandardOutputFile(how.stdoutAppend, QIODevice::Append);
  p.start(LEXIQUANT_JOURNAL_TOOL, args);
  Ran r;
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
    r.code = -2;
  } else {
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

QString probePath() { return QCoreApplication::applicationDirPath() + "/journalprobe"; }

JournalRun run(const QString& tag, std::vector<JournalAnswer> answers = {}) {
  JournalRun r;
  r.started = QDateTime(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC);
  r.ended = r.started.addSecs(40);
  r.section = "antonyms";
  r.questionCount = std::max(1, int(answers.size()));
  r.secondsPerQuestion = 20;
  r.ending = "finished";
  r.bankFile = tag;
  r.bankSha256 = QString(64, 'd');
  for (const JournalAnswer& a : answers)
    (a.right ? r.correct : r.incorrect)++;
  r.percent = answers.empty() ? 0 : 100 * r.correct / int(answers.size());
  r.answers = std::move(answers);
  return r;
}

// A journal the program wrote, let go of unless `keepOpen`.
bool makeJournal(const QString& path, int runs = 2, bool keepOpen = false) {
  Env env("LEXIQUANT_JOURNAL", raw(path));
  for (int i = 0; i < runs; ++i)
    if (!RecordRun(run(QString("run-%1").arg(i))))
      return false;
  if (!keepOpen)
    CloseJournal();
  return true;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

const char kDangerous[] = "=+-@\t\r";

} // namespace

class TestJournalTool : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { CloseJournal(); }

  void version() {
    const Ran r = tool({"--version"}, "off");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray("lexiquant-journal " LEXIQUANT_VERSION "\n"));
  }

  // A FILE that is the journal, by any name, or what SQLite keeps beside
  // it, or no plain file at all; and a journal that cannot be read. The
  // tool says so, and nothing in the folder changes.
  void exportRefuses_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("words");
    QTest::newRow("the journal") << "journal" << "is the journal";
    QTest::newRow("the journal by a relative path") << "relative" << "is the journal";
    QTest::newRow("a symbolic link to the journal") << "symlink" << "is the journal";
    QTest::newRow("a hard link to the journal") << "hardlink" << "is the journal";
    QTest::newRow("its log while a copy writes") << "wal" << "is the journal";
    QTest::newRow("its shared memory while a copy writes") << "shm" << "is the journal";
    QTest::newRow("its log before there is one") << "wal-to-be" << "is the journal";
    QTest::newRow("a dangling link to its log") << "wal-link" << "is the journal";
    QTest::newRow("standard output appending to the journal") << "stdout-journal" << "is the journal";
    QTest::newRow("a FIFO") << "fifo" << "not a regular file";
    QTest::newRow("a device") << "device" << "not a regular file";
    QTest::newRow("a folder") << "folder" << "folder";
    QTest::newRow("a journal that is not one") << "not-a-journal" << "not a journal";
    QTest::newRow("a journal of a newer version") << "newer" << "not a journal of this version";
  }
  void exportRefuses() {
    QFETCH(QString, target);
    QFETCH(QString, words);
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal.sqlite");
    const bool writing = target == "wal" || target == "shm";
    QVERIFY(makeJournal(journal, 2, writing)); // a copy that writes keeps the log open
    const QString precious = dir.filePath("precious.csv");
    QVERIFY(writeFile(precious, "kept,as,it,was\n"));
    QString file = precious;
    How how;
    QStringList args{"export", "runs"};
    if (target == "journal") {
      file = journal;
    } else if (target == "relative") {
      QVERIFY(QDir(dir.path()).mkdir("sub"));
      how.cwd = dir.filePath("sub");
      file = "../sub/../journal.sqlite";
    } else if (target == "symlink") {
      file = dir.filePath("link.csv");
      QVERIFY(symlink("journal.sqlite", raw(file).constData()) == 0);
    } else if (target == "hardlink") {
      file = dir.filePath("hard.csv");
      QVERIFY(link(raw(journal).constData(), raw(file).constData()) == 0);
    } else if (target == "wal" || target == "shm") {
      file = journal + "-" + target;
      QVERIFY(QFile::exists(file));
    } else if (target == "wal-to-be") {
      file = journal + "-wal";
      QVERIFY(!QFile::exists(file));
    } else if (target == "wal-link") {
      file = dir.filePath("log.csv");
      QVERIFY(symlink("journal.sqlite-wal", raw(file).constData()) == 0);
    } else if (target == "stdout-journal") {
      file.clear();
      how.stdoutAppend = journal;
    } else if (target == "fifo") {
      file = dir.filePath("pipe.csv");
      QVERIFY(mkfifo(raw(file).constData(), 0644) == 0);
    } else if (target == "device") {
      file = "/dev/null";
    } else if (target == "folder") {
      file = dir.filePath("folder");
      QVERIFY(QDir(dir.path()).mkdir("folder"));
    } else if (target == "not-a-journal") {
      QVERIFY(writeFile(journal, "a learner's notes, not a journal\n"));
    } else if (target == "newer") {
      Sql sql(journal);
      QVERIFY(sql.Exec("PRAGMA journal_mode = DELETE")); // no log made beside it by the read
      QVERIFY(sql.Exec("PRAGMA user_version = 9"));
    }
    if (!file.isEmpty())
      args << file;
    const QMap<QString, QString> before = snapshot(dir.path());
    struct stat null0, null1;
    QVERIFY(stat("/dev/null", &null0) == 0);
    const Ran r = tool(args, raw(journal), how);
    QVERIFY(stat("/dev/null", &null1) == 0);
    QCOMPARE(r.code, 1);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(words), r.err.constData());
    QCOMPARE(snapshot(dir.path()), before);
    QVERIFY(S_ISCHR(null1.st_mode) && null1.st_ino == null0.st_ino);
  }

  // Where the CSV may go: standard output, a new or replaced file, a file
  // through a symbolic link (the link kept, its target's mode kept).
  void exportWrites_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("standard output") << "none";
    QTest::newRow("standard output as -") << "-";
    QTest::newRow("/dev/stdout") << "/dev/stdout";
    QTest::newRow("a new file") << "new";
    QTest::newRow("a file replaced whole") << "replaced";
    QTest::newRow("a new file by a relative path") << "relative";
    QTest::newRow("a file through a symbolic link") << "symlink";
  }
  void exportWrites() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal.sqlite");
    QVERIFY(makeJournal(journal, 3));
    const Ran runs = tool({"export", "runs"}, raw(journal));
    QCOMPARE(runs.code, 0);
    QCOMPARE(lqtest::ParseCsv(runs.out).size(), 4);

    QStringList args{"export", "runs"};
    How how;
    QString written; // the file that must hold the CSV
    QMap<QString, QString> expected = snapshot(dir.path());
    if (target == "-" || target == "/dev/stdout") {
      args << target;
    } else if (target == "new") {
      written = dir.filePath("runs.csv");
      args << written;
    } else if (target == "replaced") {
      written = dir.filePath("runs.csv");
      QVERIFY(writeFile(written, QByteArray(100000, 'x')));
      args << written;
    } else if (target == "relative") {
      how.cwd = dir.path();
      written = dir.filePath("runs.csv");
      args << "runs.csv";
    } else if (target == "symlink") {
      written = dir.filePath("real.csv");
      QVERIFY(writeFile(written, "old"));
      QVERIFY(chmod(raw(written).constData(), 0640) == 0);
      QVERIFY(symlink("real.csv", raw(dir.filePath("link.csv")).constData()) == 0);
      args << dir.filePath("link.csv");
    }
    expected = snapshot(dir.path());
    const Ran r = tool(args, raw(journal), how);
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    if (written.isEmpty()) {
      QCOMPARE(r.out, runs.out);
      QCOMPARE(snapshot(dir.path()), expected);
      return;
    }
    QCOMPARE(readFile(written), runs.out);
    QMap<QString, QString> after = snapshot(dir.path());
    QVERIFY(after.contains("runs.csv") || after.contains("real.csv"));
    after.remove("runs.csv");
    after.remove("real.csv");
    expected.remove("runs.csv");
    expected.remove("real.csv");
    QCOMPARE(after, expected); // no stray file beside it; the link is the same link
    if (target == "symlink") {
      struct stat st;
      QVERIFY(stat(raw(written).constData(), &st) == 0);
      QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }
  }

  // A bank's words that a spreadsheet would run as formulas come out as
  // text; the figures the program wrote stay figures, negative ones too.
  void exportNeutralisesFormulas() {
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal.sqlite");
    QVERIFY(MakeHostileJournal(journal));
    for (const QString table : {"runs", "answers"}) {
      const Ran r = tool({"export", table}, raw(journal));
      QCOMPARE(r.code, 0);
      const QList<QStringList> rows = lqtest::ParseCsv(r.out);
      QVERIFY(rows.size() >= 2);
      const QStringList header = rows[0];
      int dangerous = 0;
      for (const QStringList& row : rows.mid(1)) {
        QCOMPARE(row.size(), header.size());
        for (int c = 0; c < row.size(); ++c) {
          const QString cell = row[c];
          QVERIFY2(cell.isEmpty() || !QByteArray(kDangerous).contains(cell[0].toLatin1()) ||
                       QRegularExpression("^-[0-9]+$").match(cell).hasMatch(),
                   qPrintable(header[c] + ": " + cell));
          if (cell.startsWith('\''))
            ++dangerous;
        }
      }
      QVERIFY2(dangerous > 0, qPrintable(table));
      if (table == QLatin1String("runs")) {
        const int percent = int(header.indexOf("percent")), correct = int(header.indexOf("correct"));
        QCOMPARE(rows[1][percent], QString("-5")); // a figure, as written
        QCOMPARE(rows[1][correct], QString("'=2+3")); // text in a figure's column is text
        QCOMPARE(rows[1][header.indexOf("bank_file")], QString("'@SUM(1+1)"));
      } else {
        const QStringList first = rows[1];
        QCOMPARE(first[header.indexOf("question")], QString("'=HYPERLINK(\"http://example.invalid\",\"w\")"));
        QCOMPARE(first[header.indexOf("choice_a")], QString("'=cmd|' /C calc'!A1"));
        QCOMPARE(first[header.indexOf("choice_b")], QString("'+1+1"));
        QCOMPARE(first[header.indexOf("choice_c")], QString("'-1+1"));
        QCOMPARE(first[header.indexOf("choice_d")], QString("'\t=1+1"));
        QCOMPARE(first[header.indexOf("choice_e")], QString("'\r=1+1"));
        QCOMPARE(first[header.indexOf("position")], QString("1"));
      }
    }
  }

  // The same, as LibreOffice Calc opens the files.
  void spreadsheetRunsNoFormula() {
    if (!lqtest::HaveSpreadsheet())
      QSKIP("LibreOffice (soffice) is not installed");
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal.sqlite");
    QVERIFY(MakeHostileJournal(journal));
    for (const QString table : {"runs", "answers"}) {
      const QString csv = dir.filePath(table + ".csv");
      QCOMPARE(tool({"export", table, csv}, raw(journal)).code, 0);
      QString fault;
      const QList<QList<lqtest::SheetCell>> sheet = lqtest::OpenInSpreadsheet(csv, &fault);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
      QVERIFY(sheet.size() >= 2);
      QStringList header;
      for (const lqtest::SheetCell& c : sheet[0])
        header << c.text;
      for (const QList<lqtest::SheetCell>& row : sheet)
        for (const lqtest::SheetCell& c : row)
          QVERIFY2(c.formula.isEmpty(), qPrintable(table + ": " + c.formula));
      if (table == QLatin1String("runs")) {
        const lqtest::SheetCell percent = sheet[1][header.indexOf("percent")];
        QCOMPARE(percent.type, QString("float"));
        QCOMPARE(percent.text, QString("-5"));
        QCOMPARE(sheet[1][header.indexOf("id")].type, QString("float"));
      } else {
        const lqtest::SheetCell question = sheet[1][header.indexOf("question")];
        QCOMPARE(question.type, QString("string"));
        QCOMPARE(question.text, QString("'=HYPERLINK(\"http://example.invalid\",\"w\")"));
      }
    }
  }

  // Only a journal of Lexiquant is deleted: another program's file, or
  // one this version does not know, is left as it was, with what lies
  // beside it.
  void deleteRefuses_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("a text file and a -journal beside it") << "text" << "not an SQLite database";
    QTest::newRow("another program's database with its -journal") << "foreign" << "another program's database";
    QTest::newRow("another program's database open in WAL mode") << "foreign-wal" << "another program's database";
    QTest::newRow("a database with nothing in it") << "empty-db" << "another program's database";
    QTest::newRow("a journal of a newer version") << "newer" << "newer version";
    QTest::newRow("a version beyond any") << "negative" << "not a journal";
    QTest::newRow("version 2 without its tables") << "tables" << "another program's database";
    QTest::newRow("a folder") << "folder" << "not a regular file";
    QTest::newRow("a FIFO") << "fifo" << "not a regular file";
    QTest::newRow("a symbolic link to another program's database") << "link" << "another program's database";
  }
  void deleteRefuses() {
    QFETCH(QString, kind);
    QFETCH(QString, words);
    QTemporaryDir dir;
    QString journal = dir.filePath("journal.sqlite");
    std::unique_ptr<Sql> open; // another program's connection, kept while the tool runs
    if (kind == "text") {
      QVERIFY(writeFile(journal, "my notes\n"));
      QVERIFY(writeFile(journal + "-journal", "and what lies beside them\n"));
    } else if (kind == "foreign" || kind == "link") {
      const QString db = kind == "link" ? dir.filePath("their.db") : journal;
      {
        Sql sql(db);
        QVERIFY(sql.Exec("CREATE TABLE accounts (name TEXT)"));
        QVERIFY(sql.Exec("INSERT INTO accounts VALUES ('kept')"));
      }
      QVERIFY(writeFile(db + "-journal", QByteArray(512, '\0')));
      if (kind == "link")
        QVERIFY(symlink("their.db", raw(journal).constData()) == 0);
    } else if (kind == "foreign-wal") {
      open = std::make_unique<Sql>(journal);
      QVERIFY(open->Exec("PRAGMA journal_mode = WAL"));
      QVERIFY(open->Exec("PRAGMA wal_autocheckpoint = 0"));
      QVERIFY(open->Exec("CREATE TABLE accounts (name TEXT)"));
      QVERIFY(QFile::exists(journal + "-wal"));
    } else if (kind == "empty-db") {
      Sql sql(journal);
      QVERIFY(sql.Exec("CREATE TABLE gone (x)"));
      QVERIFY(sql.Exec("DROP TABLE gone"));
    } else if (kind == "newer" || kind == "negative" || kind == "tables") {
      QVERIFY(makeJournal(journal));
      Sql sql(journal);
      QVERIFY(sql.Exec("PRAGMA journal_mode = DELETE"));
      if (kind == "tables") {
        QVERIFY(sql.Exec("DROP TABLE tests"));
        QVERIFY(sql.Exec("DROP TABLE items"));
        QVERIFY(sql.Exec("DROP TABLE runs")); // answers stay
      }
      QVERIFY(sql.Exec(kind == "newer" ? "PRAGMA user_version = 5"
                                       : kind == "negative" ? "PRAGMA user_version = -1" : "PRAGMA user_version = 2"));
    } else if (kind == "folder") {
      QVERIFY(QDir(dir.path()).mkdir("journal.sqlite"));
      QVERIFY(writeFile(journal + "/inside", "kept"));
    } else if (kind == "fifo") {
      QVERIFY(mkfifo(raw(journal).constData(), 0644) == 0);
    }
    const QMap<QString, QString> before = snapshot(dir.path());
    const Ran r = tool({"delete", "--yes"}, raw(journal));
    QCOMPARE(r.code, 1);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(words), r.err.constData());
    QVERIFY2(QString::fromLocal8Bit(r.err).contains("nothing was deleted"), r.err.constData());
    QCOMPARE(snapshot(dir.path()), before);
    if (kind == "folder")
      QCOMPARE(snapshot(journal).keys(), QStringList{"inside"});
  }

  // A journal of Lexiquant goes, with what SQLite keeps beside it; through
  // a link, the file it names goes and the link stays.
  void deleteDeletes_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a journal at rest") << "rest";
    QTest::newRow("a journal a killed copy left with its log") << "killed";
    QTest::newRow("an empty file") << "empty";
    QTest::newRow("a first-version journal") << "version1";
    QTest::newRow("a symbolic link to a journal") << "link";
    QTest::newRow("a log without its journal") << "log";
    QTest::newRow("nothing") << "nothing";
  }
  void deleteDeletes() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString journal = dir.filePath("journal.sqlite");
    QStringList left; // what the folder holds after
    if (kind == "rest") {
      QVERIFY(makeJournal(journal));
    } else if (kind == "killed") {
      QVERIFY(makeJournal(journal)); // in WAL mode from the first run on
      Env env("LEXIQUANT_JOURNAL", raw(journal));
      QProcess writer;
      writer.start(probePath(), {"--writer", "k", "--records", "0"});
      QByteArray said;
      while (said.count("committed") < 2) {
        QVERIFY(writer.waitForReadyRead(20000));
        said += writer.readAllStandardOutput();
      }
      writer.kill();
      QVERIFY(writer.waitForFinished(10000));
      QVERIFY(QFile::exists(journal + "-wal") && QFile::exists(journal + "-shm"));
    } else if (kind == "empty") {
      QVERIFY(writeFile(journal, ""));
    } else if (kind == "version1") {
      Sql sql(journal);
      QVERIFY(sql.Exec("CREATE TABLE runs (id INTEGER PRIMARY KEY)"));
      QVERIFY(sql.Exec("CREATE TABLE answers (run INTEGER)"));
      QVERIFY(sql.Exec("PRAGMA user_version = 1"));
    } else if (kind == "link") {
      QVERIFY(QDir(dir.path()).mkdir("real"));
      QVERIFY(makeJournal(dir.filePath("real/kept.sqlite")));
      QVERIFY(symlink("real/kept.sqlite", raw(journal).constData()) == 0);
      left << "journal.sqlite" << "real";
    } else if (kind == "log") {
      QVERIFY(writeFile(journal + "-wal", "left by a copy"));
    }
    const QMap<QString, QString> before = snapshot(dir.path());
    const Ran r = tool({"delete", "--yes"}, raw(journal));
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.startsWith(kind == "nothing" ? "no journal at " : "deleted "), r.out.constData());
    QCOMPARE(snapshot(dir.path()).keys(), left);
    if (kind == "link") {
      QCOMPARE(snapshot(dir.path())["journal.sqlite"], before["journal.sqlite"]);
      QCOMPARE(snapshot(dir.filePath("real")).keys(), QStringList());
    }
  }

  // A running copy holds the journal: a writer in a process of its own, or
  // this process once it has read the journal for My Progress. Nothing is
  // deleted, and the writer's runs all land in the journal.
  void deleteWhileRunning_data() {
    QTest::addColumn<bool>("writer");
    QTest::newRow("a copy writing runs") << true;
    QTest::newRow("a copy that has read it") << false;
  }
  void deleteWhileRunning() {
    QFETCH(bool, writer);
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal.sqlite");
    QVERIFY(makeJournal(journal));
    QProcess probe;
    QByteArray said;
    if (writer) {
      Env env("LEXIQUANT_JOURNAL", raw(journal));
      probe.start(probePath(), {"--writer", "w", "--records", "0", "--questions", "5"});
      while (!said.contains("committed")) {
        QVERIFY(probe.waitForReadyRead(20000));
        said += probe.readAllStandardOutput();
      }
    } else {
      Env env("LEXIQUANT_JOURNAL", raw(journal));
      JournalProgress progress;
      QString fault;
      QCOMPARE(ReadJournal(&progress, &fault), JournalReading::Read);
      QCOMPARE(progress.runs.size(), size_t(2));
    }
    const QString inode = describe(raw(journal)).section(' ', 0, 1);
    const Ran r = tool({"delete", "--yes"}, raw(journal));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("a running copy of Lexiquant is using the journal"), r.err.constData());
    QCOMPARE(describe(raw(journal)).section(' ', 0, 1), inode);
    if (!writer)
      return;
    // It goes on writing into the journal, not into a file no one can see.
    const int before = int(said.count("committed"));
    while (said.count("committed") < before + 3) {
      QVERIFY(probe.waitForReadyRead(20000));
      said += probe.readAllStandardOutput();
    }
    probe.kill();
    QVERIFY(probe.waitForFinished(10000));
    said += probe.readAllStandardOutput();
    QVERIFY2(!said.contains("notice"), said.constData());
    const QStringList inJournal = Sql(journal).Column("SELECT bank_file FROM runs");
    for (const QByteArray& line : said.split('\n'))
      if (line.startsWith("committed "))
        QVERIFY2(inJournal.contains(QString::fromUtf8(line.mid(10))), line.constData());
  }

  // A copy starting while the tool deletes: either the tool refuses, or the
  // copy's runs go into a new journal; never into the file deleted.
  void deleteRacesAStart() {
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal.sqlite");
    std::mt19937 rng(7);
    int refused = 0, deleted = 0;
    for (int round = 0; round < 60; ++round) {
      if (!QFile::exists(journal))
        QVERIFY(makeJournal(journal, 1));
      Env env("LEXIQUANT_JOURNAL", raw(journal));
      QProcess writer, remover;
      const QStringList writes{"--writer", QString::number(round), "--records", "0", "--questions", "3"};
      // Either first, the other some milliseconds after.
      const bool writerFirst = rng() % 2;
      if (writerFirst) {
        writer.start(probePath(), writes);
        QVERIFY(writer.waitForReadyRead(20000)); // "ready": its journal side not loaded yet
      } else {
        remover.start(LEXIQUANT_JOURNAL_TOOL, {"delete", "--yes"});
      }
      QThread::usleep(rng() % 15000);
      if (writerFirst)
        remover.start(LEXIQUANT_JOURNAL_TOOL, {"delete", "--yes"});
      else
        writer.start(probePath(), writes);
      QVERIFY(remover.waitForFinished(20000));
      const QByteArray err = remover.readAllStandardError();
      if (remover.exitCode() == 1) {
        QVERIFY2(err.contains("a running copy of Lexiquant"), err.constData());
        ++refused;
      } else {
        QCOMPARE(remover.exitCode(), 0);
        ++deleted;
      }
      // The writer goes on after the tool is done, then stops.
      QByteArray said = writer.readAllStandardOutput();
      const int before = int(said.count("committed"));
      while (said.count("committed") < before + 2) {
        QVERIFY(writer.waitForReadyRead(20000));
        said += writer.readAllStandardOutput();
      }
      writer.kill();
      QVERIFY(writer.waitForFinished(10000));
      said += writer.readAllStandardOutput();
      QVERIFY2(!said.contains("notice"), said.constData());
      QVERIFY(QFile::exists(journal));
      const QStringList inJournal = Sql(journal).Column("SELECT bank_file FROM runs");
      for (const QByteArray& line : said.split('\n'))
        if (line.startsWith("committed "))
          QVERIFY2(inJournal.contains(QString::fromUtf8(line.mid(10))), line.constData());
    }
    qInfo("%d deletes refused, %d done", refused, deleted);
  }

  // A name that is not UTF-8 names a file Qt cannot open by that name: the
  // tool and the program refuse it rather than use the file whose name Qt
  // made of it (here a journal too).
  void latin1Names_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("where") << "where";
    QTest::newRow("export") << "export";
    QTest::newRow("delete") << "delete";
    QTest::newRow("a run recorded") << "record";
    QTest::newRow("a run recorded in a home whose name is Latin-1") << "home";
  }
  void latin1Names() {
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QByteArray latin1 = raw(dir.path()) + "/caf\xe9.sqlite";
    const QByteArray home = raw(dir.path()) + "/M\xfcller";
    // Qt cannot remove what it cannot name.
    const std::unique_ptr<void, std::function<void(void*)>> removal(&dir, [&](void*) {
      ::unlink(latin1.constData());
      ::rmdir(home.constData());
    });
    const QString decoy = dir.path() + QString::fromUtf8("/caf\xef\xbf\xbd.sqlite"); // Qt's reading of it
    QCOMPARE(QFile::decodeName(latin1), decoy);
    QVERIFY(makeJournal(dir.filePath("made.sqlite")));
    QVERIFY(::rename(raw(dir.filePath("made.sqlite")).constData(), latin1.constData()) == 0);
    QVERIFY(makeJournal(decoy));
    QVERIFY(mkdir(home.constData(), 0755) == 0);
    const QMap<QString, QString> before = snapshot(dir.path());
    QByteArray err;
    if (what == "record" || what == "home") {
      Env journal("LEXIQUANT_JOURNAL", what == "home" ? QByteArray() : latin1);
      Env data("XDG_DATA_HOME", QByteArray());
      Env env("HOME", home);
      QProcess p;
      p.start(probePath(), {"--records", "1"});
      QVERIFY(p.waitForFinished(20000));
      QCOMPARE(p.exitCode(), 0);
      const QString said = QString::fromUtf8(p.readAllStandardOutput());
      QVERIFY2(said.contains("recorded 0 0"), qPrintable(said));
      QVERIFY2(said.contains(QRegularExpression(QString("notice: .*its name in %1 is not valid UTF-8")
                                                    .arg(what == "home" ? "HOME" : "LEXIQUANT_JOURNAL"))),
               qPrintable(said));
    } else {
      const Ran r = tool(what == "where" ? QStringList{"where"}
                         : what == "export" ? QStringList{"export", "runs"}
                                            : QStringList{"delete", "--yes"},
                         latin1);
      QCOMPARE(r.code, 1);
      QVERIFY2(r.out.isEmpty(), r.out.constData());
      QVERIFY2(r.err.contains("is not valid UTF-8"), r.err.constData());
    }
    QCOMPARE(snapshot(dir.path()), before);
    QVERIFY(snapshot(QFile::decodeName(home)).isEmpty());
  }

private:
  // Runs and answers whose texts begin with every character a spreadsheet
  // reads as the start of a formula; one figure negative, one column of
  // figures holding text (as another tool could leave them).
  static bool MakeHostileJournal(const QString& path) {
    JournalAnswer a;
    a.position = 1;
    a.bankKey = "-7";
    a.question = "=HYPERLINK(\"http://example.invalid\",\"w\")";
    a.choices = {"=cmd|' /C calc'!A1", "+1+1", "-1+1", "\t=1+1", "\r=1+1"};
    a.given = "A";
    a.givenText = a.choices[0];
    a.rightAnswer = "@SUM(1+1)";
    a.phase = "main";
    JournalAnswer b = a;
    b.position = 2;
    b.question = "plain";
    b.right = true;
    b.errorType = "-2+3";
    {
      Env env("LEXIQUANT_JOURNAL", raw(path));
      if (!RecordRun(run("@SUM(1+1)", {a, b})))
        return false;
      CloseJournal();
    }
    Sql sql(path);
    return sql.Exec("UPDATE runs SET percent = -5, correct = '=2+3'") && sql.Exec("PRAGMA journal_mode = DELETE");
  }
};

QTEST_GUILESS_MAIN(TestJournalTool)
#include "tst_journaltool.moc"
