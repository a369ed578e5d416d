#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace lq {

// A file opened for reading only if it is a regular file (or a symbolic link
// to one). Opening a FIFO waits for a writer, reading a terminal or a FIFO
// waits for input, and a device has no size to bound the reading by. So the
// kind is looked at before the open, and no such thing is ever opened; the
// open does not wait; and the kind is looked at again on the open handle, so
// that a FIFO put in the file's place in between is caught. Nothing here can
// write.
class RegularFile {
public:
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Why it is not open, to follow "<file>: ": "cannot open the file: No such
  // file or directory", or "it is not a regular file but a FIFO (named pipe)".
  const std::string& error() const { return error_; }
  // "a FIFO (named pipe)", "a directory" ... for a file that is there but is
  // not a regular one; null otherwise.
  const char* otherKind() const { return otherKind_; }

  // As the open handle found them.
  std::uint64_t size() const { return size_; }
  std::uint64_t device() const { return device_; }
  std::uint64_t inode() const { return inode_; }

  // Up to `n` bytes, fewer only at the end of the file; -1 on a read error,
  // which error() then names.
  long long Read(char* to, std::size_t n);
  // The whole file into `out` when it holds at most `limit` bytes; false,
  // with error() set, when it holds more or cannot be read.
  bool ReadAll(std::string& out, std::size_t limit);

private:
  int fd_ = -1;
  std::string error_;
  const char* otherKind_ = nullptr;
  std::uint64_t size_ = 0, device_ = 0, inode_ = 0;
};

// "a FIFO (named pipe)", "a directory", "a character device" ...: what a file
// of this st_mode is, for a message; null for a regular file.
const char* OtherKindOfFile(unsigned mode);
// "it is not a regular file but a FIFO (named pipe)".
std::string NotARegularFile(const char* kind);

} // namespace lq
