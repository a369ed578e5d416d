#pragma once
#include "services/BankSizes.h"
#include "services/Table.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <span>
#include <vector>

namespace lq {

// The word list of a vocabulary run: the antonym or the synonym list, looked
// up by record key. A key with no record leaves the list on the record it
// stood on, so the texts read next are that record's.
class WordBank {
public:
  // "Ant", exactly, chooses the antonym list; any other text the synonyms.
  void Choose(const QString& vocabWordList);
  QString TableName() const { return tableName_; }
  // The number of question records; key N is the no-answer record.
  int N() const { return n_; }

  // Opens the chosen list by its bare name on its REC_NUM index. A missing
  // or broken list, or one without its no-answer record, throws the table's
  // error.
  void Open();
  void Close() { table_.Close(); }
  bool Active() const { return table_.Active(); }
  // The list's file, once open.
  QString FilePath() const { return table_.FilePath(); }

  // Goes to the record of `key`; the outcome is not examined.
  void Lookup(const QString& keyText);
  QString Word() const { return table_.FieldAsString(0); }
  QString Answer() const { return table_.FieldAsString(1); }
  // The key text of the last lookup.
  QString CurrentKey() const { return currentKey_; }

  // Which keys may join the choices of one question, `chosen` so far: a key
  // not chosen yet, never beside a key that names it to avoid or that it
  // names; and, once the first choice is in, of that choice's part of
  // speech while any such key is left. A list without AVOID and POS admits
  // every key not chosen, so it draws as it always has.
  std::function<bool(int)> Admits(std::span<const qint16> chosen) const;
  bool HasAvoid() const { return hasAvoid_; }
  bool HasPartsOfSpeech() const { return hasPos_; }
  // Of question record `key`: the keys it avoids, its part of speech ("" when
  // none is given).
  const std::vector<int>& AvoidOf(int key) const;
  QString PartOfSpeech(int key) const;

private:
  void ReadChoiceFields();

  Table table_;
  QString tableName_ = QStringLiteral("Syn.dbf");
  int n_ = kSynonymCount;
  QString currentKey_;
  bool hasAvoid_ = false;
  bool hasPos_ = false;
  std::vector<std::vector<int>> avoid_; // per question record
  std::vector<QString> pos_;
};

} // namespace lq
