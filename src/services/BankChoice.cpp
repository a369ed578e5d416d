/*
 * Settles which bank folder is in use, at start-up and again when another is picked while running.
 * Both ways make the path absolute, test it with BankFolderFault and pass the result to
 * SetBankFolder, where an empty folder stands for the shipped set. A refused folder at start-up
 * falls back to that set and leaves a notice waiting; a refused pick leaves the bank in use alone.
 */
#include "services/BankChoice.h"

#include "services/BankFolder.h"
#include "services/DataDir.h"
#include "services/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace lq {

namespace {

QString& pendingNotice() {
  static QString notice;
  return notice;
}

// An absolute path keeps its meaning when a later start has another working directory.
QString Absolute(const QString& dir) { return QDir::cleanPath(QFileInfo(dir).absoluteFilePath()); }

// The shipped set's own folder chosen is the shipped set.
bool IsDataDirectory(const QString& dir) {
  // Canonical paths see through links, so a link to the data directory counts as it. They are
  // empty for a path that does not exist, and without the test two missing folders would compare
  // equal.
  const QString data = QFileInfo(DataDirectory()).canonicalFilePath();
  return !data.isEmpty() && QFileInfo(dir).canonicalFilePath() == data;
}

QString Named(BankSource source) {
  switch (source) {
  case BankSource::Flag:
    return QStringLiteral("given with --banks");
  case BankSource::Variable:
    return QStringLiteral("named in LEXIQUANT_BANKS");
  case BankSource::Remembered:
    return QStringLiteral("chosen in Options");
  case BankSource::Shipped:
    break;
  }
  return {};
}

} // namespace

QString BankFolderFault(const QString& dir) {
  const QFileInfo info(dir);
  if (!info.exists())
    return QStringLiteral("it does not exist");
  if (!info.isDir())
    return QStringLiteral("it is not a folder");
  // On Unix the execute permission of a folder is what lets files inside it be opened.
  if (!info.isReadable() || !info.isExecutable())
    return QStringLiteral("it cannot be read");
  // One table is enough, as BankTableFolder can fill gaps from the data directory: a folder with
  // only Gloss.dbf passes.
  for (BankTable t : {BankTable::Sentences, BankTable::Types, BankTable::Antonyms, BankTable::Synonyms,
                      BankTable::Gloss})
    if (!FindFileNoCase(dir, BankFileName(t)).isEmpty())
      return {};
  return QStringLiteral("it holds none of a bank's tables (TESTFILE.dbf, TYPE.dbf, Ant.dbf, Syn.dbf, Gloss.dbf)");
}

BankStart ChooseBankAtStart(const QString& flag, const QString& variable, const QString& remembered) {
  BankStart start;
  QString asked;
  // The first value that is not empty is the only one tried. A faulty flag leads to the shipped
  // set even when the remembered folder is good.
  if (!flag.isEmpty()) {
    start.source = BankSource::Flag;
    asked = flag;
  } else if (!variable.isEmpty()) {
    start.source = BankSource::Variable;
    asked = variable;
  } else if (!remembered.isEmpty()) {
    start.source = BankSource::Remembered;
    asked = remembered;
  } else {
    return start;
  }
  const QString dir = Absolute(asked);
  if (const QString fault = BankFolderFault(dir); !fault.isEmpty()) {
    // One arg call fills all three places at once, so a folder name containing "%3" is left as it
    // is.
    start.notice = QStringLiteral("The folder of question banks %1, %2, cannot be used: %3.\n\n"
                                  "The shipped banks are used instead.")
                       .arg(Named(start.source), QDir::toNativeSeparators(dir), fault);
    if (start.source == BankSource::Remembered)
      start.notice += QStringLiteral(" Options\u2026 in the menu chooses another folder.");
    // Reset only now, because the notice and the hint above both read the source that was asked
    // for.
    start.source = BankSource::Shipped;
    return start;
  }
  // For the data directory itself the folder stays empty, while source still tells who asked for
  // it.
  if (!IsDataDirectory(dir))
    start.folder = dir;
  return start;
}

BankStart StartWithBanks(const QString& flag) {
  const BankStart start = ChooseBankAtStart(flag, QFile::decodeName(qgetenv("LEXIQUANT_BANKS")),
                                            ReadSetting(QString::fromLatin1(kBankSetting)));
  SetBankFolder(start.folder);
  pendingNotice() = start.notice;
  return start;
}

QString TakeBankNotice() { return std::exchange(pendingNotice(), QString()); }

bool ChooseBankFolder(const QString& dir, QString* fault, QString* notKept) {
  QString folder;
  if (!dir.isEmpty()) {
    folder = Absolute(dir);
    if (const QString why = BankFolderFault(folder); !why.isEmpty()) {
      *fault = why;
      return false;
    }
    if (IsDataDirectory(folder))
      folder.clear();
  }
  // Put in use before it is saved, so a failed write costs only the next start its choice. An
  // empty folder is written as well, which drops the remembered one.
  SetBankFolder(folder);
  QString why;
  if (!WriteSetting(QString::fromLatin1(kBankSetting), folder, &why))
    *notKept = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(SettingsPath()), why);
  return true;
}

bool ShippedBanksInUse() { return BankFolder().isEmpty(); }

QString BankDisplayName() {
  if (ShippedBanksInUse())
    return QStringLiteral("shipped banks");
  const QString name = QFileInfo(BankFolder()).fileName();
  return name.isEmpty() ? QDir::toNativeSeparators(BankFolder()) : name; // the root has no name
}

QString BankDisplayPath() {
  return QDir::toNativeSeparators(ShippedBanksInUse() ? DataDirectory() : BankFolder());
}

} // namespace lq
