#pragma once
#include <QString>

// How the journal tool tells that a running copy of the program holds the
// journal, which SQLite cannot say: every copy holds a shared BSD lock
// (flock) on the journal file from before SQLite opens it until after
// SQLite has let it go, and deleting the journal takes the exclusive one.
// The lock lives on a descriptor of its own. BSD locks and SQLite's POSIX
// locks leave each other alone on Linux, but closing any descriptor of the
// file drops every POSIX lock the process holds on it: so this descriptor
// is opened before SQLite's and closed after it.
namespace lq::journaldb {

class FileLock {
public:
  enum class Result {
    Locked,
    Busy,       // another process holds the lock the other way
    NotAFile,   // a folder, a pipe, a device
    Unopenable, // missing, or no right to read it
  };

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // The shared lock on the file at `path`, made empty if it is missing (as
  // SQLite would make it), waiting up to `milliseconds` while the file is
  // being deleted. A file deleted meanwhile is not locked: the one then at
  // `path` is.
  Result Share(const QString& path, int milliseconds);
  // The exclusive lock on the file at `path`, without waiting.
  Result Exclude(const QString& path);
  // The descriptor while locked, else -1: for reading the file itself.
  int Descriptor() const { return fd_; }
  void Release();

private:
  Result Take(const QString& path, bool exclusive, bool create, int milliseconds);
  int fd_ = -1;
};

} // namespace lq::journaldb
