/*
 * Opens one of two word lists and decides which of its records may stand together as the choices
 * of a question. Choose sets the table name and count, Open checks that keys 0 to n_ have records,
 * and ReadChoiceFields copies the AVOID and POS columns into vectors indexed by key. Admits works
 * from those vectors alone and leaves the table where it stands, while Lookup moves it for the
 * texts read next.
 */
#include "vocabulary/WordBank.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace lq {

void WordBank::Choose(const QString& vocabWordList) {
  const bool antonyms = vocabWordList == QLatin1String("Ant");
  tableName_ = antonyms ? QStringLiteral("Ant.dbf") : QStringLiteral("Syn.dbf");
  n_ = antonyms ? kAntonymCount : kSynonymCount;
}

void WordBank::Open() {
  // A table already open is left as it is, so a list chosen since then is opened only after Close.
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
    // Joins neighbouring missing keys into one entry. With 3, 4 and 5 missing, first is 3, k runs
    // on to 5 and the entry reads "3 to 5"; the outer loop goes on at 6.
    while (k < n_ && !table_.FindKey(QString::number(k + 1)))
      ++k;
    gaps << (first == k ? QString::number(k) : QString("%1 to %2").arg(first).arg(k));
  }
  if (gaps.isEmpty()) {
    ReadChoiceFields();
    return;
  }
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

void WordBank::ReadChoiceFields() {
  hasAvoid_ = table_.HasField(int(dbf::kAvoidSlot));
  hasPos_ = table_.HasField(int(dbf::kPosSlot));
  // Sized for question records only: the no-answer key n_ has no entry, so AvoidOf and
  // PartOfSpeech give it their empty answers.
  avoid_.assign(size_t(n_), {});
  pos_.assign(size_t(n_), QString());
  if (!hasAvoid_ && !hasPos_)
    return;
  for (int k = 0; k < n_; ++k) {
    table_.FindKey(QString::number(k));
    pos_[size_t(k)] = table_.FieldAsString(int(dbf::kPosSlot)).trimmed().toLower();
    const QString text = table_.FieldAsString(int(dbf::kAvoidSlot));
    const auto keys = dbf::ParseKeyList(text.toStdString());
    const bool fits = keys && std::all_of(keys->begin(), keys->end(), [this](long v) { return v <= n_; });
    if (!fits) {
      // A list the author meant to guard would otherwise offer the rival.
      const QString path = table_.FilePath();
      table_.Close();
      throw DatabaseError(QString("%1: record %2, field AVOID: '%3' is not a list of keys from 0 to %4; write the "
                                  "keys separated by blanks (\"12 40\"), and check the list with lexiquant-bank check"
                                  "\n\nFile: %5")
                              .arg(tableName_)
                              .arg(k)
                              .arg(text)
                              .arg(n_ - 1)
                              .arg(QDir::toNativeSeparators(path))
                              .toStdString());
    }
    // The no-answer key and the record's own key pass the check but are dropped, as neither names
    // a rival among the question records.
    for (long v : *keys)
      if (v < n_ && v != k)
        avoid_[size_t(k)].push_back(int(v));
  }
  table_.FindKey(QString::number(n_)); // where the check for gaps left it
}

// The reference points into avoid_, so it holds only until the next Open fills the lists again.
const std::vector<int>& WordBank::AvoidOf(int key) const {
  static const std::vector<int> none;
  return key >= 0 && size_t(key) < avoid_.size() ? avoid_[size_t(key)] : none;
}

QString WordBank::PartOfSpeech(int key) const {
  return key >= 0 && size_t(key) < pos_.size() ? pos_[size_t(key)] : QString();
}

// The function returned owns copies of all it needs, so it may outlive `chosen`, but it knows
// nothing of choices made later: ask again after each one.
std::function<bool(int)> WordBank::Admits(std::span<const qint16> chosen) const {
  const std::vector<qint16> taken(chosen.begin(), chosen.end());
  auto fresh = [taken](int key) { return std::find(taken.begin(), taken.end(), qint16(key)) == taken.end(); };
  if (!hasAvoid_ && !hasPos_)
    return fresh;
  auto avoids = [this](int a, int b) {
    const std::vector<int>& list = AvoidOf(a);
    return std::find(list.begin(), list.end(), b) != list.end();
  };
  std::vector<bool> admitted(size_t(n_), false);
  bool anyAdmitted = false;
  // AVOID counts both ways, so one of two rivals naming the other is enough. The assignment inside
  // |= fills every flag, also after the first admitted key.
  for (int k = 0; k < n_; ++k)
    anyAdmitted |= (admitted[size_t(k)] = fresh(k) && std::none_of(taken.begin(), taken.end(), [&](qint16 c) {
                      return avoids(c, k) || avoids(k, c);
                    }));
  // A list that avoids too much for five choices still offers five records.
  if (!anyAdmitted)
    for (int k = 0; k < n_; ++k)
      admitted[size_t(k)] = fresh(k);
  // The word's part of speech would give its answer away among answers of
  // another; only when too few are left does any record serve.
  const QString pos = taken.empty() ? QString() : PartOfSpeech(taken.front());
  // With record 4 chosen first and marked "noun", only admitted nouns stay; if none is left, the
  // admitted list stands unchanged.
  if (!pos.isEmpty()) {
    std::vector<bool> same(admitted.size(), false);
    bool any = false;
    for (int k = 0; k < n_; ++k)
      any |= (same[size_t(k)] = admitted[size_t(k)] && pos_[size_t(k)] == pos);
    if (any)
      admitted = std::move(same);
  }
  return [admitted = std::move(admitted)](int key) { return key >= 0 && size_t(key) < admitted.size() && admitted[size_t(key)]; };
}

void WordBank::Lookup(const QString& keyText) {
  currentKey_ = keyText;
  table_.FindKey(currentKey_);
}

} // namespace lq
