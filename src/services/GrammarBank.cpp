#include "services/GrammarBank.h"

#include "services/BankFolder.h"
#include "services/DataDir.h"

namespace lq {

GrammarBank::GrammarBank() {
  sentences_.SetDatabaseName(BankTableFolder(BankTable::Sentences));
  sentences_.SetTableName("TESTFILE");
  sentences_.SetIndexName("NUMBER_SET");
  sentences_.SetShape(&dbf::SentenceShape());

  types_.SetTableName("TYPE");
  types_.SetIndexName("Type");
  types_.SetReadOnly(true);
  types_.SetShape(&dbf::TypeShape());
}

void GrammarBank::OpenSentenceBank() { sentences_.Open(); }

void GrammarBank::CloseSentenceBank() { sentences_.Close(); }

QString GrammarBank::FetchSentence(const QString& keyText) {
  sentences_.FindKey(keyText);
  return Sentence();
}

GrammarBank::Correction GrammarBank::FollowLink() {
  const bool found = sentences_.FindKey(LinkKey());
  return {found, sentences_.FieldAsString(1), sentences_.FieldAsString(3)};
}

GrammarBank::ErrorTypeHelp GrammarBank::LookUpErrorType(const QString& errorType) {
  types_.Open();
  // A name typed in another case in one of the two tables is still its
  // type; no record at all is said so, not shown as some other type's.
  if (!types_.FindKeyIgnoringCase(errorType))
    return {QString::fromUtf8(kNoExplanation), QString()};
  return {types_.FieldAsString(1), types_.FieldAsString(2)};
}

} // namespace lq
