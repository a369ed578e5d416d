#pragma once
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
  // The number of question records: every record but the no-answer one.
  int N() const { return int(questionKeys_.size()); }
  // Their keys, in numeric order: a draw's Random(n) stands for the n-th.
  const std::vector<int>& QuestionKeys() const { return questionKeys_; }
  // The key scored and shown for a question left uncertain or unanswered:
  // the no-answer record's, or kBuiltInNoAnswerKey when the list has none.
  int NoAnswerKey() const { return noAnswerKey_; }
  static constexpr int kBuiltInNoAnswerKey = -1;

  // Opens the chosen list from the bank folder on its REC_NUM index and
  // checks it as lexiquant-bank check does. A missing, broken or faulty
  // list throws a DatabaseError that names the file, the row and the field.
  void Open();
  void Close() { table_.Close(); }
  bool Active() const { return table_.Active(); }
  // The list's file, once open.
  QString FilePath() const { return table_.FilePath(); }

  // Goes to the record of `key`; the outcome is not examined. The built-in
  // no-answer key reads an empty word and the text "(no answer)".
  void Lookup(const QString& keyText);
  QString Word() const { return builtIn_ ? QString() : table_.FieldAsString(0); }
  QString Answer() const;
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

  int IndexOf(int key) const; // in questionKeys_, or -1

  Table table_;
  QString tableName_ = QStringLiteral("Syn.dbf");
  std::vector<int> questionKeys_;
  int noAnswerKey_ = kBuiltInNoAnswerKey;
  bool builtIn_ = false; // the last lookup was of the built-in no-answer key
  QString currentKey_;
  bool hasAvoid_ = false;
  bool hasPos_ = false;
  std::vector<std::vector<int>> avoid_; // per question record, by its index
  std::vector<QString> pos_;
};

} // namespace lq
