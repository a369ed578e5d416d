#pragma once
#include "services/Journal.h"

#include <QString>

class QSqlError;

// The journal's SQLite side, over Qt SQL. Only the journal module and the
// journal tool link it: the program itself never loads Qt SQL at start-up.
namespace lq::journaldb {

// The schema's version, kept in PRAGMA user_version.
inline constexpr int kVersion = 4;
// How long a write waits for another copy of the program that is writing.
inline constexpr int kBusyMilliseconds = 1000;

// Writes the run to the journal at `path` in one transaction, bringing an
// older journal up to kVersion in the same transaction, or making a new one.
// The file stays open for the next run until Close() or the application's
// end. On failure nothing of the file has changed, it is closed, and `fault`
// says why in plain words.
bool WriteRun(const QString& path, const JournalRun& run, QString* fault);
// Reads the journal at `path` for the progress screen, bringing an older
// journal up to kVersion first. A file with nothing in it reads as empty.
// The file stays open as after a write; one this process may not write is
// read read-only, nothing made beside it, and let go. On failure `out` is
// empty, and `fault` says why.
bool ReadProgress(const QString& path, JournalProgress* out, QString* fault);
// Lets the file go: the log goes back into it, and the journal is one file.
// The application's end and exit() call it.
void Close();
// Waits until the log has gone back into the file, if it is doing so.
void Settle();

// A database error in words a learner reads.
QString PlainFault(const QSqlError& error);

} // namespace lq::journaldb
