#include "services/journal/JournalDb.h"
#include "services/journal/Lock.h"
#include "services/journal/Schema.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <QThread>
#include <QVariant>

#include <QCoreApplication>

#include <array>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <memory>
#include <vector>

namespace lq::journaldb {

namespace {

// SQLite's primary result codes that a learner's machine can give.
enum : int {
  kError = 1, kPerm = 3, kBusy = 5, kLocked = 6, kNoMem = 7, kReadOnly = 8, kIoErr = 10,
  kCorrupt = 11, kFull = 13, kCantOpen = 14, kNotADb = 26,
};

// Qt binds a null text as NULL; the columns hold empty texts instead.
QVariant text(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

QString timeText(const QDateTime& t) {
  return t.isValid() ? t.toUTC().toString(Qt::ISODateWithMs) : QString(QLatin1String(""));
}

// The journal's own times, "2024-05-01T12:34:56.789Z", read without Qt's
// general parser: the progress screen reads ten thousand of them at once.
QDateTime readTime(const QString& s) {
  if (s.isEmpty())
    return {};
  auto num = [&s](int at, int n, bool* ok) {
    int v = 0;
    for (int i = at; i < at + n; ++i) {
      const QChar c = s[i];
      if (!c.isDigit()) {
        *ok = false;
        return 0;
      }
      v = v * 10 + c.digitValue();
    }
    return v;
  };
  if (s.size() == 24 && s[4] == '-' && s[7] == '-' && s[10] == 'T' && s[13] == ':' && s[16] == ':' && s[19] == '.' &&
      s[23] == 'Z') {
    bool ok = true;
    const QDate date(num(0, 4, &ok), num(5, 2, &ok), num(8, 2, &ok));
    const int ms = ((num(11, 2, &ok) * 60 + num(14, 2, &ok)) * 60 + num(17, 2, &ok)) * 1000 + num(20, 3, &ok);
    if (ok && date.isValid())
      return QDateTime::fromMSecsSinceEpoch((date.toJulianDay() - 2440588) * qint64(86400000) + ms, Qt::UTC);
  }
  QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
  return t.isValid() ? t.toUTC() : t;
}

// The log goes back into the file on a thread of its own once it has grown:
// with SQLite's own checkpoints the write that crossed the mark would wait
// for the disk's syncs, tens of milliseconds on a busy machine.
class LogFolder {
public:
  ~LogFolder() { Join(); }
  void Start(const QString& path) {
    if (running_)
      return;
    Join();
    running_ = true;
    try {
      worker_ = std::thread([this, path] {
        Fold(path);
        running_ = false;
      });
    } catch (const std::system_error&) {
      Fold(path); // no thread to spare
      running_ = false;
    }
  }
  void Join() {
    if (worker_.joinable())
      worker_.join();
  }

private:
  static void Fold(const QString& path) {
    const QString name = QStringLiteral("lexiquant-journal-fold");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(path);
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
      if (db.open())
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
  }
  std::thread worker_;
  std::atomic<bool> running_{false};
};

// Tests: with LEXIQUANT_JOURNAL_TEST_PAUSE naming a folder, the check of a
// new file waits between its reads, so that a test can make the journal
// meanwhile: it puts "paused" in the folder and goes on once "go" is there.
void PauseForTesting() {
  const QString folder = qEnvironmentVariable("LEXIQUANT_JOURNAL_TEST_PAUSE");
  if (folder.isEmpty())
    return;
  QFile(folder + QStringLiteral("/paused")).open(QIODevice::WriteOnly);
  const QDeadlineTimer deadline(60000);
  while (!QFileInfo::exists(folder + QStringLiteral("/go")) && !deadline.hasExpired())
    QThread::msleep(5);
}

// About a thousand pages, SQLite's own mark.
constexpr qint64 kLogBytes = 4 * 1024 * 1024;

// The journal stays open from the first run recorded to the program's end,
// so a run's write is one transaction and nothing more.
class Connection {
public:
  Connection() : name_(QStringLiteral("lexiquant-journal-%1").arg(++serial_)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  }
  ~Connection() {
    folder_.Join();
    q_ = QSqlQuery();
    // The last connection folds the log into the file and removes it: at
    // rest the journal is one file.
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    lock_.Release(); // only once SQLite has let the file go: see Lock.h
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const QString& Path() const { return path_; }
  void Settle() { folder_.Join(); }

  // The file is opened as the process may use it: one it may not write is
  // read only for My Progress (`reading`), and nothing is made beside it.
  bool Open(const QString& path, bool reading, QString* fault) {
    fault_ = fault;
    path_ = path;
    if (!db_.isValid())
      return Fail(QLatin1String(journalfault::kNoDriver));
    // SQLite would read a device or a FIFO, and make its own files beside it.
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
      return Fail(QLatin1String(file.isDir() ? journalfault::kFolder : journalfault::kNotAFile));
    QString name = path;
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds);
    if (file.exists() && !(file.isWritable() && QFileInfo(file.absolutePath()).isWritable())) {
      if (!reading)
        return Fail(QLatin1String(journalfault::kReadOnly));
      readOnly_ = true;
      options += QStringLiteral(";QSQLITE_OPEN_READONLY");
      const QFileInfo log(path + QStringLiteral("-wal"));
      if (!InWalMode(path) || log.size() > 0) {
        // A log needs its index to be read, and the index is made beside it.
        if (log.size() > 0 && !QFileInfo::exists(path + QStringLiteral("-shm")) &&
            !QFileInfo(file.absolutePath()).isWritable())
          return Fail(QStringLiteral("the log beside it cannot be read, as its folder is read-only"));
      } else {
        // No log: the file is the whole journal. Read as it stands, SQLite
        // makes no log and no index for it; nobody can write it meanwhile.
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        name = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) +
               QStringLiteral("?immutable=1");
      }
    }
    // Held while the file is open: the journal tool sees a running copy by it.
    if (lock_.Share(path, kBusyMilliseconds) == FileLock::Result::Busy)
      return Fail(QLatin1String(journalfault::kLocked));
    db_.setDatabaseName(name);
    db_.setConnectOptions(options);
    if (!db_.open())
      return FailSql(db_.lastError());
    q_ = QSqlQuery(db_);
    // Reads only, until the transaction: a file that is not a journal of
    // ours is never written.
    if (!Exec("PRAGMA foreign_keys = ON") || !Exec("PRAGMA cell_size_check = ON") || !Exec("BEGIN"))
      return false;
    // The version and the tables in one snapshot: another copy of the
    // program may be making the journal meanwhile.
    int version = 0;
    QString mode;
    if (!EndRead(CheckVersion(&version) && Value("PRAGMA journal_mode", &mode)))
      return false;
    wal_ = mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    if (readOnly_)
      return true;
    if (!Exec("PRAGMA wal_autocheckpoint = 0"))
      return false;
    // Without the write-ahead log (a new file, or one an older tool wrote)
    // the one transaction is synced in full; the log is switched on after it.
    return Exec(wal_ ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
  }
  bool ReadOnly() const { return readOnly_; }

  bool Write(const JournalRun& run, QString* fault) {
    fault_ = fault;
    if (!Exec("BEGIN IMMEDIATE"))
      return false;
    // Another copy of the program may have made or migrated the file meanwhile.
    int version = 0;
    const bool written = CheckVersion(&version) && Migrate(version) && Insert(run) && Exec("COMMIT");
    if (!written) {
      q_.finish();
      QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
      return false;
    }
    if (!wal_) { // the run is in; a failure here costs nothing
      wal_ = QSqlQuery(db_).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
      QSqlQuery(db_).exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    if (QFileInfo(path_ + QStringLiteral("-wal")).size() > kLogBytes)
      folder_.Start(path_);
    return true;
  }

private:
  bool Fail(const QString& fault) {
    *fault_ = fault;
    return false;
  }
  bool FailSql(const QSqlError& e) {
    QString words = PlainFault(e);
    // SQLite reports a disk that filled up as an input/output fault when
    // the shared memory beside the file could not grow.
    const int code = e.nativeErrorCode().toInt() & 0xff;
    if (code == kIoErr || code == kFull) {
      const QStorageInfo disk(QFileInfo(path_).absolutePath());
      if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024)
        words = QLatin1String(journalfault::kFull);
    }
    return Fail(words);
  }
  bool Exec(const char* sql) {
    if (q_.exec(QString::fromLatin1(sql))) {
      q_.finish();
      return true;
    }
    return FailSql(q_.lastError());
  }
  template <class T>
  bool Value(const char* sql, T* out) {
    if (!q_.exec(QString::fromLatin1(sql)))
      return FailSql(q_.lastError());
    if (!q_.next())
      return q_.lastError().isValid() ? FailSql(q_.lastError()) : Fail(QStringLiteral("the file gave no answer"));
    *out = q_.value(0).value<T>();
    q_.finish();
    return true;
  }
  // Whether the file is a journal of ours, and of which version (0: a new,
  // empty file). Inside a transaction: its reads are one snapshot.
  bool CheckVersion(int* version) {
    if (!Value("PRAGMA user_version", version))
      return false;
    if (*version > kVersion)
      return Fail(QLatin1String(journalfault::kNewer));
    if (*version == 0) {
      PauseForTesting();
      int objects = 0;
      if (!Value("SELECT count(*) FROM sqlite_master", &objects))
        return false;
      return objects == 0 || Fail(QLatin1String(journalfault::kForeign));
    }
    if (*version < 0)
      return Fail(QLatin1String(journalfault::kForeign));
    // A schema already found whole is the same while its cookie is.
    int cookie = 0;
    if (!Value("PRAGMA schema_version", &cookie))
      return false;
    if (cookie == shapeCookie_ && *version == shapeVersion_)
      return true;
    if (!HasShape(*version))
      return false;
    shapeCookie_ = cookie;
    shapeVersion_ = *version;
    return true;
  }
  // Another program's database may carry a version of ours: the file must
  // have that version's tables, each with its columns.
  bool HasShape(int version) {
    q_.setForwardOnly(true);
    if (!q_.exec(QStringLiteral("SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p"
                                " WHERE m.type = 'table'")))
      return FailSql(q_.lastError());
    Shape file;
    while (q_.next())
      file[q_.value(0).toString()] << q_.value(1).toString();
    if (q_.lastError().isValid())
      return FailSql(q_.lastError());
    q_.finish();
    for (const auto& [table, columns] : ShapeOf(version)) {
      auto it = file.find(table);
      if (it == file.end())
        return Fail(QLatin1String(journalfault::kForeign));
      it->second.sort();
      if (it->second != columns)
        return Fail(QLatin1String(journalfault::kForeign));
    }
    return true;
  }
  // Ends a read transaction; `ok` passes through.
  bool EndRead(bool ok) {
    q_.finish();
    QSqlQuery(db_).exec(QStringLiteral("COMMIT"));
    return ok;
  }
  // Whether the file's header says it keeps a write-ahead log.
  static bool InWalMode(const QString& path) {
    QFile f(path);
    const QByteArray header = f.open(QIODevice::ReadOnly) ? f.read(20) : QByteArray();
    return header.size() == 20 && header.startsWith(QByteArray("SQLite format 3", 16)) &&
           (header[18] == 2 || header[19] == 2);
  }
  bool Migrate(int from) {
    for (int v = from; v < kVersion; ++v)
      for (const char* sql : kSteps[size_t(v)])
        if (!Exec(sql))
          return false;
    if (from == kVersion)
      return true;
    return Exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion).toLatin1().constData());
  }
  // The test a section belongs to, made with its first section; each section
  // carries its end on, and the last one marks it finished.
  bool TestOf(const JournalRun& run, QVariant* id) {
    const JournalTestSection& t = run.test;
    const QString ending = t.number >= t.of ? QStringLiteral("finished") : QStringLiteral("left");
    q_.prepare(QStringLiteral("SELECT id FROM tests WHERE exam = ? AND started = ?"));
    q_.addBindValue(text(run.exam));
    q_.addBindValue(text(timeText(t.testStarted)));
    if (!q_.exec())
      return FailSql(q_.lastError());
    const bool known = q_.next();
    *id = known ? q_.value(0) : QVariant();
    q_.finish();
    if (known) {
      q_.prepare(QStringLiteral("UPDATE tests SET ended = ?, ending = ? WHERE id = ?"));
      q_.addBindValue(text(timeText(run.ended)));
      q_.addBindValue(ending);
      q_.addBindValue(*id);
    } else {
      q_.prepare(QStringLiteral("INSERT INTO tests (exam, started, ended, ending) VALUES (?, ?, ?, ?)"));
      for (const QVariant& v : {text(run.exam), text(timeText(t.testStarted)), text(timeText(run.ended)),
                                QVariant(ending)})
        q_.addBindValue(v);
    }
    if (!q_.exec())
      return FailSql(q_.lastError());
    if (!known)
      *id = q_.lastInsertId();
    q_.finish();
    return true;
  }

  bool Insert(const JournalRun& run) {
    QVariant testId, testSection;
    if (run.test.testStarted.isValid()) {
      if (!TestOf(run, &testId))
        return false;
      testSection = run.test.number;
    }
    q_.prepare(QStringLiteral(
        "INSERT INTO runs (started, ended, section, exam, kind, question_count, seconds_per_question,"
        " ending, correct, incorrect, percent, bank_file, bank_sha256, test_id, test_section, answered,"
        " bank_folder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v :
         {text(timeText(run.started)), text(timeText(run.ended)), text(run.section), text(run.exam),
          text(run.kind), QVariant(run.questionCount), QVariant(run.secondsPerQuestion), text(run.ending),
          QVariant(run.correct), QVariant(run.incorrect), QVariant(run.percent), text(run.bankFile),
          text(run.bankSha256), testId, testSection, QVariant(AnsweredCount(run)), text(run.bankFolder)})
      q_.addBindValue(v);
    if (!q_.exec())
      return FailSql(q_.lastError());
    const QVariant id = q_.lastInsertId();
    q_.finish();
    if (run.answers.empty())
      return true;
    q_.prepare(QStringLiteral(
        "INSERT INTO answers (run, position, bank_key, question, choice_a, choice_b, choice_c, choice_d,"
        " choice_e, given, given_text, right_answer, was_right, phase, error_type)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const JournalAnswer& a : run.answers) {
      int i = 0;
      q_.bindValue(i++, id);
      q_.bindValue(i++, a.position);
      q_.bindValue(i++, text(a.bankKey));
      q_.bindValue(i++, text(a.question));
      for (int c = 0; c < 5; ++c)
        q_.bindValue(i++, text(c < a.choices.size() ? a.choices[c] : QString()));
      q_.bindValue(i++, text(a.given));
      q_.bindValue(i++, text(a.givenText));
      q_.bindValue(i++, text(a.rightAnswer));
      q_.bindValue(i++, a.right ? 1 : 0);
      q_.bindValue(i++, text(a.phase));
      q_.bindValue(i++, text(a.errorType));
      if (!q_.exec())
        return FailSql(q_.lastError());
    }
    q_.finish();
    return CountItems(run);
  }

  // Each answer given, in position order, into its question's item: the
  // rule of CountAnswer.
  bool CountItems(const JournalRun& run) {
    q_.prepare(QStringLiteral(
        "INSERT INTO items (section, bank_key, question, right_answer, error_type, asked, missed, right_streak,"
        " last_given, last_given_text, last_asked, last_missed, bank_folder)"
        " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (section, bank_key, bank_folder) DO UPDATE SET question = excluded.question,"
        " right_answer = excluded.right_answer, error_type = excluded.error_type, asked = asked + 1,"
        " missed = missed + excluded.missed,"
        " right_streak = CASE WHEN excluded.missed = 0 THEN right_streak + 1 ELSE 0 END,"
        " last_given = excluded.last_given, last_given_text = excluded.last_given_text,"
        " last_asked = excluded.last_asked,"
        " last_missed = CASE WHEN excluded.missed = 0 THEN last_missed ELSE excluded.last_missed END"));
    const QVariant when = text(timeText(run.started));
    for (const JournalAnswer& a : run.answers) {
      if (a.given.isEmpty())
        continue;
      int i = 0;
      q_.bindValue(i++, text(run.section));
      q_.bindValue(i++, text(a.bankKey));
      q_.bindValue(i++, text(a.question));
      q_.bindValue(i++, text(a.rightAnswer));
      q_.bindValue(i++, text(a.errorType));
      q_.bindValue(i++, a.right ? 0 : 1);
      q_.bindValue(i++, a.right ? 1 : 0);
      q_.bindValue(i++, text(a.given));
      q_.bindValue(i++, text(a.givenText));
      q_.bindValue(i++, when);
      q_.bindValue(i++, a.right ? text(QString()) : when);
      q_.bindValue(i++, text(run.bankFolder));
      if (!q_.exec())
        return FailSql(q_.lastError());
    }
    q_.finish();
    return true;
  }

public:
  // The runs and the items, in one read transaction so that a run being
  // written meanwhile is in both or in neither.
  bool Read(JournalProgress* out, QString* fault) {
    fault_ = fault;
    int version = 0;
    if (!Exec("BEGIN"))
      return false;
    if (!CheckVersion(&version))
      return EndRead(false);
    if (version > 0 && version < kVersion) { // an older journal is brought up to date first
      EndRead(true);
      if (readOnly_)
        return Fail(QLatin1String(journalfault::kReadOnlyOld));
      if (!Exec("BEGIN IMMEDIATE"))
        return false;
      if (!CheckVersion(&version) || !Migrate(version) || !Exec("COMMIT")) {
        q_.finish();
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        return false;
      }
      if (!Exec("BEGIN"))
        return false;
      if (!CheckVersion(&version))
        return EndRead(false);
    }
    // An empty file has no runs yet, and nothing is written to it.
    return EndRead(version == 0 || (ReadRuns(out) && ReadItems(out)));
  }

private:
  bool ReadRuns(JournalProgress* out) {
    q_.setForwardOnly(true);
    if (!q_.exec(QStringLiteral("SELECT r.started, r.ended, r.section, r.kind, r.question_count, r.answered,"
                                " r.correct, r.percent, r.exam, r.incorrect, t.started, r.test_section, t.ending"
                                " FROM runs r LEFT JOIN tests t ON t.id = r.test_id ORDER BY r.started, r.id")))
      return FailSql(q_.lastError());
    while (q_.next()) {
      JournalRunSummary r;
      r.started = readTime(q_.value(0).toString());
      r.ended = readTime(q_.value(1).toString());
      r.section = q_.value(2).toString();
      r.kind = q_.value(3).toString();
      r.questionCount = q_.value(4).toInt();
      r.answered = q_.value(5).toInt();
      r.correct = q_.value(6).toInt();
      r.percent = q_.value(7).toInt();
      r.exam = q_.value(8).toString();
      r.incorrect = q_.value(9).toInt();
      r.testStarted = readTime(q_.value(10).toString());
      r.testSection = r.testStarted.isValid() ? q_.value(11).toInt() : 0;
      r.testFinished = q_.value(12).toString() == QLatin1String("finished");
      out->runs.push_back(std::move(r));
    }
    if (q_.lastError().isValid())
      return FailSql(q_.lastError());
    q_.finish();
    return true;
  }
  bool ReadItems(JournalProgress* out) {
    q_.setForwardOnly(true);
    if (!q_.exec(QStringLiteral("SELECT section, bank_key, question, right_answer, error_type, asked, missed,"
                                " right_streak, last_given, last_given_text, last_asked, last_missed, bank_folder"
                                " FROM items ORDER BY section, bank_key, bank_folder")))
      return FailSql(q_.lastError());
    while (q_.next()) {
      JournalItem i;
      i.section = q_.value(0).toString();
      i.bankKey = q_.value(1).toString();
      i.question = q_.value(2).toString();
      i.rightAnswer = q_.value(3).toString();
      i.errorType = q_.value(4).toString();
      i.asked = q_.value(5).toInt();
      i.missed = q_.value(6).toInt();
      i.rightStreak = q_.value(7).toInt();
      i.lastGiven = q_.value(8).toString();
      i.lastGivenText = q_.value(9).toString();
      i.lastAsked = readTime(q_.value(10).toString());
      i.lastMissed = readTime(q_.value(11).toString());
      i.bankFolder = q_.value(12).toString();
      out->items.push_back(std::move(i));
    }
    if (q_.lastError().isValid())
      return FailSql(q_.lastError());
    q_.finish();
    return true;
  }

  static inline int serial_ = 0;
  QString name_;
  QSqlDatabase db_;
  QSqlQuery q_;
  QString* fault_ = nullptr;
  QString path_;
  bool wal_ = false;
  bool readOnly_ = false;
  int shapeCookie_ = -1, shapeVersion_ = -1; // the schema last found a journal's
  LogFolder folder_;
  FileLock lock_;
};

// Never destroyed with the statics: by then Qt SQL's own are gone, and a
// connection closed then crashes inside Qt SQL. Close() lets it go first.
Connection*& open() {
  static Connection* connection = nullptr;
  return connection;
}

} // namespace

QString PlainFault(const QSqlError& error) {
  bool numeric = false;
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xff; // the extended codes' primary part
  if (numeric) {
    switch (code) {
    case kPerm:
    case kReadOnly: return QLatin1String(journalfault::kReadOnly);
    case kCantOpen: return QLatin1String(journalfault::kCantOpen);
    case kBusy:
    case kLocked: return QLatin1String(journalfault::kLocked);
    case kNoMem: return QStringLiteral("there is not enough memory");
    case kIoErr: return QStringLiteral("the disk could not be read or written");
    case kCorrupt: return QLatin1String(journalfault::kDamaged);
    case kFull: return QLatin1String(journalfault::kFull);
    case kNotADb: return QLatin1String(journalfault::kNotAJournal);
    default: break;
    }
  }
  QString words = error.databaseText().trimmed();
  if (words.isEmpty())
    words = error.text().trimmed();
  return words.isEmpty() ? QStringLiteral("an unknown database fault") : words;
}

// The connection to the journal at `path`, opened at the first need and
// kept; null, with `fault` set, when it cannot be opened. One opened
// read-only for reading is not kept: it cannot see another copy's writes.
Connection* ConnectionTo(const QString& path, bool reading, QString* fault) {
  Connection*& c = open();
  if (c && (c->Path() != path || c->ReadOnly()))
    Close();
  if (!c) {
    c = new Connection;
    const bool opened = c->Open(path, reading, fault);
    // The program ends by the application's end, or by exit() with the
    // application alive (Qt's when the X server goes away); either way the
    // file is let go while Qt SQL is whole. Registered after Qt SQL's own
    // statics were made, so that exit() runs it before they go.
    static const bool closesAtEnd = (qAddPostRoutine(Close), std::atexit(Close), true);
    (void)closesAtEnd;
    if (!opened)
      Close();
  }
  return c;
}

bool WriteRun(const QString& path, const JournalRun& run, QString* fault) {
  Connection* c = ConnectionTo(path, false, fault);
  // After a failure the file is let go, and the next run opens it anew.
  if (!c || !c->Write(run, fault)) {
    Close();
    return false;
  }
  return true;
}

bool ReadProgress(const QString& path, JournalProgress* out, QString* fault) {
  *out = {};
  Connection* c = ConnectionTo(path, true, fault);
  const bool read = c && c->Read(out, fault);
  if (!read)
    *out = {};
  if (!read || c->ReadOnly())
    Close();
  return read;
}

void Close() {
  delete open();
  open() = nullptr;
}

void Settle() {
  if (open())
    open()->Settle();
}

} // namespace lq::journaldb
