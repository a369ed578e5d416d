// Listen in a review screen, built as the program builds it, with the
// system's sound and speech: listenplay grammar|vocabulary. A run with no
// answers is finished and its review opened; then, as a learner would: L,
// another speaker, Listen pressed quickly many times, Listen while a cue
// plays, "Results" and "Main Menu" while the voice speaks. Prints "marker
// AT" (when a loud tone was started through the sound server, before
// anything else sounds), "engine NAME", then each stretch of time as "window
// NAME FROM TO heard|silent" (milliseconds since the epoch), for
// real_listen.sh to find in a recording of the sound server; exits 1 when
// the screen does something else than expected.
#include "support/Runs.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "platform/Random.h"
#include "vocabulary/Vocform.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace lq;

namespace {

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

// Real time passes: the sound server plays meanwhile.
void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool SpinUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms)
      return false;
    Spin(20);
  }
  return true;
}

// Ends at once: the screens are in no state to be taken down.
[[noreturn]] void Fail(const char* what) {
  std::printf("FAIL: %s\n", what);
  std::fflush(stdout);
  std::_Exit(1);
}

void Window(const char* name, qint64 from, qint64 to, bool heard) {
  std::printf("window %s %lld %lld %s\n", name, static_cast<long long>(from), static_cast<long long>(to),
              heard ? "heard" : "silent");
  std::fflush(stdout);
}

// What a sound output already holds when it is stopped, and how late a
// voice begun at a window's end may still reach the recording: the sound
// server's buffers and a loaded machine's scheduling, well above either.
constexpr int kGraceMs = 500;

// The recording's clock: a loud tone through an output as the voice's own,
// before anything else sounds. Its onset in the recording is this moment.
void Marker() {
  QAudioFormat format;
  format.setSampleFormat(QAudioFormat::Int16);
  format.setSampleRate(8000);
  format.setChannelCount(1);
  const QAudioDevice out = QMediaDevices::defaultAudioOutput();
  if (out.isNull() || !out.isFormatSupported(format))
    Fail("no sound output for the marker");
  QByteArray samples;
  for (int i = 0; i < 1600; ++i) { // 0.2 s of 1 kHz at half the full scale
    const auto v = qint16(16000 * std::sin(2 * M_PI * 1000 * i / 8000));
    samples.append(reinterpret_cast<const char*>(&v), 2);
  }
  QBuffer buffer(&samples);
  buffer.open(QIODevice::ReadOnly);
  QAudioSink sink(out, format);
  const qint64 at = Now();
  sink.start(&buffer);
  std::printf("marker %lld\n", static_cast<long long>(at));
  std::fflush(stdout);
  Spin(800);
  sink.stop();
}

// Lets `ms` pass and notes the stretch as one where the voice is heard; a
// voice begun late may still be heard after it.
void Heard(const char* name, int ms) {
  const qint64 from = Now();
  Spin(ms);
  Window(name, from, Now() + kGraceMs / 2, true);
}

// From now, when the voice has been stopped: once what the server still held
// has played out, nothing. A voice that would begin meanwhile is begun no
// later than `ms` from now; the window ends a grace before.
void Silent(const char* name, int ms) {
  const qint64 from = Now();
  Spin(ms);
  Window(name, from + kGraceMs, Now() - kGraceMs / 2, false);
}

// What differs between the two reviews.
struct Review {
  Form* screen;
  MediaPlayer* cues;
  QWidget* listen;   // the speaker of the first line
  QWidget* second;   // another line's speaker
  QWidget* open;     // from the results to the review
  QWidget* results;  // back to the results
  QWidget* mainMenu; // from the review
  QWidget* next;     // to the next entry, until `second` shows; may be none
  std::function<QString()> engine;
};

void OpenReview(const Review& r) {
  if (!lqtest::Click(r.open))
    Fail("the review does not open");
  // The voice is looked for once the review is up; speech-dispatcher may
  // first be started.
  if (!SpinUntil([&] { return r.listen->isVisible(); }, 10000))
    Fail("no speaker in the review");
  for (int i = 0; i < 10 && r.next && !r.second->isVisible(); ++i)
    lqtest::Click(r.next);
}

void Drive(const Review& r) {
  OpenReview(r);
  std::printf("engine %s\n", qPrintable(r.engine()));
  std::fflush(stdout);

  lqtest::Key(r.screen, Qt::Key_L);
  Heard("L", 2000);
  if (!lqtest::Click(r.second))
    Fail("no second speaker");
  Heard("second-line", 2000);
  if (!lqtest::Click(r.results))
    Fail("no Results");
  Silent("after-results", 1500);

  OpenReview(r);
  for (int i = 0; i < 8; ++i) {
    if (!lqtest::Click(i % 2 ? r.second : r.listen))
      Fail("a speaker went away");
    Spin(40);
  }
  // The last press waits for the voice of one before it to be made.
  Heard("pressed-quickly", 3500);
  lqtest::Click(r.results);
  Silent("after-quick-results", 1500);

  OpenReview(r);
  r.cues->PlayCue("check.wav");
  if (!r.cues->IsOpen())
    Fail("the cue did not play");
  Spin(30);
  if (!lqtest::Click(r.listen))
    Fail("no speaker during the cue");
  if (r.cues->IsOpen())
    Fail("the voice speaks over the cue");
  Heard("during-a-cue", 2000);

  lqtest::Click(r.listen);
  Heard("before-leaving", 1300);
  QPointer<Form> screen = r.screen;
  // Another line asked for and the review left at once: its voice is still
  // being made.
  lqtest::Click(r.second);
  if (!lqtest::Click(r.mainMenu))
    Fail("no Main Menu");
  // The review's voice is stopped when the review is taken down.
  if (!SpinUntil([&] { return screen.isNull(); }, 5000))
    Fail("the review outlived Main Menu");
  Silent("after-leaving", 1800);
  if (lqtest::FormsOf<TBeginMenu>().empty())
    Fail("no menu after Main Menu");
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString which = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (which != "grammar" && which != "vocabulary") {
    std::fprintf(stderr, "usage: listenplay grammar|vocabulary\n");
    return 2;
  }
  lqtest::Harness h;
  // Cues long enough to be playing when Listen is pressed, and quiet (0.003
  // of the full scale, several at once still far below what real_listen.sh
  // takes for a voice): a peak in the recording is the voice.
  for (const QString& cue : lqtest::kCueFiles)
    lqtest::WriteWave(QDir(h.DataDir()).filePath(cue), 6000, 100);
  Marker();
  AudioBackend::SetCurrent(nullptr);
  SpeechBackend::SetCurrent(nullptr);
  FixRandomSeed(20240611); // the same questions, and so the same words, each time
  if (which == "grammar") {
    TGrammarSect* g = lqtest::LaunchGrammar(h, 4);
    if (!lqtest::Click(g->Button1))
      Fail("no Finished");
    // Every question unanswered is an error; the correction's speaker shows
    // under the incorrect sentences.
    Drive({g, &g->MediaPlayer1, g->SpeedButton10, g->SpeedButton11, g->Button3, g->Button6, g->Button4,
           g->SpinButton1Down, [g] { return g->Speech1.EngineName(); }});
  } else {
    TVocab* v = lqtest::LaunchVocabulary(h, 4);
    if (!lqtest::Click(v->Button1))
      Fail("no Finished");
    Drive({v, &v->MediaPlayer1, v->SpeedButton8, v->SpeedButton9, v->Button3, v->Button5, v->Button4, nullptr,
           [v] { return v->Speech1.EngineName(); }});
  }
  FixRandomSeed(std::nullopt);
  return 0;
}
