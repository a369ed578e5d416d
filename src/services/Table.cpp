/*
 * Finds one dBase table by folder and name, holds its records in memory and answers reads from a
 * current record. Opening resolves the path, reads the file, lays the shape over it if one is set,
 * then builds the index, which also picks the first current record. Folder, name and shape can
 * change only while the table is closed; the index can change at any time. A search moves the
 * current record only on a hit, and the field readers use that record, taking the column from the
 * layout or, without a shape, from the bare position.
 */
#include "services/Table.h"

#include "services/DataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace lq {

namespace {

// "WORDS.DBF" stays as it is, while "words" and "words.txt" become "words.dbf" and
// "words.txt.dbf".
QString WithExtension(const QString& name) {
  return name.endsWith(".dbf", Qt::CaseInsensitive) ? name : name + ".dbf";
}

} // namespace

void Table::Fail(const QString& what) const { throw DatabaseError(what.toStdString()); }

QString Table::Label() const { return path_.isEmpty() ? WithExtension(name_) : path_; }

void Table::SetDatabaseName(const QString& dir) {
  if (Active())
    Fail(Label() + ": cannot change the directory of an open table");
  dir_ = dir;
}

void Table::SetTableName(const QString& name) {
  if (Active())
    Fail(Label() + ": cannot change the name of an open table");
  name_ = name;
}

void Table::FailFile(const QString& path, const std::string& reason) {
  const QString name = QFileInfo(path).fileName();
  // All three texts go in with one arg call, so a "%2" inside a file name or reason is not taken
  // for a place marker.
  throw DatabaseError(QString("%1 cannot be used: %2.\n\nFile: %3")
                          .arg(name, QString::fromStdString(reason), QDir::toNativeSeparators(path))
                          .toStdString());
}

void Table::SetShape(const dbf::Shape* shape) {
  if (Active())
    Fail(Label() + ": cannot change the shape of an open table");
  shape_ = shape;
}

void Table::SetIndexName(const QString& tag) {
  // Tag and field name exclude each other: the last one set wins, and an empty one returns the
  // table to file order.
  indexTag_ = tag;
  indexField_.clear();
  if (Active())
    BuildIndex();
}

void Table::SetIndexFieldNames(const QString& field) {
  indexField_ = field;
  indexTag_.clear();
  if (Active())
    BuildIndex();
}

QString Table::Resolve() const {
  if (name_.isEmpty())
    Fail("No table name is set");
  // Every table comes from a bank's folder: one found in whatever folder the
  // program was started from would mix two banks unseen.
  if (dir_.isEmpty())
    Fail(QString("Table %1 has no folder set").arg(WithExtension(name_)));
  const QString file = WithExtension(name_);
  const QString found = FindFileNoCase(dir_, file);
  if (found.isEmpty())
    Fail(QString("Table %1 not found in %2").arg(file, QDir::toNativeSeparators(dir_)));
  return found;
}

void Table::Open() {
  if (Active())
    return;
  const QString path = Resolve();
  try {
    dbf::File file = dbf::File::Read(QFile::encodeName(path).toStdString(),
                                     QDir::toNativeSeparators(path).toStdString());
    // Set before the index is built, because BuildIndex names this path when the key field is
    // missing.
    path_ = path;
    file_.emplace(std::move(file));
    if (shape_)
      layout_.emplace(*file_, *shape_);
    BuildIndex();
  } catch (const DatabaseError& e) {
    // A failed open must not leave file_ filled, or Active() would report a half-built table as
    // open. Close() clears path_, so the message below uses the local path.
    Close();
    if (e.reason().empty())
      throw;
    FailFile(path, e.reason());
  } catch (...) {
    Close();
    throw;
  }
}

void Table::BuildIndex() {
  index_.reset();
  const QString& name = indexTag_.isEmpty() ? indexField_ : indexTag_;
  if (!name.isEmpty()) {
    const std::optional<std::size_t> field = file_->FindField(name.toStdString());
    if (!field)
      FailFile(path_, QString("no index %1: the table has no field of that name; name the key column %1")
                          .arg(name)
                          .toStdString());
    index_.emplace(*file_, *field);
    current_ = index_->First();
  } else {
    // In file order an empty table has no current record, which the field readers test before they
    // touch the file.
    current_ = file_->size() ? std::optional<std::size_t>(0) : std::nullopt;
  }
}

// Folder, name, shape and index choice are kept, so the same table can be opened again.
void Table::Close() {
  index_.reset();
  layout_.reset();
  file_.reset();
  current_.reset();
  path_.clear();
}

bool Table::FindKey(const QString& keyText) {
  if (!Active())
    Fail(Label() + ": the table is not open");
  if (!index_)
    Fail(Label() + ": no index is active for a key search");
  const std::optional<std::size_t> found = index_->Find(keyText.toStdString());
  if (!found)
    return false;
  current_ = found;
  return true;
}

bool Table::FindKeyIgnoringCase(const QString& keyText) {
  // The exact search goes first and also checks that the table is open and indexed, which the scan
  // below relies on. With keys "Noun" and "noun", "noun" is found here, but "NOUN" matches both
  // and finds nothing.
  if (FindKey(keyText))
    return true;
  std::optional<std::size_t> only;
  for (std::size_t r = 0; r < file_->size(); ++r)
    if (QString::fromStdString(file_->Text(r, index_->field())).compare(keyText, Qt::CaseInsensitive) == 0) {
      if (only)
        return false;
      only = r;
    }
  if (!only)
    return false;
  current_ = only;
  return true;
}

std::size_t Table::CheckedField(int i) const {
  if (!Active())
    Fail(Label() + ": the table is not open");
  // With a shape, i counts the shape's fields, including optional ones the file leaves out.
  const std::size_t count = layout_ ? layout_->size() : file_->fields().size();
  if (i < 0 || static_cast<std::size_t>(i) >= count)
    Fail(QString("%1: there is no field %2; the table has %3 fields (from 0)")
             .arg(Label())
             .arg(i)
             .arg(count));
  return static_cast<std::size_t>(i);
}

QString Table::FieldAsString(int i) const {
  const std::size_t field = CheckedField(i);
  if (!current_)
    return QString();
  const std::string text = layout_ ? layout_->Text(*file_, *current_, field) : file_->Text(*current_, field);
  // A short string, as the screens have always read a field; a memo is
  // there for the texts that are longer, and comes whole.
  const std::size_t stored = layout_ ? (layout_->Has(field) ? layout_->FieldOf(field) : dbf::Layout::kAbsent) : field;
  if (stored != dbf::Layout::kAbsent && file_->fields()[stored].type == dbf::FieldType::Memo)
    return QString::fromStdString(text);
  // Cut after decoding, so the limit counts UTF-16 units, not bytes: 200 two-byte letters, 400
  // bytes, come whole.
  return QString::fromStdString(text).left(255);
}

bool Table::HasField(int i) const {
  const std::size_t slot = CheckedField(i);
  return !layout_ || layout_->Has(slot);
}

bool Table::FieldAsBoolean(int i) const {
  const std::size_t slot = CheckedField(i);
  // An absent field has no column to look up, so it must leave before FieldOf is asked below.
  if (!HasField(i))
    return false;
  if (layout_ && current_)
    return layout_->Flag(*file_, *current_, slot);
  // Reached only without a shape or without a current record; the final read therefore always has
  // a bare position.
  const std::size_t field = layout_ ? layout_->FieldOf(slot) : slot;
  if (!current_) {
    // Still refuse a field that is not a logical one.
    const bool flag = layout_ ? layout_->NeedOf(slot) == dbf::Need::Flag
                              : file_->fields()[field].type == dbf::FieldType::Logical;
    if (!flag)
      Fail(QString("%1: field %2 is not a logical field").arg(Label(), QString::fromStdString(file_->fields()[field].name)));
    return false;
  }
  return file_->Logical(*current_, field);
}

void Table::FailChecked(const QString& path, const std::vector<std::string>& faults, const QStringList& named) {
  // The file's name leads each fault; it is said once, in front, and the
  // whole path at the end. Other files are named by their names.
  const QString name = QFileInfo(path).fileName();
  QStringList lines;
  for (const std::string& f : faults) {
    QString line = QString::fromStdString(f);
    // Paths are shortened before the prefix test, which looks for the bare name: "/banks/q.dbf:
    // key 7" becomes "q.dbf: key 7", then "key 7".
    for (const QString& other : named + QStringList{path})
      line.replace(QDir::toNativeSeparators(other), QFileInfo(other).fileName());
    if (line.startsWith(name + ": "))
      line.remove(0, name.size() + 2);
    lines << line;
  }
  constexpr int kShown = 3;
  QString text;
  if (lines.size() == 1) {
    text = QString("%1 cannot be used: %2.").arg(name, lines.front());
  } else {
    text = QString("%1 cannot be used:").arg(name);
    // Five faults give three lines and "... and 2 more".
    for (int i = 0; i < std::min<int>(kShown, int(lines.size())); ++i)
      text += "\n" + lines[i] + ".";
    if (lines.size() > kShown)
      text += QString("\n... and %1 more; lexiquant-bank check lists every one.").arg(lines.size() - kShown);
  }
  throw DatabaseError(QString("%1\n\nFile: %2").arg(text, QDir::toNativeSeparators(path)).toStdString());
}

int Table::RecordCount() const {
  if (!Active())
    Fail(Label() + ": the table is not open");
  return static_cast<int>(file_->size());
}

} // namespace lq
