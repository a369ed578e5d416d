#include "vocabulary/WordBank.h"

namespace lq {

void WordBank::Choose(const QString& vocabWordList) {
  const bool antonyms = vocabWordList == QLatin1String("Ant");
  tableName_ = antonyms ? QStringLiteral("Ant.dbf") : QStringLiteral("Syn.dbf");
  n_ = antonyms ? 281 : 346;
}

void WordBank::Open() {
  if (table_.Active())
    return;
  table_.SetDatabaseName(QString()); // bare name: working directory, then data directory
  table_.SetTableName(tableName_);
  table_.SetIndexFieldNames(QStringLiteral("REC_NUM"));
  table_.Open();
}

void WordBank::Lookup(int key) { Lookup(QString::number(key)); }

void WordBank::Lookup(const QString& keyText) {
  currentKey_ = keyText;
  table_.FindKey(currentKey_);
}

} // namespace lq
