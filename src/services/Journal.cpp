/*
 * Records finished runs in the learner's journal and reads them back as progress. RecordRun and
 * ReadJournal both ask JournalStore::Current() for a store, which is the installed one, a
 * FileJournal for the path found at that moment, or null when the journal is off. FileJournal
 * passes the work to functions looked up in a separately loaded module, while MemoryJournal works
 * out the same kind of progress from a list. Faults travel as plain text, and that text also picks
 * the advice a notice gives. The installed store, the notice flag and the module flag are globals
 * with no lock around them.
 */
#include "services/Journal.h"

#include "platform/Form.h"
#include "services/DataDir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <tuple>

namespace lq {

std::pair<QString, QString> BankIdentity(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {name, {}};
  // The name comes from the path alone, so it is returned even when the file cannot be opened or
  // read to its end; only the hash is then empty.
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f))
    return {name, {}};
  return {name, QString::fromLatin1(hash.result().toHex())};
}

QString JournalBank(const QString& folder) {
  if (folder.isEmpty())
    return {};
  const QFileInfo dir(folder);
  const QFileInfo data(DataDirectory());
  // Canonical paths resolve links, so the data directory is recognised through a link too. A path
  // that does not exist has an empty canonical form, and without the second test two missing
  // folders would count as the same one.
  if (dir.canonicalFilePath() == data.canonicalFilePath() && !data.canonicalFilePath().isEmpty())
    return {};
  return QDir::cleanPath(dir.absoluteFilePath());
}

namespace {

// The variable's bytes as a file name, and whether that name is still the
// same bytes: Qt's file names are UTF-8, so a name in another encoding
// would lead to another file.
QString fileNameIn(const char* variable, QString* fault) {
#ifdef Q_OS_WIN
  return qEnvironmentVariable(variable); // the environment is UTF-16 there
#else
  const QByteArray bytes = qgetenv(variable);
  const QString name = QFile::decodeName(bytes);
  // Decoding and encoding again must give back the same bytes. The first fault found is kept, and
  // a null `fault` skips the check.
  if (fault && fault->isEmpty() && QFile::encodeName(name) != bytes)
    *fault = QStringLiteral("its name in %1 is not valid UTF-8").arg(QLatin1String(variable));
  return name;
#endif
}

} // namespace

// An empty LEXIQUANT_JOURNAL counts as unset. The calls for XDG_DATA_HOME and HOME drop the name
// they return and serve only to set `fault`, since Qt builds the path itself. On Linux,
// XDG_DATA_HOME=/data gives /data/lexiquant/journal.sqlite.
QString JournalPath(QString* fault) {
  const QString chosen = fileNameIn("LEXIQUANT_JOURNAL", fault);
  if (chosen == QLatin1String("off"))
    return {};
  if (!chosen.isEmpty())
    return chosen;
  // Qt takes the data home from these, the first one set.
  if (!qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
    fileNameIn("XDG_DATA_HOME", fault);
  else
    fileNameIn("HOME", fault);
  // The program's own folder under the data home, named as the package is.
  const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (home.isEmpty())
    return {};
  return home + QStringLiteral("/lexiquant/journal.sqlite");
}

namespace {

JournalStore* installed = nullptr;
bool noticeShown = false;

// The sink is built at the first call, so it can be set before this file's own globals are
// initialised.
std::function<void(const QString&)>& noticeSink() {
  static std::function<void(const QString&)> sink;
  return sink;
}

// The SQL side, in a module of its own so that Qt SQL is loaded at the
// first run recorded, not at start-up.
struct JournalModule {
  // These signatures must match the module's exported functions exactly: the casts in
  // journalModule() hide any mismatch from the compiler.
  bool (*write)(const QString& path, const JournalRun& run, QString* fault) = nullptr;
  bool (*read)(const QString& path, JournalProgress* out, QString* fault) = nullptr;
  void (*close)() = nullptr;
  void (*settle)() = nullptr;
};

const JournalModule& journalModule() {
  // The lookup runs once and its result is kept, a failed one included, so a module that could not
  // be loaded is not tried again before the program restarts.
  static const JournalModule module = [] {
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/" LEXIQUANT_JOURNAL_MODULE));
    JournalModule m; // the library stays loaded for the life of the process
    m.write = reinterpret_cast<decltype(m.write)>(library.resolve("lexiquant_journal_write"));
    m.close = reinterpret_cast<decltype(m.close)>(library.resolve("lexiquant_journal_close"));
    m.settle = reinterpret_cast<decltype(m.settle)>(library.resolve("lexiquant_journal_settle"));
    m.read = reinterpret_cast<decltype(m.read)>(library.resolve("lexiquant_journal_read"));
    // A module that lacks one of these is treated as no module at all, so Write and Read both
    // report kNoModule instead of working with half of it.
    if (!m.close || !m.settle || !m.read)
      m = {};
    return m;
  }();
  return module;
}
// Set just before Write or Read first asks for the module. CloseJournal and
// SettleJournalForTesting test it, so that they do not load the module merely to find nothing to
// do.
bool moduleLoaded = false;

class FileJournal final : public JournalStore {
public:
  FileJournal(QString path, QString nameFault) : path_(std::move(path)), nameFault_(std::move(nameFault)) {}
  // The checks run from the cheapest to the one that changes the disk: a bad name or a missing
  // module is reported before any folder is made. `fault` must not be null.
  bool Write(const JournalRun& run, QString* fault) override {
    if (!nameFault_.isEmpty()) {
      *fault = nameFault_;
      return false;
    }
    moduleLoaded = true;
    const auto write = journalModule().write;
    if (!write) {
      *fault = QLatin1String(journalfault::kNoModule);
      return false;
    }
    // The default folder is made at the first run; a folder the learner
    // named must exist.
    if (qEnvironmentVariableIsEmpty("LEXIQUANT_JOURNAL") && !QDir().mkpath(QFileInfo(path_).path())) {
      *fault = QLatin1String(journalfault::kNoFolder);
      return false;
    }
    return write(path_, run, fault);
  }
  bool Read(JournalProgress* out, QString* fault) override {
    *out = {};
    if (!nameFault_.isEmpty()) {
      *fault = nameFault_;
      return false;
    }
    // Nothing to read, and nothing made: the learner's home stays as it was.
    if (!QFileInfo::exists(path_))
      return true;
    moduleLoaded = true;
    const auto read = journalModule().read;
    if (!read) {
      *fault = QLatin1String(journalfault::kNoModule);
      return false;
    }
    return read(path_, out, fault);
  }
  QString Where() const override { return path_; }
  // Current() compares this as well as the path, because the same path can come with a different
  // fault once the environment changes.
  const QString& NameFault() const { return nameFault_; }

private:
  QString path_;
  QString nameFault_; // the name does not lead to the file named
};

// What a learner can do about each fault; `kept` when runs can be
// recorded again once it is put right, as opposed to a file never written.
struct WayOut {
  const char* fault;
  bool kept;
  const char* way;
};
constexpr char kAnew[] = "To start a new journal, move the file to another folder.";
// The command on a line of its own, so that it is never broken.
constexpr char kAnewOrDelete[] = "To start a new journal, move the file to another folder, "
                                 "or delete it with this command:\nlexiquant-journal delete --yes";
constexpr char kWritable[] = "To record runs again, make the file and its folder writable.";
constexpr char kFolderFor[] = "To record runs again, make sure its folder exists and can be written.";
const WayOut kWaysOut[] = {
    {journalfault::kDamaged, false, kAnewOrDelete},
    {journalfault::kNotAJournal, false, kAnewOrDelete},
    {journalfault::kForeign, false, kAnew},
    {journalfault::kNewer, false, "Use the newer Lexiquant, or move the file to another folder to start a new journal."},
    {journalfault::kFolder, false, "Move the folder elsewhere, or set LEXIQUANT_JOURNAL to a file."},
    {journalfault::kNotAFile, false, "Set LEXIQUANT_JOURNAL to a file."},
    {journalfault::kNoModule, false, "Install Lexiquant again."},
    {journalfault::kNoDriver, false, "Install that package to record runs."},
    {journalfault::kReadOnly, true, kWritable},
    {journalfault::kReadOnlyOld, true, kWritable},
    {journalfault::kCantOpen, true, kFolderFor},
    {journalfault::kNoFolder, true, kFolderFor},
    {journalfault::kLocked, true, "To record runs again, close the other program that uses the file."},
    {journalfault::kFull, true, "To record runs again, free some space on the disk."},
};

// Finds the advice by comparing the whole fault text, so a fault must be worded exactly as in
// journalfault to get its own way out. Any other text counts as one that can be put right, with an
// empty `way` rather than a null one, so callers may look at its first character.
WayOut WayOutOf(const QString& fault) {
  for (const WayOut& w : kWaysOut)
    if (fault == QLatin1String(w.fault))
      return w;
  return {"", true, ""};
}

void notify(const QString& where, const QString& fault) {
  if (noticeShown)
    return;
  // Set before the message is shown, so a second failure that comes while it is still up adds no
  // other.
  noticeShown = true;
  const QString text = JournalWriteNotice(where, fault);
  if (noticeSink())
    noticeSink()(text);
  else
    ShowMessage(text);
}

} // namespace

// The pointer stays owned here. A later call that finds another path or name fault replaces the
// FileJournal and destroys the old one, so callers should ask again for each run instead of
// keeping it.
JournalStore* JournalStore::Current() {
  if (installed)
    return installed;
  // The path is read at each run, so the place can change while the program runs.
  static std::unique_ptr<FileJournal> file;
  QString fault;
  const QString path = JournalPath(&fault);
  if (path.isEmpty())
    return nullptr;
  if (!file || file->Where() != path || file->NameFault() != fault)
    file = std::make_unique<FileJournal>(path, fault);
  return file.get();
}

void JournalStore::SetCurrent(JournalStore* store) { installed = store; }

bool MemoryJournal::Write(const JournalRun& run, QString* fault) {
  // `this->fault` is the member a test sets; the parameter of the same name hides it. A failing
  // write leaves `runs` as it was.
  if (!this->fault.isEmpty()) {
    *fault = this->fault;
    return false;
  }
  runs.push_back(run);
  return true;
}

// Runs must be fed in the order they started, since the streak and the last-asked fields depend on
// it. Whatever was given and is not right counts as a miss: wrong, right, right leaves asked 3,
// missed 1, rightStreak 2, and a further miss puts the streak back to 0.
void CountAnswer(JournalItem& item, const JournalAnswer& a, const QDateTime& when) {
  if (a.given.isEmpty())
    return;
  item.question = a.question;
  item.rightAnswer = a.rightAnswer;
  item.errorType = a.errorType;
  ++item.asked;
  if (a.right) {
    ++item.rightStreak;
  } else {
    ++item.missed;
    item.rightStreak = 0;
    item.lastMissed = when;
  }
  item.lastGiven = a.given;
  item.lastGivenText = a.givenText;
  item.lastAsked = when;
}

bool MemoryJournal::Read(JournalProgress* out, QString* fault) {
  *out = {};
  if (!this->fault.isEmpty()) {
    *fault = this->fault;
    return false;
  }
  std::vector<const JournalRun*> order;
  for (const JournalRun& r : runs)
    order.push_back(&r);
  // Sorts pointers, so `runs` keeps its own order. Runs with equal starts stay in the order they
  // were written.
  std::stable_sort(order.begin(), order.end(),
                   [](const JournalRun* a, const JournalRun* b) { return a->started < b->started; });
  std::map<std::tuple<QString, QString, QString>, JournalItem> items;
  // A test is finished once its last section is recorded.
  std::map<std::pair<QString, QDateTime>, bool> finished;
  // Later sections overwrite earlier ones, so the last one started decides: with `of` 3, sections
  // 1 and 2 leave false and section 3 turns it true. This pass must end before the summaries are
  // built, so that section 1 also shows the test as finished.
  for (const JournalRun* r : order)
    if (r->test.testStarted.isValid())
      finished[{r->exam, r->test.testStarted}] = r->test.number >= r->test.of;
  for (const JournalRun* r : order) {
    const bool test = r->test.testStarted.isValid();
    // The values follow the order of JournalRunSummary's fields. Several neighbours are plain
    // ints, so a swap would compile unnoticed.
    out->runs.push_back({r->started, r->ended, r->section, r->kind, r->questionCount, AnsweredCount(*r), r->correct,
                         r->percent, r->exam, r->incorrect, test ? r->test.testStarted : QDateTime(),
                         test ? r->test.number : 0, test && finished[{r->exam, r->test.testStarted}]});
    for (const JournalAnswer& a : r->answers) {
      // CountAnswer skips these too, but by then items[...] would already have made an empty item
      // for a question never answered.
      if (a.given.isEmpty())
        continue;
      // The folder is part of the key, so equal bank keys from two banks keep separate counts.
      JournalItem& item = items[{r->section, a.bankKey, r->bankFolder}];
      item.section = r->section;
      item.bankKey = a.bankKey;
      item.bankFolder = r->bankFolder;
      CountAnswer(item, a, r->started);
    }
  }
  // The map hands the items over sorted by section, then bank key, then folder.
  for (auto& [key, item] : items)
    out->items.push_back(std::move(item));
  return true;
}

// Off leaves `fault` alone, while Failed always comes with a reason and an emptied `out`, so a
// read that broke off midway shows no partial progress. `fault` must not be null.
JournalReading ReadJournal(JournalProgress* out, QString* fault) {
  *out = {};
  try {
    JournalStore* store = JournalStore::Current();
    if (!store)
      return JournalReading::Off;
    if (store->Read(out, fault))
      return JournalReading::Read;
    if (fault->isEmpty())
      *fault = QStringLiteral("an unknown fault");
  } catch (const std::exception&) {
    *fault = QStringLiteral("there is not enough memory");
  }
  *out = {};
  return JournalReading::Failed;
}

bool RecordRun(const JournalRun& run) {
  try {
    JournalStore* store = JournalStore::Current();
    if (!store)
      return false; // the journal is off
    QString fault;
    if (store->Write(run, &fault))
      return true;
    // Still inside the try, so an exception thrown while the notice is put together does not reach
    // the caller either.
    notify(store->Where(), fault.isEmpty() ? QStringLiteral("an unknown fault") : fault);
  } catch (const std::exception&) {
    // Out of memory, most likely; the run goes on without its record.
  }
  return false;
}

QString JournalWriteNotice(const QString& where, const QString& fault) {
  const WayOut w = WayOutOf(fault);
  // Both values go into one arg() call, which fills them in a single pass; with chained calls, a
  // "%2" in the path would be taken for the fault's place.
  QStringList text{QStringLiteral("This run could not be recorded in the journal %1: %2.")
                       .arg(QDir::toNativeSeparators(where), fault),
                   w.kept ? QStringLiteral("The practice goes on as usual.")
                          : QStringLiteral("The practice goes on as usual, but no run can be recorded in this file.")};
  if (*w.way)
    text << QString::fromLatin1(w.way);
  return text.join(QLatin1Char(' '));
}

QString JournalReadNotice(const QString& where, const QString& fault) {
  const WayOut w = WayOutOf(fault);
  QStringList text{QStringLiteral("The journal could not be read: %1.").arg(fault)};
  if (w.kept)
    text << QStringLiteral("Your practice goes on as usual, and the runs you finish are recorded whenever the "
                           "journal can be written.");
  else
    text << QStringLiteral("No run can be recorded in it either.");
  if (*w.way)
    text << QString::fromLatin1(w.way);
  return text.join(QLatin1Char(' ')) + QStringLiteral("\n\nThe journal's file: ") + QDir::toNativeSeparators(where);
}

void CloseJournal() {
  if (moduleLoaded && journalModule().close)
    journalModule().close();
}

void SettleJournalForTesting() {
  if (moduleLoaded && journalModule().settle)
    journalModule().settle();
}

void SetJournalNoticeSink(std::function<void(const QString&)> sink) { noticeSink() = std::move(sink); }

void ResetJournalNoticeForTesting() { noticeShown = false; }

} // namespace lq
