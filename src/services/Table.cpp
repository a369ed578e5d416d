#include "services/Table.h"

#include "services/DataDir.h"

#include <QDir>
#include <QFile>

namespace lq {

namespace {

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

void Table::SetIndexName(const QString& tag) {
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
  const QString file = WithExtension(name_);
  if (!dir_.isEmpty()) {
    const QString found = FindFileNoCase(dir_, file);
    if (found.isEmpty())
      Fail(QString("Table %1 not found in %2").arg(file, QDir::toNativeSeparators(dir_)));
    return found;
  }
  QString found = FindFileNoCase(QString(), file);
  if (found.isEmpty())
    found = FindFileNoCase(DataDirectory(), file);
  if (found.isEmpty())
    Fail(QString("Table %1 not found in the working directory (%2) or the data directory (%3)")
             .arg(file, QDir::toNativeSeparators(QDir::currentPath()),
                  QDir::toNativeSeparators(DataDirectory())));
  return found;
}

void Table::Open() {
  if (Active())
    return;
  const QString path = Resolve();
  dbf::File file = dbf::File::Read(QFile::encodeName(path).toStdString(),
                                   QDir::toNativeSeparators(path).toStdString());
  path_ = path;
  file_.emplace(std::move(file));
  try {
    BuildIndex();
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
      Fail(QString("%1: no index %2: the table has no field of that name").arg(Label(), name));
    index_.emplace(*file_, *field);
    current_ = index_->First();
  } else {
    current_ = file_->size() ? std::optional<std::size_t>(0) : std::nullopt;
  }
}

void Table::Close() {
  index_.reset();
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

std::size_t Table::CheckedField(int i) const {
  if (!Active())
    Fail(Label() + ": the table is not open");
  if (i < 0 || static_cast<std::size_t>(i) >= file_->fields().size())
    Fail(QString("%1: there is no field %2; the table has %3 fields (from 0)")
             .arg(Label())
             .arg(i)
             .arg(file_->fields().size()));
  return static_cast<std::size_t>(i);
}

QString Table::FieldAsString(int i) const {
  const std::size_t field = CheckedField(i);
  if (!current_)
    return QString();
  return QString::fromStdString(file_->Text(*current_, field)).left(255);
}

bool Table::FieldAsBoolean(int i) const {
  const std::size_t field = CheckedField(i);
  if (!current_) {
    // Still refuse a field that is not a logical one.
    if (file_->fields()[field].type != dbf::FieldType::Logical)
      Fail(QString("%1: field %2 is not a logical field").arg(Label(), QString::fromStdString(file_->fields()[field].name)));
    return false;
  }
  return file_->Logical(*current_, field);
}

int Table::RecordCount() const {
  if (!Active())
    Fail(Label() + ": the table is not open");
  return static_cast<int>(file_->size());
}

} // namespace lq
