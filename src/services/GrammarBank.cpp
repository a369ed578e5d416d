#include "services/GrammarBank.h"

#include "services/DataDir.h"

namespace lq {

GrammarBank::GrammarBank() {
  sentences_.SetDatabaseName(DataDirectory());
  sentences_.SetTableName("TESTFILE");
  sentences_.SetIndexName("NUMBER_SET");

  types_.SetTableName("TYPE");
  types_.SetIndexName("Type");
  types_.SetReadOnly(true);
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
  types_.FindKey(errorType);
  return {types_.FieldAsString(1), types_.FieldAsString(2)};
}

} // namespace lq
