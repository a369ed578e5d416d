#include "services/journal/JournalDb.h"
#include "services/journal/Lock.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QVariant>

#include <QCoreApplication>

#include <array>
#include <atomic>
#include <system_error>
#include <thread>
#include <memory>
#include <vector>

namespace lq::journaldb {

namespace {

// Step i takes a journal from version i to i + 1. A new file takes every
// step, so the path an old file takes is the one every journal has taken.
const std::vector<std::vector<const char*>> kSteps = {
    // 1: the runs and their answers.
    {
        "CREATE TABLE runs ("
        " id INTEGER PRIMARY KEY,"
        " started TEXT NOT NULL," // UTC, ISO 8601 with milliseconds
        " ended TEXT NOT NULL,"
        " section TEXT NOT NULL CHECK (section IN ('grammar', 'antonyms', 'synonyms')),"
        " exam TEXT NOT NULL," // TOEFL, TOEIC, or empty
        " question_count INTEGER NOT NULL,"
        " seconds_per_question INTEGER NOT NULL,"
        " ending TEXT NOT NULL CHECK (ending IN ('finished', 'time-out')),"
        " correct INTEGER NOT NULL,"
        " incorrect INTEGER NOT NULL,"
        " percent INTEGER NOT NULL,"
        " bank_file TEXT NOT NULL,"
        " bank_sha256 TEXT NOT NULL)",
        "CREATE TABLE answers ("
        " run INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
        " position INTEGER NOT NULL,"
        " bank_key TEXT NOT NULL,"
        " question TEXT NOT NULL,"
        " choice_a TEXT NOT NULL, choice_b TEXT NOT NULL, choice_c TEXT NOT NULL,"
        " choice_d TEXT NOT NULL, choice_e TEXT NOT NULL,"
        " given TEXT NOT NULL,"
        " given_text TEXT NOT NULL,"
        " right_answer TEXT NOT NULL,"
        " was_right INTEGER NOT NULL CHECK (was_right IN (0, 1)),"
        " phase TEXT NOT NULL CHECK (phase IN ('main', 'uncertain', 'change', '')),"
        " error_type TEXT NOT NULL,"
        " PRIMARY KEY (run, position)) WITHOUT ROWID",
    },
    // 2: what kind of run it was, and the mock tests whose sections are runs.
    {
        "CREATE TABLE tests ("
        " id INTEGER PRIMARY KEY,"
        " exam TEXT NOT NULL,"
        " started TEXT NOT NULL,"
        " ended TEXT NOT NULL,"
        " ending TEXT NOT NULL CHECK (ending IN ('finished', 'left')))",
        "ALTER TABLE runs ADD COLUMN kind TEXT NOT NULL DEFAULT 'practice'"
        " CHECK (kind IN ('practice', 'mistakes', 'test'))",
        "ALTER TABLE runs ADD COLUMN test_id INTEGER REFERENCES tests (id)",
        "ALTER TABLE runs ADD COLUMN test_section INTEGER",
        "CREATE INDEX runs_by_section ON runs (section, started)",
    },
    // 3: what the progress screen reads at once: each run's answered count,
    // and each question's record over every run (the answers kept whole
    // beside it), so that the screen never reads every answer. Only answers
    // given count; the last answer is the latest run's, its last position.
    {
        "ALTER TABLE runs ADD COLUMN answered INTEGER NOT NULL DEFAULT 0",
        "UPDATE runs SET answered = (SELECT count(*) FROM answers WHERE run = runs.id AND given <> '')",
        "CREATE TABLE items ("
        " section TEXT NOT NULL,"
        " bank_key TEXT NOT NULL,"
        " question TEXT NOT NULL,"
        " right_answer TEXT NOT NULL,"
        " error_type TEXT NOT NULL,"
        " asked INTEGER NOT NULL,"
        " missed INTEGER NOT NULL,"
        " right_streak INTEGER NOT NULL," // right answers in a row since the last miss
        " last_given TEXT NOT NULL,"
        " last_given_text TEXT NOT NULL,"
        " last_asked TEXT NOT NULL,"
        " last_missed TEXT NOT NULL," // empty when never missed
        " PRIMARY KEY (section, bank_key)) WITHOUT ROWID",
        "INSERT INTO items"
        " WITH a AS (SELECT r.section, x.bank_key, x.question, x.right_answer, x.error_type, x.given, x.given_text,"
        "  x.was_right, r.started, row_number() OVER (PARTITION BY r.section, x.bank_key"
        "  ORDER BY r.started DESC, r.id DESC, x.position DESC) AS back"
        "  FROM answers x JOIN runs r ON r.id = x.run WHERE x.given <> ''),"
        " s AS (SELECT section, bank_key, count(*) AS asked, sum(was_right = 0) AS missed,"
        "  coalesce(min(CASE WHEN was_right = 0 THEN back END) - 1, count(*)) AS streak,"
        "  coalesce(max(CASE WHEN was_right = 0 THEN started END), '') AS last_missed"
        "  FROM a GROUP BY section, bank_key)"
        " SELECT a.section, a.bank_key, a.question, a.right_answer, a.error_type, s.asked, s.missed, s.streak,"
        "  a.given, a.given_text, a.started, s.last_missed"
        " FROM a JOIN s ON s.section = a.section AND s.bank_key = a.bank_key WHERE a.back = 1",
    },
};
static_assert(kVersion == 3, "a new version needs its step");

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

  bool Open(const QString& path, QString* fault) {
    fault_ = fault;
    path_ = path;
    if (!db_.isValid())
      return Fail(QStringLiteral("Qt's SQLite driver is missing (Debian's libqt6sql6-sqlite)"));
    // Held while the file is open: the journal tool sees a running copy by it.
    if (lock_.Share(path, kBusyMilliseconds) == FileLock::Result::Busy)
      return Fail(QStringLiteral("another program has kept it locked for too long"));
    db_.setDatabaseName(path);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
    if (!db_.open())
      return FailSql(db_.lastError());
    q_ = QSqlQuery(db_);
    // Reads only, until the transaction: a file that is not a journal of
    // ours is never written.
    int version = 0;
    if (!Exec("PRAGMA foreign_keys = ON") || !Exec("PRAGMA cell_size_check = ON") || !CheckVersion(&version))
      return false;
    QString mode;
    if (!Value("PRAGMA journal_mode", &mode))
      return false;
    wal_ = mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    if (!Exec("PRAGMA wal_autocheckpoint = 0"))
      return false;
    // Without the write-ahead log (a new file, or one an older tool wrote)
    // the one transaction is synced in full; the log is switched on after it.
    return Exec(wal_ ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
  }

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
        words = QStringLiteral("the disk is full");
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
  bool CheckVersion(int* version) {
    if (!Value("PRAGMA user_version", version))
      return false;
    if (*version > kVersion)
      return Fail(QStringLiteral("the file was made by a newer version of Lexiquant"));
    if (*version == 0) {
      int objects = 0;
      if (!Value("SELECT count(*) FROM sqlite_master", &objects))
        return false;
      if (objects > 0)
        return Fail(QStringLiteral("the file is another program's database"));
    }
    return true;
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
        " ending, correct, incorrect, percent, bank_file, bank_sha256, test_id, test_section, answered)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v :
         {text(timeText(run.started)), text(timeText(run.ended)), text(run.section), text(run.exam),
          text(run.kind), QVariant(run.questionCount), QVariant(run.secondsPerQuestion), text(run.ending),
          QVariant(run.correct), QVariant(run.incorrect), QVariant(run.percent), text(run.bankFile),
          text(run.bankSha256), testId, testSection, QVariant(AnsweredCount(run))})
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
        " last_given, last_given_text, last_asked, last_missed)"
        " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (section, bank_key) DO UPDATE SET question = excluded.question,"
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
    if (!CheckVersion(&version))
      return false;
    if (version == 0)
      return true; // an empty file: no runs yet, and nothing written
    if (version < kVersion) { // an older journal is brought up to date first
      if (!Exec("BEGIN IMMEDIATE"))
        return false;
      if (!CheckVersion(&version) || !Migrate(version) || !Exec("COMMIT")) {
        q_.finish();
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        return false;
      }
    }
    if (!Exec("BEGIN"))
      return false;
    const bool read = ReadRuns(out) && ReadItems(out);
    q_.finish();
    QSqlQuery(db_).exec(QStringLiteral("COMMIT"));
    return read;
  }

private:
  bool ReadRuns(JournalProgress* out) {
    q_.setForwardOnly(true);
    if (!q_.exec(QStringLiteral("SELECT started, ended, section, kind, question_count, answered, correct, percent"
                                " FROM runs ORDER BY started, id")))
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
                                " right_streak, last_given, last_given_text, last_asked, last_missed"
                                " FROM items ORDER BY section, bank_key")))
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
  LogFolder folder_;
  FileLock lock_;
};

std::unique_ptr<Connection>& open() {
  static std::unique_ptr<Connection> connection;
  return connection;
}

} // namespace

QString PlainFault(const QSqlError& error) {
  bool numeric = false;
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xff; // the extended codes' primary part
  if (numeric) {
    switch (code) {
    case kPerm:
    case kReadOnly: return QStringLiteral("the file or its folder is read-only");
    case kCantOpen: return QStringLiteral("the file or its folder cannot be opened for writing");
    case kBusy:
    case kLocked: return QStringLiteral("another program has kept it locked for too long");
    case kNoMem: return QStringLiteral("there is not enough memory");
    case kIoErr: return QStringLiteral("the disk could not be read or written");
    case kCorrupt: return QStringLiteral("the file is damaged");
    case kFull: return QStringLiteral("the disk is full");
    case kNotADb: return QStringLiteral("the file is not a journal (not an SQLite database)");
    default: break;
    }
  }
  QString words = error.databaseText().trimmed();
  if (words.isEmpty())
    words = error.text().trimmed();
  return words.isEmpty() ? QStringLiteral("an unknown database fault") : words;
}

// The connection to the journal at `path`, opened at the first need and
// kept; null, with `fault` set, when it cannot be opened.
Connection* ConnectionTo(const QString& path, QString* fault) {
  std::unique_ptr<Connection>& c = open();
  if (c && c->Path() != path)
    c.reset();
  if (!c) {
    static const bool closesAtEnd = (qAddPostRoutine(Close), true);
    (void)closesAtEnd;
    c = std::make_unique<Connection>();
    if (!c->Open(path, fault))
      c.reset();
  }
  return c.get();
}

bool WriteRun(const QString& path, const JournalRun& run, QString* fault) {
  Connection* c = ConnectionTo(path, fault);
  // After a failure the file is let go, and the next run opens it anew.
  if (!c || !c->Write(run, fault)) {
    open().reset();
    return false;
  }
  return true;
}

bool ReadProgress(const QString& path, JournalProgress* out, QString* fault) {
  *out = {};
  Connection* c = ConnectionTo(path, fault);
  if (!c || !c->Read(out, fault)) {
    *out = {};
    open().reset();
    return false;
  }
  return true;
}

void Close() { open().reset(); }

void Settle() {
  if (open())
    open()->Settle();
}

} // namespace lq::journaldb
