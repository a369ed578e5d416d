// lexiquant-journal: shows where the journal is, exports it as CSV and
// deletes it.
#include "services/Journal.h"
#include "services/journal/JournalDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <cstdio>

namespace {

const char* kUsage =
    "Usage: lexiquant-journal COMMAND\n"
    "The journal keeps every run of Lexiquant that reached its results.\n"
    "\n"
    "Commands:\n"
    "  where                    print the journal's file\n"
    "  export runs [FILE.csv]   write the runs as CSV (to standard output\n"
    "                           without FILE.csv)\n"
    "  export answers [FILE.csv]\n"
    "                           write every question and answer as CSV\n"
    "  delete --yes             delete the journal and every run in it\n"
    "\n"
    "LEXIQUANT_JOURNAL names another file, or \"off\".\n"
    "Exit status: 0 success, 1 a fault with the journal, 2 a usage error.\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int fail(const QString& message) {
  std::fprintf(stderr, "lexiquant-journal: %s\n", qPrintable(message));
  return 1;
}

QString csvField(const QString& s) {
  if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
      !s.contains(QLatin1Char('\r')))
    return s;
  QString quoted = s;
  // Inner quotes are doubled before the outer pair goes on; the other way round would double the
  // outer ones too. The text a "b" becomes "a ""b""".
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Every column of the table as the journal's version has them.
int exportTable(const QString& path, const QString& table, const QString& order, QFile* out) {
  const QString name = QStringLiteral("export");
  int status = 0;
  {
    // The enclosing block ends the lives of `db` and `q` before removeDatabase runs, as Qt
    // requires that nothing still uses the connection then.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // Read-only, so an export can neither create a database nor alter its rows; the timeout lets
    // it wait while a running copy of the program holds a lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(lq::journaldb::kBusyMilliseconds));
    if (!db.isValid() || !db.open())
      return fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(db.lastError())));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
      return fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(q.lastError())));
    const int version = q.value(0).toInt();
    // SQLite reports 0 for a database whose version was never set, so such a file stops here, as
    // does one with a version above kVersion.
    if (version < 1 || version > lq::journaldb::kVersion)
      return fail(QStringLiteral("%1: not a journal of this version of Lexiquant").arg(path));
    // Table and column names can't be bound as parameters, so they go into the text. main passes
    // only "runs" or "answers", compared beforehand, and fixed sort orders.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order)))
      return fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(q.lastError())));
    QTextStream ts(out);
    ts.setEncoding(QStringConverter::Utf8);
    // Taken from the query, not from a row, so an empty table still gets its header line.
    const QSqlRecord columns = q.record();
    QStringList line;
    for (int i = 0; i < columns.count(); ++i)
      line << csvField(columns.fieldName(i));
    ts << line.join(QLatin1Char(',')) << '\n';
    while (q.next()) {
      line.clear();
      for (int i = 0; i < columns.count(); ++i)
        line << csvField(q.value(i).toString());
      ts << line.join(QLatin1Char(',')) << '\n';
    }
    // next() returns false both at the end and on an error; the last error tells them apart. The
    // status is kept instead of returned at once, so that the rows already read are still flushed.
    if (q.lastError().isValid())
      status = fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(q.lastError())));
    // QTextStream buffers, so a write failure may show in its status only after the flush.
    ts.flush();
    if (ts.status() != QTextStream::Ok)
      status = fail(QStringLiteral("the CSV could not be written"));
  }
  QSqlDatabase::removeDatabase(name);
  return status;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  // No arguments at all is a usage error with status 2; help that was asked for goes to standard
  // output, and the comma operator yields 0.
  if (args.isEmpty() || args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))
    return args.isEmpty() ? usage() : (std::fputs(kUsage, stdout), 0);
  // Empty when the journal is switched off, which each command tests before it uses the path.
  const QString path = lq::JournalPath();
  const QString command = args[0];

  if (command == QLatin1String("where") && args.size() == 1) {
    if (path.isEmpty())
      return fail(QStringLiteral("the journal is off (LEXIQUANT_JOURNAL=off)"));
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
  }

  if (command == QLatin1String("export") && (args.size() == 2 || args.size() == 3)) {
    const QString what = args[1];
    if (what != QLatin1String("runs") && what != QLatin1String("answers"))
      return usage();
    if (path.isEmpty())
      return fail(QStringLiteral("the journal is off (LEXIQUANT_JOURNAL=off)"));
    // Comes before the output is opened, since opening truncates: with no journal, an existing
    // FILE.csv is left as it is.
    if (!QFileInfo(path).isFile())
      return fail(QStringLiteral("%1: no journal yet: no run has reached its results").arg(path));
    QFile out;
    if (args.size() == 3) {
      out.setFileName(args[2]);
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("%1: %2").arg(args[2], out.errorString()));
    } else if (!out.open(stdout, QIODevice::WriteOnly)) {
      return fail(QStringLiteral("the standard output cannot be written"));
    }
    return what == QLatin1String("runs") ? exportTable(path, what, QStringLiteral("id"), &out)
                                         : exportTable(path, what, QStringLiteral("run, position"), &out);
  }

  if (command == QLatin1String("delete") && args.size() <= 2) {
    if (path.isEmpty())
      return fail(QStringLiteral("the journal is off (LEXIQUANT_JOURNAL=off)"));
    // Anything but --yes, or nothing at all, deletes nothing: the message names the file and the
    // status is 2.
    if (args.size() == 1 || args[1] != QLatin1String("--yes")) {
      std::fprintf(stderr,
                   "lexiquant-journal: this deletes %s and every run in it; "
                   "'lexiquant-journal delete --yes' does it\n",
                   qPrintable(path));
      return 2;
    }
    // The file and what SQLite keeps beside it while a copy of the program writes.
    int removed = 0;
    // The database comes first: if it can't be removed, the loop stops with its companion files
    // still in place. Names that don't exist are skipped, since which of them are there depends on
    // SQLite's journal mode and on whether it is in use.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      QFile f(path + QLatin1String(suffix));
      if (!f.exists())
        continue;
      if (!f.remove())
        return fail(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
      ++removed;
    }
    std::printf(removed ? "deleted %s\n" : "no journal at %s\n", qPrintable(path));
    return 0;
  }
  // Reached by an unknown command and by a known one with a wrong number of arguments.
  return usage();
}
