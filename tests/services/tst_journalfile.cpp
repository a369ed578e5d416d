// The journal's file as the learner's machine has it: one that is no
// journal of ours, or damaged, read by My Progress; one the learner may read
// but not write; a second copy of the program making the journal meanwhile;
// and the program's end, however it comes. Each in a process of its own.
#include "JournalTesting.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace lq;
using namespace journaltest;

class TestJournalFile : public QObject {
  Q_OBJECT

private slots:
  // What My Progress reads of a file that is no journal of ours, or a
  // damaged one, in a fresh process: the fault, and not a byte written.
  void readFaults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("words");
    QTest::newRow("corrupt file") << "corrupt" << "the file is damaged";
    QTest::newRow("not a database") << "text" << "not a journal";
    QTest::newRow("another program's database") << "foreign" << "another program's database";
    QTest::newRow("another program's database, version 1") << "foreign1" << "another program's database";
    QTest::newRow("another program's database, version 3, our tables' names")
        << "foreign3" << "another program's database";
    QTest::newRow("another program's database, version -1") << "negative" << "another program's database";
    QTest::newRow("a journal with a column gone") << "short" << "another program's database";
    QTest::newRow("journal of a newer version") << "newer" << "newer version";
    QTest::newRow("a device") << "device" << "not an ordinary file";
    QTest::newRow("a FIFO") << "fifo" << "not an ordinary file";
    QTest::newRow("a folder") << "folder" << "a folder";
  }
  void readFaults() {
    QFETCH(QString, fault);
    QFETCH(QString, words);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("j");
    const QString path = dir.filePath("j/journal.sqlite");
    QVERIFY(makeJournal(path));
    if (!spoil(fault, path))
      QSKIP("making a device needs root");
    const bool ordinary = QFileInfo(path).isFile();
    const QByteArray before = ordinary ? bytes(path) : QByteArray();
    const QStringList beside = listing(dir.filePath("j"));
    const Probe probe = runProbe({"--records", "0", "--read"}, envWith(path));
    QCOMPARE(probe.exitCode, 0);
    QVERIFY2(probe.Value("read-fault").contains(words), qPrintable(probe.lines.join('\n')));
    if (ordinary)
      QCOMPARE(bytes(path), before);
    QCOMPARE(listing(dir.filePath("j")), beside);
  }

  // A journal the learner may read but not write (a copy from another
  // machine, a shared folder): My Progress reads it whole and leaves nothing
  // beside it, in either journal mode, with or without a log of runs not yet
  // folded into the file. A log needs its index to be read: SQLite makes
  // the index where the folder allows, and cannot read the log where not.
  void readOnly_data() {
    QTest::addColumn<QString>("mode");     // the file's journal mode
    QTest::addColumn<QString>("log");      // none, "log" (with its index), "no-index"
    QTest::addColumn<bool>("folder");      // the folder read-only too, else only the files
    QTest::addColumn<int>("runs");         // runs read; -1: a fault
    QTest::addColumn<QStringList>("made"); // what may be made beside it
    QTest::newRow("rollback file") << "delete" << "" << false << 3 << QStringList();
    QTest::newRow("rollback file, read-only folder") << "delete" << "" << true << 3 << QStringList();
    QTest::newRow("WAL file") << "wal" << "" << false << 3 << QStringList();
    QTest::newRow("WAL file, read-only folder") << "wal" << "" << true << 3 << QStringList();
    QTest::newRow("WAL file and its log") << "wal" << "log" << false << 4 << QStringList();
    QTest::newRow("WAL file and its log, read-only folder") << "wal" << "log" << true << 4 << QStringList();
    QTest::newRow("WAL file and its log without the index")
        << "wal" << "no-index" << false << 4 << QStringList{"journal.sqlite-shm"};
    QTest::newRow("WAL file and its log without the index, read-only folder")
        << "wal" << "no-index" << true << -1 << QStringList();
  }
  void readOnly() {
    QFETCH(QString, mode);
    QFETCH(QString, log);
    QFETCH(bool, folder);
    QFETCH(int, runs);
    QFETCH(QStringList, made);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("j");
    const QString source = dir.filePath("source.sqlite"), path = dir.filePath("j/journal.sqlite");
    QVERIFY(makeJournal(source));
    if (mode == "delete") {
      Sql sql(source);
      QVERIFY(sql.Exec("PRAGMA journal_mode = DELETE"));
    }
    if (log.isEmpty()) {
      QVERIFY(QFile::copy(source, path));
    } else {
      // The program has recorded a fourth run, still in the log: the files
      // as a copy taken meanwhile has them.
      Env env("LEXIQUANT_JOURNAL", QFile::encodeName(source));
      QVERIFY(RecordRun(grammarRun()));
      for (const QString end : {"", "-wal", "-shm"})
        if (end != "-shm" || log == "log")
          QVERIFY(QFile::copy(source + end, path + end));
      CloseJournal();
    }
    // In a read-only folder the files themselves may be written.
    for (const QString& name : listing(dir.filePath("j")))
      QVERIFY(QFile::setPermissions(dir.filePath("j/" + name), QFile::Permissions(folder ? 0x6666 : 0x4444)));
    QVERIFY(QFile::setPermissions(dir.filePath("j"), folder ? QFile::Permissions(0x5555) : QFile::Permissions(0x7777)));
    QStringList args{"--records", "0", "--read"};
    if (geteuid() == 0) { // root reads and writes anything: the probe gives up its rights
      QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)));
      args << "--as-nobody";
    }
    const QByteArray before = bytes(path);
    const QStringList beside = listing(dir.filePath("j"));
    const Probe probe = runProbe(args, envWith(path));
    QFile::setPermissions(dir.filePath("j"), QFile::Permissions(0x7777));
    QCOMPARE(probe.exitCode, 0);
    if (runs < 0)
      QVERIFY2(probe.Value("read-fault").contains("cannot be read"), qPrintable(probe.lines.join('\n')));
    else
      QCOMPARE(probe.Value("read").section(' ', 0, 0), QString::number(runs));
    QCOMPARE(bytes(path), before);
    QStringList expected = beside + made;
    expected.sort();
    QCOMPARE(listing(dir.filePath("j")), expected);
  }

  // However the program ends, the journal is let go whole, and nothing
  // crashes: back from main (the learner's "Exit"), or by exit() with the
  // application still alive (as Qt ends it when the X server goes away),
  // after a run, after My Progress, with the log being folded back.
  void programEnds_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("runs"); // in the journal afterwards
    QTest::newRow("back from main after a run") << QStringList{"--records", "1"} << 4;
    QTest::newRow("exit() after a run") << QStringList{"--records", "1", "--exit"} << 4;
    QTest::newRow("exit() after My Progress") << QStringList{"--records", "0", "--read", "--exit"} << 3;
    QTest::newRow("exit() after a run and My Progress") << QStringList{"--records", "1", "--read", "--exit"} << 4;
    // Eighty long runs: the log passes its mark, and a thread folds it.
    QTest::newRow("back from main while the log is folded") << QStringList{"--records", "80"} << 83;
    QTest::newRow("exit() while the log is folded") << QStringList{"--records", "80", "--exit"} << 83;
    QTest::newRow("My Progress while the log is folded, then exit()")
        << QStringList{"--records", "80", "--read", "--exit"} << 83;
  }
  void programEnds() {
    QFETCH(QStringList, args);
    QFETCH(int, runs);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    QVERIFY(makeJournal(path));
    const Probe probe = runProbe(args, envWith(path));
    QVERIFY2(probe.exitCode == 0, qPrintable(probe.lines.join('\n')));
    QVERIFY2(probe.Notices().isEmpty(), qPrintable(probe.Notices().join('\n')));
    if (args.contains("80"))
      QVERIFY2(probe.Value("log-bytes").toLongLong() > 4 * 1024 * 1024, qPrintable(probe.Value("log-bytes")));
    if (args.contains("--read"))
      QCOMPARE(probe.Value("read").section(' ', 0, 0), QString::number(runs));
    QCOMPARE(listing(dir.path()), QStringList{"journal.sqlite"});
    Sql sql(path);
    QCOMPARE(sql.One("SELECT count(*) FROM runs"), QString::number(runs));
    QCOMPARE(sql.One("PRAGMA integrity_check"), QString("ok"));
  }

  // A second copy makes the journal while the first reads a new, empty
  // file's version and tables: the first sees one or the other, never the
  // tables at version 0 ("another program's database"). The first copy
  // waits between its two reads; this test makes the journal meanwhile.
  void newJournalMeanwhile_data() {
    QTest::addColumn<bool>("reading");
    QTest::newRow("recording a run") << false;
    QTest::newRow("My Progress") << true;
  }
  void newJournalMeanwhile() {
    QFETCH(bool, reading);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite"), pause = dir.filePath("pause");
    QVERIFY(makeJournal(dir.filePath("model.sqlite"), 1));
    QVERIFY(QDir().mkdir(pause));
    QVERIFY(writeBytes(path, {})); // made by the first copy's start
    QProcessEnvironment env = envWith(path);
    env.insert("LEXIQUANT_JOURNAL_TEST_PAUSE", pause);
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(probePath(), reading ? QStringList{"--records", "0", "--read"} : QStringList{"--records", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pause + "/paused"), 30000);

    {
      // The second copy: the journal's tables, as the program makes them.
      Sql second(path);
      QVERIFY(second.Exec("PRAGMA busy_timeout = 0"));
      QVERIFY(second.Exec("ATTACH '" + dir.filePath("model.sqlite") + "' AS model"));
      const QList<QStringList> tables =
          second.Rows("SELECT sql FROM model.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
      QVERIFY(second.Exec("DETACH model"));
      QVERIFY(second.Exec("BEGIN IMMEDIATE"));
      for (const QStringList& t : tables)
        QVERIFY(second.Exec(t[0]));
      QVERIFY(second.Exec("PRAGMA user_version = 4"));
      // The first copy's read holds the file as it was until it ends: the
      // commit waits for it, and goes through once it lets go.
      QSqlQuery commit(QSqlDatabase::database(second.Name(), false));
      const bool at_once = commit.exec("COMMIT");
      qInfo("the second copy's commit %s", at_once ? "went through at once" : "waits for the first copy's read");
      QVERIFY(writeBytes(pause + "/go", {}));
      if (!at_once) {
        QVERIFY(second.Exec("PRAGMA busy_timeout = 30000"));
        QVERIFY(second.Exec("COMMIT"));
      }
    }
    QVERIFY(first.waitForFinished(30000));
    const QString out = QString::fromUtf8(first.readAllStandardOutput());
    QCOMPARE(first.exitCode(), 0);
    QVERIFY2(!out.contains("notice") && !out.contains("read-fault"), qPrintable(out));
    QVERIFY2(out.contains(reading ? "read 0 0" : "recorded 0 1"), qPrintable(out));
    Sql sql(path);
    QCOMPARE(sql.One("SELECT count(*) FROM runs"), QString(reading ? "0" : "1"));
  }


  // The tables changed by another program while the journal is open: the
  // next run finds them no journal's, and writes nothing.
  void tablesChangedMeanwhile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.sqlite");
    Env env("LEXIQUANT_JOURNAL", QFile::encodeName(path));
    QStringList notices;
    ResetJournalNoticeForTesting();
    SetJournalNoticeSink([&](const QString& text) { notices << text; });
    QVERIFY(RecordRun(grammarRun()));
    QVERIFY(RecordRun(grammarRun())); // found a journal of version 3
    {
      Sql other(path);
      QVERIFY(other.Exec("ALTER TABLE items DROP COLUMN last_missed"));
    }
    QVERIFY(!RecordRun(antonymRun()));
    SetJournalNoticeSink(nullptr);
    CloseJournal();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains("another program's database"), qPrintable(notices[0]));
    Sql sql(path);
    QCOMPARE(sql.One("SELECT count(*) FROM runs"), QString("2"));
  }
};

QTEST_MAIN(TestJournalFile)
#include "tst_journalfile.moc"
