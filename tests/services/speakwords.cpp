// Reads words aloud one after another through the system's speech, as a
// learner pressing Listen word after word: speakwords FILE [FIRST COUNT]
// (one word a line). Before every batch of words a loud tone marks the
// recording's clock. Prints "engine NAME", then "marker AT" for each tone and
// "word FROM TO TEXT" for each word: from when it was asked for until the
// engine had ended it (milliseconds since the epoch), for heardwords to find
// in a recording of the sound server.
#include "services/MediaPlayer.h"
#include "services/Speech.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kBatch = 40;
// Quiet after each word: what the server still holds of it plays out.
constexpr int kGapMs = 500;
// Longer than any word takes to be made and played.
constexpr int kLongestMs = 6000;

qint64 Now() { return QDateTime::currentMSecsSinceEpoch(); }

void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// 0.2 s of 1 kHz at half the full scale, then silence.
bool Marker() {
  QAudioFormat format;
  format.setSampleFormat(QAudioFormat::Int16);
  format.setSampleRate(8000);
  format.setChannelCount(1);
  const QAudioDevice out = QMediaDevices::defaultAudioOutput();
  if (out.isNull() || !out.isFormatSupported(format))
    return false;
  QByteArray samples;
  for (int i = 0; i < 1600; ++i) {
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
  Spin(700);
  sink.stop();
  Spin(300);
  return true;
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
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (i % kBatch == 0 && !Marker()) {
      std::printf("FAIL: no sound output for the marker\n");
      return 1;
    }
    const qint64 from = Now();
    speech.Say(words[i]);
    QElapsedTimer t;
    t.start();
    do
      Spin(10);
    while (speech.Speaking() && t.elapsed() < kLongestMs);
    std::printf("word %lld %lld %s\n", static_cast<long long>(from), static_cast<long long>(Now()),
                words[i].toUtf8().constData());
    std::fflush(stdout);
    Spin(kGapMs);
  }
  return 0;
}
