#include "services/BankFolder.h"

#include "services/DataDir.h"

#include <QFileInfo>

namespace lq {

namespace {
QString& folder() {
  static QString dir;
  return dir;
}

bool Holds(const QString& dir, BankTable table) { return !FindFileNoCase(dir, BankFileName(table)).isEmpty(); }
} // namespace

QString BankFileName(BankTable table) {
  switch (table) {
  case BankTable::Sentences:
    return QStringLiteral("TESTFILE.dbf");
  case BankTable::Types:
    return QStringLiteral("TYPE.dbf");
  case BankTable::Antonyms:
    return QStringLiteral("Ant.dbf");
  case BankTable::Synonyms:
    return QStringLiteral("Syn.dbf");
  case BankTable::Gloss:
    return QStringLiteral("Gloss.dbf");
  }
  return {};
}

QString BankFolder() { return folder(); }

void SetBankFolder(const QString& dir) { folder() = dir; }

QString BankTableFolder(BankTable table) {
  const QString dir = folder();
  if (dir.isEmpty())
    return DataDirectory();
  // Gone since it was chosen: its tables are refused by name in it, never
  // replaced by the shipped ones while the menu names the teacher's.
  if (!QFileInfo(dir).isDir())
    return dir;
  if (table == BankTable::Sentences || table == BankTable::Types)
    return Holds(dir, BankTable::Sentences) || Holds(dir, BankTable::Types) ? dir : DataDirectory();
  return Holds(dir, table) ? dir : DataDirectory();
}

} // namespace lq
