// A copy of the program's journal side in a process of its own, for what a
// test cannot do to itself: fill a disk, lose its rights, be killed while
// writing, start afresh. The journal is LEXIQUANT_JOURNAL.
//   journalprobe [--records N] [--questions N] [--maps] [--as-nobody]
//                [--full-disk DIR --journal-copy FILE [--no-mount]] [--writer TAG]
//                [--read] [--exit]
// Prints, one a line: "notice: TEXT" for each notice shown, "recorded I 0|1"
// for each run, "log-bytes N" (the log beside the file after the last run),
// "read RUNS ITEMS" or "read-fault TEXT" for what My Progress would show
// (--read, after the runs), "sql-before 0|1" and "sql-after 0|1" (whether Qt SQL is
// loaded before and after the first run), "disk tmpfs|file-size limit" and
// "sha-before HEX", "sha-after HEX" of the journal on the full disk. A writer
// prints "ready", then records runs until it is killed, printing
// "committed TAG-I" once each run's write has returned. --exit ends the
// process by exit() with the application still alive, as Qt does when the
// X server goes away.
#include "services/Journal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void say(const QString& line) {
  const QByteArray b = line.toUtf8() + '\n';
  // Unbuffered: a writer may be killed the moment after.
  for (qsizetype done = 0; done < b.size();) {
    const ssize_t n = ::write(1, b.constData() + done, size_t(b.size() - done));
    if (n <= 0)
      return;
    done += n;
  }
}

bool sqlLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Sql");
}

QString sha(const QString& path) {
  QFile f(path);
  QCryptographicHash h(QCryptographicHash::Sha256);
  return f.open(QIODevice::ReadOnly) && h.addData(&f) ? QString::fromLatin1(h.result().toHex()) : QString();
}

lq::JournalRun makeRun(const QString& tag, int questions) {
  lq::JournalRun run;
  run.started = QDateTime::currentDateTimeUtc();
  run.ended = run.started.addSecs(questions * 20);
  run.section = QStringLiteral("antonyms");
  run.exam = QStringLiteral("TOEFL");
  run.questionCount = questions;
  run.secondsPerQuestion = 20;
  run.ending = QStringLiteral("finished");
  run.bankFile = tag;
  run.bankSha256 = QString(64, QLatin1Char('a'));
  for (int p = 1; p <= questions; ++p) {
    lq::JournalAnswer a;
    a.position = p;
    a.bankKey = QString::number(1000 + p);
    a.question = QStringLiteral("word %1 of run %2").arg(p).arg(tag);
    a.choices = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),
                 QStringLiteral("fourth"), QStringLiteral("fifth %1").arg(QString(200, QLatin1Char('x')))};
    a.given = QStringLiteral("B");
    a.givenText = QStringLiteral("second");
    a.rightAnswer = p % 3 ? QStringLiteral("second") : QStringLiteral("third");
    a.right = p % 3 != 0;
    a.phase = QStringLiteral("main");
    run.answers.push_back(a);
    (a.right ? run.correct : run.incorrect)++;
  }
  run.percent = run.correct * 100 / questions;
  return run;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0)
    return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  ::close(fd);
  return ok;
}

// A private mount of a small tmpfs over `dir`, as root or in a user
// namespace of our own; must run while the process has one thread.
bool privateTmpfs(const std::string& dir, long bytes) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return false;
    writeFile("/proc/self/setgroups", "deny");
    writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  const std::string options = "size=" + std::to_string(bytes);
  return mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Fills the disk under `dir` to the last byte.
void fill(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir + QStringLiteral("/filler")).constData(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0)
    return;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

} // namespace

int main(int argc, char** argv) {
  int records = 2, questions = 50;
  bool maps = false, nobody = false, mountable = true, exitEarly = false, read = false;
  QString fullDisk, journalCopy, writer;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    const QString next = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
    if (a == "--records")
      records = next.toInt(), ++i;
    else if (a == "--questions")
      questions = next.toInt(), ++i;
    else if (a == "--maps")
      maps = true;
    else if (a == "--as-nobody")
      nobody = true;
    else if (a == "--full-disk")
      fullDisk = next, ++i;
    else if (a == "--journal-copy")
      journalCopy = next, ++i;
    else if (a == "--no-mount")
      mountable = false;
    else if (a == "--writer")
      writer = next, ++i;
    else if (a == "--exit")
      exitEarly = true;
    else if (a == "--read")
      read = true;
    else
      return 2;
  }

  // Before any thread exists: namespaces and rights are the whole process's.
  QString diskWay;
  if (!fullDisk.isEmpty()) {
    QFile source(journalCopy);
    const long size = long(source.size());
    if (mountable && privateTmpfs(QFile::encodeName(fullDisk).toStdString(), size + 64 * 1024)) {
      diskWay = QStringLiteral("tmpfs");
    } else {
      // No mount here: a file-size limit stops every write past the first
      // pages of any file, as a full disk stops it.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{8192, 8192};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;
      diskWay = QStringLiteral("file-size limit");
    }
    const QString journal = fullDisk + QStringLiteral("/journal.sqlite");
    if (diskWay == QLatin1String("tmpfs")) {
      QFile::remove(journal);
      if (!QFile::copy(journalCopy, journal))
        return 4;
      fill(fullDisk);
    }
    qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(diskWay == QLatin1String("tmpfs") ? journal : journalCopy));
  }
  if (nobody && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      return 5;
    prctl(PR_SET_DUMPABLE, 1); // the sanitizers read /proc/self
  }

  QCoreApplication app(argc, argv);
  lq::SetJournalNoticeSink([](const QString& text) { say(QStringLiteral("notice: ") + QString(text).replace('\n', ' ')); });
  const QString path = lq::JournalPath();
  if (!diskWay.isEmpty()) {
    say(QStringLiteral("disk ") + diskWay);
    say(QStringLiteral("sha-before ") + sha(path));
  }

  if (!writer.isEmpty()) {
    say(QStringLiteral("ready"));
    for (int i = 0;; ++i) {
      const QString tag = QStringLiteral("%1-%2").arg(writer).arg(i);
      if (lq::RecordRun(makeRun(tag, questions)))
        say(QStringLiteral("committed ") + tag);
      if (records > 0 && i + 1 >= records)
        break;
    }
    return 0;
  }

  if (maps)
    say(QStringLiteral("sql-before %1").arg(int(sqlLoaded())));
  for (int i = 0; i < records; ++i)
    say(QStringLiteral("recorded %1 %2").arg(i).arg(int(lq::RecordRun(makeRun(QString::number(i), questions)))));
  if (records > 0)
    say(QStringLiteral("log-bytes %1").arg(QFileInfo(path + QStringLiteral("-wal")).size()));
  if (read) {
    lq::JournalProgress progress;
    QString fault;
    if (lq::ReadJournal(&progress, &fault) == lq::JournalReading::Read)
      say(QStringLiteral("read %1 %2").arg(progress.runs.size()).arg(progress.items.size()));
    else
      say(QStringLiteral("read-fault ") + fault);
  }
  if (maps)
    say(QStringLiteral("sql-after %1").arg(int(sqlLoaded())));
  if (!diskWay.isEmpty())
    say(QStringLiteral("sha-after ") + sha(path));
  if (exitEarly)
    std::exit(0);
  return 0;
}
