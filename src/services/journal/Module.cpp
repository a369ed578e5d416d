// The journal's SQL side, kept in a module of its own: Qt SQL and SQLite are
// loaded when the first run is recorded instead of at start-up.
#include "services/journal/JournalDb.h"

extern "C" Q_DECL_EXPORT bool lexiquant_journal_write(const QString& path, const lq::JournalRun& run,
                                                      QString* fault) {
  return lq::journaldb::WriteRun(path, run, fault);
}

extern "C" Q_DECL_EXPORT bool lexiquant_journal_read(const QString& path, lq::JournalProgress* out, QString* fault) {
  return lq::journaldb::ReadProgress(path, out, fault);
}

extern "C" Q_DECL_EXPORT void lexiquant_journal_close() { lq::journaldb::Close(); }
extern "C" Q_DECL_EXPORT void lexiquant_journal_settle() { lq::journaldb::Settle(); }
