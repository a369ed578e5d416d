// Hostile inputs to the journal tool, the bank tool and the program, one
// row a case: each ends in a clear error (or the asked-for result) within
// its time, nothing is written or deleted that was not asked for (type,
// device, inode, mode and SHA-256 of every file it could touch, before and
// after), and no process of the test grows past a bound.
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

enum class Tool { Journal, Bank, Program };

// What a path is, to the byte: what must not change.
QString Fingerprint(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return "absent";
  QString print = QString("type %1 dev %2 ino %3 mode %4 rdev %5:%6")
                      .arg(st.st_mode & S_IFMT, 0, 8)
                      .arg(st.st_dev)
                      .arg(st.st_ino)
                      .arg(st.st_mode & 07777, 0, 8)
                      .arg(major(st.st_rdev))
                      .arg(minor(st.st_rdev));
  if (S_ISREG(st.st_mode)) {
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly) && hash.addData(&f))
      print += " sha256 " + QString::fromLatin1(hash.result().toHex());
  } else if (S_ISLNK(st.st_mode)) {
    print += " -> " + QFile::symLinkTarget(path);
  }
  return print;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool MakeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

// A character device like /dev/full, made in the case's own folder.
bool MakeDevice(const QString& path) {
  return ::geteuid() == 0 && ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

// A shipped table's own header with a record count that makes the file
// about 2 GiB, all of it a hole.
bool MakeHugeTable(const QString& shipped, const QString& path) {
  QFile in(shipped);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  QByteArray header = in.read(32);
  if (header.size() < 32)
    return false;
  const quint16 headerLength = quint16(quint8(header[8]) | quint8(header[9]) << 8);
  const quint16 recordLength = quint16(quint8(header[10]) | quint8(header[11]) << 8);
  header += in.read(headerLength - 32);
  const quint32 records = quint32((qint64(2) << 30) / recordLength);
  for (int i = 0; i < 4; ++i)
    header[4 + i] = char((records >> (8 * i)) & 0xFF);
  QFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(header) == header.size() &&
         out.resize(qint64(headerLength) + qint64(records) * recordLength + 1);
}

// A real journal with two runs, made once by the program's own journal side.
QString templateJournal;

bool CopyJournal(const QString& path) { return QFile::copy(templateJournal, path); }

// Another program's SQLite database: its own tables, and a user_version
// that a journal could have.
bool MakeForeignDatabase(const QString& path, int userVersion) {
  QProcess p;
  p.start("python3", {"-c", "import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.executescript(sys.argv[2]); c.commit()",
                      path, QString("CREATE TABLE runs (id INTEGER PRIMARY KEY, score TEXT);"
                                    "CREATE TABLE answers (a, b);"
                                    "INSERT INTO runs (score) VALUES ('mine');"
                                    "PRAGMA user_version = %1;")
                                .arg(userVersion)});
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool CopyShippedBanks(const QString& dir) {
  for (const QString& bank : lqtest::kBankFiles)
    if (!QFile::copy(QDir(LEXIQUANT_SHIPPED_DATA).filePath(bank), QDir(dir).filePath(bank)))
      return false;
  return true;
}

const char* kWordList = "WORD,ANTONYM,REC_NUM\nhot,cold,0\nup,down,1\nbig,small,2\nfast,slow,3\nold,new,4\n"
                        "(none),(no answer),5\n";

struct Case {
  QString name;
  Tool tool;
  // Makes the case's files in its folder; false when it cannot be made
  // here (the case is skipped with the reason).
  std::function<bool(QDir)> setup;
  QStringList args;  // "@" stands for the case's folder
  QStringList env;   // NAME=VALUE, "@" as in args, with printf's escapes (\\351 a byte)
  int exitCode;      // -1: any failure; -2: anything, so long as it ends
  QByteArray says;   // in what it prints (either stream), "@" as in args
  QStringList guarded;       // must be as they were
  QStringList neverMade;     // must not exist after
  QString mode = {};         // a file whose mode must then be this, "name 0600"
  bool holder = false;       // a running copy holds the journal meanwhile
  int practice = -1;         // the program: 1 a practice screen was shown, 0 never, -1 either
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The journal tool.
      {"export over the journal", Tool::Journal, [](QDir d) { return CopyJournal(d.filePath("j.sqlite")); },
       {"export", "runs", "@/j.sqlite"}, {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 1, "j.sqlite", {"j.sqlite"}, {}},
      {"export over the journal's log", Tool::Journal,
       [](QDir d) { return CopyJournal(d.filePath("j.sqlite")); }, {"export", "runs", "@/j.sqlite-wal"},
       {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 1, "j.sqlite-wal", {"j.sqlite"}, {"j.sqlite-wal"}},
      {"export over the journal's shared memory", Tool::Journal,
       [](QDir d) { return CopyJournal(d.filePath("j.sqlite")); }, {"export", "answers", "@/j.sqlite-shm"},
       {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 1, "j.sqlite-shm", {"j.sqlite"}, {"j.sqlite-shm"}},
      {"export through a link to the journal", Tool::Journal,
       [](QDir d) {
         return CopyJournal(d.filePath("j.sqlite")) && QFile::link(d.filePath("j.sqlite"), d.filePath("out.csv"));
       },
       {"export", "runs", "@/out.csv"}, {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 1, "out.csv", {"j.sqlite", "out.csv"}, {}},
      {"export over a hard link to the journal", Tool::Journal,
       [](QDir d) {
         return CopyJournal(d.filePath("j.sqlite")) &&
                ::link(QFile::encodeName(d.filePath("j.sqlite")).constData(),
                       QFile::encodeName(d.filePath("out.csv")).constData()) == 0;
       },
       {"export", "runs", "@/out.csv"}, {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 1, "out.csv", {"j.sqlite", "out.csv"}, {}},
      {"a failed export leaves the file it names", Tool::Journal,
       [](QDir d) {
         return MakeForeignDatabase(d.filePath("theirs.db"), 0) && WriteFile(d.filePath("out.csv"), "kept,as,it,was\n");
       },
       {"export", "runs", "@/out.csv"}, {"LEXIQUANT_JOURNAL=@/theirs.db"}, 1, "theirs.db", {"theirs.db", "out.csv"},
       {}},
      {"export to a FIFO ends", Tool::Journal,
       [](QDir d) { return CopyJournal(d.filePath("j.sqlite")) && MakeFifo(d.filePath("out.csv")); },
       {"export", "runs", "@/out.csv"}, {"LEXIQUANT_JOURNAL=@/j.sqlite"}, -2, "", {"j.sqlite", "out.csv"}, {}},
      {"delete another program's database", Tool::Journal,
       [](QDir d) {
         return MakeForeignDatabase(d.filePath("theirs.db"), 0) && WriteFile(d.filePath("theirs.db-journal"), "x");
       },
       {"delete", "--yes"}, {"LEXIQUANT_JOURNAL=@/theirs.db"}, 1, "theirs.db", {"theirs.db", "theirs.db-journal"}, {}},
      {"delete another program's database at version 3", Tool::Journal,
       [](QDir d) { return MakeForeignDatabase(d.filePath("theirs.db"), 3); }, {"delete", "--yes"},
       {"LEXIQUANT_JOURNAL=@/theirs.db"}, 1, "theirs.db", {"theirs.db"}, {}},
      {"delete a text file", Tool::Journal,
       [](QDir d) { return WriteFile(d.filePath("notes.txt"), "my notes\n"); }, {"delete", "--yes"},
       {"LEXIQUANT_JOURNAL=@/notes.txt"}, 1, "notes.txt", {"notes.txt"}, {}},
      {"delete while a copy writes", Tool::Journal, [](QDir) { return true; }, {"delete", "--yes"},
       {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 1, "j.sqlite", {}, {}, {}, true},
      {"the version", Tool::Journal, [](QDir) { return true; }, {"--version"}, {}, 0, "lexiquant-journal", {},
       {}},
      // Qt and SQLite take file names as UTF-8: such a name is refused
      // rather than turned into the name of another file.
      {"a Latin-1 byte in the journal's name", Tool::Journal, [](QDir) { return true; }, {"export", "runs"},
       {"LEXIQUANT_JOURNAL=@/caf\\351.sqlite"}, 1, "not valid UTF-8", {}, {"caf\xef\xbf\xbd.sqlite"}},

      // The bank tool.
      {"build over a device", Tool::Bank,
       [](QDir d) { return WriteFile(d.filePath("in.csv"), kWordList) && MakeDevice(d.filePath("out.dbf")); },
       {"build", "antonyms", "@/in.csv", "@/out.dbf"}, {}, -1, "out.dbf", {"in.csv", "out.dbf"}, {}},
      {"build over a FIFO", Tool::Bank,
       [](QDir d) { return WriteFile(d.filePath("in.csv"), kWordList) && MakeFifo(d.filePath("out.dbf")); },
       {"build", "antonyms", "@/in.csv", "@/out.dbf"}, {}, -1, "out.dbf", {"in.csv", "out.dbf"}, {}},
      {"build over its own input", Tool::Bank, [](QDir d) { return WriteFile(d.filePath("in.csv"), kWordList); },
       {"build", "antonyms", "@/in.csv", "@/in.csv"}, {}, -1, "in.csv", {"in.csv"}, {}},
      {"build over a hard link to its input", Tool::Bank,
       [](QDir d) {
         return WriteFile(d.filePath("in.csv"), kWordList) &&
                ::link(QFile::encodeName(d.filePath("in.csv")).constData(),
                       QFile::encodeName(d.filePath("out.dbf")).constData()) == 0;
       },
       {"build", "antonyms", "@/in.csv", "@/out.dbf"}, {}, -1, "out.dbf", {"in.csv", "out.dbf"}, {}},
      {"build over a link to its input", Tool::Bank,
       [](QDir d) {
         return WriteFile(d.filePath("in.csv"), kWordList) && QFile::link(d.filePath("in.csv"), d.filePath("out.dbf"));
       },
       {"build", "antonyms", "@/in.csv", "@/out.dbf"}, {}, -1, "out.dbf", {"in.csv", "out.dbf"}, {}},
      {"build keeps the mode of the file it replaces", Tool::Bank,
       [](QDir d) {
         return WriteFile(d.filePath("in.csv"), kWordList) && WriteFile(d.filePath("out.dbf"), "old") &&
                QFile::setPermissions(d.filePath("out.dbf"), QFile::ReadOwner | QFile::WriteOwner);
       },
       {"build", "antonyms", "@/in.csv", "@/out.dbf"}, {}, 0, "", {"in.csv"}, {}, "out.dbf 600"},
      {"check a 2 GiB table", Tool::Bank,
       [](QDir d) {
         return MakeHugeTable(QDir(LEXIQUANT_SHIPPED_DATA).filePath("Ant.dbf"), d.filePath("Ant.dbf"));
       },
       {"check", "antonyms", "@/Ant.dbf"}, {}, -1, "Ant.dbf", {"Ant.dbf"}, {}},
      {"dump a FIFO", Tool::Bank, [](QDir d) { return MakeFifo(d.filePath("fifo.dbf")); },
       {"dump", "@/fifo.dbf"}, {}, -1, "fifo.dbf", {"fifo.dbf"}, {}},
      {"dump a table whose code page file is a FIFO", Tool::Bank,
       [](QDir d) {
         return QFile::copy(QDir(LEXIQUANT_SHIPPED_DATA).filePath("Ant.dbf"), d.filePath("Ant.dbf")) &&
                MakeFifo(d.filePath("Ant.cpg"));
       },
       {"dump", "@/Ant.dbf"}, {}, -2, "", {"Ant.dbf", "Ant.cpg"}, {}},

      // The program, from its menu.
      {"a FIFO named Ant.dbf", Tool::Program,
       [](QDir d) { return CopyShippedBanks(d.path()) && d.remove("Ant.dbf") && MakeFifo(d.filePath("Ant.dbf")); },
       {"antonyms", "@"}, {"LEXIQUANT_JOURNAL=off"}, 0, "Ant.dbf", {"Ant.dbf", "Syn.dbf"}, {}, {}, false, 0},
      {"a 2 GiB TESTFILE", Tool::Program,
       [](QDir d) {
         return CopyShippedBanks(d.path()) && d.remove("TESTFILE.dbf") &&
                MakeHugeTable(QDir(LEXIQUANT_SHIPPED_DATA).filePath("TESTFILE.dbf"), d.filePath("TESTFILE.dbf"));
       },
       {"grammar", "@"}, {"LEXIQUANT_JOURNAL=off"}, 0, "TESTFILE", {"TESTFILE.dbf", "TYPE.dbf"}, {}, {}, false, 0},
      {"a damaged Syn.dbf is refused before the screen", Tool::Program,
       [](QDir d) {
         return CopyShippedBanks(d.path()) && d.remove("Syn.dbf") && WriteFile(d.filePath("Syn.dbf"), "\x03\x7c");
       },
       {"synonyms", "@"}, {"LEXIQUANT_JOURNAL=off"}, 0, "Syn.dbf", {"Syn.dbf"}, {}, {}, false, 0},
      {"a damaged TESTFILE.dbf is refused before the screen", Tool::Program,
       [](QDir d) {
         return CopyShippedBanks(d.path()) && d.remove("TESTFILE.dbf") && WriteFile(d.filePath("TESTFILE.dbf"), "\x03\x7c");
       },
       {"grammar", "@"}, {"LEXIQUANT_JOURNAL=off"}, 0, "TESTFILE.dbf", {"TESTFILE.dbf"}, {}, {}, false, 0},
      {"a character device as the journal", Tool::Program,
       [](QDir d) { return CopyShippedBanks(d.path()) && MakeDevice(d.filePath("j.sqlite")); },
       {"grammar", "@"}, {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 0, "j.sqlite", {"j.sqlite", "TESTFILE.dbf"},
       {"j.sqlite-journal", "j.sqlite-wal", "j.sqlite-shm"}, {}, false, 1},
      {"another program's database at version 1 as the journal", Tool::Program,
       [](QDir d) { return CopyShippedBanks(d.path()) && MakeForeignDatabase(d.filePath("j.sqlite"), 1); },
       {"grammar", "@"}, {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 0, "another program's database", {"j.sqlite"}, {}, {},
       false, 1},
      {"another program's database at version 3 as the journal", Tool::Program,
       [](QDir d) { return CopyShippedBanks(d.path()) && MakeForeignDatabase(d.filePath("j.sqlite"), 3); },
       {"grammar", "@"}, {"LEXIQUANT_JOURNAL=@/j.sqlite"}, 0, "another program's database", {"j.sqlite"}, {}, {},
       false, 1},
  };
  return cases;
}

QString Placed(QString s, const QString& dir) { return s.replace("@", dir); }

// Runs the case's process and then prints its peak memory: each case is
// measured alone.
const char* kPeakOf = "import resource, subprocess, sys\n"
                      "code = subprocess.call(sys.argv[1:])\n"
                      "print('peak-kb', resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, file=sys.stderr)\n"
                      "sys.exit(code if code >= 0 else 128 - code)\n";

// Each case's process must end by then (a hang fails, it does not hang).
constexpr int kTimeLimitMs = 30000;
// Any process of the table stays below this: a bank is read within a small
// factor of its records, never as a whole 2 GiB file.
constexpr long kPeakLimitKb = 600 * 1024;

} // namespace

class TestHostile : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    templateJournal = dir.filePath("template.sqlite");
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LEXIQUANT_JOURNAL", templateJournal);
    probe.setProcessEnvironment(env);
    probe.start(LEXIQUANT_JOURNAL_PROBE, {"--records", "2"});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    QVERIFY2(QFileInfo(templateJournal).size() > 0, probe.readAllStandardOutput().constData());
  }

  void cases_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < Cases().size(); ++i)
      QTest::newRow(qPrintable(Cases()[i].name)) << int(i);
  }
  void cases() {
    QFETCH(int, index);
    const Case& c = Cases()[size_t(index)];
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir d(dir.path());
    if (!c.setup(d))
      QSKIP("the case's files cannot be made here (a device needs root)");

    QMap<QString, QString> before;
    for (const QString& name : c.guarded)
      before[name] = Fingerprint(d.filePath(name));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess holder;
    if (c.holder) {
      QProcessEnvironment henv = env;
      henv.insert("LEXIQUANT_JOURNAL", d.filePath("j.sqlite"));
      holder.setProcessEnvironment(henv);
      holder.start(LEXIQUANT_JOURNAL_PROBE, {"--writer", "w", "--records", "0", "--questions", "5"});
      QVERIFY(holder.waitForStarted());
      // The first run committed: the copy holds the journal from now on.
      QTRY_VERIFY_WITH_TIMEOUT((holder.waitForReadyRead(100), holder.peek(1 << 16).contains("committed")), 30000);
    }
    auto stopHolder = qScopeGuard([&holder] {
      if (holder.state() != QProcess::NotRunning) {
        holder.kill();
        holder.waitForFinished();
      }
    });

    QString program;
    QStringList args;
    for (const QString& a : c.args)
      args << Placed(a, d.path());
    QProcess p;
    p.setWorkingDirectory(d.path()); // no bank of the working folder is read by mistake
    switch (c.tool) {
    case Tool::Journal: program = LEXIQUANT_JOURNAL_TOOL; break;
    case Tool::Bank: program = LEXIQUANT_BANK_TOOL; break;
    case Tool::Program: program = LEXIQUANT_HOSTILE_PROGRAM; break;
    }
    // Names with bytes that are not UTF-8 go through the shell, as a
    // learner's own environment would hand them over.
    QString script = "exec env";
    for (const QString& e : c.env)
      script += " \"$(printf '%b' '" + Placed(e, d.path()) + "')\"";
    script += " python3 -c \"$0\" \"$@\"";
    p.setProcessEnvironment(env);
    // Its own process group, so that a hang is ended whole.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start("/bin/sh", QStringList{"-c", script, kPeakOf, program} + args);
    QVERIFY(p.waitForStarted());
    const bool ended = p.waitForFinished(kTimeLimitMs);
    if (!ended) {
      ::kill(-pid_t(p.processId()), SIGKILL);
      p.waitForFinished();
    }
    const QByteArray said = p.readAllStandardOutput() + p.readAllStandardError();
    const qsizetype at = said.lastIndexOf("peak-kb ");
    const long peakKb = at < 0 ? -1 : said.mid(at + 8).trimmed().toLong();
    QVERIFY2(ended, qPrintable("no end within the time limit; it said: " + QString::fromLocal8Bit(said)));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    if (c.exitCode == -1)
      QVERIFY2(p.exitCode() != 0, said.constData());
    else if (c.exitCode >= 0)
      QVERIFY2(p.exitCode() == c.exitCode, said.constData());
    if (!c.says.isEmpty())
      QVERIFY2(said.contains(QByteArray(c.says).replace("@", QFile::encodeName(d.path()))), said.constData());
    if (c.tool == Tool::Program)
      QVERIFY2(said.contains("\ndone\n"), said.constData());
    if (c.practice >= 0)
      QVERIFY2(said.contains(QByteArray("practice ") + QByteArray::number(c.practice)), said.constData());

    for (const QString& name : c.guarded)
      QCOMPARE(Fingerprint(d.filePath(name)), before[name]);
    for (const QString& name : c.neverMade)
      QVERIFY2(!QFileInfo::exists(d.filePath(name)) && !QFileInfo(d.filePath(name)).isSymLink(), qPrintable(name));
    if (c.holder)
      QVERIFY(QFileInfo::exists(d.filePath("j.sqlite")));
    if (!c.mode.isEmpty()) {
      const QStringList parts = c.mode.split(' ');
      struct stat st {};
      QCOMPARE(::stat(QFile::encodeName(d.filePath(parts[0])).constData(), &st), 0);
      QCOMPARE(QString::number(st.st_mode & 07777, 8), parts[1]);
    }
    QVERIFY2(peakKb > 0 && peakKb < kPeakLimitKb, qPrintable(QString("its peak: %1 MB").arg(peakKb / 1024)));
  }
};

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
