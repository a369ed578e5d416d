/*
 * Opens a path for reading only when it leads to a regular file, then hands out its bytes in
 * pieces or whole. The constructor settles the outcome: either a descriptor with the size and
 * identity taken from it, or no descriptor and a message in error_. Read works on that descriptor
 * from wherever the last read stopped, and ReadAll is built on Read. The platform differences stay
 * in the small functions at the top, so the class itself is the same on Windows and POSIX.
 */
#include "services/dbf/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lq {

namespace {

#ifdef _WIN32
using Stat = struct _stat64;
int StatPath(const char* path, Stat* st) { return _stat64(path, st); }
int StatHandle(int fd, Stat* st) { return _fstat64(fd, st); }
int OpenForReading(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }
// _read takes an unsigned count and returns an int, so one call asks for at most 1 GiB; the loop
// in Read fetches the rest.
long long ReadSome(int fd, char* to, std::size_t n) {
  return _read(fd, to, static_cast<unsigned>(n > (1u << 30) ? (1u << 30) : n));
}
void CloseHandle(int fd) { _close(fd); }
bool Regular(unsigned mode) { return (mode & _S_IFMT) == _S_IFREG; }
#else
using Stat = struct stat;
int StatPath(const char* path, Stat* st) { return ::stat(path, st); }
int StatHandle(int fd, Stat* st) { return ::fstat(fd, st); }
// O_NONBLOCK: should a FIFO take the file's place after the look, the open
// still returns at once, and the look at the handle refuses it.
int OpenForReading(const char* path) { return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }
long long ReadSome(int fd, char* to, std::size_t n) { return ::read(fd, to, n); }
void CloseHandle(int fd) { ::close(fd); }
bool Regular(unsigned mode) { return S_ISREG(mode); }
#endif

} // namespace

const char* OtherKindOfFile(unsigned mode) {
  if (Regular(mode))
    return nullptr;
#ifdef _WIN32
  switch (mode & _S_IFMT) {
  case _S_IFDIR: return "a directory";
  case _S_IFCHR: return "a device";
  case _S_IFIFO: return "a pipe";
  default: return "a special file";
  }
#else
  if (S_ISFIFO(mode))
    return "a FIFO (named pipe)";
  if (S_ISDIR(mode))
    return "a directory";
  if (S_ISCHR(mode))
    return "a character device";
  if (S_ISBLK(mode))
    return "a block device";
  if (S_ISSOCK(mode))
    return "a socket";
  return "a special file";
#endif
}

std::string NotARegularFile(const char* kind) { return std::string("it is not a regular file but ") + kind; }

RegularFile::RegularFile(const std::string& path) {
  Stat st;
  // A failed look is not reported here: the open below fails too, as a rule, and its errno gives
  // the reason.
  if (StatPath(path.c_str(), &st) == 0 && (otherKind_ = OtherKindOfFile(st.st_mode))) {
    error_ = NotARegularFile(otherKind_);
    return;
  }
  fd_ = OpenForReading(path.c_str());
  if (fd_ < 0) {
    error_ = std::string("cannot open the file: ") + std::strerror(errno);
    return;
  }
  if (StatHandle(fd_, &st) != 0) {
    error_ = std::string("cannot read the file: ") + std::strerror(errno);
  } else if ((otherKind_ = OtherKindOfFile(st.st_mode))) {
    error_ = NotARegularFile(otherKind_);
  } else {
    size_ = static_cast<std::uint64_t>(st.st_size);
    device_ = static_cast<std::uint64_t>(st.st_dev);
    inode_ = static_cast<std::uint64_t>(st.st_ino);
    return;
  }
  // Both failures after the open end here, with the message already built, since closing may
  // change errno. The -1 makes ok() false and keeps the destructor from closing the descriptor
  // again.
  CloseHandle(fd_);
  fd_ = -1;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0)
    CloseHandle(fd_);
}

long long RegularFile::Read(char* to, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const long long got = ReadSome(fd_, to + done, n - done);
    if (got == 0)
      break;
    if (got < 0) {
      // A signal came before any byte was read, so the same request is repeated.
      if (errno == EINTR)
        continue;
      error_ = std::string("cannot read the file: ") + std::strerror(errno);
      return -1;
    }
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

// Reads on from the descriptor's position, so `out` is the whole file only if nothing was read
// before.
bool RegularFile::ReadAll(std::string& out, std::size_t limit) {
  out.clear();
  if (size_ > limit) {
    error_ = "the file has " + std::to_string(size_) + " bytes, more than the " + std::to_string(limit) +
             " this program reads from it";
    return false;
  }
  // One byte over the size it had: a file that grew meanwhile is read on,
  // up to the limit.
  std::size_t used = 0;
  out.resize(static_cast<std::size_t>(size_) + 1);
  for (;;) {
    const long long got = Read(out.data() + used, out.size() - used);
    if (got < 0) {
      out.clear();
      return false;
    }
    used += static_cast<std::size_t>(got);
    // An unfilled buffer means the end was reached: 1000 bytes in a buffer of 1001 end the loop on
    // its first pass.
    if (used < out.size())
      break;
    if (out.size() > limit) {
      out.clear();
      error_ = "the file grew past " + std::to_string(limit) + " bytes while it was read, more than this program "
               "reads from it";
      return false;
    }
    // With a limit of 1500, a full buffer of 1001 grows to 1501, not 2002; if that fills too, the
    // file is over the limit.
    out.resize(std::min(out.size() * 2, limit + 1));
  }
  out.resize(used);
  return true;
}

} // namespace lq
