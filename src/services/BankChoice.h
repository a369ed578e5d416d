#pragma once
#include <QString>

// Which bank folder the program reads, and why: `--banks DIR` first, then
// LEXIQUANT_BANKS, then the folder the learner chose in Options (kept in the
// settings file), then the shipped set. The first two are for one start and
// are never kept. A folder that cannot serve gives a notice, once, and the
// shipped set.
namespace lq {

enum class BankSource { Flag, Variable, Remembered, Shipped };

struct BankStart {
  QString folder;  // empty: the shipped set
  BankSource source = BankSource::Shipped;
  QString notice;  // why a folder asked for is not used; empty when it is
};

// The settings key of the learner's choice.
inline constexpr char kBankSetting[] = "banks/folder";

// Why `dir` cannot be a bank folder, or empty: it does not exist, is no
// folder, cannot be read, or holds none of the bank's tables.
QString BankFolderFault(const QString& dir);

// The folder for this start from the three ways, highest first; an empty
// value is a way not taken.
BankStart ChooseBankAtStart(const QString& flag, const QString& variable, const QString& remembered);

// At start-up: the choice from `flag` (the value of --banks, empty when not
// given), the environment and the settings, put in use. Its notice waits for
// TakeBankNotice.
BankStart StartWithBanks(const QString& flag);
// The notice of the start, once; empty after.
QString TakeBankNotice();

// The learner's choice in Options: `dir` in use at once and kept for the
// next starts; empty goes back to the shipped set. A folder that cannot
// serve changes nothing: `fault` says why, and false. A folder in use whose
// choice could not be kept: true, and `notKept` says why.
bool ChooseBankFolder(const QString& dir, QString* fault, QString* notKept);

// What the menu calls the bank in use: its folder's name, or "shipped banks".
QString BankDisplayName();
// The full path of the bank in use, or the shipped set's folder.
QString BankDisplayPath();
// Whether the bank in use is the shipped set.
bool ShippedBanksInUse();

} // namespace lq
