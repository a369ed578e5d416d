#pragma once
// What the journal's tests share: runs to record, the journal read with a
// connection of the test's own, the probe (the program's journal side in a
// process of its own, tests/services/journalprobe.cpp), and files spoilt in
// the ways a learner's disk spoils them.
#include "services/Journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <initializer_list>
#include <random>

namespace journaltest {

using namespace lq;

inline JournalRun grammarRun() {
  JournalRun run;
  run.started = QDateTime(QDate(2026, 1, 5), QTime(8, 30, 0, 125), Qt::UTC);
  run.ended = run.started.addSecs(57);
  run.section = "grammar";
  run.exam = "TOEFL";
  run.questionCount = 3;
  run.secondsPerQuestion = 20;
  run.ending = "time-out";
  run.correct = 1;
  run.incorrect = 2;
  run.percent = 33;
  run.bankFile = "TESTFILE.dbf";
  run.bankSha256 = QString(64, 'b');
  run.answers = {
      {1, "40", "The \"data\" is, 'quite' new;\nsaid she.", {}, "Incorrect", "", "Incorrect", true, "main", "Agreement"},
      {2, "41", "Café au lait — naïve résumé.", {}, "Uncertain", "", "Correct", false, "uncertain", ""},
      {3, "42", "Nobody answered this one.", {}, "", "", "Incorrect", false, "", "Word order"},
  };
  return run;
}

inline JournalRun antonymRun() {
  JournalRun run;
  run.started = QDateTime(QDate(2026, 2, 1), QTime(19, 0, 1), Qt::UTC);
  run.ended = run.started.addSecs(31);
  run.section = "antonyms";
  run.questionCount = 2;
  run.secondsPerQuestion = 15;
  run.ending = "finished";
  run.correct = 1;
  run.incorrect = 1;
  run.percent = 50;
  run.bankFile = "Ant.dbf";
  run.bankSha256 = QString(64, 'c');
  run.answers = {
      {1, "3", "ancient", {"modern", "old", "antique", "aged", "worn"}, "A", "modern", "modern", true, "change", ""},
      {2, "9", "brave", {"bold", "fearful", "daring", "heroic", "valiant"}, "Uncertain", "", "fearful", false,
       "uncertain", ""},
  };
  return run;
}

inline QByteArray bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A connection of the test's own, closed and removed when it goes.
class Sql {
public:
  explicit Sql(const QString& path) : name_(QStringLiteral("check-%1").arg(++serial_)) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
    ok_ = db.open();
  }
  ~Sql() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  bool Ok() const { return ok_; }
  const QString& Name() const { return name_; }
  bool Exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(sql)) {
      qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
      return false;
    }
    return true;
  }
  // Every row of `sql`, each field as text.
  QList<QStringList> Rows(const QString& sql) {
    QList<QStringList> out;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(sql)) {
      out << QStringList{"error: " + q.lastError().text()};
      return out;
    }
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < q.record().count(); ++i)
        row << q.value(i).toString();
      out << row;
    }
    return out;
  }
  QString One(const QString& sql) {
    const QList<QStringList> rows = Rows(sql);
    return rows.isEmpty() || rows[0].isEmpty() ? QString() : rows[0][0];
  }
  // The first field of every row of `sql`.
  QStringList Column(const QString& sql) {
    QStringList out;
    for (const QStringList& row : Rows(sql))
      out << (row.isEmpty() ? QString() : row[0]);
    return out;
  }

private:
  static inline int serial_ = 0;
  QString name_;
  bool ok_ = false;
};

// Sets (or, with a null value, unsets) an environment variable for one scope.
class Env {
public:
  Env(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
    old_ = qgetenv(name);
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~Env() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

struct Probe {
  QStringList lines;
  int exitCode = -1;
  QStringList Notices() const { return lines.filter(QRegularExpression("^notice: ")); }
  QString Value(const QString& key) const {
    for (const QString& l : lines)
      if (l.startsWith(key + ' '))
        return l.mid(key.size() + 1);
    return {};
  }
};

inline QString probePath() { return QCoreApplication::applicationDirPath() + "/journalprobe"; }

inline Probe runProbe(const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(probePath(), args);
  Probe out;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    out.lines << "timed out";
    return out;
  }
  out.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  out.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  return out;
}

inline QProcessEnvironment envWith(const QString& journal) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LEXIQUANT_JOURNAL", journal);
  return env;
}

// A journal of a few runs, written by the program itself.
inline bool makeJournal(const QString& path, int runs = 3) {
  Env env("LEXIQUANT_JOURNAL", QFile::encodeName(path));
  for (int i = 0; i < runs; ++i)
    if (!RecordRun(i % 2 ? antonymRun() : grammarRun()))
      return false;
  CloseJournal();
  return true;
}

// Puts at `path` a file that is no journal of ours, or one that is damaged:
// what a learner's disk, another program or a wrong LEXIQUANT_JOURNAL gives.
// False when this machine cannot make it (a device needs root).
inline bool spoil(const QString& kind, const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  auto foreign = [&](const QString& version, std::initializer_list<const char*> sql) {
    QFile::remove(path);
    Sql other(path);
    for (const char* statement : sql)
      if (!other.Exec(statement))
        return false;
    return other.Exec("PRAGMA user_version = " + version);
  };
  if (kind == "corrupt") { // a page of the runs' table overwritten, as by a bad copy
    QByteArray b = bytes(path);
    std::mt19937 rng(7);
    for (int i = 4096; i < 8192; ++i)
      b[i] = char(rng());
    return writeBytes(path, b);
  }
  if (kind == "text")
    return writeBytes(path, "My notes for the exam\nremember: affect / effect\n");
  if (kind == "foreign")
    return foreign("0", {"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('mine')"});
  if (kind == "foreign1") // a version of ours, tables of its own
    return foreign("1", {"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('mine')"});
  if (kind == "foreign3") // our tables' names, other columns
    return foreign("3", {"CREATE TABLE runs (id INTEGER PRIMARY KEY, title TEXT)",
                         "CREATE TABLE answers (run INTEGER, body TEXT)", "CREATE TABLE items (name TEXT)",
                         "CREATE TABLE tests (id INTEGER)", "INSERT INTO runs VALUES (1, 'mine')"});
  if (kind == "negative")
    return foreign("-1", {"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('mine')"});
  if (kind == "short") { // ours, with a column gone
    Sql sql(path);
    return sql.Exec("ALTER TABLE items DROP COLUMN last_missed");
  }
  if (kind == "newer") {
    Sql later(path);
    return later.Exec("PRAGMA user_version = 99");
  }
  if (kind == "device") { // what /dev/null is
    QFile::remove(path);
    return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  }
  if (kind == "fifo") {
    QFile::remove(path);
    return ::mkfifo(name.constData(), 0666) == 0;
  }
  if (kind == "folder") {
    QFile::remove(path);
    return QDir().mkdir(path);
  }
  return false;
}

// What is in `dir`, hidden files too.
inline QStringList listing(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace journaltest
