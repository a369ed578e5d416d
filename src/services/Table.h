#pragma once
#include "services/dbf/Dbf.h"
#include "services/dbf/Layout.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace lq {

// A screen's question table: one dBase file, read whole when it opens, with
// an exact-match index on one field. Every failure is a DatabaseError.
class Table {
public:
  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // The folder of the table; it must be set before the table opens.
  void SetDatabaseName(const QString& dir);
  // With or without ".dbf"; found without regard to case. Only while closed.
  void SetTableName(const QString& name);
  // The active index by tag. A tag is the field of the same name (matched
  // without regard to case): tag "NUMBER_SET" is the field NUMBER_SET.
  void SetIndexName(const QString& tag);
  // The active index by the name of its key field. Changing the index of an
  // open table moves it to the first record in the new order.
  void SetIndexFieldNames(const QString& field);
  // The fields by what they hold, as a bank of that shape names them, found
  // and checked when the table opens; position i is then the shape's field
  // i, wherever the file keeps it. Without a shape, fields go by position.
  // Only while closed.
  void SetShape(const dbf::Shape* shape);
  // Nothing here writes; kept because a screen declares it.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool ReadOnly() const { return readOnly_; }

  // Reads the file and stands on the first record in index order (file
  // order without an index). Opening an open table does nothing.
  void Open();
  void Close();
  bool Active() const { return file_.has_value(); }

  // Exact match of the key field's text. On a miss the current record, and
  // everything read from it, stays as it was.
  bool FindKey(const QString& keyText);
  // The one record whose key equals the text but for case; false, and the
  // table stays, when there is none or more than one.
  bool FindKeyIgnoringCase(const QString& keyText);

  // Field i (from 0) of the current record, at most 255 characters (a memo
  // field's text whole); a logical field reads "True" or "False". An empty
  // table reads "".
  QString FieldAsString(int i) const;
  bool FieldAsBoolean(int i) const;
  // False for an optional field of the shape that the file leaves out; it
  // reads "" (and false).
  bool HasField(int i) const;
  // Records not marked deleted.
  int RecordCount() const;

  // The file the open table was read from.
  QString FilePath() const { return path_; }
  // The records as read, for the bank's check; null while closed.
  const dbf::File* File() const { return file_ ? &*file_ : nullptr; }

  // The faults the bank's check found in the file at `path`, as the
  // refusal the learner reads: the file, each fault with its row and field,
  // the path. The faults name files by their paths; the files `named` are
  // said by their names.
  [[noreturn]] static void FailChecked(const QString& path, const std::vector<std::string>& faults,
                                       const QStringList& named = {});

private:
  QString Resolve() const;
  QString Label() const;
  void BuildIndex();
  std::size_t CheckedField(int i) const;
  [[noreturn]] void Fail(const QString& what) const;
  // A fault of the file at `path`: the reason first, the path after it.
  [[noreturn]] static void FailFile(const QString& path, const std::string& reason);

  QString dir_;
  QString name_;
  QString indexTag_;
  QString indexField_;
  bool readOnly_ = false;
  const dbf::Shape* shape_ = nullptr;

  QString path_;
  std::optional<dbf::File> file_;
  std::optional<dbf::Index> index_;
  std::optional<dbf::Layout> layout_;
  std::optional<std::size_t> current_;
};

} // namespace lq
