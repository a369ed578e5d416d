#include "services/GrammarBank.h"

#include "services/BankFolder.h"
#include "services/bankcheck/Check.h"

#include <algorithm>
#include <set>

namespace lq {

GrammarBank::GrammarBank() {
  sentences_.SetTableName("TESTFILE");
  sentences_.SetIndexName("NUMBER_SET");
  sentences_.SetShape(&dbf::SentenceShape());

  types_.SetTableName("TYPE");
  types_.SetIndexName("Type");
  types_.SetReadOnly(true);
  types_.SetShape(&dbf::TypeShape());
}

void GrammarBank::OpenSentenceBank() {
  if (sentences_.Active())
    return;
  // The two come as a pair from one folder.
  const QString folder = BankTableFolder(BankTable::Sentences);
  sentences_.SetDatabaseName(folder);
  types_.SetDatabaseName(folder);
  try {
    sentences_.Open();
    types_.Open();
  } catch (...) {
    CloseSentenceBank();
    throw;
  }
  const bank::CheckReport report =
      bank::CheckBanks(*bank::FindKind("grammar"), {sentences_.File(), types_.File()});
  if (!report.faults.empty()) {
    // A fault of TYPE is named with TYPE's file.
    const std::string typeFile = types_.File()->name();
    const bool inTypes = report.faults.front().rfind(typeFile + ": ", 0) == 0;
    const QString path = inTypes ? types_.FilePath() : sentences_.FilePath();
    std::vector<std::string> faults;
    for (const std::string& f : report.faults)
      if ((f.rfind(typeFile + ": ", 0) == 0) == inTypes)
        faults.push_back(f);
    const QStringList named{sentences_.FilePath(), types_.FilePath()};
    CloseSentenceBank();
    Table::FailChecked(path, faults, named);
  }
  // Checked: every key is plain decimal and every link names a record.
  std::set<QString> linked;
  const int count = sentences_.RecordCount();
  std::vector<QString> keys;
  keys.reserve(size_t(count));
  const dbf::File& file = *sentences_.File();
  const dbf::Layout layout(file, dbf::SentenceShape());
  for (std::size_t r = 0; r < file.size(); ++r) {
    keys.push_back(QString::fromStdString(layout.Text(file, r, 0)));
    linked.insert(QString::fromStdString(layout.Text(file, r, 4)));
  }
  questionKeys_.clear();
  for (const QString& k : keys)
    if (!linked.count(k))
      questionKeys_.push_back(k.toInt());
  std::sort(questionKeys_.begin(), questionKeys_.end());
}

void GrammarBank::CloseSentenceBank() {
  sentences_.Close();
  types_.Close();
  questionKeys_.clear();
}

QString GrammarBank::FetchSentence(const QString& keyText) {
  sentences_.FindKey(keyText);
  return Sentence();
}

GrammarBank::Correction GrammarBank::FollowLink() {
  const bool found = sentences_.FindKey(LinkKey());
  return {found, sentences_.FieldAsString(1), sentences_.FieldAsString(3)};
}

GrammarBank::ErrorTypeHelp GrammarBank::LookUpErrorType(const QString& errorType) {
  // The practice screen opened it with the sentences; My Progress, which
  // reads no sentence, opens it here.
  if (!types_.Active()) {
    types_.SetDatabaseName(BankTableFolder(BankTable::Types));
    types_.Open();
  }
  // A name typed in another case in one of the two tables is still its
  // type; no record at all is said so, not shown as some other type's.
  if (!types_.FindKeyIgnoringCase(errorType))
    return {QString::fromUtf8(kNoExplanation), QString()};
  return {types_.FieldAsString(1), types_.FieldAsString(2)};
}

} // namespace lq
