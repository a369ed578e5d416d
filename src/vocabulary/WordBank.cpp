#include "vocabulary/WordBank.h"

namespace lq {

void WordBank::Choose(const QString& vocabWordList) {
  const bool antonyms = vocabWordList == QLatin1String("Ant");
  tableName_ = antonyms ? QStringLiteral("Ant.dbf") : QStringLiteral("Syn.dbf");
  n_ = antonyms ? kAntonymCount : kSynonymCount;
}

void WordBank::Open() {
  if (table_.Active())
    return;
  table_.SetDatabaseName(QString()); // bare name: working directory, then data directory
  table_.SetTableName(tableName_);
  table_.SetIndexFieldNames(QStringLiteral("REC_NUM"));
  table_.Open();
  // Without it every uncertain or unanswered question would be scored
  // against whatever record the list stood on.
  if (!table_.FindKey(QString::number(n_))) {
    table_.Close();
    throw DatabaseError(QString("%1: the list has no record %2, the no-answer record shown for a question left "
                                "uncertain or unanswered")
                            .arg(tableName_)
                            .arg(n_)
                            .toStdString());
  }
}

void WordBank::Lookup(const QString& keyText) {
  currentKey_ = keyText;
  table_.FindKey(currentKey_);
}

} // namespace lq
