/*
 * Loads the antonym or synonym list into a table and answers, by record key, what its records say
 * and which of them may stand together as choices. Open works on the name Choose last set, checks
 * the file, then gathers the sorted question keys with their avoid lists and parts of speech at
 * matching indexes. Admits filters by those gathered lists without touching the table, while
 * Lookup moves the table's current record, which the text getters then read.
 */
#include "vocabulary/WordBank.h"

#include "services/BankFolder.h"
#include "services/bankcheck/Check.h"

#include <QStringList>

#include <algorithm>
#include <string>

namespace lq {

void WordBank::Choose(const QString& vocabWordList) {
  const bool antonyms = vocabWordList == QLatin1String("Ant");
  tableName_ = antonyms ? QStringLiteral("Ant.dbf") : QStringLiteral("Syn.dbf");
}

void WordBank::Open() {
  // An open table is kept as it is, so changing lists takes Close, Choose, then Open.
  if (table_.Active())
    return;
  const bool antonyms = tableName_ == QLatin1String("Ant.dbf");
  table_.SetDatabaseName(BankTableFolder(antonyms ? BankTable::Antonyms : BankTable::Synonyms));
  table_.SetTableName(tableName_);
  table_.SetIndexFieldNames(QStringLiteral("REC_NUM"));
  table_.SetShape(antonyms ? &dbf::AntonymShape() : &dbf::SynonymShape());
  table_.Open();
  const bank::CheckReport report =
      bank::CheckBanks(*bank::FindKind(antonyms ? "antonyms" : "synonyms"), {table_.File()});
  if (!report.faults.empty()) {
    // The path is taken while the table is still open; closing before the throw keeps a refused
    // list from counting as active on the next call.
    const QString path = table_.FilePath();
    table_.Close();
    Table::FailChecked(path, report.faults);
  }
  ReadChoiceFields();
}

QString WordBank::Answer() const {
  return builtIn_ ? QString::fromUtf8(bank::kBuiltInNoAnswer) : table_.FieldAsString(1);
}

int WordBank::IndexOf(int key) const {
  // Needs the keys sorted: among 3, 7 and 12, key 7 gives 1, while 8 stops at 12 and gives -1.
  const auto it = std::lower_bound(questionKeys_.begin(), questionKeys_.end(), key);
  return it != questionKeys_.end() && *it == key ? int(it - questionKeys_.begin()) : -1;
}

void WordBank::ReadChoiceFields() {
  // Checked: every key is plain decimal, once; at most one record, the
  // no-answer one, has an empty word.
  const dbf::File& file = *table_.File();
  const dbf::Layout layout(file, tableName_ == QLatin1String("Ant.dbf") ? dbf::AntonymShape() : dbf::SynonymShape());
  questionKeys_.clear();
  // Reset first, or a list without a no-answer record would keep the key of the list opened before
  // it.
  noAnswerKey_ = kBuiltInNoAnswerKey;
  std::vector<std::size_t> records;
  for (std::size_t r = 0; r < file.size(); ++r) {
    const int key = std::stoi(layout.Text(file, r, 2));
    if (bank::IsNoAnswerWord(layout.Text(file, r, 0)))
      noAnswerKey_ = key;
    else
      questionKeys_.push_back(key);
  }
  std::sort(questionKeys_.begin(), questionKeys_.end());
  const size_t n = questionKeys_.size();
  hasAvoid_ = table_.HasField(int(dbf::kAvoidSlot));
  hasPos_ = table_.HasField(int(dbf::kPosSlot));
  avoid_.assign(n, {});
  pos_.assign(n, QString());
  if (!hasAvoid_ && !hasPos_)
    return;
  for (size_t i = 0; i < n; ++i) {
    // Moves the current record, so a Lookup must come before any text is read.
    table_.FindKey(QString::number(questionKeys_[i]));
    pos_[i] = table_.FieldAsString(int(dbf::kPosSlot)).trimmed().toLower();
    // Checked: a list of keys that have records, the no-answer one not among them.
    const auto keys = dbf::ParseKeyList(table_.FieldAsString(int(dbf::kAvoidSlot)).toStdString());
    if (keys)
      for (long v : *keys)
        if (v != questionKeys_[i] && IndexOf(int(v)) >= 0)
          avoid_[i].push_back(int(v));
  }
}

const std::vector<int>& WordBank::AvoidOf(int key) const {
  static const std::vector<int> none;
  const int i = IndexOf(key);
  return i >= 0 && size_t(i) < avoid_.size() ? avoid_[size_t(i)] : none;
}

QString WordBank::PartOfSpeech(int key) const {
  const int i = IndexOf(key);
  return i >= 0 && size_t(i) < pos_.size() ? pos_[size_t(i)] : QString();
}

std::function<bool(int)> WordBank::Admits(std::span<const qint16> chosen) const {
  // Copied because the returned function may outlive the caller's span.
  const std::vector<qint16> taken(chosen.begin(), chosen.end());
  auto fresh = [taken](int key) { return std::find(taken.begin(), taken.end(), qint16(key)) == taken.end(); };
  if (!hasAvoid_ && !hasPos_)
    return fresh;
  auto avoids = [this](int a, int b) {
    const std::vector<int>& list = AvoidOf(a);
    return std::find(list.begin(), list.end(), b) != list.end();
  };
  const size_t n = questionKeys_.size();
  std::vector<bool> admitted(n, false);
  bool anyAdmitted = false;
  for (size_t i = 0; i < n; ++i) {
    const int k = questionKeys_[i];
    // Checked both ways, since one record may name the other without being named back: if only 4
    // lists 9, neither can join the other.
    anyAdmitted |= (admitted[i] = fresh(k) && std::none_of(taken.begin(), taken.end(), [&](qint16 c) {
                      return avoids(c, k) || avoids(k, c);
                    }));
  }
  // A list that avoids too much for five choices still offers five records.
  if (!anyAdmitted)
    for (size_t i = 0; i < n; ++i)
      admitted[i] = fresh(questionKeys_[i]);
  // The word's part of speech would give its answer away among answers of
  // another; only when too few are left does any record serve.
  const QString pos = taken.empty() ? QString() : PartOfSpeech(taken.front());
  // If the first choice is a noun and keys 2 (noun), 5 (verb) and 8 (noun) are admitted, 2 and 8
  // remain.
  if (!pos.isEmpty()) {
    std::vector<bool> same(n, false);
    bool any = false;
    for (size_t i = 0; i < n; ++i)
      any |= (same[i] = admitted[i] && pos_[i] == pos);
    if (any)
      admitted = std::move(same);
  }
  return [this, admitted = std::move(admitted)](int key) {
    const int i = IndexOf(key);
    return i >= 0 && admitted[size_t(i)];
  };
}

void WordBank::Lookup(const QString& keyText) {
  currentKey_ = keyText;
  // The built-in key has no record to find, so the table is left where it stood and the getters
  // answer from this flag.
  builtIn_ = noAnswerKey_ == kBuiltInNoAnswerKey && keyText == QString::number(kBuiltInNoAnswerKey);
  if (!builtIn_)
    table_.FindKey(currentKey_);
}

} // namespace lq
