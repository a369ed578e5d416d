// Reading a table from its file: the header first, and then only what it
// accounts for, once that has been checked against the file's size.
#include "services/dbf/Dbf.h"
#include "services/dbf/RegularFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace lq::dbf {

namespace {

constexpr std::size_t kHeaderSize = 32;

// Appends up to `n` bytes of `in` to `out`; whether all of them came.
bool Append(File::Source& in, std::string& out, std::uint64_t n) {
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n));
  const std::size_t got = in.Read(out.data() + at, static_cast<std::size_t>(n));
  out.resize(at + got);
  return got == n;
}

class FileSource final : public File::Source {
public:
  FileSource(RegularFile& file, const std::string& name) : file_(file), name_(name) {}
  std::uint64_t size() const override { return file_.size(); }
  std::size_t Read(char* to, std::size_t n) override {
    const long long got = file_.Read(to, n);
    if (got < 0)
      throw DatabaseError(name_ + ": " + file_.error());
    return static_cast<std::size_t>(got);
  }

private:
  RegularFile& file_;
  const std::string& name_;
};

// The file beside `path` with its name and the extension `ext` (".cpg"),
// both without regard to case, as the program finds the table itself: the
// one spelled exactly so when there is one, else the first by name.
std::optional<std::filesystem::path> Beside(const std::string& path, std::string_view ext) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path table(path);
  fs::path dir = table.parent_path();
  if (dir.empty())
    dir = ".";
  const std::string stem = table.stem().string();
  std::optional<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    const std::string e = p.extension().string(), s = p.stem().string();
    if (!EqualNoCase(e, ext) || !EqualNoCase(s, stem))
      continue;
    if (e == ext && s == stem)
      return p;
    if (!found || p.filename() < found->filename())
      found = p;
  }
  return found;
}

// The code page that a .cpg file beside `path` names; Ascii when there is
// none or it cannot be opened.
CodePage SidecarCodePage(const std::string& path, const std::string& name) {
  const std::optional<std::filesystem::path> p = Beside(path, ".cpg");
  if (!p)
    return CodePage::Ascii;
  RegularFile in(p->string());
  if (in.otherKind())
    throw DatabaseError(name, "the code page file beside it, " + p->filename().string() + ", is not a regular file but " +
                                  in.otherKind() + "; remove it, or make it a text file naming the code page");
  char text[64];
  const long long got = in.ok() ? in.Read(text, sizeof text) : -1;
  return got < 0 ? CodePage::Ascii : CodePageOfCpg(std::string_view(text, static_cast<std::size_t>(got)));
}

// The .dbt file beside `path`, read whole; none when there is no such file.
std::optional<MemoFile> SidecarMemo(const std::string& path, const std::string& name) {
  const std::optional<std::filesystem::path> p = Beside(path, ".dbt");
  if (!p)
    return std::nullopt;
  MemoFile memo{p->filename().string(), {}};
  RegularFile in(p->string());
  if (in.otherKind())
    throw DatabaseError(name, "the memo file beside it, " + memo.name + ", is not a regular file but " +
                                  in.otherKind() + "; put the .dbt file saved with the table in its place");
  if (!in.ok() || !in.ReadAll(memo.bytes, kLargestTable))
    throw DatabaseError(name, "its memo file " + memo.name + ": " + in.error());
  return memo;
}

} // namespace

File File::Read(const std::string& path, const std::string& displayName) {
  const std::string name = displayName.empty() ? path : displayName;
  RegularFile in(path); // read-only, closed before this returns
  if (in.otherKind())
    throw DatabaseError(name, in.error());
  if (!in.ok())
    throw DatabaseError(name + ": " + in.error());
  FileSource source(in, name);
  return Read(
      source, name, [&] { return SidecarCodePage(path, name); }, [&] { return SidecarMemo(path, name); });
}

File File::Read(Source& in, std::string displayName, const std::function<CodePage()>& sidecar,
                const std::function<std::optional<MemoFile>()>& memo) {
  File f;
  f.name_ = std::move(displayName);
  const std::uint64_t size = in.size();

  // The header, then the field descriptors: at most 64 KiB, whatever the file.
  Append(in, f.bytes_, kHeaderSize);
  if (f.bytes_.size() != std::min<std::uint64_t>(size, kHeaderSize))
    f.FailChanged(size, f.bytes_.size());
  const std::size_t headerLength = size < kHeaderSize ? 0 : (static_cast<unsigned char>(f.bytes_[8]) |
                                                               static_cast<unsigned char>(f.bytes_[9]) << 8);
  if (headerLength > kHeaderSize && headerLength <= size && !Append(in, f.bytes_, headerLength - kHeaderSize))
    f.FailChanged(size, f.bytes_.size());
  f.ValidateHeader(size);

  // The records, no more than the header counts, and no more than a bank holds.
  const std::uint64_t end = f.RecordsEnd();
  f.bytes_.reserve(static_cast<std::size_t>(end));
  if (!Append(in, f.bytes_, end - f.bytes_.size()))
    f.FailChanged(size, f.bytes_.size());

  // What follows them is looked at, not kept; a file that grew is read no
  // further than one chunk past its size.
  std::uint64_t rest = 0;
  bool endMarks = true;
  std::string chunk(std::size_t{1} << 16, '\0');
  for (;;) {
    const std::size_t got = in.Read(chunk.data(), chunk.size());
    rest += got;
    endMarks = endMarks && EndMarksOnly(std::string_view(chunk).substr(0, got));
    if (end + rest > size)
      f.FailChanged(size, end + rest);
    if (got < chunk.size())
      break;
  }
  if (end + rest < size)
    f.FailChanged(size, end + rest);
  f.ValidateTail(rest, endMarks);
  f.ValidateRecords(CodePageOfDriver(f.languageDriver()) == CodePage::Ascii ? sidecar() : CodePage::Ascii, memo);
  return f;
}

} // namespace lq::dbf
