#pragma once
#include "services/dbf/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lq {

// A question table that cannot be used: a missing file or index, or a file
// that is not a sound dBase table. The message names the file and the fault.
class DatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  // "<file>: <reason>"; the parts stay apart for a caller that shows the
  // reason first and the file after it.
  DatabaseError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
  // Empty for a message that was not made of the two.
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

private:
  std::string file_;
  std::string reason_;
};

namespace dbf {

// The largest table read. Our sentence bank is 0.3 MB and our glossary 0.6
// MB; a teacher's glossary of 100,000 words, each with a definition and an
// example in fields of the widest kind, is 50 MB, more than any learner's
// dictionary. A larger file is no question bank, and reading it would take
// the memory and the time of a stuck program.
constexpr std::size_t kLargestTable = std::size_t{64} << 20;
// The longest memo text read: an explanation a help dialog shows runs to a
// few hundred bytes, a long one to a few thousand.
constexpr std::size_t kLongestMemo = std::size_t{64} << 10;

enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',
  Float = 'F',
  Logical = 'L',
  Date = 'D',
  Memo = 'M', // a block number; the text is in the .dbt file beside the table
};

struct Field {
  std::string name;
  FieldType type;
  std::size_t length;
  std::size_t decimals;
  std::size_t offset; // from the start of the record, past the deletion flag
  std::size_t memo = 0; // a memo field's place among the table's memo fields
};

// The .dbt file that holds a table's memo texts, as read.
struct MemoFile {
  std::string name; // as messages name it
  std::string bytes;
};

// A dBase III or IV table, read whole and validated before anything is
// delivered from it. Nothing here can write a file.
class File {
public:
  // Opens the file read-only, reads it and lets go of it. `displayName`
  // (the path when empty) begins every message. A .cpg file beside it (as
  // GDAL writes one) names the code page when the header names none; a .dbt
  // file beside it holds the texts of memo fields. Both are found by the
  // table's name without regard to case. Only regular files are opened, and
  // only as much is read as the header accounts for, once it has been
  // checked against the file's size and kLargestTable.
  static File Read(const std::string& path, const std::string& displayName = {});
  // Validates bytes already in memory; `cpg` is what a .cpg file said, and
  // `memo` the .dbt file, if the table has one.
  static File Parse(std::string bytes, std::string displayName, CodePage cpg = CodePage::Ascii,
                    std::optional<MemoFile> memo = std::nullopt);

  // Where Read takes a table's bytes from: the size the file had when it was
  // opened, and its bytes in order, fewer than asked only at its end (a read
  // error throws). Tests stand in a file that changes while it is read.
  class Source {
  public:
    virtual ~Source() = default;
    virtual std::uint64_t size() const = 0;
    virtual std::size_t Read(char* to, std::size_t n) = 0;
  };
  // Read, from `source`; `sidecar` gives the code page of a .cpg file, asked
  // only when the header names none; `memo` the .dbt file (none when it is
  // missing), asked only when the table has a memo field.
  static File Read(Source& source, std::string displayName, const std::function<CodePage()>& sidecar,
                   const std::function<std::optional<MemoFile>()>& memo = {});

  const std::string& name() const { return name_; }
  std::uint8_t version() const { return byte(0); }
  std::uint8_t languageDriver() const { return byte(29); }
  CodePage codePage() const { return codePage_; }
  const std::vector<Field>& fields() const { return fields_; }
  // The field of that name, matched without regard to case.
  std::optional<std::size_t> FindField(std::string_view name) const;

  // The records not marked deleted, numbered from 0 in file order.
  std::size_t size() const { return live_.size(); }
  // The record's number in the file, from 1, deleted records counted.
  std::size_t FileRecordNumber(std::size_t record) const { return live_.at(record) + 1; }
  // The record's row in a spreadsheet that opens the file: the field names
  // take row 1, so the first record is row 2.
  std::size_t Row(std::size_t record) const { return FileRecordNumber(record) + 1; }

  // A value as UTF-8 text: character and memo fields without trailing blanks, numbers
  // as plain decimals ("17", "-2.5"), logicals "True"/"False" ("" when
  // unset), dates "YYYY-MM-DD" ("" when blank).
  std::string Text(std::size_t record, std::size_t field) const;
  // Text(), appended to `out`.
  void AppendText(std::size_t record, std::size_t field, std::string& out) const;
  // A logical field's value; unset reads false. Throws for other types.
  bool Logical(std::size_t record, std::size_t field) const;
  // The bytes as stored; for a memo field, its text's bytes in the .dbt file.
  std::string_view Raw(std::size_t record, std::size_t field) const;
  // The name of the .dbt file the memo texts came from; empty without one.
  const std::string& memoName() const { return memoName_; }

  // "<file>: <what>", as every fault of this file is reported.
  [[noreturn]] void Fail(const std::string& what) const;

private:
  File() = default;
  std::uint8_t byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  void Validate(CodePage cpg, std::optional<MemoFile> memo);
  // The header and the field descriptors, which bytes_ holds, against a file
  // of `size` bytes.
  void ValidateHeader(std::uint64_t size);
  // What follows the records: `count` bytes, all of them end marks or not.
  void ValidateTail(std::uint64_t count, bool endMarks) const;
  void ValidateRecords(CodePage cpg, const std::function<std::optional<MemoFile>()>& memo);
  // Every live record's memo texts, found in `memo` and kept as places in it.
  void LoadMemos(std::optional<MemoFile> memo);
  std::string_view MemoText(std::size_t fileRecord, const Field& field) const;
  [[noreturn]] void FailMemo(std::size_t fileRecord, const Field& field, const std::string& what) const;
  std::uint64_t RecordsEnd() const;
  [[noreturn]] void FailChanged(std::uint64_t size, std::uint64_t endedAt) const;
  void ParseDescriptors();
  bool TextIsUtf8(std::uint32_t recordCount) const;
  void ValidateRecord(std::size_t number);
  [[noreturn]] void FailDamaged(const std::string& what) const;

  std::string name_;
  std::string bytes_;
  CodePage codePage_ = CodePage::Ascii;
  std::size_t headerLength_ = 0;
  std::size_t recordLength_ = 0;
  std::uint32_t recordCount_ = 0;
  std::vector<Field> fields_;
  std::vector<std::uint32_t> live_; // file record numbers from 0
  bool validByte_[256] = {};         // the bytes a character field may hold
  std::string memo_;                 // the .dbt file's bytes
  std::string memoName_;
  std::size_t memoFields_ = 0;
  // Per file record, per memo field in order: where its text is in memo_.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> memoTexts_;
};

// Exact-match lookup on the text of one field, built when a table opens.
// Duplicate keys: the first record in file order is the one found.
// Order: numeric and float fields by value, other fields by their stored
// bytes (the file's code page order); blank keys come first; equal keys in
// file order.
class Index {
public:
  Index(const File& file, std::size_t field);
  // The lookup holds views into keys_, so an index stays where it was built.
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  std::size_t field() const { return field_; }
  std::optional<std::size_t> Find(std::string_view text) const;
  // The record that comes first in key order; none for an empty table.
  std::optional<std::size_t> First() const { return first_; }

private:
  std::string_view Key(std::size_t record) const;

  std::size_t field_;
  std::string keys_;                  // the key texts, record after record
  std::vector<std::uint32_t> offsets_; // where each record's key starts in keys_
  std::unordered_map<std::string_view, std::uint32_t> records_; // key -> its first record
  std::optional<std::size_t> first_;
};

// "character", "numeric" ...: a field type as messages name it.
const char* TypeName(FieldType t);
// Equal but for the case of ASCII letters, as field names are matched.
bool EqualNoCase(std::string_view a, std::string_view b);
// "1 byte", "2 bytes".
std::string Count(std::size_t n, const std::string& what);
// Whether the bytes are all such as writers put after the records: 0x1A,
// blanks or NULs.
bool EndMarksOnly(std::string_view bytes);
// Whether the bytes are valid UTF-8 throughout.
bool ValidUtf8(std::string_view text);

// The plain decimal form of a stored number ("  017.50" gives "17.5"), or
// nothing when the text is not a number; "" for a field of only blanks or
// only asterisks (how GDAL and others write a number that has no value).
std::optional<std::string> CanonicalNumber(std::string_view stored);
// Orders two canonical numbers by value; blank first.
int CompareNumbers(std::string_view a, std::string_view b);

} // namespace dbf
} // namespace lq
