/*
 * Reads an input file whole and puts finished tables on disk without leaving a half-written one in
 * place. ReadInput notes the file's device and inode, by which Resolve refuses an output that is
 * the input. Replacement writes a temporary in its constructor and moves it into place in Commit;
 * its destructor removes it if no commit succeeded. It keeps a reference to the Input, which must
 * outlive it. Windows has shorter versions of these steps, built on std::filesystem.
 */
#include "bank/Files.h"

#include "bank/Csv.h"
#include "services/dbf/Dbf.h"
#include "services/dbf/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lq::bank {

// A dot counts only after the last slash and with exactly three characters behind it: in
// "old.db/TYPE" it belongs to the folder. Without a .dbf ending the suffix is added, so "TYPE.txt"
// gives "TYPE.txt.dbt"; the mixed case "TYPE.Dbf" gives "TYPE.dbt".
std::string MemoPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || path.size() - dot != 4)
    return path + ".dbt";
  const std::string ext = path.substr(dot);
  if (!dbf::EqualNoCase(ext, ".dbf"))
    return path + ".dbt";
  return path.substr(0, dot) + (ext == ".DBF" ? ".DBT" : ".dbt");
}

void CheckApart(const std::string& memo, const std::string& table) {
  // Given an error code, equivalent returns false instead of throwing, so files that do not exist
  // yet pass.
  std::error_code ec;
  if (std::filesystem::equivalent(memo, table, ec))
    throw BankError(memo + ": it is the table " + table + " itself; the memo texts go into a file of their own");
}

Input ReadInput(const std::string& path, std::size_t limit) {
  RegularFile in(path);
  if (!in.ok())
    throw BankError(path + ": " + in.error());
  // The shift by 20 turns bytes into MiB for the message: 67108864 gives 64.
  if (in.size() > limit)
    throw BankError(path + ": the file has " + std::to_string(in.size()) + " bytes, more than any bank's source (at most " +
                    std::to_string(limit >> 20) + " MiB)");
  Input out{path, {}, in.device(), in.inode()};
  if (!in.ReadAll(out.bytes, limit))
    throw BankError(path + ": " + in.error());
  return out;
}

#ifdef _WIN32

// Checks nothing ahead of the build here; the constructor below makes its checks before it writes.
void CheckOutput(const std::string&, const Input&) {}

Replacement::Replacement(const std::string& path, const std::string& bytes, const Input& input)
    : path_(path), input_(input) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (fs::exists(st) && !fs::is_regular_file(st))
    throw BankError(path + ": it is not a regular file; build writes only to a regular file, or makes a new one");
  if (fs::exists(st) && fs::equivalent(path, input.path, ec))
    throw BankError(path + ": it is the input " + input.path + " itself; write the table to another file");
  target_ = path;
  temp_ = path + ".tmp";
  std::ofstream out(temp_, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so the test after it also sees a write that fails late.
  out.close();
  if (!out) {
    // The destructor does not run when a constructor throws, so the temporary has to be removed
    // here.
    fs::remove(temp_, ec);
    temp_.clear();
    throw BankError(path + ": writing " + path + ".tmp failed");
  }
}

Replacement::~Replacement() {
  std::error_code ec;
  if (!temp_.empty())
    std::filesystem::remove(temp_, ec);
}

void Replacement::Commit() {
  std::error_code ec;
  std::filesystem::rename(temp_, target_, ec);
  if (ec)
    throw BankError(path_ + ": cannot replace the file: " + ec.message());
  // The temporary has its final name now; an empty temp_ tells the destructor that nothing is left
  // to remove.
  temp_.clear();
}

// If Commit throws, the unnamed Replacement is destroyed on the way out and takes its temporary
// with it.
void ReplaceFile(const std::string& path, const std::string& bytes, const Input& input) {
  Replacement(path, bytes, input).Commit();
}

#else

namespace {

// Reads errno, so it must be called before another system call can change it.
std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Where the table goes, and what stands there now.
struct Target {
  std::string path; // the file a link names, or `path` itself
  // While false, st stays zeroed and path is the name as given.
  bool exists = false;
  struct stat st {};
};

Target Resolve(const std::string& path, const Input& input) {
  if (path.empty())
    throw BankError("the table's file name is empty");
  Target t{path};
  struct stat own;
  // lstat looks at the name itself, so a link to nothing is told apart from a name that is free. A
  // free name is no fault and returns with exists false.
  if (::lstat(path.c_str(), &own) != 0) {
    if (errno == ENOENT)
      return t;
    throw BankError(path + ": " + Reason("cannot look at the file"));
  }
  if (S_ISLNK(own.st_mode)) {
    std::error_code ec;
    // Wanted only for the message, so an error in reading the link's text is ignored.
    const std::filesystem::path named = std::filesystem::read_symlink(path, ec);
    if (::stat(path.c_str(), &t.st) != 0) {
      if (errno == ENOENT)
        throw BankError(path + ": it is a symbolic link to " + named.string() +
                        ", which does not exist; name the file itself, or remove the link");
      throw BankError(path + ": " + Reason("cannot follow the link"));
    }
    // The file itself, so that the temporary lies beside it and the rename
    // replaces it, not the link.
    t.path = std::filesystem::canonical(path, ec).string();
    if (ec)
      throw BankError(path + ": cannot follow the link: " + ec.message());
  } else {
    t.st = own;
  }
  t.exists = true;
  if (const char* kind = OtherKindOfFile(t.st.st_mode))
    throw BankError(path + ": " + NotARegularFile(kind) + "; build writes only to a regular file, or makes a new one");
  // The pair identifies a file under any name, hard links included; an inode number alone is
  // unique only within its device.
  if (static_cast<std::uint64_t>(t.st.st_dev) == input.device && static_cast<std::uint64_t>(t.st.st_ino) == input.inode)
    throw BankError(path + ": it is the input " + input.path + " itself; write the table to another file");
  return t;
}

// write may take fewer bytes than asked, so the loop goes on from done. A call interrupted by a
// signal is tried again, and a result of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

void CheckOutput(const std::string& path, const Input& input) { Resolve(path, input); }

Replacement::Replacement(const std::string& path, const std::string& bytes, const Input& input)
    : path_(path), input_(input) {
  const Target t = Resolve(path, input);
  target_ = t.path;
  // A name of its own: mkstemp makes it new (never an existing file or a
  // link planted there), so two builds at once each write their own.
  temp_ = t.path + ".tmpXXXXXX";
  // mkstemp fills in the X's inside temp_, which then holds the real name. The file must lie in
  // the target's folder, since rename cannot move it across file systems.
  const int fd = ::mkstemp(temp_.data());
  if (fd < 0) {
    temp_.clear();
    throw BankError(path + ": " + Reason("cannot write a temporary file beside it"));
  }
  // The mask can be read only by setting it, so the second call puts it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // mkstemp gives rights to the owner alone, so the mode must be set. An existing 0640 stays 0640;
  // a new file under mask 022 gets 0666 without those bits, 0644.
  const mode_t mode = t.exists ? t.st.st_mode & 0777 : 0666 & ~mask;
  bool ok = WriteAll(fd, bytes);
  std::string fault = ok ? std::string() : Reason("writing " + temp_ + " failed");
  // The owner where the rights allow it (as root); the mode always.
  if (ok && t.exists && ::fchown(fd, t.st.st_uid, t.st.st_gid) != 0) {
    // not root: the new file is the builder's, as any file they write
  }
  if (ok && ::fchmod(fd, mode) != 0)
    ok = false, fault = Reason("cannot set the mode of " + temp_);
  // The data should reach the disk before the rename, or a crash could leave the table's name on
  // an incomplete file.
  if (ok && ::fsync(fd) != 0)
    ok = false, fault = Reason("writing " + temp_ + " failed");
  // close comes first in the condition so that the descriptor is released after a fault too; its
  // own failure counts only if none came earlier.
  if (::close(fd) != 0 && ok)
    ok = false, fault = Reason("writing " + temp_ + " failed");
  if (!ok) {
    ::unlink(temp_.c_str());
    temp_.clear();
    throw BankError(path + ": " + fault);
  }
}

Replacement::~Replacement() {
  if (!temp_.empty())
    ::unlink(temp_.c_str());
}

void Replacement::Commit() {
  // Judged again just before the rename, so that a FIFO or a device put in
  // its place meanwhile is not replaced (another build's table may be).
  std::string fault;
  // Resolve itself throws for a target it now refuses. The comparison catches a link that has come
  // to name another file since the constructor ran.
  if (Resolve(path_, input_).path != target_)
    fault = "the link changed while the table was written; run build again";
  else if (::rename(temp_.c_str(), target_.c_str()) != 0)
    fault = Reason("cannot replace the file");
  if (!fault.empty())
    throw BankError(path_ + ": " + fault);
  temp_.clear();
}

void ReplaceFile(const std::string& path, const std::string& bytes, const Input& input) {
  Replacement(path, bytes, input).Commit();
}

#endif

} // namespace lq::bank
