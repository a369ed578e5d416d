#pragma once
#include "services/Table.h"

#include <QString>

#include <vector>

namespace lq {

// The grammar screen's two tables, from one bank folder: the sentence bank
// TESTFILE, keyed by number (tag NUMBER_SET), whose questions are the
// records no LINK names (in the shipped bank keys 0 to 639) and the rest the
// corrections they link to; and the error-type glossary TYPE (tag Type,
// read-only). Both open together and are checked as lexiquant-bank check
// checks them, before any question is drawn.
// Fields of TESTFILE: 0 number, 1 sentence, 2 correct (logical), 3 error
// type, 4 number of the linked correction. Fields of TYPE: 0 error type,
// 1 explanation, 2 second help text. Each is found by its name wherever the
// file keeps it (see dbf::SentenceShape, dbf::TypeShape).
class GrammarBank {
public:
  GrammarBank();

  Table& Sentences() { return sentences_; }
  // TESTFILE's file, once open.
  QString SentenceFile() const { return sentences_.FilePath(); }
  Table& Types() { return types_; }

  // Opens TESTFILE and TYPE and checks them (opening again does nothing); a
  // fault of either throws a DatabaseError that names the file, the row and
  // the field, and leaves both closed. CloseSentenceBank closes both.
  void OpenSentenceBank();
  void CloseSentenceBank();
  // The question keys, in numeric order, once open: a draw's Random(n)
  // stands for the n-th of them.
  const std::vector<int>& QuestionKeys() const { return questionKeys_; }

  // Searches TESTFILE for the key text and returns field 1 of the record the
  // table then stands on: on a miss, the record it stood on before.
  QString FetchSentence(const QString& keyText);
  // The same search, for a caller that checks the result.
  bool SeekSentence(const QString& keyText) { return sentences_.FindKey(keyText); }
  // Fields of the current sentence record.
  QString Sentence() const { return sentences_.FieldAsString(1); }
  bool IsCorrect() const { return sentences_.FieldAsBoolean(2); }
  QString CorrectText() const { return sentences_.FieldAsString(2); }
  QString ErrorType() const { return sentences_.FieldAsString(3); }
  QString LinkKey() const { return sentences_.FieldAsString(4); }

  struct Correction {
    bool found;        // whether the link named a record
    QString sentence;  // field 1 of the record the table stands on
    QString errorType; // field 3 of it
  };
  // Reads field 4 of the current record and searches TESTFILE with it. A
  // link to no record leaves the table where it was, so the correction then
  // repeats the question's own sentence.
  Correction FollowLink();

  struct ErrorTypeHelp {
    QString explanation; // field 1: the upper text of the help dialog
    QString more;        // field 2: the lower text
  };
  // Searches TYPE (opened with the sentences, or else here), with the error-type text and
  // reads fields 1 and 2. When no record has the text exactly, the one that
  // has it in another case serves; with none, the explanation is
  // kNoExplanation and the second text is empty.
  ErrorTypeHelp LookUpErrorType(const QString& errorType);
  static constexpr const char* kNoExplanation = "No explanation is available for this error type.";

private:
  Table sentences_;
  Table types_;
  std::vector<int> questionKeys_;
};

} // namespace lq
