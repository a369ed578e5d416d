#include "services/journal/Lock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#endif

namespace lq::journaldb {

#ifdef Q_OS_UNIX

FileLock::Result FileLock::Take(const QString& path, bool exclusive, bool create, int milliseconds) {
  Release();
  const QByteArray name = QFile::encodeName(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // A few rounds at most: each one means a delete took the file away.
  for (int round = 0; round < 16; ++round) {
    // Non-blocking, so that a pipe does not wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0), 0644);
    if (fd < 0)
      return Result::Unopenable;
    struct stat held;
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return Result::NotAFile;
    }
    int locked;
    while ((locked = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB)) != 0 &&
           (errno == EWOULDBLOCK || errno == EINTR) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (locked != 0) {
      ::close(fd);
      return Result::Busy;
    }
    // The lock counts only on the file that still has the name.
    struct stat named;
    if (::stat(name.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
      fd_ = fd;
      return Result::Locked;
    }
    ::close(fd);
    if (!create && ::access(name.constData(), F_OK) != 0)
      return Result::Unopenable;
  }
  return Result::Busy;
}

void FileLock::Release() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

#else

// Elsewhere a file that is open cannot be deleted at all.
FileLock::Result FileLock::Take(const QString&, bool, bool, int) { return Result::Locked; }
void FileLock::Release() {}

#endif

FileLock::Result FileLock::Share(const QString& path, int milliseconds) {
  return Take(path, false, true, milliseconds);
}

FileLock::Result FileLock::Exclude(const QString& path) { return Take(path, true, false, 0); }

} // namespace lq::journaldb
