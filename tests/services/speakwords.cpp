// Reads words aloud one after another through the system's speech, as a
// learner pressing Listen word after word: speakwords FILE [FIRST COUNT]
// (one word a line). Each word is left to be heard to its end, then a second
// of quiet follows. Prints "engine NAME", then "word FROM TO AUDIBLE TEXT"
// for each word: from when it was asked for until the engine had it heard
// (milliseconds since the epoch), and how long Flite's wave of it sounds
// (milliseconds from its first to its last audible sample), for heardwords
// to find in a recording of the sound server.
#include "services/MediaPlayer.h"
#include "services/Speech.h"
#include "services/speech/FliteVoice.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Quiet after each word, well above the pauses within one and a sound
// server's changes of latency from one word to the next.
constexpr int kGapMs = 1000;
// Longer than any word takes to be made and played.
constexpr int kLongestMs = 6000;

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// What heardwords finds of a word in the recording: from its first sample
// above the quiet to its last.
qint64 AudibleMs(const lq::speech::Wave& w) {
  const auto* s = reinterpret_cast<const qint16*>(w.samples.constData());
  const qsizetype n = w.samples.size() / 2;
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < n; ++i)
    if (std::abs(int(s[i])) > 655) { // 0.02 of the full scale
      if (first < 0)
        first = i;
      last = i;
    }
  return first < 0 || w.rate <= 0 ? 0 : (last - first) * 1000 / w.rate;
}

} // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: speakwords FILE [FIRST COUNT]\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "speakwords: cannot read %s\n", argv[1]);
    return 2;
  }
  QStringList words;
  while (!file.atEnd())
    if (const QString w = QString::fromUtf8(file.readLine()).trimmed(); !w.isEmpty())
      words << w;
  if (argc == 4)
    words = words.mid(QString(argv[2]).toInt(), QString(argv[3]).toInt());

  lq::MediaPlayer cues("speakwords");
  lq::Speech speech(cues);
  if (!speech.Available()) {
    std::printf("engine none\n");
    return 1;
  }
  std::printf("engine %s\n", qPrintable(speech.EngineName()));
  Spin(kGapMs);
  for (qsizetype i = 0; i < words.size(); ++i) {
    const qint64 audible = AudibleMs(lq::speech::FliteWave(words[i]));
    const qint64 from = Now();
    speech.Say(words[i]);
    QElapsedTimer t;
    t.start();
    do
      Spin(10);
    while (speech.Speaking() && t.elapsed() < kLongestMs);
    std::printf("word %lld %lld %lld %s\n", static_cast<long long>(from), static_cast<long long>(Now()),
                static_cast<long long>(audible), words[i].toUtf8().constData());
    std::fflush(stdout);
    Spin(kGapMs);
  }
  return 0;
}
