#include "services/journal/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace lq::journaldb {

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
    // 4: the bank each run was on, and each question's record kept per
    // bank, so that mistakes made on one bank are never drawn from another:
    // empty for the shipped banks, else the folder of a teacher's bank.
    // Every earlier run was on the shipped banks.
    {
        "ALTER TABLE runs ADD COLUMN bank_folder TEXT NOT NULL DEFAULT ''",
        "CREATE TABLE items_of_banks ("
        " section TEXT NOT NULL,"
        " bank_key TEXT NOT NULL,"
        " bank_folder TEXT NOT NULL,"
        " question TEXT NOT NULL,"
        " right_answer TEXT NOT NULL,"
        " error_type TEXT NOT NULL,"
        " asked INTEGER NOT NULL,"
        " missed INTEGER NOT NULL,"
        " right_streak INTEGER NOT NULL,"
        " last_given TEXT NOT NULL,"
        " last_given_text TEXT NOT NULL,"
        " last_asked TEXT NOT NULL,"
        " last_missed TEXT NOT NULL,"
        " PRIMARY KEY (section, bank_key, bank_folder)) WITHOUT ROWID",
        "INSERT INTO items_of_banks SELECT section, bank_key, '', question, right_answer, error_type, asked, missed,"
        " right_streak, last_given, last_given_text, last_asked, last_missed FROM items",
        "DROP TABLE items",
        "ALTER TABLE items_of_banks RENAME TO items",
    },
};
static_assert(kVersion == 4, "a new version needs its step");

// Each version's tables as its steps make them, taken from a journal made
// in memory once: a file is a journal of its version only if it has them.
const Shape& ShapeOf(int version) {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> out(size_t(kVersion) + 1);
    const QString name = QStringLiteral("lexiquant-journal-shape");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(QStringLiteral(":memory:"));
      if (db.open()) {
        QSqlQuery q(db);
        for (int v = 1; v <= kVersion; ++v) {
          for (const char* sql : kSteps[size_t(v - 1)])
            q.exec(QString::fromLatin1(sql));
          q.exec(QStringLiteral("SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p"
                                " WHERE m.type = 'table'"));
          while (q.next())
            out[size_t(v)][q.value(0).toString()] << q.value(1).toString();
          for (auto& [table, columns] : out[size_t(v)])
            columns.sort();
        }
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
  }();
  return shapes[size_t(version)];
}

} // namespace lq::journaldb
