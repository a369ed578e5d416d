#pragma once
#include <QString>

namespace lq {

// The tables a question bank is made of.
enum class BankTable { Sentences, Types, Antonyms, Synonyms, Gloss };

// The file each table is found by, without regard to case: "TESTFILE.dbf",
// "TYPE.dbf", "Ant.dbf", "Syn.dbf", "Gloss.dbf".
QString BankFileName(BankTable table);

// The folder of the teacher's bank in use, or empty for the shipped set in
// the data directory.
QString BankFolder();
void SetBankFolder(const QString& dir);

// The folder `table` is read from. The sentences and their error types
// always come from one folder: the bank folder when it holds either of them
// (a missing partner is then refused by name, never taken from elsewhere),
// else the data directory. A word list or the glossary the bank folder lacks
// comes from the data directory. A bank folder gone since it was chosen is
// still the folder, so that its tables are refused by name. Never the
// working directory: tables of two banks would mix unseen.
QString BankTableFolder(BankTable table);

} // namespace lq
