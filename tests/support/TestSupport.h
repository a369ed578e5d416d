#pragma once
#include "services/Audio.h"
#include "services/Journal.h"
#include "services/Speech.h"
#include "platform/Clock.h"
#include "platform/Form.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lqtest {

// The names of every cue the program plays.
extern const QStringList kCueFiles;

// Writes a short, valid 16-bit PCM wave file: a 440 Hz tone of peak
// `amplitude` (of 32767).
bool WriteWave(const QString& path, int milliseconds = 100, int amplitude = 8000);

// The hex SHA-256 of a file's bytes, as the journal names a bank; empty when
// it cannot be read.
QString Sha256Of(const QString& path);

// The journal file at `path`, made anew with `runs` through the program's own
// recording and left in use (LEXIQUANT_JOURNAL names it); fatal when it
// cannot be written.
QString WriteFileJournal(const QString& path, const std::vector<lq::JournalRun>& runs);

// The names of the shipped banks.
extern const QStringList kBankFiles;

// Everything a screen test needs: the manual clock, the recording audio
// back-end and the recording speech, the journal kept in memory (a test that wants the real file
// installs nullptr and sets LEXIQUANT_JOURNAL), a data directory holding every cue and the shipped banks,
// watched beeps and quits, and a modal hook that hands each modal window to
// the next queued action.
class Harness {
public:
  explicit Harness(bool withCues = true, bool withBanks = true);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  lq::ManualClock clock;
  lq::RecordingBackend audio;
  lq::MemoryJournal journal;
  lq::RecordingSpeech speech; // a voice is there unless a test says otherwise
  std::vector<unsigned> beeps;
  std::vector<qint64> quits; // clock times of each quit request
  QStringList modalsSeen;    // objectName (or class) of each modal shown
  QStringList boxTexts;      // the text of each message box shown
  QString DataDir() const { return dir_.path(); }

  // The next modal window goes to `action`, run inside its modal loop.
  void OnModal(std::function<void(QWidget*)> action);
  // The next modal window must be the one named `name` (objectName, or class
  // for a message box); it goes to `action`, by default its OK. Another one
  // is dismissed untouched and noted, so a test fails cleanly rather than act
  // on the wrong window.
  void ExpectModal(const QString& name, std::function<void(QWidget*)> action = {});
  // What went wrong with the expected modals: one that came instead of
  // another, or one that never came. Empty when all came in order. Clears
  // the expectations.
  QString ModalFailures();
  // Modals that arrive with no action queued are noted and dismissed.
  QStringList unexpectedModals;

private:
  void Modal(QWidget* w);
  QTemporaryDir dir_;
  QByteArray savedConfig_;
  bool configSet_ = false;
  std::deque<std::function<void(QWidget*)>> actions_;
  QStringList modalFailures_;
  std::vector<std::pair<QString, std::shared_ptr<bool>>> pendingExpected_;
};

// What a suite's init() gives each test.
struct Setup {
  bool harness = true; // a fresh harness; false: none, or the test makes its own
  bool cues = true;    // what the harness's data directory holds
  bool banks = true;
  bool workDir = false; // an empty working directory of the test's own
  bool dataDir = false; // without a harness: an empty data directory of its own
  std::optional<quint32> seed; // the random draws fixed
  bool strayModals = false; // modals that nothing expected are dismissed, not failed
};

// The same set-up and take-down around every test of a suite: init() calls
// Init, cleanup() calls Cleanup. The suite keeps its harness pointer, which
// a test may replace; whatever it holds at the end is taken down.
class TestScope {
public:
  TestScope() = default;
  explicit TestScope(std::unique_ptr<Harness>& h) : h_(&h) {}
  TestScope(const TestScope&) = delete;
  TestScope& operator=(const TestScope&) = delete;

  void Init(const Setup& setup = {});
  // Undoes Init in reverse whatever the test did (the harness first, then
  // the directories, then the seed), and then fails the test if a modal
  // window came that nothing expected (unless Setup::strayModals).
  void Cleanup();

  QString WorkDir() const { return work_ ? work_->path() : QString(); }
  QString DataDir() const;

private:
  std::unique_ptr<Harness>* h_ = nullptr;
  std::unique_ptr<QTemporaryDir> work_, data_;
  QString savedCwd_;
  bool strayModalsFail_ = true;
};

// Clicks as a learner's mouse would: never a hidden or disabled control.
// Then lets posted events run, as the event loop does before the next input.
bool Click(QWidget* w);
// Sends a key to the focused control of `window`, or to the window itself;
// posted events run after it too.
void Key(QWidget* window, Qt::Key key);
// Types `text` as a keyboard does: each key goes to the focused control of
// the window `window()` gives as that key comes (a key that hides its
// control, or opens and closes dialogs, sends the next one elsewhere), or to
// that window itself; posted events run after each key.
void Type(const std::function<QWidget*()>& window, const QString& text);
// Presses the default (OK) button of a modal form or a message box.
bool Dismiss(QWidget* modal);

// The live forms of class T, in no particular order.
template <class T>
std::vector<T*> FormsOf() {
  std::vector<T*> out;
  for (lq::Form* f : lq::Form::LiveForms())
    if (auto* t = qobject_cast<T*>(f))
      out.push_back(t);
  return out;
}

// Colours on a coarse grid of `img`: a blank picture has one or two.
int DistinctColours(const QImage& img);

// Saves `w` to screenshots/NAME.png in the build directory.
bool Screenshot(QWidget* w, const QString& name);

} // namespace lqtest

#define LQ_CLICK(w) QVERIFY2(lqtest::Click(w), "cannot click " #w)
#define LQ_MODALS_AS_EXPECTED(h)                                                                                     \
  do {                                                                                                               \
    const QString failures_ = (h).ModalFailures();                                                                   \
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_));                                                            \
  } while (false)
