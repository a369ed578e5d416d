// lexiquant-bank given paths that are not plain files: FIFOs, devices,
// sockets, folders, links, its own input, and tables far too large. It must
// refuse them with a message naming the file, never block, never replace a
// node it was not meant to, and never read more than a bank's worth.
#include "services/tables/DbfFixture.h"
#include "support/Fifo.h"
#include "BankCsv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using lqtest::Fixture;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // the sanitizer reserves terabytes of address space
#else
constexpr bool kSanitized = false;
#endif

// A hang is a failure, not a stuck suite.
constexpr int kTimeLimitMs = 30000;
// Far less than the 1 GiB the reader used to take before it looked at a
// header, and well above a bank at the largest size the program accepts.
constexpr rlim_t kAddressSpace = rlim_t{256} << 20;
// This is the 64 MiB limit from which the header tests work out their record counts. At a quarter
// of kAddressSpace, it leaves a child room to hold a bank of this size and still do its work.
constexpr qint64 kLargestBank = qint64{64} << 20;

// An exit code from a child that ends normally is 0 or more, so Finish uses negative values for
// the other endings: -1 for a crash and -2 for a run past the time limit. A test that expects
// status 1 therefore cannot mistake either for a refusal.
struct Result {
  int status;
  QString out;
  QString err;
};

// A snapshot of one directory entry, taken before and after a run. Device and inode together
// identify the node, so a file swapped for another with the same content still shows up as
// changed.
struct Node {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  uid_t uid = 0;
  QByteArray sha;
};

// Describes the entry itself and not what it points to, since lstat does not follow links. A path
// with no entry gives a default Node, so two missing paths compare as the same.
Node Look(const QString& path) {
  Node n;
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return n;
  n = {true, st.st_dev, st.st_ino, st.st_mode, st.st_uid, {}};
  // Only regular files are opened. Opening a FIFO for reading would block until a writer came, and
  // a device such as /dev/full has no end to read to. For links, folders and other kinds the
  // digest stays empty.
  if (S_ISREG(st.st_mode)) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      n.sha = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
  }
  return n;
}

// Compares identity, type, permissions, owner and content. Timestamps are left out, so merely
// reading a node does not count as a change.
bool Same(const Node& a, const Node& b) {
  return a.exists == b.exists && a.dev == b.dev && a.ino == b.ino && a.mode == b.mode && a.uid == b.uid &&
         a.sha == b.sha;
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // Comparing the count with the full size turns a short write into a failure. The file is closed
  // when f goes out of scope, so the bytes are flushed before the caller starts a child that reads
  // them.
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray Bytes(const Fixture& f) {
  // The length is passed explicitly because a table holds zero bytes, and a conversion from a C
  // string would stop at the first one.
  const std::string b = f.Bytes();
  return QByteArray(b.data(), qsizetype(b.size()));
}

// A socket file, as a server leaves one; the descriptor is closed, the node stays.
bool MakeSocket(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path must leave room for its terminating zero, hence >= and not >. With a 108-byte
  // sun_path, 107 bytes still fit and 108 are refused. The terminator itself comes from the zeroed
  // addr.
  if (std::size_t(p.size()) >= sizeof addr.sun_path)
    return false;
  std::memcpy(addr.sun_path, p.constData(), std::size_t(p.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // It is bind that creates the node in the file system, and closing the descriptor does not
  // remove it.
  const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0)
    ::close(fd);
  return ok;
}

// A small antonym list: three fields, one record.
Fixture SmallList() {
  Fixture f({{"WORD", 'C', 20}, {"ANTONYM", 'C', 20}, {"REC_NUM", 'N', 4}});
  f.Add({"hot", "cold", "0"});
  return f;
}

} // namespace

// Each test lays out nodes in a fresh temporary folder, runs the tool there as a child process,
// and then checks exit status, message and what the folder holds. The slots ending in _data supply
// the rows for the slot of the same name, and Qt Test pairs them by that suffix.
class TestBankFiles : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this before every test function and again for every data row, so no row sees
  // files left by another. Replacing the pointer deletes the previous folder with its contents.
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }

  void readsRegularFilesOnly_data();
  void readsRegularFilesOnly();
  void aLinkToABankIsRead();
  void buildRefusesAnOutputThatIsNotARegularFile_data();
  void buildRefusesAnOutputThatIsNotARegularFile();
  void buildRefusesToWriteOverItsInput_data();
  void buildRefusesToWriteOverItsInput();
  void buildKeepsTheModeOfTheFileItReplaces_data();
  void buildKeepsTheModeOfTheFileItReplaces();
  void buildWritesThroughALink();
  void buildRefusesALinkToNothing();
  void twoBuildsAtOnce();
  void aHugeTableIsRefusedByItsHeader_data();
  void aHugeTableIsRefusedByItsHeader();

private:
  // Gives an absolute path for the test's own use. The tool mostly gets bare names, which it
  // resolves in its working directory and repeats in its messages.
  QString Path(const QString& name) const { return QDir(dir_->path()).filePath(name); }
  QStringList Entries() const {
    QStringList names =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The sort is case sensitive, so capitals come first: "TYPE.dbf" stands before "in.csv" in the
    // lists the tests expect.
    names.sort();
    return names;
  }
  void Start(QProcess& p, const QStringList& args, bool limited) const {
    p.setWorkingDirectory(dir_->path());
    // Under the address sanitizer the limit is skipped, because the space it reserves would exceed
    // the limit before the tool did its work. The modifier runs in the child between fork and
    // exec, so the test process keeps its own limits. It must be set before start.
    if (limited && !kSanitized)
      p.setChildProcessModifier([] {
        const rlimit r{kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &r);
      });
    p.start(LEXIQUANT_BANK_TOOL, args);
  }
  // Waits for a process begun by Start and turns its ending into a Result. QProcess collects the
  // output while it waits, so a child that prints a lot does not stall on a full pipe.
  static Result Finish(QProcess& p) {
    if (!p.waitForFinished(kTimeLimitMs)) {
      p.kill();
      // Reaps the killed child, so that the QProcess is not destroyed while its process still
      // runs.
      p.waitForFinished();
      return {-2, QString(), "did not finish within the time limit"};
    }
    if (p.exitStatus() != QProcess::NormalExit)
      return {-1, QString(), "crashed"};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  // Every run under a bound on its address space, so that reading a huge
  // file whole fails here rather than only costs memory.
  Result Run(const QStringList& args) const {
    QProcess p;
    Start(p, args, true);
    return Finish(p);
  }
  // Builds a types table that is expected to succeed, rewriting in.csv each time. A failing
  // QVERIFY returns from this helper only: the failure is recorded, but the calling test goes on
  // with its next line.
  void BuildInto(const QString& out) {
    QVERIFY(WriteAll(Path("in.csv"), lqtest::TypesCsv().toUtf8()));
    const Result r = Run({"build", "types", "in.csv", out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
  }

  std::unique_ptr<QTemporaryDir> dir_;
};

void TestBankFiles::readsRegularFilesOnly_data() {
  QTest::addColumn<QString>("make"); // what stands at `name`
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("err");
  // Most FIFO rows share this wording. The code page row has its own, because there the file at
  // fault is not the one named on the command line.
  const QString fifo = "it is not a regular file but a FIFO (named pipe)";
  QTest::newRow("dump a FIFO") << "fifo" << "bank.dbf" << QStringList{"dump", "bank.dbf"}
                               << "lexiquant-bank: bank.dbf: " + fifo;
  QTest::newRow("dump a kind from a FIFO") << "fifo" << "Ant.dbf" << QStringList{"dump", "antonyms", "Ant.dbf"}
                                           << "lexiquant-bank: Ant.dbf: " + fifo;
  QTest::newRow("check a FIFO") << "fifo" << "TYPE.dbf" << QStringList{"check", "types", "TYPE.dbf"}
                                << "lexiquant-bank: TYPE.dbf: " + fifo;
  QTest::newRow("a link to a FIFO") << "link to fifo" << "bank.dbf" << QStringList{"dump", "bank.dbf"}
                                    << "lexiquant-bank: bank.dbf: " + fifo;
  QTest::newRow("a FIFO as the code page file") << "bank and fifo" << "bank.cpg" << QStringList{"dump", "bank.dbf"}
                                                << "lexiquant-bank: bank.dbf: the code page file beside it, bank.cpg, is "
                                                   "not a regular file but a FIFO (named pipe)";
  QTest::newRow("build from a FIFO") << "fifo" << "in.csv" << QStringList{"build", "types", "in.csv", "TYPE.dbf"}
                                     << "lexiquant-bank: in.csv: " + fifo;
  QTest::newRow("a FIFO in the thesaurus") << "thesaurus fifo" << "wordnet/index.noun"
                                           << QStringList{"check", "--thesaurus", "wordnet", "antonyms", "Ant.dbf"}
                                           << "lexiquant-bank: wordnet/index.noun: " + fifo;
  QTest::newRow("a socket") << "socket" << "bank.dbf" << QStringList{"dump", "bank.dbf"}
                            << "lexiquant-bank: bank.dbf: it is not a regular file but a socket";
  QTest::newRow("a folder") << "folder" << "bank.dbf" << QStringList{"dump", "bank.dbf"}
                            << "lexiquant-bank: bank.dbf: it is not a regular file but a directory";
  // An empty `make` creates nothing: the device rows use nodes the system already has. /dev/null
  // would read as an empty file and /dev/zero never ends, so a reader that did not look at the
  // kind first would misjudge one and never finish the other.
  QTest::newRow("/dev/null") << "" << "" << QStringList{"dump", "/dev/null"}
                             << "lexiquant-bank: /dev/null: it is not a regular file but a character device";
  QTest::newRow("/dev/zero") << "" << "" << QStringList{"check", "types", "/dev/zero"}
                             << "lexiquant-bank: /dev/zero: it is not a regular file but a character device";
  QTest::newRow("build from /dev/zero") << "" << "" << QStringList{"build", "types", "/dev/zero", "TYPE.dbf"}
                                        << "lexiquant-bank: /dev/zero: it is not a regular file but a character device";
}

void TestBankFiles::readsRegularFilesOnly() {
  QFETCH(QString, make);
  QFETCH(QString, name);
  QFETCH(QStringList, args);
  QFETCH(QString, err);
  std::unique_ptr<lqtest::FifoGuard> fifo;
  // These two preparations come before the chain below and do not replace it: both values also
  // contain "fifo", so the FIFO is made there under `name`. Here a real antonym table is built
  // first, leaving the thesaurus file as the odd one out.
  if (make == "thesaurus fifo") {
    QVERIFY(QDir(dir_->path()).mkdir("wordnet"));
    QVERIFY(WriteAll(Path("in.csv"), lqtest::WordsCsv("ANTONYM", lq::kAntonymCount).toUtf8()));
    QCOMPARE(Run({"build", "antonyms", "in.csv", "Ant.dbf"}).status, 0);
  }
  if (make == "bank and fifo") {
    Fixture f = SmallList();
    f.driver = 0; // names no code page: the .cpg would
    QVERIFY(WriteAll(Path("bank.dbf"), Bytes(f)));
  }
  // This must be tested before the contains("fifo") branch, which would also match and put the
  // FIFO at `name` itself. The link target is relative and is resolved from the folder of the
  // link.
  if (make == "link to fifo") {
    fifo = std::make_unique<lqtest::FifoGuard>(Path("pipe"));
    QVERIFY(QFile::link("pipe", Path(name)));
  } else if (make.contains("fifo")) {
    fifo = std::make_unique<lqtest::FifoGuard>(Path(name));
  } else if (make == "socket") {
    QVERIFY(MakeSocket(Path(name)));
  } else if (make == "folder") {
    QVERIFY(QDir(dir_->path()).mkdir(name));
  }
  QVERIFY(!fifo || fifo->made());
  // Taken after all the preparation, so that a difference later can only come from the run.
  const QStringList before = Entries();
  const Result r = Run(args);
  QCOMPARE(r.status, 1);
  QCOMPARE(r.out, QString());
  // The message must end or go on with a semicolon right after the expected text. A plain prefix
  // test would also accept a longer description of the node.
  QVERIFY2(r.err.startsWith(err + "\n") || r.err.startsWith(err + ";"), qPrintable(r.err));
  QVERIFY(!fifo || !fifo->readerOpened()); // refused by its kind, never opened
  QCOMPARE(Entries(), before);             // and nothing written
}

void TestBankFiles::aLinkToABankIsRead() {
  QVERIFY(WriteAll(Path("bank.dbf"), Bytes(SmallList())));
  QVERIFY(QFile::link("bank.dbf", Path("link.dbf")));
  const Result r = Run({"dump", "link.dbf"});
  QVERIFY2(r.status == 0, qPrintable(r.err));
  QCOMPARE(r.out, QString("WORD,ANTONYM,REC_NUM\nhot,cold,0\n"));
}

void TestBankFiles::buildRefusesAnOutputThatIsNotARegularFile_data() {
  QTest::addColumn<QString>("make");
  QTest::addColumn<QString>("kind");
  QTest::newRow("a FIFO") << "fifo" << "a FIFO (named pipe)";
  QTest::newRow("a folder") << "folder" << "a directory";
  QTest::newRow("a character device") << "device" << "a character device";
  QTest::newRow("a socket") << "socket" << "a socket";
  QTest::newRow("a link to a FIFO") << "link to fifo" << "a FIFO (named pipe)";
  QTest::newRow("a link to /dev/full") << "link to /dev/full" << "a character device";
}

void TestBankFiles::buildRefusesAnOutputThatIsNotARegularFile() {
  QFETCH(QString, make);
  QFETCH(QString, kind);
  const QString out = Path("out.dbf");
  std::unique_ptr<lqtest::FifoGuard> fifo;
  if (make == "fifo") {
    fifo = std::make_unique<lqtest::FifoGuard>(out);
  } else if (make == "folder") {
    QVERIFY(QDir(dir_->path()).mkdir("out.dbf"));
  } else if (make == "device") {
    // The node of /dev/full, made here: the test never risks the real one.
    if (::mknod(QFile::encodeName(out).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
      QSKIP("no right to make a device node here");
  } else if (make == "socket") {
    QVERIFY(MakeSocket(out));
  } else if (make == "link to fifo") {
    fifo = std::make_unique<lqtest::FifoGuard>(Path("pipe"));
    QVERIFY(QFile::link("pipe", out));
  } else {
    QVERIFY(QFile::link("/dev/full", out));
  }
  QVERIFY(WriteAll(Path("in.csv"), lqtest::TypesCsv().toUtf8()));
  // For the link rows, `before` describes the link and not its target. /dev/full is therefore
  // recorded separately, to show that the build did not replace or alter the device behind the
  // link.
  const Node before = Look(out), full = Look("/dev/full");
  const QStringList entries = Entries();
  const Result r = Run({"build", "types", "in.csv", "out.dbf"});
  QCOMPARE(r.status, 1);
  QVERIFY2(r.err.startsWith("lexiquant-bank: out.dbf: it is not a regular file but " + kind + ";"), qPrintable(r.err));
  QVERIFY(Same(Look(out), before));
  QVERIFY(Same(Look("/dev/full"), full));
  QCOMPARE(Entries(), entries); // no temporary left
  QVERIFY(!fifo || !fifo->readerOpened());
}

void TestBankFiles::buildRefusesToWriteOverItsInput_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("out");
  QTest::newRow("the same name") << "types" << "in.csv";
  // This path resolves only because the test creates the folder sub. As text it differs from
  // in.csv, though it names the same file.
  QTest::newRow("another path") << "types" << "sub/../in.csv";
  QTest::newRow("a symbolic link to it") << "types" << "link.csv";
  QTest::newRow("a link to that link") << "types" << "link2.csv";
  // A hard link has no target to follow and its resolved path differs from that of in.csv. Only
  // the device and inode numbers show that the two are one file.
  QTest::newRow("a hard link to it") << "types" << "hard.csv";
  // Said before the CSV is judged.
  QTest::newRow("a CSV of another kind") << "antonyms" << "in.csv";
}

void TestBankFiles::buildRefusesToWriteOverItsInput() {
  QFETCH(QString, kind);
  QFETCH(QString, out);
  QVERIFY(WriteAll(Path("in.csv"), lqtest::TypesCsv().toUtf8()));
  QVERIFY(QDir(dir_->path()).mkdir("sub"));
  QVERIFY(QFile::link("in.csv", Path("link.csv")));
  QVERIFY(QFile::link("link.csv", Path("link2.csv")));
  QCOMPARE(::link(QFile::encodeName(Path("in.csv")).constData(), QFile::encodeName(Path("hard.csv")).constData()), 0);
  // Both entries are recorded because `out` may be a link: the input must keep its content, and
  // the link must remain the same link.
  const Node input = Look(Path("in.csv")), named = Look(Path(out));
  const QStringList entries = Entries();
  const Result r = Run({"build", kind, "in.csv", out});
  QCOMPARE(r.status, 1);
  QVERIFY2(r.err.startsWith("lexiquant-bank: " + out + ": it is the input in.csv itself;"), qPrintable(r.err));
  QVERIFY(Same(Look(Path("in.csv")), input));
  QVERIFY(Same(Look(Path(out)), named));
  QCOMPARE(Entries(), entries);
}

void TestBankFiles::buildKeepsTheModeOfTheFileItReplaces_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("otherOwner");
  QTest::newRow("0600") << 0600 << false;
  QTest::newRow("0640") << 0640 << false;
  // The group write bit tells a kept mode from a default one: a file newly created under the
  // common umask 022 would get 0644.
  QTest::newRow("0664") << 0664 << false;
  // A read-only file can still be replaced, since renaming over it needs write permission on the
  // folder and not on the file.
  QTest::newRow("read-only") << 0444 << false;
  QTest::newRow("another owner's") << 0640 << true;
}

void TestBankFiles::buildKeepsTheModeOfTheFileItReplaces() {
  QFETCH(int, mode);
  QFETCH(bool, otherOwner);
  const QString out = Path("TYPE.dbf");
  QVERIFY(WriteAll(out, "old"));
  // chmod sets the bits exactly, untouched by the umask, which applies only when a file is
  // created.
  QCOMPARE(::chmod(QFile::encodeName(out).constData(), mode_t(mode)), 0);
  // chown is tried only in the row that asks for another owner, and it normally needs root. It
  // comes before the snapshot, so before.uid is already the new owner.
  if (otherOwner && ::chown(QFile::encodeName(out).constData(), 65534, 65534) != 0)
    QSKIP("no right to give a file away");
  const Node before = Look(out);
  BuildInto("TYPE.dbf");
  const Node after = Look(out);
  QVERIFY(S_ISREG(after.mode));
  QCOMPARE(after.mode & 07777, mode_t(mode));
  QCOMPARE(after.uid, before.uid);
  // Without this check, a build that reported success but left the old file in place would pass
  // the mode and owner checks.
  QVERIFY(after.sha != before.sha);
  QCOMPARE(Run({"check", "types", "TYPE.dbf"}).status, 0);
  QCOMPARE(Entries(), QStringList({"TYPE.dbf", "in.csv"}));
}

// A link is kept and the file it names is replaced, keeping that file's mode.
void TestBankFiles::buildWritesThroughALink() {
  QVERIFY(QDir(dir_->path()).mkdir("shared"));
  const QString target = Path("shared/TYPE.dbf");
  QVERIFY(WriteAll(target, "old"));
  QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
  QVERIFY(QFile::link("shared/TYPE.dbf", Path("TYPE.dbf")));
  BuildInto("TYPE.dbf");
  // symLinkTarget gives an absolute path even though the link stores a relative one, so it can be
  // compared with `target` directly. If the link had been replaced by a file, it would be empty.
  QCOMPARE(QFileInfo(Path("TYPE.dbf")).symLinkTarget(), target);
  const Node after = Look(target);
  QVERIFY(S_ISREG(after.mode));
  QCOMPARE(after.mode & 07777, mode_t(0600));
  QCOMPARE(Run({"check", "types", "TYPE.dbf"}).status, 0);
  // The real file lives in shared, so a temporary might be left there, where Entries would not
  // show it.
  QCOMPARE(QDir(Path("shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{"TYPE.dbf"});

  // A new file takes the mode the umask leaves.
  const mode_t mask = ::umask(027);
  BuildInto("new.dbf");
  ::umask(mask);
  QCOMPARE(Look(Path("new.dbf")).mode & 07777, mode_t(0640));
}

void TestBankFiles::buildRefusesALinkToNothing() {
  // The link is created although its target does not exist. The expected message quotes the target
  // as the link stores it.
  QVERIFY(QFile::link("missing.dbf", Path("TYPE.dbf")));
  QVERIFY(WriteAll(Path("in.csv"), lqtest::TypesCsv().toUtf8()));
  const QStringList entries = Entries();
  const Result r = Run({"build", "types", "in.csv", "TYPE.dbf"});
  QCOMPARE(r.status, 1);
  QVERIFY2(r.err.startsWith("lexiquant-bank: TYPE.dbf: it is a symbolic link to missing.dbf, which does not exist;"),
           qPrintable(r.err));
  QCOMPARE(Entries(), entries);
}

// Each writes a temporary of its own; the table is one of the two, whole.
void TestBankFiles::twoBuildsAtOnce() {
  QVERIFY(WriteAll(Path("a.csv"), lqtest::WordsCsv("ANTONYM", lq::kAntonymCount).toUtf8()));
  // One word is changed so that the two inputs differ and their tables are not identical.
  QVERIFY(WriteAll(Path("b.csv"), lqtest::WordsCsv("ANTONYM", lq::kAntonymCount).replace("word7,", "other,").toUtf8()));
  QProcess a, b;
  // Both processes are started before either is waited for, so their work can overlap. Using Run
  // here would put them one after the other.
  Start(a, {"build", "antonyms", "a.csv", "Ant.dbf"}, true);
  Start(b, {"build", "antonyms", "b.csv", "Ant.dbf"}, true);
  // Both must succeed, whichever finishes last. Each wait has its own time limit.
  const Result ra = Finish(a), rb = Finish(b);
  QVERIFY2(ra.status == 0 && rb.status == 0, qPrintable(ra.err + rb.err));
  // A table mixed from both runs or cut short should fail this check. Which of the two tables won
  // is not tested.
  const Result check = Run({"check", "antonyms", "Ant.dbf"});
  QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
  QCOMPARE(Entries(), QStringList({"Ant.dbf", "a.csv", "b.csv"}));
}

void TestBankFiles::aHugeTableIsRefusedByItsHeader_data() {
  QTest::addColumn<qint64>("records"); // as the header counts them
  QTest::addColumn<qint64>("size");    // of the file, zeros after the first record
  QTest::addColumn<QString>("err");
  const Fixture f = SmallList();
  const qint64 header = f.HeaderLength(), length = f.RecordLength();
  const qint64 twoGiB = qint64{2} << 30;
  // Rounds down, so that the header, the records and one extra byte stay within 2 GiB. With a
  // header of 129 bytes and records of 45, this gives 47721855 records and a file of 2147483605
  // bytes.
  const qint64 filling = (twoGiB - header - 1) / length;
  QTest::newRow("records fill 2 GiB")
      << filling << header + filling * length + 1
      << QString("the header counts %1 records of %2 bytes, %3 bytes in all").arg(filling).arg(length).arg(filling * length);
  QTest::newRow("one record, then 2 GiB of zeros")
      << qint64(1) << twoGiB
      << QString("the file has %1 bytes, but the header and its 1 record take only %2").arg(twoGiB).arg(header + length);
  // The largest count whose file still fits the limit. With a header of 129 bytes and records of
  // 45, it is 1491305 records in 67108854 bytes, and one record more makes 67108899, past
  // 67108864.
  const qint64 most = (kLargestBank - header) / length;
  QTest::newRow("a record more than the largest bank")
      << most + 1 << header + (most + 1) * length << QString("the header counts %1 records").arg(most + 1);
  // Read, and refused only for what is in it: the zeros are no records.
  QTest::newRow("the largest bank") << most << header + most * length << "row 3 (record 2): bad deletion flag 0x00";
  // The opposite mismatch: the count promises more than the file holds. With the same lengths,
  // 1000 records need 45129 bytes and the file has 174.
  QTest::newRow("more records counted than there are")
      << qint64(1000) << header + length
      << QString("the record count 1000 needs %1 bytes, but the file has only %2").arg(header + 1000 * length).arg(header + length);
}

void TestBankFiles::aHugeTableIsRefusedByItsHeader() {
  QFETCH(qint64, records);
  QFETCH(qint64, size);
  QFETCH(QString, err);
  Fixture f = SmallList();
  // Overrides only the count written in the header. The fixture still holds its single record, and
  // the cast fits because the largest count used is that of the 2 GiB row.
  f.recordCount = std::uint32_t(records);
  // Without the end marker, what follows the first record is only the zeros added by the resize.
  f.endMarker = false;
  QFile big(Path("big.dbf"));
  QVERIFY(big.open(QIODevice::WriteOnly));
  QVERIFY(big.write(Bytes(f)) > 0);
  QVERIFY(big.resize(size)); // sparse: no disk is spent on the zeros
  big.close();
  // Both reading commands must give the same refusal, the one told which kind of table to expect
  // and the one that is not.
  for (const QStringList& args : {QStringList{"check", "antonyms", "big.dbf"}, QStringList{"dump", "big.dbf"}}) {
    const Result r = Run(args);
    QCOMPARE(r.status, 1);
    // In the row for the largest bank, the first record is valid and the fault comes only at the
    // second. Nothing may be printed even then, so dump has to judge the table before it writes a
    // line.
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith("lexiquant-bank: big.dbf: " + err), qPrintable(r.err));
  }
}

// The tests need no display, so a main without a GUI application is enough. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBankFiles)
#include "tst_bankfiles.moc"
