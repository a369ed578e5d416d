// lexiquant-journal: shows where the journal is, exports it as CSV and
// deletes it.
#include "services/CsvWriter.h"
#include "services/Journal.h"
#include "services/journal/JournalDb.h"
#include "services/journal/Lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

namespace {

const char* kUsage =
    "Usage: lexiquant-journal COMMAND\n"
    "The journal keeps every run of Lexiquant that reached its results.\n"
    "\n"
    "Commands:\n"
    "  where                    print the journal's file\n"
    "  export runs [FILE.csv]   write the runs as CSV (to standard output\n"
    "                           without FILE.csv, or with -); the file is\n"
    "                           replaced whole once the export is done, and\n"
    "                           never when it fails\n"
    "  export answers [FILE.csv]\n"
    "                           write every question and answer as CSV\n"
    "  delete --yes             delete the journal and every run in it (not\n"
    "                           while a copy of Lexiquant has it open)\n"
    "  --version                print the version\n"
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

// A name in a folder, the folder known by its identity: the same place
// however it is reached, by links or relative paths, whether the file
// exists yet or not.
struct Place {
  dev_t dev;
  ino_t ino;
  QString name;
  bool operator==(const Place&) const = default;
};

std::optional<Place> placeOf(const QString& path) {
  const QFileInfo info(path);
  struct stat folder;
  if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0)
    return std::nullopt;
  return Place{folder.st_dev, folder.st_ino, info.fileName()};
}

// What a name leads to once its links are followed, as QSaveFile follows them.
QString linkTarget(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
    info.setFile(info.symLinkTarget());
  return info.filePath();
}

// The journal and what SQLite keeps beside it, by place and by identity.
class JournalFiles {
public:
  explicit JournalFiles(const QString& journal) {
    for (const QString& j : {journal, linkTarget(journal)})
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString name = j + QLatin1String(suffix);
        if (const auto p = placeOf(name))
          places_.push_back(*p);
        struct stat st;
        if (::stat(QFile::encodeName(name).constData(), &st) == 0)
          ids_.push_back({st.st_dev, st.st_ino});
      }
  }
  bool Is(const struct stat& st) const {
    for (const auto& [dev, ino] : ids_)
      if (st.st_dev == dev && st.st_ino == ino)
        return true;
    return false;
  }
  bool At(const QString& name) const {
    const auto p = placeOf(name);
    return p && std::find(places_.begin(), places_.end(), *p) != places_.end();
  }

private:
  std::vector<Place> places_;
  std::vector<std::pair<dev_t, ino_t>> ids_;
};

// Where the CSV goes: standard output, or a file replaced whole once it is
// written, never one of the journal's and never a pipe or a device (which
// QSaveFile would replace by a plain file). A file that is standard output
// itself, as /dev/stdout, is standard output.
struct Target {
  bool standardOutput = true;
  QString file;
};

std::optional<Target> targetFor(const QString& file, const JournalFiles& journal, QString* fault) {
  const QString kept = QStringLiteral("is the journal, or a file SQLite keeps beside it; nothing was written");
  struct stat out;
  const bool haveOut = ::fstat(STDOUT_FILENO, &out) == 0;
  if (file.isEmpty() || file == QLatin1String("-")) {
    if (haveOut && journal.Is(out)) {
      *fault = QStringLiteral("standard output ") + kept;
      return std::nullopt;
    }
    return Target{};
  }
  // The kernel follows the links here, /dev/stdout's too.
  struct stat st;
  const bool exists = ::stat(QFile::encodeName(file).constData(), &st) == 0;
  if (exists && haveOut && st.st_dev == out.st_dev && st.st_ino == out.st_ino && !journal.Is(out))
    return Target{};
  if (journal.At(file) || journal.At(linkTarget(file)) || (exists && journal.Is(st))) {
    *fault = QStringLiteral("%1 %2").arg(file, kept);
    return std::nullopt;
  }
  if (exists && S_ISDIR(st.st_mode)) {
    *fault = QStringLiteral("%1 is a folder").arg(file);
    return std::nullopt;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    *fault = QStringLiteral("%1 is not a regular file (a pipe or a device); leave FILE out, or give -, "
                            "to write to standard output")
                 .arg(file);
    return std::nullopt;
  }
  return Target{false, file};
}

// A figure SQLite holds as a number is written as one; everything else,
// whatever its column, is text.
lq::CsvCell kindOf(const QVariant& v) {
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double: return lq::CsvCell::Number;
  default: return lq::CsvCell::Text;
  }
}

// Every column of the table as the journal's version has them. The journal
// is read before the target is opened, and a file is replaced only when
// the whole export has gone well.
int exportTable(const QString& path, const QString& table, const QString& order, const Target& target) {
  const QString name = QStringLiteral("export");
  int status = 0;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(lq::journaldb::kBusyMilliseconds));
    if (!db.isValid() || !db.open())
      return fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(db.lastError())));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
      return fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(q.lastError())));
    const int version = q.value(0).toInt();
    if (version < 1 || version > lq::journaldb::kVersion)
      return fail(QStringLiteral("%1: not a journal of this version of Lexiquant").arg(path));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order)))
      return fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(q.lastError())));

    QFile standardOutput;
    QSaveFile file(target.file);
    QIODevice* out = &standardOutput;
    if (target.standardOutput) {
      if (!standardOutput.open(stdout, QIODevice::WriteOnly))
        return fail(QStringLiteral("the standard output cannot be written"));
    } else {
      out = &file;
      if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(target.file, file.errorString()));
    }
    QTextStream ts(out);
    ts.setEncoding(QStringConverter::Utf8);
    const QSqlRecord columns = q.record();
    QStringList line;
    for (int i = 0; i < columns.count(); ++i)
      line << columns.fieldName(i);
    ts << lq::CsvLine(line) << '\n';
    std::vector<lq::CsvCell> kinds(size_t(columns.count()));
    while (q.next()) {
      line.clear();
      for (int i = 0; i < columns.count(); ++i) {
        const QVariant v = q.value(i);
        kinds[size_t(i)] = kindOf(v);
        line << v.toString();
      }
      ts << lq::CsvLine(line, kinds) << '\n';
    }
    if (q.lastError().isValid())
      status = fail(QStringLiteral("%1: %2").arg(path, lq::journaldb::PlainFault(q.lastError())));
    ts.flush();
    if (ts.status() != QTextStream::Ok)
      status = fail(QStringLiteral("the CSV could not be written"));
    if (status == 0 && !target.standardOutput && !file.commit())
      status = fail(QStringLiteral("%1: %2").arg(target.file, file.errorString()));
  } // without its commit the file is as it was
  QSqlDatabase::removeDatabase(name);
  return status;
}

// Why the file under `fd` is not a journal of Lexiquant, or empty when it
// is one or holds nothing at all. Only the file as it lies is read: nothing
// beside it is made or read, as a plain read of a database would.
QString notAJournal(const QString& path, int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  if (st.st_size == 0)
    return {};
  unsigned char header[100];
  if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header) ||
      std::memcmp(header, "SQLite format 3", 16) != 0)
    return QStringLiteral("it is not a journal (not an SQLite database)");
  // PRAGMA user_version, as the file's header keeps it: the program's first
  // write makes the tables and the version at once, so a file of its own
  // never holds version 0 (another program's tables may lie in its log).
  const qint32 version = qint32(quint32(header[60]) << 24 | quint32(header[61]) << 16 | quint32(header[62]) << 8 |
                                quint32(header[63]));
  if (version == 0)
    return QStringLiteral("it is another program's database");
  if (version > lq::journaldb::kVersion)
    return QStringLiteral("it was made by a newer version of Lexiquant");
  if (version < 0)
    return QStringLiteral("it is not a journal of Lexiquant");
  QStringList tables;
  QString fault;
  const QString name = QStringLiteral("delete");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QStringLiteral("immutable=1"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    QSqlQuery q(db);
    if (!db.open())
      fault = lq::journaldb::PlainFault(db.lastError());
    else if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
      fault = lq::journaldb::PlainFault(q.lastError());
    while (fault.isEmpty() && q.next())
      tables << q.value(0).toString();
  }
  QSqlDatabase::removeDatabase(name);
  if (!fault.isEmpty())
    return fault;
  // The tables each version has, from its first on.
  const char* const kTables[][2] = {{"runs", "answers"}, {"tests", nullptr}, {"items", nullptr}, {nullptr, nullptr}};
  static_assert(std::size(kTables) == size_t(lq::journaldb::kVersion), "each version's new tables");
  for (int v = 0; v < version; ++v)
    for (const char* t : kTables[v])
      if (t && !tables.contains(QLatin1String(t)))
        return QStringLiteral("it is another program's database");
  return {};
}

int deleteJournal(const QString& path) {
  // Through a link, the file it names: SQLite keeps its log beside that.
  const QFileInfo info(path);
  const QString file = info.exists() ? info.canonicalFilePath() : path;
  const char* const kBeside[] = {"-wal", "-shm", "-journal"};
  if (!info.exists()) {
    // What a copy of the program left without the journal itself.
    int removed = 0;
    for (const char* suffix : kBeside) {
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
  const QString nothing = QStringLiteral("; nothing was deleted");
  lq::journaldb::FileLock lock;
  switch (lock.Exclude(file)) {
  case lq::journaldb::FileLock::Result::Locked: break;
  case lq::journaldb::FileLock::Result::Busy:
    return fail(QStringLiteral("a running copy of Lexiquant is using the journal %1: end it first").arg(path) + nothing);
  case lq::journaldb::FileLock::Result::NotAFile:
    return fail(QStringLiteral("%1 is not a regular file").arg(path) + nothing);
  case lq::journaldb::FileLock::Result::Unopenable:
    return fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))) + nothing);
  }
  const QString why = notAJournal(file, lock.Descriptor());
  if (!why.isEmpty())
    return fail(QStringLiteral("%1: %2").arg(path, why) + nothing);
  // The lock is held throughout: no copy of the program can open it meanwhile.
  QFile journal(file);
  if (!journal.remove())
    return fail(QStringLiteral("%1: %2").arg(file, journal.errorString()) + nothing);
  for (const char* suffix : kBeside) {
    QFile f(file + QLatin1String(suffix));
    if (f.exists() && !f.remove())
      return fail(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
  }
  std::printf("deleted %s\n", qPrintable(file));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))
    return args.isEmpty() ? usage() : (std::fputs(kUsage, stdout), 0);
  if (args.contains(QLatin1String("--version")))
    return std::fputs("lexiquant-journal " LEXIQUANT_VERSION "\n", stdout), 0;
  QString nameFault;
  const QString path = lq::JournalPath(&nameFault);
  const QString command = args[0];
  const bool known = (command == QLatin1String("where") && args.size() == 1) ||
                     (command == QLatin1String("export") && (args.size() == 2 || args.size() == 3)) ||
                     (command == QLatin1String("delete") && args.size() <= 2);
  if (!known)
    return usage();
  if (path.isEmpty())
    return fail(QStringLiteral("the journal is off (LEXIQUANT_JOURNAL=off)"));
  if (!nameFault.isEmpty())
    return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), nameFault));

  if (command == QLatin1String("where")) {
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
  }

  if (command == QLatin1String("export")) {
    const QString what = args[1];
    if (what != QLatin1String("runs") && what != QLatin1String("answers"))
      return usage();
    QString fault;
    const std::optional<Target> target = targetFor(args.value(2), JournalFiles(path), &fault);
    if (!target)
      return fail(fault);
    if (!QFileInfo(path).isFile())
      return fail(QStringLiteral("%1: no journal yet: no run has reached its results").arg(path));
    return what == QLatin1String("runs") ? exportTable(path, what, QStringLiteral("id"), *target)
                                         : exportTable(path, what, QStringLiteral("run, position"), *target);
  }

  if (args.size() == 1 || args[1] != QLatin1String("--yes")) {
    std::fprintf(stderr,
                 "lexiquant-journal: this deletes %s and every run in it; "
                 "'lexiquant-journal delete --yes' does it\n",
                 qPrintable(path));
    return 2;
  }
  return deleteJournal(path);
}
