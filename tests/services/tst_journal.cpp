// The journal on real SQLite files: what a run leaves in it, the bank's
// identity, an old file brought up to date, every way the file can fail
// (each leaving it as it was, with one notice), two copies of the program at
// once, and writers killed at random moments.
#include "JournalTesting.h"
#include "services/journal/Schema.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <cstdio>

#include <functional>
#include <memory>
#include <algorithm>
#include <random>
#include <set>

using namespace lq;
using namespace journaltest;

namespace {

// What the first version of the program wrote; a journal of then must open.
const char* const kVersion1[] = {
    "CREATE TABLE runs (id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT NOT NULL,"
    " section TEXT NOT NULL CHECK (section IN ('grammar', 'antonyms', 'synonyms')), exam TEXT NOT NULL,"
    " question_count INTEGER NOT NULL, seconds_per_question INTEGER NOT NULL,"
    " ending TEXT NOT NULL CHECK (ending IN ('finished', 'time-out')), correct INTEGER NOT NULL,"
    " incorrect INTEGER NOT NULL, percent INTEGER NOT NULL, bank_file TEXT NOT NULL, bank_sha256 TEXT NOT NULL)",
    "CREATE TABLE answers (run INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL, bank_key TEXT NOT NULL, question TEXT NOT NULL,"
    " choice_a TEXT NOT NULL, choice_b TEXT NOT NULL, choice_c TEXT NOT NULL, choice_d TEXT NOT NULL,"
    " choice_e TEXT NOT NULL, given TEXT NOT NULL, given_text TEXT NOT NULL, right_answer TEXT NOT NULL,"
    " was_right INTEGER NOT NULL CHECK (was_right IN (0, 1)),"
    " phase TEXT NOT NULL CHECK (phase IN ('main', 'uncertain', 'change', '')), error_type TEXT NOT NULL,"
    " PRIMARY KEY (run, position)) WITHOUT ROWID",
    "INSERT INTO runs VALUES (1, '2025-03-01T09:00:00.000Z', '2025-03-01T09:01:40.000Z', 'grammar', 'TOEIC',"
    " 2, 10, 'finished', 1, 1, 50, 'TESTFILE.dbf', 'c0ffee')",
    "INSERT INTO answers VALUES (1, 1, '12', 'He go home.', '', '', '', '', '', 'Correct', '', 'Incorrect', 0,"
    " 'main', 'Subject-verb agreement')",
    "INSERT INTO answers VALUES (1, 2, '7', 'She reads.', '', '', '', '', '', 'Correct', '', 'Correct', 1,"
    " 'change', '')",
    "PRAGMA user_version = 1",
};

// Parses the stored text with its milliseconds and gives the same instant in UTC, the form in
// which the sample runs are built.
QDateTime utc(const QString& s) { return QDateTime::fromString(s, Qt::ISODateWithMs).toUTC(); }

// The journal read back into the program's own terms.
std::vector<JournalRun> readBack(const QString& path) {
  // Leaves the test a section belongs to unset; testSections reads those columns itself.
  Sql sql(path);
  std::vector<JournalRun> runs;
  for (const QStringList& r :
       sql.Rows("SELECT id, started, ended, section, exam, kind, question_count, seconds_per_question, ending,"
                " correct, incorrect, percent, bank_file, bank_sha256 FROM runs ORDER BY id")) {
    // The error row of Rows has a single field, so indexing it as a run would go past its end.
    if (r.size() < 14)
      return {};
    JournalRun run;
    run.started = utc(r[1]);
    run.ended = utc(r[2]);
    run.section = r[3];
    run.exam = r[4];
    run.kind = r[5];
    run.questionCount = r[6].toInt();
    run.secondsPerQuestion = r[7].toInt();
    run.ending = r[8];
    run.correct = r[9].toInt();
    run.incorrect = r[10].toInt();
    run.percent = r[11].toInt();
    run.bankFile = r[12];
    run.bankSha256 = r[13];
    for (const QStringList& a :
         sql.Rows("SELECT position, bank_key, question, choice_a, choice_b, choice_c, choice_d, choice_e, given,"
                  " given_text, right_answer, was_right, phase, error_type FROM answers WHERE run = " +
                  r[0] + " ORDER BY position")) {
      // The choices start out empty and are filled in just below, if there are any.
      JournalAnswer answer{a[0].toInt(), a[1], a[2], {}, a[8], a[9], a[10], a[11] == "1", a[12], a[13]};
      // The table has five choice columns for grammar too, where they are empty. An empty first
      // choice therefore leaves the list empty, not five empty strings, so the answer equals the
      // one recorded. Otherwise fields 3 to 7 are choice_a to choice_e.
      if (!a[3].isEmpty())
        answer.choices = a.mid(3, 5);
      run.answers.push_back(answer);
    }
    runs.push_back(run);
  }
  return runs;
}

// One line of text for a run, so that a failed comparison prints both sides. The arg calls fill
// the lowest numbers left: the position takes %1, the six texts %2 to %7, the right flag %8, and
// phase and error type %9 and %10.
QString describe(const JournalRun& run) {
  QStringList out{run.started.toString(Qt::ISODateWithMs), run.ended.toString(Qt::ISODateWithMs), run.section,
                  run.exam, run.kind, QString::number(run.questionCount), QString::number(run.secondsPerQuestion),
                  run.ending, QString::number(run.correct), QString::number(run.incorrect),
                  QString::number(run.percent), run.bankFile, run.bankSha256};
  for (const JournalAnswer& a : run.answers)
    out << QStringLiteral("[%1 %2 %3 {%4} %5 %6 %7 %8 %9 %10]")
               .arg(a.position)
               .arg(a.bankKey, a.question, a.choices.join('|'), a.given, a.givenText, a.rightAnswer)
               .arg(int(a.right))
               .arg(a.phase, a.errorType);
  return out.join(' ');
}

} // namespace

// Kept at file level because holdLock builds its own application object, and Qt holds a reference
// to argc for as long as that object lives.
int argc_ = 0;
char** argv_ = nullptr;

class TestJournal : public QObject {
  Q_OBJECT
  QStringList notices;

private slots:
  // Runs before each test. The notice comes once per process, so without the reset a notice in one
  // test would silence the next.
  void init() {
    notices.clear();
    ResetJournalNoticeForTesting();
    SetJournalNoticeSink([this](const QString& text) { notices << text; });
  }
  // Runs after each test, a failed one too, so that a sink or store put in place by one does not
  // reach the next.
  void cleanup() {
    SetJournalNoticeSink(nullptr);
    JournalStore::SetCurrent(nullptr);
  }

  void recordsEveryQuestion() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    Env env("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    QVERIFY(RecordRun(grammarRun()));
    QVERIFY(RecordRun(antonymRun()));
    QVERIFY2(notices.isEmpty(), qPrintable(notices.join('\n')));
    CloseJournal();

    const std::vector<JournalRun> back = readBack(path);
    QCOMPARE(back.size(), size_t(2));
    QCOMPARE(describe(back[0]), describe(grammarRun()));
    QCOMPARE(describe(back[1]), describe(antonymRun()));
    QVERIFY(back[0] == grammarRun());
    QVERIFY(back[1] == antonymRun());

    // At rest the journal is one file: the log went back into it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"journal.sqlite"});
    Sql sql(path);
    QCOMPARE(sql.One("PRAGMA user_version"), QString("4"));
    QCOMPARE(sql.One("PRAGMA journal_mode"), QString("wal"));
    QCOMPARE(sql.One("PRAGMA integrity_check"), QString("ok"));
    // Texts are texts: an answer never given is empty, not NULL.
    QCOMPARE(sql.One("SELECT count(*) FROM answers WHERE given = '' AND phase = ''"), QString("1"));
    QCOMPARE(sql.One("SELECT typeof(given) FROM answers WHERE run = 1 AND position = 3"), QString("text"));
  }

  // The sections of one mock test are one test: made with its first
  // section, carried on by each, finished by its last; a test left early
  // stays "left".
  void testSections() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    Env env("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    const QDateTime first(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    const QDateTime second = first.addDays(1);
    // Section n starts 600 × (n - 1) seconds into the test and lasts 600: section 2 runs from 600
    // to 1200, and section 3 ends at 1800. The sections of one test share its start time, the one
    // thing here that tells the two tests apart.
    auto section = [](const QDateTime& test, int number) {
      JournalRun r = grammarRun();
      r.kind = "test";
      r.exam = "TOEIC";
      r.test = {test, number, 3};
      r.started = test.addSecs(600 * (number - 1));
      r.ended = test.addSecs(600 * number);
      return r;
    };
    // The second test's section comes between the first test's second and third. A journal that
    // simply carried on the latest test would put section 3 in the wrong one.
    for (const JournalRun& r : {section(first, 1), section(first, 2), section(second, 1), section(first, 3)})
      QVERIFY(RecordRun(r));
    QVERIFY2(notices.isEmpty(), qPrintable(notices.join('\n')));
    CloseJournal();
    Sql sql(path);
    const auto at = [](const QDateTime& t) { return t.toString(Qt::ISODateWithMs); };
    // The first test ends with its third section, 1800 seconds in, and is finished. The second
    // stops after one of three, at 600, and stays left.
    QCOMPARE(sql.Rows("SELECT id, exam, started, ended, ending FROM tests ORDER BY id"),
             (QList<QStringList>{{"1", "TOEIC", at(first), at(first.addSecs(1800)), "finished"},
                                 {"2", "TOEIC", at(second), at(second.addSecs(600)), "left"}}));
    QCOMPARE(sql.Rows("SELECT kind, test_id, test_section FROM runs ORDER BY id"),
             (QList<QStringList>{{"test", "1", "1"}, {"test", "1", "2"}, {"test", "2", "1"}, {"test", "1", "3"}}));
    // A practice run belongs to no test.
    Env again("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    // The fifth run recorded, hence id 5 below. The connection opened for the earlier checks is
    // still open and sees the new run in its next query.
    QVERIFY(RecordRun(grammarRun()));
    CloseJournal();
    QCOMPARE(sql.One("SELECT test_id IS NULL AND test_section IS NULL FROM runs WHERE id = 5"), QString("1"));
  }

  void defaultPlace() {
    QTemporaryDir dir;
    // An empty value counts as no value, so the path falls back to the data folder. That is
    // redirected as well, or the test would write to the user's own journal.
    Env off("LEXIQUANT_JOURNAL", "");
    Env data("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const QString expected = dir.filePath("data/lexiquant/journal.sqlite");
    QCOMPARE(JournalPath(), expected);
    QVERIFY(!QFile::exists(expected)); // nothing until a run is recorded
    QVERIFY(RecordRun(antonymRun()));
    // Read through a second connection while the program still has the journal open. Both are
    // closed before the listing, which has to find a single file.
    QCOMPARE(readBack(expected).size(), size_t(1));
    CloseJournal();
    QCOMPARE(QDir(dir.filePath("data/lexiquant")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"journal.sqlite"});
  }

  void bankIdentity() {
    lqtest::Harness h(false, true);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("abc.dbf"), "abc"));
    // The well-known SHA-256 digest of the three bytes abc, so the hash is checked against a value
    // from outside the program.
    QCOMPARE(BankIdentity(dir.filePath("abc.dbf")),
             std::make_pair(QString("abc.dbf"),
                            QString("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")));

    // A teacher's bank in place of ours: same name, other content.
    const QString ours = QDir(h.DataDir()).filePath("Ant.dbf");
    const auto shipped = BankIdentity(ours);
    QCOMPARE(shipped.first, QString("Ant.dbf"));
    QCOMPARE(shipped.second.size(), 64);
    QDir(dir.path()).mkdir("copy");
    QVERIFY(QFile::copy(ours, dir.filePath("copy/Ant.dbf")));
    QCOMPARE(BankIdentity(dir.filePath("copy/Ant.dbf")), shipped); // the folder does not count
    QByteArray changed = bytes(ours);
    // Name and length stay the same, so the content alone can tell the two apart. Choosing between
    // x and y makes sure that the byte really changes, whatever it was.
    changed[changed.size() - 2] = changed[changed.size() - 2] == 'x' ? 'y' : 'x'; // one letter of the last record
    QVERIFY(writeBytes(dir.filePath("copy/Ant.dbf"), changed));
    QVERIFY(BankIdentity(dir.filePath("copy/Ant.dbf")).second != shipped.second);
    QVERIFY(BankIdentity(QDir(h.DataDir()).filePath("Syn.dbf")).second != shipped.second);

    // A file that cannot be read keeps its name and gets an empty hash.
    QCOMPARE(BankIdentity(dir.filePath("missing.dbf")), std::make_pair(QString("missing.dbf"), QString()));
  }

  void opensVersion1_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("rollback journal") << "DELETE";
    QTest::newRow("write-ahead log") << "WAL";
  }
  void opensVersion1() {
    QFETCH(QString, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    {
      Sql old(path);
      QVERIFY(old.Exec("PRAGMA journal_mode = " + mode));
      for (const char* sql : kVersion1)
        QVERIFY(old.Exec(sql));
    }
    Env env("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    QVERIFY(RecordRun(antonymRun()));
    QVERIFY(notices.isEmpty());

    const std::vector<JournalRun> back = readBack(path);
    QCOMPARE(back.size(), size_t(2));
    QCOMPARE(back[0].kind, QString("practice")); // what every run then was
    QCOMPARE(back[0].exam, QString("TOEIC"));
    QCOMPARE(back[0].answers.size(), size_t(2));
    QCOMPARE(back[0].answers[0].errorType, QString("Subject-verb agreement"));
    QCOMPARE(back[0].answers[1].phase, QString("change"));
    QVERIFY(back[1] == antonymRun());
    Sql sql(path);
    QCOMPARE(sql.One("PRAGMA user_version"), QString("4"));
    QCOMPARE(sql.One("PRAGMA journal_mode"), QString("wal"));
    QCOMPARE(sql.One("SELECT count(*) FROM tests"), QString("0"));
    QCOMPARE(sql.One("SELECT count(*) FROM sqlite_master WHERE name = 'runs_by_section'"), QString("1"));
    QCOMPARE(sql.One("PRAGMA integrity_check"), QString("ok"));
  }

  // A journal of version 3, as the program before bank folders left it:
  // its runs were all on the shipped banks and stay so; a run on a
  // teacher's bank then names its folder, and its questions are items of
  // their own beside the shipped ones under the same keys.
  void opensVersion3_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("rollback journal") << "DELETE";
    QTest::newRow("write-ahead log") << "WAL";
  }
  void opensVersion3() {
    QFETCH(QString, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    {
      Sql old(path);
      QVERIFY(old.Exec("PRAGMA journal_mode = " + mode));
      for (int v = 0; v < 3; ++v) // the steps every version-3 journal took
        for (const char* sql : journaldb::kSteps[size_t(v)])
          QVERIFY(old.Exec(sql));
      QVERIFY(old.Exec("INSERT INTO runs (id, started, ended, section, exam, question_count, seconds_per_question,"
                       " ending, correct, incorrect, percent, bank_file, bank_sha256, answered) VALUES (1,"
                       " '2026-03-01T09:00:00.000Z', '2026-03-01T09:01:00.000Z', 'antonyms', '', 1, 10, 'finished',"
                       " 0, 1, 0, 'Ant.dbf', 'c0ffee', 1)"));
      QVERIFY(old.Exec("INSERT INTO answers VALUES (1, 1, '17', 'big', 'small', 'b', 'c', 'd', 'e', 'B', 'b',"
                       " 'small', 0, 'main', '')"));
      QVERIFY(old.Exec("INSERT INTO items VALUES ('antonyms', '17', 'big', 'small', '', 1, 1, 0, 'B', 'b',"
                       " '2026-03-01T09:00:00.000Z', '2026-03-01T09:00:00.000Z')"));
      QVERIFY(old.Exec("PRAGMA user_version = 3"));
    }
    Env env("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    JournalRun teachers = antonymRun();
    teachers.bankFolder = "/home/teacher/Mrs Rao's class";
    teachers.answers[0].bankKey = "17"; // the same key, another bank's question
    QVERIFY(RecordRun(teachers));
    QVERIFY2(notices.isEmpty(), qPrintable(notices.join('\n')));
    CloseJournal();
    {
      Sql sql(path);
      QCOMPARE(sql.One("PRAGMA user_version"), QString("4"));
      QCOMPARE(sql.One("PRAGMA integrity_check"), QString("ok"));
      QCOMPARE(sql.Column("SELECT bank_folder FROM runs ORDER BY id"),
               (QStringList{"", "/home/teacher/Mrs Rao's class"}));
      QCOMPARE(sql.One("SELECT asked || ' ' || missed || ' ' || last_given FROM items WHERE bank_folder = ''"),
               QString("1 1 B"));
      QCOMPARE(sql.One("SELECT count(*) FROM items WHERE bank_key = '17'"), QString("2"));
    }
    JournalProgress progress;
    QString fault;
    QCOMPARE(ReadJournal(&progress, &fault), JournalReading::Read);
    QCOMPARE(progress.items.size(), size_t(3));
    QSet<QString> banks;
    for (const JournalItem& i : progress.items)
      banks.insert(i.bankFolder + "|" + i.question);
    QCOMPARE(banks, (QSet<QString>{"|big", "/home/teacher/Mrs Rao's class|ancient",
                                   "/home/teacher/Mrs Rao's class|brave"}));
  }

  // Each way the file can fail, in a fresh process as at a start of the
  // program: the run goes unrecorded, one notice names the file, the fault
  // and the way out, and the file keeps every byte.
  void faults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("words"); // in the notice; empty: no notice at all
    QTest::addColumn<QString>("way");   // the way out the notice gives
    const QString anew = "To start a new journal, move the file to another folder";
    const QString remove = "or delete it with this command: lexiquant-journal delete --yes"; // the probe prints one line
    QTest::newRow("corrupt file") << "corrupt" << "the file is damaged" << remove;
    QTest::newRow("not a database") << "text" << "not a journal" << remove;
    QTest::newRow("another program's database") << "foreign" << "another program's database" << anew;
    QTest::newRow("another program's database, version 1") << "foreign1" << "another program's database" << anew;
    QTest::newRow("another program's database, version 3, our tables' names")
        << "foreign3" << "another program's database" << anew;
    QTest::newRow("another program's database, version -1") << "negative" << "another program's database" << anew;
    QTest::newRow("a journal with a column gone") << "short" << "another program's database" << anew;
    QTest::newRow("journal of a newer version") << "newer" << "newer version" << "Use the newer Lexiquant";
    QTest::newRow("a device") << "device" << "not an ordinary file" << "LEXIQUANT_JOURNAL";
    QTest::newRow("a FIFO") << "fifo" << "not an ordinary file" << "LEXIQUANT_JOURNAL";
    QTest::newRow("a folder") << "folder" << "a folder" << "LEXIQUANT_JOURNAL";
    QTest::newRow("read-only file") << "read-only-file" << "read-only" << "make the file and its folder writable";
    QTest::newRow("read-only directory") << "read-only" << "read-only" << "make the file and its folder writable";
    QTest::newRow("missing directory") << "missing" << "cannot be opened for writing" << "its folder exists";
    QTest::newRow("full disk") << "full" << "the disk" << "";
    QTest::newRow("file-size limit") << "limit" << "the disk" << "";
    QTest::newRow("locked by another connection") << "locked" << "locked for too long" << "close the other program";
    QTest::newRow("LEXIQUANT_JOURNAL=off") << "off" << "" << "";
  }
  void faults() {
    QFETCH(QString, fault);
    QFETCH(QString, words);
    QFETCH(QString, way);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("j");
    QString path = dir.filePath("j/journal.sqlite");
    QVERIFY(makeJournal(path));
    QProcessEnvironment env = envWith(path);
    QStringList args{"--records", "2"};
    QProcess locker;
    std::function<void()> undo;
    const bool root = geteuid() == 0;
    const bool ordinary = fault != "device" && fault != "fifo" && fault != "folder";

    if (spoil(fault, path)) {
    } else if (fault == "device") {
      QSKIP("making a device needs root");
    } else if (fault == "read-only-file") {
      QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
      if (root) {
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(dir.filePath("j"), QFile::Permissions(0x7777)));
        args << "--as-nobody";
      }
      undo = [&] { QFile::setPermissions(path, QFile::Permissions(0x6644)); };
    } else if (fault == "read-only") {
      QFile::setPermissions(path, QFile::Permissions(0x6666));
      QVERIFY(QFile::setPermissions(dir.filePath("j"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
      if (root) { // root writes anywhere: the probe gives up its rights
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)));
        args << "--as-nobody";
      }
      undo = [&] { QFile::setPermissions(dir.filePath("j"), QFile::Permissions(0x7777)); };
    } else if (fault == "missing") {
      path = dir.filePath("gone/journal.sqlite");
      env = envWith(path);
    } else if (fault == "full" || fault == "limit") {
      QDir(dir.path()).mkdir("disk");
      args << "--full-disk" << dir.filePath("disk") << "--journal-copy" << path;
      if (fault == "limit")
        args << "--no-mount";
    } else if (fault == "locked") {
      // Another program in the middle of a write. In a process of its own:
      // POSIX locks are the process's, and any file of ours closed on the
      // journal would drop them.
      QProcessEnvironment holder = envWith(path);
      holder.insert("TST_JOURNAL_HOLD_LOCK", "1");
      locker.setProcessEnvironment(holder);
      locker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      locker.start(QCoreApplication::applicationFilePath(), QStringList());
      QVERIFY(locker.waitForReadyRead(10000));
      QCOMPARE(locker.readLine(), QByteArray("locked\n"));
      undo = [&] {
        locker.closeWriteChannel();
        QVERIFY(locker.waitForFinished(10000));
        QCOMPARE(locker.exitCode(), 0);
      };
    } else if (fault == "off") {
      // The journal in its usual place stays as it is.
      QDir(dir.path()).mkpath("data/lexiquant");
      QVERIFY(QFile::rename(path, dir.filePath("data/lexiquant/journal.sqlite")));
      path = dir.filePath("data/lexiquant/journal.sqlite");
      env.insert("LEXIQUANT_JOURNAL", "off");
      env.insert("XDG_DATA_HOME", dir.filePath("data"));
    }
    const QByteArray before = ordinary ? bytes(path) : QByteArray();
    const QStringList beside = listing(dir.filePath("j"));

    const Probe probe = runProbe(args, env);
    QCOMPARE(probe.exitCode, 0);
    QCOMPARE(probe.lines.filter(QRegularExpression("^recorded ")), (QStringList{"recorded 0 0", "recorded 1 0"}));
    const QStringList shown = probe.Notices();
    if (words.isEmpty()) {
      QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
    } else {
      QVERIFY2(shown.size() == 1, qPrintable(probe.lines.join('\n'))); // once, though both runs failed
      QVERIFY2(shown[0].contains(QDir::toNativeSeparators(fault == "full" && probe.Value("disk") == "tmpfs"
                                                              ? dir.filePath("disk/journal.sqlite")
                                                              : path)),
               qPrintable(shown[0]));
      QVERIFY2(shown[0].contains(words), qPrintable(shown[0]));
      QVERIFY2(shown[0].contains(way, Qt::CaseInsensitive), qPrintable(shown[0]));
    }
    if (ordinary)
      QCOMPARE(bytes(path), before);
    if (fault == "full" || fault == "limit") {
      qInfo("full disk by %s", qPrintable(probe.Value("disk")));
      QVERIFY(!probe.Value("sha-before").isEmpty());
      QCOMPARE(probe.Value("sha-after"), probe.Value("sha-before"));
    }
    // Nothing new beside the file, but for the lock holder's log and what
    // SQLite could not clean up when no file could grow (an empty log and
    // its index, which the next start uses or replaces).
    if (fault != "locked" && fault != "missing" && fault != "limit")
      QCOMPARE(listing(dir.filePath("j")), beside);
    if (fault == "missing")
      QVERIFY(!QFileInfo::exists(dir.filePath("gone")));

    if (undo) { // the next start tries again
      undo();
      const Probe again = runProbe({"--records", "1"}, env);
      QCOMPARE(again.lines.filter(QRegularExpression("^recorded ")), QStringList{"recorded 0 1"});
      QVERIFY(again.Notices().isEmpty());
      QCOMPARE(readBack(path).size(), size_t(4));
    }
  }

  // The same from inside the program: the notice is a plain message box,
  // shown once however many runs fail.
  void noticeOncePerStart() {
    lqtest::Harness h(false, false);
    // Takes out the sink that init installed, which would otherwise catch the notice before it
    // became a message box.
    SetJournalNoticeSink(nullptr);
    h.journal.fault = "the disk is full";
    QVERIFY(!RecordRun(grammarRun()));
    QVERIFY(!RecordRun(antonymRun()));
    QCOMPARE(h.boxTexts.size(), 1);
    QVERIFY(h.boxTexts[0].contains("journal.sqlite"));
    QVERIFY(h.boxTexts[0].contains("the disk is full"));
    QVERIFY(h.journal.runs.empty());
    // With the fault gone the same process records again, and the count of boxes must stay at one.
    h.journal.fault.clear();
    QVERIFY(RecordRun(antonymRun()));
    QCOMPARE(h.journal.runs.size(), size_t(1));
    QVERIFY(h.journal.runs[0] == antonymRun());
    QCOMPARE(h.boxTexts.size(), 1);
  }

  void sqlLoadsAtTheFirstRun() {
    QTemporaryDir dir;
    // Needs a process of its own, because the checks in this one use the SQL library themselves.
    const Probe probe = runProbe({"--maps", "--records", "1"}, envWith(dir.filePath("journal.sqlite")));
    QCOMPARE(probe.Value("sql-before"), QString("0"));
    QCOMPARE(probe.Value("recorded 0"), QString("1"));
    QCOMPARE(probe.Value("sql-after"), QString("1"));
    // The program's end lets the file go, and the log goes back into it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"journal.sqlite"});
  }

  // The log beside the file goes back into it as it grows, off the
  // results' path, so a long session does not leave a log of every run.
  void logStaysSmall() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    Env env("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    JournalRun run = antonymRun();
    run.answers.clear();
    // Each run carries 15,000 characters of question text, so 200 runs bring about 3 million. The
    // log takes whole pages, not just the changed bytes, and grows faster than that.
    for (int p = 1; p <= 50; ++p)
      run.answers.push_back({p, QString::number(p), QString(300, 'w'), {"a", "b", "c", "d", "e"}, "A", "a", "a",
                             true, "main", ""});
    run.questionCount = 50;
    qint64 largest = 0;
    for (int i = 0; i < 200; ++i) {
      QVERIFY(RecordRun(run));
      // Measured before the settling, while the log is at its largest for this round.
      largest = std::max(largest, QFileInfo(path + "-wal").size());
      SettleJournalForTesting(); // the learner reads the results
    }
    qInfo("log at most %lld bytes", largest);
    // The lower bound gives the upper one its meaning: a log that never reached the mark would
    // stay below 5 MiB without anything having been put back.
    QVERIFY(largest > 4 * 1024 * 1024); // it did grow to the mark
    QVERIFY(largest < 5 * 1024 * 1024);
    CloseJournal();
    QVERIFY(!QFile::exists(path + "-wal"));
    Sql sql(path);
    QCOMPARE(sql.One("SELECT count(*) FROM runs"), QString("200"));
    QCOMPARE(sql.One("PRAGMA integrity_check"), QString("ok"));
  }

  void twoCopiesBothRecord() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite"); // made by whichever comes first
    QProcess a, b;
    // Both are started before either is waited for, so that they overlap, even in creating the
    // file and its tables.
    for (auto [p, tag] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
      p->setProcessEnvironment(envWith(path));
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(probePath(), {"--writer", tag, "--records", "40"});
    }
    QVERIFY(a.waitForFinished(60000));
    QVERIFY(b.waitForFinished(60000));
    const QString out = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
    // Waiting for the other copy's lock is normal and must not surface as a failed run.
    QVERIFY2(!out.contains("notice"), qPrintable(out));
    QCOMPARE(out.count("committed a-"), 40);
    QCOMPARE(out.count("committed b-"), 40);
    Sql sql(path);
    QCOMPARE(sql.One("SELECT count(*) FROM runs WHERE bank_file LIKE 'a-%'"), QString("40"));
    QCOMPARE(sql.One("SELECT count(*) FROM runs WHERE bank_file LIKE 'b-%'"), QString("40"));
    // 80 runs of 50 questions.
    QCOMPARE(sql.One("SELECT count(*) FROM answers"), QString("4000"));
  }

  void toolExportsAndDeletes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    QVERIFY(makeJournal(path, 2));
    // Runs the export tool on the given journal and returns its exit code, or -1 if it timed out
    // or crashed. Its output is copied only if the caller asks for it.
    auto tool = [&](const QStringList& args, const QString& journal, QByteArray* out = nullptr) {
      QProcess p;
      p.setProcessEnvironment(envWith(journal));
      p.start(LEXIQUANT_JOURNAL_TOOL, args);
      if (!p.waitForFinished(30000))
        return -1;
      if (out)
        *out = p.readAllStandardOutput();
      return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray out;
    QCOMPARE(tool({"where"}, path, &out), 0);
    QCOMPARE(out, QFile::encodeName(path) + "\n");

    QCOMPARE(tool({"export", "runs"}, path, &out), 0);
    QStringList lines = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    // The header and two runs. Splitting by line works here because no field of these runs holds a
    // line break; the answers below do.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith("id,started,ended,section,exam,question_count"), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("1,2026-01-05T08:30:00.125Z,2026-01-05T08:30:57.125Z,grammar,TOEFL,3,20,time-out"),
             qPrintable(lines[1]));

    QCOMPARE(tool({"export", "answers", dir.filePath("answers.csv")}, path), 0);
    const QString csv = QString::fromUtf8(bytes(dir.filePath("answers.csv")));
    QVERIFY(csv.startsWith("run,position,bank_key,question,choice_a"));
    // RFC 4180: quotes doubled, the field quoted, its line break kept.
    QVERIFY2(csv.contains("1,1,40,\"The \"\"data\"\" is, 'quite' new;\nsaid she.\",,,,,,Incorrect,,Incorrect,1,main,"
                          "Agreement\n"),
             qPrintable(csv));
    QVERIFY(csv.contains(",Café au lait — naïve résumé.,"));
    QVERIFY(csv.contains("2,2,9,brave,bold,fearful,daring,heroic,valiant,Uncertain,,fearful,0,uncertain,\n"));

    QCOMPARE(tool({"delete"}, path), 2); // asks for --yes
    QVERIFY(QFile::exists(path));
    // Only the journal goes; the table exported beside it is the user's and stays.
    QCOMPARE(tool({"delete", "--yes"}, path), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"answers.csv"});
    QCOMPARE(tool({"export", "runs"}, path), 1); // no journal yet
    QCOMPARE(tool({"where"}, "off"), 1);
    // A file that is not a journal must be refused and keep its bytes.
    QVERIFY(writeBytes(path, "not a journal"));
    QCOMPARE(tool({"export", "runs"}, path), 1);
    QCOMPARE(bytes(path), QByteArray("not a journal"));
  }

  // Writers killed at random moments: whatever they were doing, the file
  // stays sound, and a run whose write returned is there whole.
  void survivesKills() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    // Without the variable the seed is 20; another value gives another series of pauses and run
    // lengths. The exact moment of a kill still depends on the machine.
    const quint32 seed = quint32(qEnvironmentVariableIntValue("LEXIQUANT_KILL_SEED")) + 20;
    std::mt19937 rng(seed);
    std::set<QString> committed;
    int kills = 0, rounds = 200;
    for (int round = 0; round < rounds; ++round) {
      QProcess p;
      p.setProcessEnvironment(envWith(path));
      // Between 10 and 50 questions to a run, as the remainder goes from 0 to 40.
      p.start(probePath(), {"--writer", QString::number(round), "--records", "0", "--questions",
                            QString::number(10 + int(rng() % 41))});
      QVERIFY(p.waitForReadyRead(10000)); // "ready": the journal side not loaded yet
      // The moment: anywhere from loading the journal side (the first
      // round makes the file and its tables) to a few runs in.
      QThread::usleep(rng() % 25000);
      // On Unix this is SIGKILL, which the writer cannot catch, so it gets no chance to finish or
      // tidy up. The pause before it is under 25 milliseconds.
      p.kill();
      QVERIFY(p.waitForFinished(10000));
      kills += p.exitStatus() == QProcess::CrashExit;
      // What the writer printed before it died can still be read. Dropping the first ten
      // characters, "committed " with its space, leaves the tag that the run carries in bank_file.
      for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("committed "))
          committed.insert(line.mid(10));
        else
          QVERIFY2(!line.startsWith("notice"), qPrintable(line));
    }
    qInfo("seed %u: %d of %d killed, %zu runs committed", seed, kills, rounds, committed.size());
    // Without these two checks the test could pass although hardly a writer was killed or no run
    // was written.
    QVERIFY(kills > rounds / 2);
    QVERIFY(!committed.empty());

    Sql sql(path);
    // The last writer may have left a log behind; opening the file makes SQLite recover it before
    // the check reads anything.
    QCOMPARE(sql.One("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(sql.Rows("PRAGMA foreign_key_check").size(), 0);
    // No half runs: every run has each of its questions, once.
    QCOMPARE(sql.Rows("SELECT r.id FROM runs r LEFT JOIN answers a ON a.run = r.id GROUP BY r.id"
                      " HAVING count(a.position) != r.question_count OR max(a.position) != r.question_count")
                 .size(),
             0);
    std::set<QString> present;
    for (const QStringList& r : sql.Rows("SELECT bank_file FROM runs"))
      present.insert(r[0]);
    // Compared in one direction only: a kill can fall between the commit and the printed line, so
    // the journal may hold runs that nobody reported.
    for (const QString& tag : committed)
      QVERIFY2(present.count(tag), qPrintable(tag + " returned but is not in the journal"));
  }
};

// The lock holder of the fault table: the journal of LEXIQUANT_JOURNAL
// held in a write until standard input closes.
int holdLock() {
  QCoreApplication app(argc_, argv_);
  const QString path = qEnvironmentVariable("LEXIQUANT_JOURNAL");
  Sql sql(path);
  // IMMEDIATE takes the write lock at once instead of at the first change. The deletion makes it a
  // real unfinished write, one that would cost run 1 its answers if it were ever committed.
  if (!sql.Ok() || !sql.Exec("BEGIN IMMEDIATE") || !sql.Exec("DELETE FROM answers WHERE run = 1"))
    return 1;
  std::fputs("locked\n", stdout);
  // Output to a pipe is held in a buffer; without the flush the test would wait in vain for the
  // line.
  std::fflush(stdout);
  char buffer[64];
  // Blocks until the test closes its end of the pipe; whatever is read is ignored.
  while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  // Undoes the deletion, so the journal still has its three whole runs when the next start adds a
  // fourth.
  return sql.Exec("ROLLBACK") ? 0 : 1;
}

int main(int argc, char** argv) {
  argc_ = argc;
  argv_ = argv;
  // Decided before the application object is made, since a process can have just one and holdLock
  // builds its own.
  if (qEnvironmentVariableIsSet("TST_JOURNAL_HOLD_LOCK"))
    return holdLock();
  QApplication app(argc, argv);
  TestJournal test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_journal.moc"
