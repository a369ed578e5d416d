#include "vocabulary/WordBank.h"

#include <QDir>
#include <QStringList>

namespace lq {

void WordBank::Choose(const QString& vocabWordList) {
  const bool antonyms = vocabWordList == QLatin1String("Ant");
  tableName_ = antonyms ? QStringLiteral("Ant.dbf") : QStringLiteral("Syn.dbf");
  n_ = antonyms ? kAntonymCount : kSynonymCount;
}

void WordBank::Open() {
  if (table_.Active())
    return;
  const bool antonyms = tableName_ == QLatin1String("Ant.dbf");
  table_.SetDatabaseName(QString()); // bare name: working directory, then data directory
  table_.SetTableName(tableName_);
  table_.SetIndexFieldNames(QStringLiteral("REC_NUM"));
  table_.SetShape(antonyms ? &dbf::AntonymShape() : &dbf::SynonymShape());
  table_.Open();
  // A key without a record would show and score whatever record the list
  // stood on; without the no-answer record every uncertain or unanswered
  // question would.
  QStringList gaps;
  for (int k = 0; k <= n_; ++k) {
    if (table_.FindKey(QString::number(k)))
      continue;
    const int first = k;
    while (k < n_ && !table_.FindKey(QString::number(k + 1)))
      ++k;
    gaps << (first == k ? QString::number(k) : QString("%1 to %2").arg(first).arg(k));
  }
  if (gaps.isEmpty())
    return;
  const QString path = table_.FilePath();
  table_.Close();
  QString reason;
  if (gaps == QStringList{QString::number(n_)})
    reason = QString("the list has no record %1, the no-answer record shown for a question left uncertain or "
                     "unanswered").arg(n_);
  else
    reason = QString("the list has no record for REC_NUM %1; it needs one for every key from 0 to %2 (%2 is the "
                     "no-answer record): add the rows, or build the list from CSV with lexiquant-bank build")
                 .arg(gaps.join(", "))
                 .arg(n_);
  throw DatabaseError(QString("%1: %2\n\nFile: %3").arg(tableName_, reason, QDir::toNativeSeparators(path)).toStdString());
}

void WordBank::Lookup(const QString& keyText) {
  currentKey_ = keyText;
  table_.FindKey(currentKey_);
}

} // namespace lq
