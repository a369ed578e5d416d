#pragma once
#include "services/BankSizes.h"
#include "services/Table.h"

#include <QString>

namespace lq {

// The grammar screen's two tables: the sentence bank TESTFILE in the data
// directory, keyed by number (tag NUMBER_SET): the questions, from 0 to
// kGrammarQuestionCount - 1, and above them the corrections they link to;
// and the error-type glossary TYPE, opened by bare name, so found in the
// working directory first, then in the data directory (tag Type, read-only).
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

  // Opens TESTFILE (opening it again does nothing); CloseSentenceBank closes it.
  void OpenSentenceBank();
  void CloseSentenceBank();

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
  // Opens TYPE (a no-op when open), searches it with the error-type text and
  // reads fields 1 and 2. When no record has the text exactly, the one that
  // has it in another case serves; with none, the explanation is
  // kNoExplanation and the second text is empty.
  ErrorTypeHelp LookUpErrorType(const QString& errorType);
  static constexpr const char* kNoExplanation = "No explanation is available for this error type.";

private:
  Table sentences_;
  Table types_;
};

} // namespace lq
