#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// The journal: every run the learner finishes, question by question, kept in
// one SQLite file per user. It is written once, when a run's results show;
// the SQL libraries are loaded then, not at start-up.
namespace lq {

struct JournalAnswer {
  int position = 0;        // 1..questionCount
  QString bankKey;         // the record key as text
  QString question;        // grammar: the sentence shown; vocabulary: the word
  QStringList choices;     // vocabulary: the five candidates A..E as shown; empty for grammar
  QString given;           // grammar: "Correct", "Incorrect", "Uncertain" or "" (none);
                           // vocabulary: "A".."E", "Uncertain" or ""
  QString givenText;       // vocabulary: the chosen candidate's text; empty otherwise
  QString rightAnswer;     // grammar: "Correct" or "Incorrect"; vocabulary: the correct answer's text
  bool right = false;
  QString phase;           // phase in which it was last answered: "main", "uncertain", "change", or "" (never)
  QString errorType;       // grammar, incorrect sentence: its error type; else empty
  bool operator==(const JournalAnswer&) const = default;
};

// A run that is one section of a mock test: the test is known by its exam
// and its start.
struct JournalTestSection {
  QDateTime testStarted; // UTC; invalid for a run that is no test's section
  int number = 0;        // 1..of
  int of = 0;
  bool operator==(const JournalTestSection&) const = default;
};

struct JournalRun {
  QDateTime started, ended;   // UTC
  QString section;            // "grammar", "antonyms", "synonyms"
  QString exam;               // "TOEFL", "TOEIC", or empty for a practice run
  QString kind = "practice";  // "practice", "mistakes" (drawn from past mistakes); later "test"
  int questionCount = 0, secondsPerQuestion = 0;
  QString ending;             // "finished" or "time-out"
  int correct = 0, incorrect = 0, percent = 0;  // percent as shown
  QString bankFile;           // file name of the question table
  QString bankSha256;         // hex SHA-256 of that table file
  QString bankFolder;         // see JournalBank: empty for the shipped banks
  std::vector<JournalAnswer> answers;
  // With kind "test": the test it is a section of. The test stays "left"
  // until its last section is recorded.
  JournalTestSection test;
  bool operator==(const JournalRun&) const = default;
};

// What the progress screen reads of one run.
struct JournalRunSummary {
  QDateTime started, ended; // UTC
  QString section;          // as JournalRun's
  QString kind;
  int questionCount = 0;
  int answered = 0; // positions the learner gave an answer to, uncertain included
  int correct = 0, percent = 0;
  QString exam;  // as JournalRun's
  int incorrect = 0;
  // With kind "test": the test's start, this section's number, and whether
  // the test went on to its last section.
  QDateTime testStarted;
  int testSection = 0;
  bool testFinished = false;
  bool operator==(const JournalRunSummary&) const = default;
};

// One question of a section's bank as the learner has met it over every run:
// only answers the learner gave count (a position left unanswered at a
// time-out was not asked of them).
struct JournalItem {
  QString section, bankKey;
  QString bankFolder; // the bank it is a question of, as JournalRun's
  QString question, rightAnswer, errorType; // as last asked
  int asked = 0;
  int missed = 0;      // answered wrong or uncertain
  int rightStreak = 0; // right answers in a row since the last miss
  QString lastGiven, lastGivenText; // the learner's last answer, as JournalAnswer's
  QDateTime lastAsked, lastMissed;  // UTC; lastMissed invalid when never missed
  bool operator==(const JournalItem&) const = default;
};

// Everything the progress screen shows comes from these: the runs in the
// order they started, and one item per question ever answered.
struct JournalProgress {
  std::vector<JournalRunSummary> runs;
  std::vector<JournalItem> items;
};

// Adds one answer of a run that started at `when` to its question's item.
// The journal file keeps the same rule in SQL.
void CountAnswer(JournalItem& item, const JournalAnswer& answer, const QDateTime& when);
// The answers the learner gave of a run (inline: the journal module counts
// them too).
inline int AnsweredCount(const JournalRun& run) {
  int n = 0;
  for (const JournalAnswer& a : run.answers)
    n += a.given.isEmpty() ? 0 : 1;
  return n;
}

// Bank identity: file name and SHA-256 of the file (empty hash when unreadable).
std::pair<QString, QString> BankIdentity(const QString& path);
// The bank a journal row names for tables read from `folder`: empty for the
// shipped set (the data directory, or no folder), else the folder's
// absolute path. Two banks' questions of the same key stay apart by it.
QString JournalBank(const QString& folder);

// The journal's faults in the words the notices use, where the notices give
// a way out of their own.
namespace journalfault {
// The file is never written: no run can be recorded in it.
inline constexpr char kDamaged[] = "the file is damaged";
inline constexpr char kNotAJournal[] = "the file is not a journal (not an SQLite database)";
inline constexpr char kForeign[] = "the file is another program's database";
inline constexpr char kNewer[] = "the file was made by a newer version of Lexiquant";
inline constexpr char kFolder[] = "it is a folder, not a file";
inline constexpr char kNotAFile[] = "it is not an ordinary file";
inline constexpr char kNoModule[] = "the program's journal module is missing";
inline constexpr char kNoDriver[] = "Qt's SQLite driver is missing (Debian's libqt6sql6-sqlite)";
// Runs are recorded again once the learner or the machine puts it right.
inline constexpr char kReadOnly[] = "the file or its folder is read-only";
inline constexpr char kReadOnlyOld[] = "the file is read-only, and it must first be brought up to date";
inline constexpr char kCantOpen[] = "the file or its folder cannot be opened for writing";
inline constexpr char kNoFolder[] = "its folder cannot be created";
inline constexpr char kLocked[] = "another program has kept it locked for too long";
inline constexpr char kFull[] = "the disk is full";
} // namespace journalfault

// What the learner is told when a run could not be recorded in the journal
// at `where`, and when My Progress could not read it: the fault, whether
// runs can be recorded in it at all, and the way out.
QString JournalWriteNotice(const QString& where, const QString& fault);
QString JournalReadNotice(const QString& where, const QString& fault);

// Records one run in one transaction. Never throws, never blocks a run for long;
// on any failure it shows one plain notice (once per program start) naming the file
// and the fault, leaves the file untouched, and returns false.
bool RecordRun(const JournalRun& run);

// Where runs go.
class JournalStore {
public:
  virtual ~JournalStore() = default;
  // Writes the run in one transaction. On failure: false, the journal as it
  // was, and `fault` says why in words a learner reads ("the disk is full").
  virtual bool Write(const JournalRun& run, QString* fault) = 0;
  // The place a notice names.
  virtual QString Where() const = 0;
  // Reads every run's summary and every question's item. A journal that
  // was never written is empty, and reading never makes one. On failure:
  // false, and `fault` says why.
  virtual bool Read(JournalProgress* out, QString* fault) = 0;

  // The journal file of JournalPath() unless a test installed another (not
  // owned); null when the journal is off.
  static JournalStore* Current();
  static void SetCurrent(JournalStore* store);
};

// For tests: keeps every run in memory. With `fault` set, every write fails
// with it, as a broken file would.
class MemoryJournal final : public JournalStore {
public:
  bool Write(const JournalRun& run, QString* fault) override;
  QString Where() const override { return QStringLiteral("journal.sqlite"); }
  bool Read(JournalProgress* out, QString* fault) override;
  std::vector<JournalRun> runs;
  QString fault;
  void Clear() { runs.clear(); }
};

// What the journal holds for the progress screen and the mistakes draw.
enum class JournalReading { Off, Failed, Read };
JournalReading ReadJournal(JournalProgress* out, QString* fault);

// The journal file: LEXIQUANT_JOURNAL when set (empty when it is "off"),
// else journal.sqlite in the user's data folder for the program
// (on Linux ~/.local/share/lexiquant/). When the name's bytes are not UTF-8
// no file can be opened by it, and `fault` says so; the path is then only
// for messages.
QString JournalPath(QString* fault = nullptr);

// The journal file stays open from the first run recorded; this lets it go,
// as the program's end does, and the journal is one file again.
void CloseJournal();

// The failure notice goes to `sink` instead of a message box (tests and
// tools); an empty function restores the box.
void SetJournalNoticeSink(std::function<void(const QString&)> sink);
// Tests: waits for what the journal does off the results' path (its log
// going back into the file), as the minutes between two runs would.
void SettleJournalForTesting();
// Tests: as at a new start of the program, the notice may show again.
void ResetJournalNoticeForTesting();

} // namespace lq
