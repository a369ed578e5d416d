#pragma once
#include <cstdint>
#include <string>

namespace lq::bank {

// A file the tool reads whole: a regular file only (a FIFO or a device
// would block it or never end), of at most `limit` bytes. Which file it is
// stays known, so that the output can be told apart from it.
struct Input {
  std::string path;
  std::string bytes;
  std::uint64_t device = 0, inode = 0;
};
// Throws BankError "<path>: <what>".
Input ReadInput(const std::string& path, std::size_t limit);

// Writes `bytes` as the table `path` names, through a temporary file beside
// it that is renamed only when complete: `path` is the old file or the whole
// new one. A regular file keeps its mode (and its owner where the rights
// allow); a symbolic link is kept and the file it names replaced. Refused,
// before anything is written: a path that is not a regular file (a FIFO, a
// device, a socket, a directory), a link to nothing, and `input` itself
// under any of its names.
void ReplaceFile(const std::string& path, const std::string& bytes, const Input& input);

// ReplaceFile in two steps, for a table and its .dbt: each is written whole
// beside its place first, then both are put there at once, so that a failed
// write leaves the old pair as it was. Uncommitted, the temporary goes.
class Replacement {
public:
  Replacement(const std::string& path, const std::string& bytes, const Input& input);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  void Commit();

private:
  std::string path_, target_, temp_;
  const Input& input_;
};
// ReplaceFile's refusals alone, so that they come before the work of a build.
void CheckOutput(const std::string& path, const Input& input);

// The .dbt file beside the table `path` names, where its memo texts go:
// "TYPE.dbf" gives "TYPE.dbt", "TYPE.DBF" "TYPE.DBT", "TYPE" "TYPE.dbt".
std::string MemoPath(const std::string& path);
// Refuses a .dbt that is the table itself under another name (a link).
void CheckApart(const std::string& memo, const std::string& table);

} // namespace lq::bank
