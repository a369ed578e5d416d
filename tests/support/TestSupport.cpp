/*
 * Gives each test its own program surroundings and the means to act on them. Harness puts its
 * clock, back-ends, directories and sinks in place of the program-wide ones, and its destructor
 * takes them out again, so only one may live at a time. Modal windows reach Harness::Modal through
 * a hook and use up the queued actions in order; ModalFailures then tells what did not match.
 * TestScope ties this to a suite's init and cleanup, and the input helpers let posted events run
 * between inputs.
 */
#include "support/TestSupport.h"

#include "services/BankChoice.h"
#include "services/BankFolder.h"

#include "assets/Assets.h"
#include "services/DataDir.h"
#include "platform/Random.h"
#include "platform/System.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

#include <cmath>

namespace lqtest {

const QStringList kCueFiles = {"welcome.wav", "choose.wav",   "question.wav", "ant_syn.wav",
                               "seconds.wav", "graminfo.wav", "antexp.wav",   "synexp.wav",
                               "earlyfin.wav", "notime.wav",  "check.wav",    "exit.wav"};

const QStringList kBankFiles = {"TESTFILE.dbf", "TYPE.dbf", "Ant.dbf", "Syn.dbf", "Gloss.dbf"};

bool WriteWave(const QString& path, int milliseconds, int amplitude) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  const quint32 rate = 8000;
  // 100 ms at 8000 samples a second are 800 samples, so 1600 bytes of data and a RIFF size of
  // 1636.
  const quint32 samples = rate * quint32(milliseconds) / 1000;
  QDataStream out(&f);
  // QDataStream is big-endian by default, while RIFF numbers are little-endian. The tags go out
  // raw because << would put a length before them.
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + samples * 2);
  out.writeRawData("WAVEfmt ", 8);
  // The format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes per second, bytes
  // per sample frame and bits per sample.
  out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(samples * 2);
  for (quint32 i = 0; i < samples; ++i)
    out << qint16(amplitude * std::sin(2 * M_PI * 440 * i / rate));
  return out.status() == QDataStream::Ok;
}

Harness::Harness(bool withCues, bool withBanks) {
  InitAssets();
  lq::InstallFontSubstitutions();
  lq::Clock::SetCurrent(&clock);
  lq::AudioBackend::SetCurrent(&audio);
  lq::JournalStore::SetCurrent(&journal);
  lq::ResetJournalNoticeForTesting(); // each test is a new start of the program
  lq::SpeechBackend::SetCurrent(&speech);
  lq::SetDataDirectoryForTesting(dir_.path());
  // The shipped banks, and a settings file of the test's own: a test that
  // chooses in Options never writes the home's.
  lq::SetBankFolder(QString());
  lq::TakeBankNotice();
  // An unset variable and an empty one read alike here, so whether it was set is kept separately
  // for the destructor.
  savedConfig_ = qgetenv("XDG_CONFIG_HOME");
  configSet_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
  if (withCues)
    for (const QString& cue : kCueFiles)
      WriteWave(dir_.filePath(cue));
  if (withBanks)
    for (const QString& bank : kBankFiles)
      QFile::copy(QDir(LEXIQUANT_SHIPPED_DATA).filePath(bank), dir_.filePath(bank));
  // The sinks and the hook capture this harness, so the destructor must remove them before it
  // goes.
  lq::SetBeepSink([this](unsigned t) { beeps.push_back(t); });
  lq::SetQuitSink([this] { quits.push_back(clock.Now()); });
  lq::Form::SetModalHook([this](QWidget* w) { Modal(w); });
}

// The hook goes first, so no window reaches a harness being taken down. The forms are destroyed
// while the clock and back-ends are still installed, and those are uninstalled before the members
// they point to die.
Harness::~Harness() {
  lq::Form::SetModalHook(nullptr);
  lq::Form::DestroyAll();
  lq::ProcessPostedEvents();
  lq::SetBeepSink(nullptr);
  lq::SetQuitSink(nullptr);
  lq::SetDataDirectoryForTesting(QString());
  lq::SetBankFolder(QString());
  lq::TakeBankNotice();
  if (configSet_)
    qputenv("XDG_CONFIG_HOME", savedConfig_);
  else
    qunsetenv("XDG_CONFIG_HOME");
  lq::SpeechBackend::SetCurrent(nullptr);
  lq::AudioBackend::SetCurrent(nullptr);
  lq::JournalStore::SetCurrent(nullptr);
  lq::Clock::SetCurrent(nullptr);
}

void Harness::OnModal(std::function<void(QWidget*)> action) { actions_.push_back(std::move(action)); }

void Harness::ExpectModal(const QString& name, std::function<void(QWidget*)> action) {
  // Whatever shows up is named at once, so the check runs before the action.
  auto pending = std::make_shared<bool>(true);
  // The flag is shared with the queued action, so ModalFailures can still read it once the action
  // has run and left the queue.
  pendingExpected_.push_back({name, pending});
  OnModal([this, name, pending, action = std::move(action)](QWidget* w) {
    *pending = false;
    // A window without an object name goes by its class, as QMessageBox does.
    const QString got = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (got != name) {
      modalFailures_ << QString("expected the modal %1, but %2 was shown").arg(name, got);
      Dismiss(w);
      return;
    }
    if (action)
      action(w);
    else
      Dismiss(w);
  });
}

// If TimeForm and Information are expected and only TimeForm comes, the answer names Information
// as never shown. Actions queued with plain OnModal are dropped too, but not reported.
QString Harness::ModalFailures() {
  QStringList out = modalFailures_;
  for (const auto& [name, pending] : pendingExpected_)
    if (*pending)
      out << QString("expected the modal %1, but none was shown").arg(name);
  modalFailures_.clear();
  pendingExpected_.clear();
  // Expectations that never came must not act on a later, unrelated modal.
  actions_.clear();
  return out.join("; ");
}

void Harness::Modal(QWidget* w) {
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  modalsSeen << name;
  if (auto* box = qobject_cast<QMessageBox*>(w))
    boxTexts << box->text();
  if (actions_.empty()) {
    unexpectedModals << name;
    Dismiss(w);
    return;
  }
  // The action leaves the queue before it runs: if it opens another modal, this method is entered
  // again and must find the next action in front.
  auto action = std::move(actions_.front());
  actions_.pop_front();
  action(w);
}

void TestScope::Init(const Setup& setup) {
  if (setup.harness && h_) {
    // The old harness must be gone before the new one is built; otherwise its destructor would
    // clear what the new one had just installed.
    h_->reset(); // one harness at a time: each installs the program-wide clock and hooks
    *h_ = std::make_unique<Harness>(setup.cues, setup.banks);
  }
  if (setup.workDir) {
    work_ = std::make_unique<QTemporaryDir>();
    // QVERIFY returns from Init when it fails, so the old directory is saved first for Cleanup to
    // go back to.
    savedCwd_ = QDir::currentPath();
    QVERIFY(work_->isValid());
    QVERIFY(QDir::setCurrent(work_->path()));
  }
  // A harness brings its own data directory, so the request counts only without one.
  if (setup.dataDir && !(setup.harness && h_)) {
    data_ = std::make_unique<QTemporaryDir>();
    QVERIFY(data_->isValid());
    lq::SetDataDirectoryForTesting(data_->path());
  }
  // Tests whether a seed was given, not its value, so a seed of 0 is fixed as well.
  if (setup.seed)
    lq::FixRandomSeed(setup.seed);
  strayModalsFail_ = !setup.strayModals;
}

void TestScope::Cleanup() {
  QStringList unexpected;
  if (h_ && *h_) {
    // Copied out because the harness is destroyed before the verdict. The check comes last, since
    // a failing QVERIFY2 returns and would skip the clean-up.
    unexpected = (*h_)->unexpectedModals;
    h_->reset();
  }
  if (work_) {
    // The process leaves the directory before it is deleted.
    QDir::setCurrent(savedCwd_);
    work_.reset();
  }
  if (data_) {
    lq::SetDataDirectoryForTesting(QString());
    data_.reset();
  }
  lq::FixRandomSeed(std::nullopt);
  if (strayModalsFail_)
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected modals: " + unexpected.join(',')));
  // A failed check returns before this line, but then the flag was already true.
  strayModalsFail_ = true;
}

QString TestScope::DataDir() const {
  if (data_)
    return data_->path();
  return h_ && *h_ ? (*h_)->DataDir() : QString();
}

bool Click(QWidget* w) {
  if (!w || !w->isVisible() || !w->isEnabled())
    return false;
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  lq::ProcessPostedEvents(); // as the event loop would before the next input
  return true;
}

void Key(QWidget* window, Qt::Key key) {
  // A window may still name a control that has since been hidden; the key then goes to the window.
  QWidget* target = window->focusWidget();
  if (!target || !target->isVisible())
    target = window;
  QTest::keyClick(target, key);
  lq::ProcessPostedEvents();
}

void Type(const std::function<QWidget*()>& window, const QString& text) {
  for (const QChar c : text) {
    // Asked again for each character; once there is no window, the rest of the text is dropped.
    QWidget* top = window();
    if (!top)
      return;
    QWidget* target = top->focusWidget();
    if (!target || !target->isVisible())
      target = top;
    // Only Latin-1 characters can be typed; others turn into a null character.
    QTest::keyClick(target, c.toLatin1());
    lq::ProcessPostedEvents();
  }
}

bool Dismiss(QWidget* modal) {
  // The message box is tested before QDialog, its base class; otherwise it would be rejected
  // instead of accepted.
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (!ok)
      ok = box->defaultButton();
    return Click(ok);
  }
  if (auto* form = qobject_cast<lq::Form*>(modal)) {
    // True here means that Return was sent, not that the form has closed.
    QTest::keyClick(form, Qt::Key_Return);
    return true;
  }
  // A file dialog: Cancel, which chooses nothing.
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
    return true;
  }
  return false;
}

int DistinctColours(const QImage& img) {
  QSet<QRgb> colours;
  // Reads every seventh pixel each way: a 70 by 70 picture gives 100 samples. Colours lying wholly
  // between them are not counted.
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7)
      colours.insert(img.pixel(x, y));
  return int(colours.size());
}

bool Screenshot(QWidget* w, const QString& name) {
  // Next to the test binaries' folder: <build>/screenshots.
  QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
  if (!dir.exists() && !QDir().mkpath(dir.path()))
    return false;
  lq::ProcessPostedEvents();
  return w->grab().save(dir.filePath(name + ".png"));
}

QString Sha256Of(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty string, while an empty file still gives 64 digits.
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

QString WriteFileJournal(const QString& path, const std::vector<lq::JournalRun>& runs) {
  QFile::remove(path);
  // Takes the in-memory journal out of use, so that RecordRun writes to the file named next. With
  // no `runs` the old file is removed and nothing is recorded.
  lq::JournalStore::SetCurrent(nullptr);
  qputenv("LEXIQUANT_JOURNAL", QFile::encodeName(path));
  for (const lq::JournalRun& r : runs)
    if (!lq::RecordRun(r))
      qFatal("the fixture journal cannot be written");
  return path;
}

} // namespace lqtest
