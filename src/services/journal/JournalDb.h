#pragma once
#include "services/Journal.h"

#include <QString>

class QSqlError;

// The journal's SQLite side, over Qt SQL. Only the journal module and the
// journal tool link it: the program itself never loads Qt SQL at start-up.
namespace lq::journaldb {

// The schema's version, kept in PRAGMA user_version.
inline constexpr int kVersion = 2;
// How long a write waits for another copy of the program that is writing.
inline constexpr int kBusyMilliseconds = 1000;

// Opens the journal at `path` (creating it, or bringing an older one up to
// kVersion) and writes the run, all in one transaction. On failure nothing
// of the file has changed and `fault` says why in plain words.
bool WriteRun(const QString& path, const JournalRun& run, QString* fault);

// A database error in words a learner reads.
QString PlainFault(const QSqlError& error);

} // namespace lq::journaldb
